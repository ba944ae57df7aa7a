// checks: the check-printing screens.
//   1. The checks with status P of the register and month, in check-number
//      order, each confirmed (Y) or skipped (N) in turn; Last Menu goes
//      back one check, from the first it leaves.
//   2. The check form (scanned with Left and Right), the device (printer,
//      printer 2 or a disk file, asked like a disk report's name) and test
//      patterns to align the forms; Last Menu goes back one question.
//   3. The checks printed, then "Did all checks print correctly (Y/N)?": Y
//      marks them R in one change; N asks from which check to print again.
// A printer failure given up (Last Menu at " PRINTER NOT AVAILABLE "), a
// halted run or a refused disk file marks nothing.
#include "checks/checks.h"

#include <algorithm>

#include "checks/forms.h"
#include "checks/run.h"
#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "framework/change/change.h"
#include "framework/dates/dates.h"
#include "framework/report/format.h"
#include "framework/report/output.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"

namespace tw::checks {

namespace {

using namespace screen;

constexpr int kHeadRow = 6;
constexpr int kListTop = 8;
constexpr int kListRows = 11;  // rows 8 to 18
constexpr int kAskRow = 20;
constexpr int kNoteRow = 21;

// The paper devices, in the order Left and Right scan them.
std::vector<int> PaperDevices(const SharedState& st) {
  std::vector<int> out;
  for (int d : {report::device::kPrinter, report::device::kPrinter2, report::device::kDisk})
    if (report::DeviceOffered(st, d)) out.push_back(d);
  return out;
}

class CheckRun {
 public:
  explicit CheckRun(Session& s) : s_(s), report_(s, report::ReportOptions{.forms = true}) {}

  // One pass over the checks waiting; false when there were none (or the
  // user left), true to look at the register again.
  bool Pass();

 private:
  enum class Step { kConfirm, kForm, kDevice, kPattern, kPrint, kDone, kLeave };

  void Frame();
  void ShowRow(size_t i, bool bar);
  void ShowPage(size_t focus);
  void ClearAsk();
  void Note(std::string_view text);
  void Notice(std::string_view text);

  Step Confirm();
  Step ChooseForm();
  Step ChooseDevice();
  Step AskPattern();
  Step Print(size_t from);
  Step AskDone();

  // The checks chosen, in check-number order.
  std::vector<CheckItem> Chosen() const;
  report::ReportOutcome Output(const std::vector<std::vector<std::string>>& forms);

