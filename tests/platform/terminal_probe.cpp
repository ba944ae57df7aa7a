// A small program that drives the terminal backend for real, for the tmux
// tests: it draws a few code-page-437 characters and a bright colour, then
// shows the name of every key it reads on row 3.
//
//   terminal_probe [--mono] [--poll] [--pid-file FILE] [--second]
//
// Keys: q ends normally, x throws an exception nobody catches, e calls
// exit(5) with the terminal still up, h hands over to a fresh copy of the
// probe (as a module switch does), b sounds a tone.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/terminal.h"

using tw::platform::Console;
using tw::platform::Key;
using tw::platform::KeyName;
using tw::platform::Terminal;

int main(int argc, char** argv) {
  bool mono = false, poll = false, second = false;
  const char* pid_file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--mono")) mono = true;
    else if (!std::strcmp(argv[i], "--poll")) poll = true;
    else if (!std::strcmp(argv[i], "--second")) second = true;
    else if (!std::strcmp(argv[i], "--pid-file") && i + 1 < argc) pid_file = argv[++i];
  }
  if (pid_file) {
    if (FILE* f = std::fopen(pid_file, "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }

  // Started as a shell started it from the prompt: the tests' wrapper
  // shell ignores Ctrl-C for itself.
  signal(SIGINT, SIG_DFL);

  int status = 0;
  {
    Terminal terminal(mono);
    Console console(terminal, terminal, terminal);
    auto& screen = console.Screen();
    screen.Locate(1, 1);
    screen.Write("\xC9\xCD\xCD\xCD\xBB \x18\x19\x10 probe");  // double box, arrows, triangle
    if (second) screen.Write(" second");
    screen.Locate(2, 1);
    screen.SetColor(14, 1);  // yellow on blue
    screen.Write("Bright");
    screen.SetColor(0, 7);  // black on light grey: reverse video in monochrome
    screen.Write(" Reverse ");
    screen.SetColor(7, 0);
    screen.SetCursorShape(true, 6, 7);
    screen.Locate(5, 1);

    int count = 0;
    for (;;) {
      Key key;
      if (poll) {
        key = console.PollKey();
        if (key.empty()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
          continue;
        }
      } else {
        key = console.WaitKey();
      }
      if (key == "q") break;
      if (key == "x") throw std::runtime_error("probe: uncaught on purpose");
      if (key == "e") std::exit(5);
      if (key == "b") console.Tone(800, 2);
      if (key == "h") {
        terminal.HandOver();
        std::vector<char*> args(argv, argv + argc);
        static char flag[] = "--second";
        if (!second) args.push_back(flag);
        args.push_back(nullptr);
        execv("/proc/self/exe", args.data());
        status = 9;  // the exec failed
        break;
      }
      std::string line = "key " + std::to_string(++count) + ": " + KeyName(key);
      line.resize(80, ' ');
      screen.Locate(3, 1);
      screen.Write(line);
      screen.Locate(5, 1);
    }
  }
  std::printf("probe done\n");
  return status;
}
