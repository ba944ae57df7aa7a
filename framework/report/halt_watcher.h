// Tallywick framework: the keyboard while a report works.
// The status rows of a running report ("Working", the halt hint), a key
// pressed between lines (Space Bar halts and waits, Last Menu abandons, any
// other key is not available) and the printer-ready prompts. The watcher
// only asks; leaving the report is the pager's (Report's) business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/report/destination.h"
#include "framework/state/session.h"

namespace tw::report {

// AutoReport: a report chosen from the menu, one taken from the
// automatic-report queue, or an automatic report the user abandoned (the
// next taking asks whether to go on).
enum class AutoRun { kNone, kRunning, kAbandoned };

class HaltWatcher {
 public:
  // `auto_report` is the report's own AutoReport, read at each prompt.
  HaltWatcher(Session& s, const Destination& destination, const AutoRun& auto_report);

  // Last Menu and Space Bar on the two status rows, unless they and the
  // busy line after them still stand as written.
  void ShowHint();
  // The device label and "Working" on the status line, unless they still
  // stand there as written.
  void ShowBusy();
  // A key pressed halts the report: true when the user abandons it (Last
  // Menu, at once or at the halt prompt). Nothing is read in test mode.
  bool Abandoned();
  // The printer-ready prompt in the middle of a report on a printer: false
  // when the user abandons the report. Nothing asked on the screen, on disk
  // or in an automatic report.
  bool PrinterReady();
  // The readiness prompt before a report on paper: false on Last Menu.
  bool Ready();

 private:
  bool Automatic() const { return auto_report_ == AutoRun::kRunning; }
  bool Halt(const std::string& key);
  // What the screen and the colours were right after the status line last
  // said "Working": while all of it is the same, the line still stands as
  // written and is not written again for every report line.
  struct BusyMark {
    uint64_t changes = 0;
    int row = 0, col = 0, attr = 0, border = 0, page = 0, status_row = 0;
    int key_fore = 0, key_back = 0, text = 0, back = 0, border_colour = 0;
    bool operator==(const BusyMark&) const = default;
  };
  BusyMark BusyNow() const;

  Session& s_;
  const platform::TextScreen& screen_;  // the session's, looked at after every line
  const Destination& destination_;
  const AutoRun& auto_report_;
  std::optional<BusyMark> busy_;
  std::string busy_label_;
  // Right after the hint was written (and whether it was an automatic
  // report's), and right after the busy line that followed it directly:
  // while the screen is as that left it, the hint stands as written (a
  // printed report shows it again at every heading).
  std::optional<BusyMark> hint_;
  std::optional<BusyMark> hint_and_busy_;
  bool hint_automatic_ = false;
};

}  // namespace tw::report