  Session& s_;
  report::Report report_;
  books::Books books_;
  std::vector<CheckItem> items_;
  std::vector<bool> chosen_;
  size_t layout_ = 0;
  std::string account_name_;
  std::string month_name_;
  bool keep_note_ = false;  // the next ClearAsk leaves the note on view
};

void CheckRun::Frame() {
  Normal(s_);
  ClearScreen(s_);
  const std::string title = "Print Checks - " + account_name_;
  PrintAt(s_, 2, 40 - static_cast<int>(title.size()) / 2, title);
  const std::string sub = "Checks to be printed (P) in " + month_name_;
  PrintAt(s_, 4, 40 - static_cast<int>(sub.size()) / 2, sub);
  // Over the list's columns: number 3-8, date 11, payee 23, amount 50-61,
  // what is done with the check 64.
  std::string head(62, ' ');
  head.replace(3, 5, "CHECK");
  head.replace(10, 4, "DATE");
  head.replace(22, 11, "PAYEE/PAYOR");
  head.replace(55, 6, "AMOUNT");
  head += "  PRINT";
  PrintAt(s_, kHeadRow, 1, head);
  PrintAt(s_, kHeadRow + 1, 3, std::string(72, static_cast<char>(196)));
  DoubleRule(s_);
}

void CheckRun::ShowRow(size_t i, bool bar) {
  const CheckItem& item = items_[i];
  std::string number = std::to_string(item.face.number);
  number.insert(0, number.size() < 6 ? 6 - number.size() : 0, ' ');
  std::string payee = text::BlankControls(item.face.payee).substr(0, 26);
  payee.resize(26, ' ');
  std::string mark = item.Printable() ? (chosen_[i] ? "Yes" : "No") : item.refusal;
  mark.resize(20, ' ');
  const std::string line = number + "  " + CheckDate(item.face.date) + "  " + payee + " " +
                           report::MoneyCommas(item.face.amount, 9) + "  " + mark;
  const int row = kListTop + static_cast<int>(i % kListRows);
  if (bar) {
    Bar(s_);
  } else {
    Normal(s_);
  }
  PrintAt(s_, row, 3, line.substr(0, 76));
  Normal(s_);
}

void CheckRun::ShowPage(size_t focus) {
  const size_t first = focus / kListRows * kListRows;
  Normal(s_);
  for (int r = 0; r < kListRows; ++r) PrintAt(s_, kListTop + r, 1, std::string(79, ' '));
  for (size_t i = first; i < items_.size() && i < first + kListRows; ++i) ShowRow(i, i == focus);
  if (items_.size() > kListRows) {
    const std::string page = "Page " + std::to_string(first / kListRows + 1) + " of " +
                             std::to_string((items_.size() + kListRows - 1) / kListRows);
    PrintAt(s_, 4, 79 - static_cast<int>(page.size()), page);
  }
}

void CheckRun::ClearAsk() {
  Normal(s_);
  for (int r = kAskRow; r <= 22; ++r)
    if (r != kNoteRow || !keep_note_) PrintAt(s_, r, 1, std::string(79, ' '));
  keep_note_ = false;
  ClearStatusRows(s_);
}

// A refusal under the question, with the error beep; the question stays.
void CheckRun::Note(std::string_view text) {
  Normal(s_);
  PrintAt(s_, kNoteRow, 1, std::string(79, ' '));
  Bar(s_);
  PrintAt(s_, kNoteRow, 40 - static_cast<int>(text.size()) / 2, text);
  Normal(s_);
  Beep(s_);
  keep_note_ = true;  // stays under the next question
}

void CheckRun::Notice(std::string_view text) {
  ClearAsk();
  NoticeUntilLastMenu(s_, std::max(1, 40 - static_cast<int>(text.size()) / 2 - 10), text);
}

std::vector<CheckItem> CheckRun::Chosen() const {
  std::vector<CheckItem> out;
  for (size_t i = 0; i < items_.size(); ++i)
    if (chosen_[i]) out.push_back(items_[i]);
  return out;
}

CheckRun::Step CheckRun::Confirm() {
  std::vector<size_t> printable;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Printable()) printable.push_back(i);
  if (printable.empty()) {
    ShowPage(0);
    Notice(" None Of These Checks Can Be Printed ");
    return Step::kLeave;
  }
  size_t k = 0;
  for (;;) {
    const size_t i = printable[k];
    ShowPage(i);
    ClearAsk();
    const std::string question = "Print check " + std::to_string(items_[i].face.number) + " (Y/N)? ";
    PrintAt(s_, kAskRow, 5, question);
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, k == 0 ? " Menu" : " Previous Check");
    const std::string key = AskYesNo(s_, kAskRow, 5 + static_cast<int>(question.size()));
    if (key == s_.state.LastMenuKey.key) {
      if (k == 0) return Step::kLeave;
      --k;
      continue;
    }
    chosen_[i] = key == "Y";
    ShowRow(i, true);
    if (++k < printable.size()) continue;
    if (std::find(chosen_.begin(), chosen_.end(), true) != chosen_.end()) return Step::kForm;
    Note(" No Check Chosen ");
    k = 0;
  }
}

