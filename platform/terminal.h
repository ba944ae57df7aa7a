// Tallywick platform layer: the terminal backend (curses).
// Draws the text screen in an xterm-compatible terminal and reads its keys as
// DOS key strings. Only this backend includes curses.
#pragma once

#include <memory>

#include "platform/console.h"

namespace tw::platform {

class Terminal : public Display, public Keyboard, public Sound {
 public:
  // Sets up the terminal (keys one at a time, no echo, no escape delay) and installs
  // the handlers that put the terminal back on every way out: normal end,
  // error, SIGINT, SIGTERM and SIGHUP. `monochrome` draws without colour.
  explicit Terminal(bool monochrome = false);
  ~Terminal() override;  // restores the terminal
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Present(TextScreen& screen) override;
  // At most one picture every 10 ms: changes in between wait, with their
  // rows still marked, for the next picture.
  void PresentWhilePolling(TextScreen& screen) override;
  Key Poll() override;
  Key Wait() override;
  void Tone(int frequency, int duration) override;

  // Before the process is replaced by the next module: the terminal modes
  // go back to what the shell had (so the next program's curses saves the
  // right ones), but the screen is not cleared or left, so the switch does
  // not flash the shell's screen.
  void HandOver();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw::platform
