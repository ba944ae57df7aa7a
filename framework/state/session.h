// Tallywick framework: a module's session and the module switch.
// A module is an entry function over a Session: the shared state block and
// the platform. Loading another module unwinds the running one with a
// ModuleSwitch; ending the run unwinds with RunEnd. Who catches them decides
// what a switch is: the program runner execs the next program, the
// in-process runner (tests, headless runs) calls the next entry function.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/state.h"
#include "platform/file_error.h"

namespace tw {

namespace platform {
struct Platform;
class Clock;
class Console;
class DosFiles;
class TextScreen;
}  // namespace platform

struct Session;

// The file routine last started: file identity and operation number.
struct FileStepRecord {
  int file = 0;
  int operation = 0;
};

namespace diskerr {
enum class Answer;
}
// Tests and tools can answer disk errors without the dialogue.
using DiskErrorHandler = std::function<diskerr::Answer(Session&, const platform::FileError&)>;
// Where nobody is at the keyboard (an unattended run), a failure of a
// report's device (the disk report file, a printer) is answered here before
// the report's own dialogue would wait for a key: the handler ends the
// report by throwing. Returning leaves the failure to the dialogue.
using ReportErrorHandler = std::function<void(Session&, const platform::FileError&)>;

// An entry of the automatic-report queue as a report module takes it: its
// place in the list (from 1), the menu entry it names, that entry's caption
// ("" when it names none), whether one of the module's menus offers the
// entry and whether the entry is a report.
struct AutoReportTaken {
  int position = 0;
  int entry = 0;
  std::string caption;
  bool in_menu = false;
  bool is_report = false;
};
// Told of every entry a report module takes from the queue, before it runs;
// answering false passes the entry over (a check of a whole list before
// anything prints). Without one, every entry runs as a menu choice would.
using AutoReportObserver = std::function<bool(Session&, const AutoReportTaken&)>;

// How an automatic report ended, for whoever started the list (the
// unattended run's closing summary): it printed, it ran to its end without
// a line to print (a range without transactions), or it leaves a note
// beside its file ("No Activity ...").
struct AutoReportEnded {
  enum class Kind { kPrinted, kNothingToPrint, kNote };
  Kind kind = Kind::kPrinted;
  int position = 0;  // its place in the list (from 1), for kNothingToPrint
  std::string note;  // for kNote
};
using AutoReportEndObserver = std::function<void(Session&, const AutoReportEnded&)>;

// Answers the Help key in place of the data diskette's help files while
// they cannot be there yet (the new-diskette dialogue on an empty folder):
// shows the topic's page and returns true, or returns false to leave the
// topic to the help files.
using HelpWithoutFiles = std::function<bool(Session&, int topic)>;

struct Session {
  SharedState& state;
  platform::Platform& platform;
  // Module-lifetime framework state (not handed over).
  FileStepRecord step{};
  DiskErrorHandler disk_error_handler{};
  ReportErrorHandler report_error_handler{};
  AutoReportObserver auto_report_observer{};
  AutoReportEndObserver auto_report_end_observer{};
  // The help topic of the screen on view; the Help key opens it.
  int help_topic = 0;
  HelpWithoutFiles help_without_files{};

  platform::TextScreen& screen();
  platform::Console& console();
  platform::DosFiles& files();
  platform::Clock& clock();

  // Tells the observer, if any, how an automatic report ended.
  void AutoReportEnd(const AutoReportEnded& end) {
    if (auto_report_end_observer) auto_report_end_observer(*this, end);
  }
};

using ModuleEntry = void (*)(Session&);

// Control-flow signals. They are not std::exceptions so that no generic
// handler in a module can swallow a switch or the end of the run.
struct ModuleSwitch {
  int entry;  // module-table index of the program to start
};
struct RunEnd {
  int status;
};

// Program names (module-table names, upper case, no extension) to entry
// functions, for running modules inside one process.
class ModuleRegistry {
 public:
  void Add(std::string_view program, ModuleEntry entry);
  ModuleEntry Find(std::string_view program) const;

 private:
  std::map<std::string, ModuleEntry> entries_;
};

// Runs modules in this process, starting with the program named by module-
// table entry `first`, following every switch, until the run ends. Returns
// the run's exit status. A switch to a program that has no entry function
// ends the run with status 127. A switch to a program for which
// `stop_before` says true ends the run with status 0 instead.
using StopBefore = std::function<bool(std::string_view program)>;
int RunInProcess(Session& session, const ModuleRegistry& programs, int first, const StopBefore& stop_before = {});

}  // namespace tw