CheckRun::Step CheckRun::ChooseForm() {
  const std::vector<CheckLayout>& layouts = ReadyLayouts();
  for (;;) {
    ClearAsk();
    PrintAt(s_, kAskRow, 5, "Check form:  ");
    Bright(s_);
    std::string name = layouts[layout_].name;
    name.resize(40, ' ');
    PrintAt(s_, kAskRow, 18, name);
    Normal(s_);
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, " Back");
    ShowKeyAt(s_, 25, 4, s_.state.EnterKey.label, " Accept");
    ShowKeyAt(s_, 24, 33, s_.state.LeftKey.label, " Scan Left");
    ShowKeyAt(s_, 25, 33, s_.state.RightKey.label, " Scan Right");
    const std::string key = WaitForKey(
        s_, {s_.state.LeftKey.key, s_.state.RightKey.key, s_.state.EnterKey.key, s_.state.LastMenuKey.key});
    if (key == s_.state.LastMenuKey.key) return Step::kConfirm;
    if (key == s_.state.EnterKey.key) return Step::kDevice;
    if (key == s_.state.RightKey.key) layout_ = (layout_ + 1) % layouts.size();
    if (key == s_.state.LeftKey.key) layout_ = (layout_ + layouts.size() - 1) % layouts.size();
  }
}

CheckRun::Step CheckRun::ChooseDevice() {
  const std::vector<int> devices = PaperDevices(s_.state);
  auto at = std::find(devices.begin(), devices.end(), report_.Device());
  size_t d = at == devices.end() ? 0 : static_cast<size_t>(at - devices.begin());
  for (;;) {
    ClearAsk();
    PrintAt(s_, kAskRow, 5, "Print to:    ");
    Bright(s_);
    std::string label = text::Trim(report::kDeviceLabels[static_cast<size_t>(devices[d])]);
    if (devices[d] == report_.Device() && report_.Device() == report::device::kDisk) label += " " + report_.DeviceName;
    label.resize(40, ' ');
    PrintAt(s_, kAskRow, 18, label);
    Normal(s_);
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, " Back");
    ShowKeyAt(s_, 25, 4, s_.state.EnterKey.label, " Accept");
    ShowKeyAt(s_, 24, 33, s_.state.LeftKey.label, " Scan Left");
    ShowKeyAt(s_, 25, 33, s_.state.RightKey.label, " Scan Right");
    const std::string key = WaitForKey(
        s_, {s_.state.LeftKey.key, s_.state.RightKey.key, s_.state.EnterKey.key, s_.state.LastMenuKey.key});
    if (key == s_.state.LastMenuKey.key) return Step::kForm;
    if (key == s_.state.RightKey.key) d = (d + 1) % devices.size();
    if (key == s_.state.LeftKey.key) d = (d + devices.size() - 1) % devices.size();
    if (key != s_.state.EnterKey.key) continue;
    // A disk file's name is asked each time: it is where the checks go.
    ClearAsk();
    if (report_.ChooseDevice(devices[d])) return Step::kPattern;
  }
}

report::ReportOutcome CheckRun::Output(const std::vector<std::vector<std::string>>& forms) {
  ClearAsk();
  return report::RunReport(report_, 80, [&] {
    for (const auto& form : forms)
      for (const std::string& line : form) report_.Output(line);
  });
}

CheckRun::Step CheckRun::AskPattern() {
  for (;;) {
    ClearAsk();
    const std::string question = "Print a test pattern to align the forms (Y/N)? ";
    PrintAt(s_, kAskRow, 5, question);
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, " Back");
    const std::string key = AskYesNo(s_, kAskRow, 5 + static_cast<int>(question.size()));
    if (key == s_.state.LastMenuKey.key) return Step::kDevice;
    if (key == "N") return Step::kPrint;
    Output({TestPattern(ReadyLayouts()[layout_])});
    Frame();
    ShowPage(0);
  }
}

CheckRun::Step CheckRun::Print(size_t from) {
  const std::vector<CheckItem> chosen = Chosen();
  std::vector<std::vector<std::string>> forms;
  for (size_t i = from; i < chosen.size(); ++i) forms.push_back(CheckImage(ReadyLayouts()[layout_], chosen[i].face));
  const report::ReportOutcome outcome = Output(forms);
  Frame();
  ShowPage(0);
  if (outcome == report::ReportOutcome::kBackToMenu) {
    Note(" Printing Stopped: No Check Was Marked Printed ");
    return Step::kPattern;
  }
  return Step::kDone;
}

