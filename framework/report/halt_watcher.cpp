// Tallywick framework: the keyboard while a report works.
#include "framework/report/halt_watcher.h"

#include <array>
#include <string_view>

#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "platform/platform.h"

namespace tw::report {

using namespace screen;

// Lets the user halt or abandon a report between its lines, and keeps the two status rows in step
// with that. ShowHint draws the keys and ShowBusy the device label with the busy text; each
// compares the present screen state with a saved mark to avoid drawing again what still stands.
// Abandoned polls for a key and passes it to Halt, which puts both texts back, hint first, when
// the report goes on. The session, destination and automatic state are held by reference, so they
// must outlive the watcher.
HaltWatcher::HaltWatcher(Session& s, const Destination& destination, const AutoRun& auto_report)
    : s_(s), screen_(s.screen()), destination_(destination), auto_report_(auto_report) {}

void HaltWatcher::ShowHint() {
  if (hint_and_busy_ && *hint_and_busy_ == BusyNow() && hint_automatic_ == Automatic() &&
      busy_label_ == destination_.Label())
    return;
  const int lower = s_.state.StatusRow;
  ClearStatusRows(s_);
  ShowKeyAt(s_, lower - 1, 4, s_.state.LastMenuKey.label, Automatic() ? " Abandon This Report" : " Menu");
  ShowKeyAt(s_, lower, 4, kSpaceBarLabel, " Halt");
  hint_ = BusyNow();
  hint_automatic_ = Automatic();
  // The combined mark needs a busy line right after the hint, so it is dropped here; a second
  // ShowHint before ShowBusy draws the rows again.
  hint_and_busy_.reset();
}

HaltWatcher::BusyMark HaltWatcher::BusyNow() const {
  const SharedState& st = s_.state;
  return {screen_.Changes(), screen_.Row(), screen_.Col(), screen_.Attribute(), screen_.Border(),
          screen_.WrittenPage(), st.StatusRow, st.KeyLabelFore, st.KeyLabelBack, st.TextColor,
          st.BackColor, st.BorderColor};
}

void HaltWatcher::ShowBusy() {
  const std::string& label = destination_.Label();
  const BusyMark now = BusyNow();
  if (busy_ && *busy_ == now && busy_label_ == label) return;
  // Compared before anything is drawn: if nothing has changed since the hint, the mark taken after
  // the busy text can vouch for both.
  const bool right_after_hint = hint_ && *hint_ == now;
  KeyLabel(s_);
  // Two writes, one after the other from the cursor: no joined string for
  // every line. The screen skips cells that already hold the same byte.
  PrintAt(s_, s_.state.StatusRow, 30, label);
  Print(s_, "Working  ");
  Normal(s_);
  busy_ = BusyNow();
  busy_label_ = label;
  if (right_after_hint) hint_and_busy_ = busy_;
  else hint_and_busy_.reset();
}

bool HaltWatcher::Abandoned() {
  // Returns before polling, so in test mode a waiting key stays unread.
  if (s_.state.TestMode > 0) return false;
  const std::string key = PollKey(s_);
  return !key.empty() && Halt(key);
}

bool HaltWatcher::Halt(const std::string& key) {
  const SharedState& st = s_.state;
  if (key == st.LastMenuKey.key) return true;
  if (key != kSpaceBar) {
    KeyNotAvailable(s_);
    FlushKeys(s_);
    ShowHint();
    ShowBusy();
    return false;
  }
  auto prompt = [&] {
    ClearStatusRows(s_);
    ShowKeyAt(s_, st.StatusRow - 1, 4, st.LastMenuKey.label, Automatic() ? " Abandon This Report" : " Menu");
    ShowKeyAt(s_, st.StatusRow, 4, kSpaceBarLabel, " Continue");
    KeyLabel(s_);
    PrintAt(s_, st.StatusRow, 32, destination_.Label() + "Halted ");
    Normal(s_);
  };
  prompt();
  // Only Space Bar and Last Menu end this loop; another key brings the prompt back and the report
  // stays halted.
  for (;;) {
    const std::string next = GetKey(s_);
    if (next == kSpaceBar) {
      ShowHint();
      ShowBusy();
      return false;
    }
    if (next == st.LastMenuKey.key) return true;
    KeyNotAvailable(s_);
    prompt();
  }
}

bool HaltWatcher::PrinterReady() {
  const SharedState& st = s_.state;
  const int d = destination_.Device();
  if (Automatic() || (d != device::kPrinter && d != device::kPrinter2)) return true;
  static constexpr std::array<std::string_view, 5> kReady = {"", "", " Printer set and paper ready", "",
                                                             " Printer 2 set and paper ready"};
  for (;;) {
    ClearStatusRows(s_);
    ShowKeyAt(s_, st.StatusRow - 1, 4, st.LastMenuKey.label, " Menu");
    ShowKeyAt(s_, st.StatusRow, 4, st.EnterKey.label, kReady[static_cast<size_t>(d)]);
    // Keys typed ahead are dropped at each redraw, except for an expert, whose waiting key may
    // answer the prompt at once.
    if (!IsExpert(st)) FlushKeys(s_);
    const std::string key = GetKey(s_);
    if (key == st.LastMenuKey.key) return false;
    if (key == st.EnterKey.key) break;
    KeyNotAvailable(s_);
  }
  // The prompt took over both status rows, so hint and busy line go back before the report
  // continues. On Last Menu the prompt is left standing.
  ShowHint();
  ShowBusy();
  return true;
}

bool HaltWatcher::Ready() {
  const SharedState& st = s_.state;
  static constexpr std::array<std::string_view, 5> kReady = {"", "", " Printer set and paper ready",
                                                             " Disk in and Ready", " Printer 2 set and paper ready"};
  const auto prompt = [&] {
    ClearStatusRows(s_);
    ShowKeyAt(s_, st.StatusRow - 1, 4, st.LastMenuKey.label, " Menu");
    // The device number indexes the five texts directly, so it must lie between 0 and 4.
    ShowKeyAt(s_, st.StatusRow, 4, st.EnterKey.label, kReady[static_cast<size_t>(destination_.Device())]);
    if (!IsExpert(st)) FlushKeys(s_);
  };
  prompt();
  return WaitForKey(s_, {st.LastMenuKey.key, st.EnterKey.key}, prompt) != st.LastMenuKey.key;
}

}  // namespace tw::report