CheckRun::Step CheckRun::AskDone() {
  const std::vector<CheckItem> chosen = Chosen();
  for (;;) {
    ClearAsk();
    const std::string question = "Did all checks print correctly (Y/N)? ";
    PrintAt(s_, kAskRow, 5, question);
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, " Leave Without Marking");
    const std::string key = AskYesNo(s_, kAskRow, 5 + static_cast<int>(question.size()));
    if (key == s_.state.LastMenuKey.key) {
      ClearAsk();
      const std::string leave = "Leave without marking the checks printed (Y/N)? ";
      PrintAt(s_, kAskRow, 5, leave);
      if (AskYesNo(s_, kAskRow, 5 + static_cast<int>(leave.size())) == "Y") return Step::kLeave;
      continue;
    }
    if (key == "Y") {
      ClearAsk();
      try {
        MarkPrinted(s_, chosen);
      } catch (const books::PostingRefused& refused) {
        Notice(std::string(" ") + refused.what() + " ");
        return Step::kLeave;
      }
      Notice(" " + std::to_string(chosen.size()) + (chosen.size() == 1 ? " Check" : " Checks") +
             " Marked (R) Printed ");
      return Step::kConfirm;  // the register again
    }
    // N: from which check to print again.
    for (;;) {
      ClearAsk();
      PrintAt(s_, kAskRow, 5, "Print again from check number:");
      const FieldResult typed =
          NumberEdit(s_, kAskRow, 36, 5, std::to_string(chosen.front().face.number));
      if (typed.key == s_.state.LastMenuKey.key) break;
      long number = 0;
      for (const char c : text::Trim(typed.value))
        number = c >= '0' && c <= '9' && number < 100000 ? number * 10 + (c - '0') : -1;
      auto it = std::find_if(chosen.begin(), chosen.end(),
                             [&](const CheckItem& c) { return c.face.number == number; });
      if (it == chosen.end()) {
        Note(" Not One Of The Checks Printed ");
        continue;
      }
      const Step next = Print(static_cast<size_t>(it - chosen.begin()));
      if (next != Step::kDone) return next;
      break;
    }
  }
}

bool CheckRun::Pass() {
  SharedState& st = s_.state;
  books_ = books::LoadBooks(s_, {.payees = true});
  account_name_ = text::TrimRight(books_.Account(st.CurrentAccount).name);
  month_name_ = text::TrimRight(dates::FullMonthName(st.MonthNames, st.ActiveMonth));
  items_ = GatherChecks(books_, st, st.CurrentAccount, st.ActiveMonth);
  chosen_.assign(items_.size(), false);
  Frame();
  if (items_.empty()) {
    Notice(" No Checks To Print For " + account_name_ + " In " + month_name_ + " ");
    return false;
  }
  if (PaperDevices(st).empty()) {
    Notice(" No Printer Or Disk To Print On ");
    return false;
  }
  Step step = Step::kConfirm;
  for (;;) {
    switch (step) {
      case Step::kConfirm:
        step = Confirm();
        break;
      case Step::kForm:
        step = ChooseForm();
        break;
      case Step::kDevice:
        step = ChooseDevice();
        break;
      case Step::kPattern:
        step = AskPattern();
        break;
      case Step::kPrint:
        step = Print(0);
        break;
      case Step::kDone:
        step = AskDone();
        if (step == Step::kConfirm) return true;  // marked: read the register again
        break;
      case Step::kLeave:
        return false;
    }
  }
}

}  // namespace

void ChkTwick(Session& s) {
  EntryCheck(s);
  change::OpenDiskette(s);
  {
    CheckRun run(s);
    while (run.Pass()) {
    }
  }
  for (;;) ModuleLoad(s, entry::kReturn);
}

}  // namespace tw::checks
