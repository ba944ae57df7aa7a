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
#include <functional>
#include <optional>

#include "checks/forms.h"
#include "checks/run.h"
#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "framework/calendar/calendar.h"
#include "framework/change/change.h"
#include "framework/forms/field.h"
#include "framework/forms/questions.h"
#include "framework/report/format.h"
#include "framework/report/output.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/help.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"

namespace tw::checks {

namespace {

using namespace screen;

constexpr int kHeadRow = 6;
constexpr int kListTop = 8;
constexpr int kListRows = 11;  // rows 8 to 18
constexpr int kAskRow = 20;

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

  // One pass over the checks waiting; false when there were none or the
  // user left, true once checks were marked (the register is read again).
  bool Pass();

 private:
  void Frame();
  void ShowRow(size_t i, bool bar);
  void ShowPage(size_t focus);
  void ClearAsk();
  void Notice(std::string_view text);

  // The dialogue's steps (forms::AskInTurn: Last Menu goes back one).
  forms::Turn ConfirmCheck(size_t k, const std::vector<size_t>& printable);
  forms::Turn ChooseForm();
  forms::Turn ChooseDevice();
  forms::Turn PatternsThenChecks();
  forms::Turn AskDone();
  // A scan of `choices` with Left and Right at the question row: the
  // position accepted with Enter, or nothing on Last Menu.
  std::optional<size_t> Scan(std::string_view caption, const std::function<std::string(size_t)>& choice,
                             size_t count, size_t at);

  // The checks chosen, in check-number order.
  std::vector<CheckItem> Chosen() const;
  // Prints the chosen checks from the `from`th on; false when the run was
  // given up (nothing printed counts then).
  bool PrintChecks(size_t from);
  report::ReportOutcome Output(const std::vector<std::vector<std::string>>& forms);

  Session& s_;
  report::Report report_;
  books::Books books_;
  std::vector<CheckItem> items_;
  std::vector<bool> chosen_;
  size_t layout_ = 0;
  std::string account_name_;
  std::string month_name_;
};

void CheckRun::Frame() {
  Normal(s_);
  ClearScreen(s_);
  const std::string title = "Print Checks - " + account_name_;
  PrintAt(s_, 2, 40 - static_cast<int>(title.size()) / 2, title);
  const std::string sub = "Checks to be printed (P) in " + month_name_;
  PrintAt(s_, 4, 40 - static_cast<int>(sub.size()) / 2, sub);
  OfferHelp(s_, help_topic::kPrintChecks);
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
  for (int r = kAskRow; r <= 22; ++r) PrintAt(s_, r, 1, std::string(79, ' '));
  ClearStatusRows(s_);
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

forms::Turn CheckRun::ConfirmCheck(size_t k, const std::vector<size_t>& printable) {
  const size_t i = printable[k];
  for (;;) {
    ShowPage(i);
    ClearAsk();
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, k == 0 ? " Menu" : " Previous Check");
    const std::string question = "Print check " + std::to_string(items_[i].face.number) + " (Y/N)? ";
    const forms::Answer answer = forms::YesNoQuestion(s_, kAskRow, 5, question);
    if (answer == forms::Answer::kBack) return forms::Turn::Back();
    chosen_[i] = answer == forms::Answer::kYes;
    ShowRow(i, true);
    // After the last check at least one must be chosen; else the last is
    // asked again (Last Menu goes back through the others).
    if (k + 1 < printable.size() || std::find(chosen_.begin(), chosen_.end(), true) != chosen_.end())
      return forms::Turn::Next();
    forms::Refuse(s_, " No Check Chosen ");
  }
}

std::optional<size_t> CheckRun::Scan(std::string_view caption, const std::function<std::string(size_t)>& choice,
                                     size_t count, size_t at) {
  const SharedState& st = s_.state;
  for (;;) {
    ClearAsk();
    PrintAt(s_, kAskRow, 5, caption);
    Bright(s_);
    std::string shown = choice(at);
    shown.resize(48, ' ');
    PrintAt(s_, kAskRow, 18, shown);
    Normal(s_);
    ShowKeyAt(s_, 24, 4, st.LastMenuKey.label, " Back");
    ShowKeyAt(s_, 25, 4, st.EnterKey.label, " Accept");
    ShowKeyAt(s_, 24, 33, st.LeftKey.label, " Scan Left");
    ShowKeyAt(s_, 25, 33, st.RightKey.label, " Scan Right");
    const std::string key =
        WaitForKey(s_, {st.LeftKey.key, st.RightKey.key, st.EnterKey.key, st.LastMenuKey.key, st.HelpKey.key});
    if (key == st.HelpKey.key) {
      ShowHelp(s_, s_.help_topic);
      continue;
    }
    if (key == st.LastMenuKey.key) return std::nullopt;
    if (key == st.EnterKey.key) return at;
    at = key == st.RightKey.key ? (at + 1) % count : (at + count - 1) % count;
  }
}

forms::Turn CheckRun::ChooseForm() {
  const std::vector<CheckLayout>& layouts = ReadyLayouts();
  const std::optional<size_t> chosen =
      Scan("Check form:", [&](size_t i) { return layouts[i].name; }, layouts.size(), layout_);
  if (!chosen) return forms::Turn::Back();
  layout_ = *chosen;
  return forms::Turn::Next();
}

forms::Turn CheckRun::ChooseDevice() {
  const std::vector<int> devices = PaperDevices(s_.state);
  const auto at = std::find(devices.begin(), devices.end(), report_.Device());
  size_t d = at == devices.end() ? 0 : static_cast<size_t>(at - devices.begin());
  const auto label = [&](size_t i) {
    std::string text = text::Trim(report::kDeviceLabels[static_cast<size_t>(devices[i])]);
    if (devices[i] == report::device::kDisk && report_.Device() == report::device::kDisk)
      text += " " + report_.DeviceName();
    return text;
  };
  for (;;) {
    const std::optional<size_t> chosen = Scan("Print to:", label, devices.size(), d);
    if (!chosen) return forms::Turn::Back();
    d = *chosen;
    // A disk file's name is asked each time: it is where the checks go.
    ClearAsk();
    if (report_.ChooseDevice(devices[d])) return forms::Turn::Next();
  }
}

report::ReportOutcome CheckRun::Output(const std::vector<std::vector<std::string>>& forms) {
  ClearAsk();
  const report::ReportOutcome outcome = report::RunReport(report_, 80, [&] {
    for (const auto& form : forms)
      for (const std::string& line : form) report_.Output(line);
  });
  Frame();
  ShowPage(0);
  return outcome;
}

bool CheckRun::PrintChecks(size_t from) {
  const std::vector<CheckItem> chosen = Chosen();
  std::vector<std::vector<std::string>> forms;
  for (size_t i = from; i < chosen.size(); ++i) forms.push_back(CheckImage(ReadyLayouts()[layout_], chosen[i].face));
  if (Output(forms) == report::ReportOutcome::kEnded) return true;
  forms::Refuse(s_, " Printing Stopped: No Check Was Marked Printed ");
  return false;
}

// Test patterns until the answer is N, then the checks; a run given up asks
// the question again.
forms::Turn CheckRun::PatternsThenChecks() {
  for (;;) {
    ClearAsk();
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, " Back");
    const forms::Answer answer =
        forms::YesNoQuestion(s_, kAskRow, 5, "Print a test pattern to align the forms (Y/N)? ");
    if (answer == forms::Answer::kBack) return forms::Turn::Back();
    if (answer == forms::Answer::kYes) {
      Output({TestPattern(ReadyLayouts()[layout_])});
      continue;
    }
    if (PrintChecks(0)) return forms::Turn::Next();
  }
}

forms::Turn CheckRun::AskDone() {
  const std::vector<CheckItem> chosen = Chosen();
  for (;;) {
    ClearAsk();
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, " Leave Without Marking");
    const forms::Answer answer = forms::YesNoQuestion(s_, kAskRow, 5, "Did all checks print correctly (Y/N)? ");
    if (answer == forms::Answer::kBack) {
      ClearAsk();
      if (forms::YesNoQuestion(s_, kAskRow, 5, "Leave without marking the checks printed (Y/N)? ") ==
          forms::Answer::kYes)
        return forms::Turn::Stop();
      continue;
    }
    if (answer == forms::Answer::kYes) {
      ClearAsk();
      try {
        MarkPrinted(s_, chosen);
      } catch (const books::PostingRefused& refused) {
        Notice(std::string(" ") + refused.what() + " ");
        return forms::Turn::Stop();
      }
      Notice(" " + std::to_string(chosen.size()) + (chosen.size() == 1 ? " Check" : " Checks") +
             " Marked (R) Printed ");
      return forms::Turn::Done();
    }
    // N: from which check to print again.
    ClearAsk();
    PrintAt(s_, kAskRow, 5, "Print again from check number:");
    const auto from = [&](std::string_view typed) {
      const std::string number = text::Trim(typed);
      return std::find_if(chosen.begin(), chosen.end(),
                          [&](const CheckItem& c) { return std::to_string(c.face.number) == number; });
    };
    forms::FieldSpec spec{.row = kAskRow, .col = 36, .kind = forms::Kind::kNumber, .width = 5};
    spec.refuse = [&](const forms::FieldValue& v) -> std::optional<std::string> {
      if (from(v.text) == chosen.end()) return " Not One Of The Checks Printed ";
      return std::nullopt;
    };
    const forms::FieldValue typed = forms::EditField(s_, spec, std::to_string(chosen.front().face.number));
    if (typed.key == s_.state.LastMenuKey.key) continue;
    PrintChecks(static_cast<size_t>(from(typed.text) - chosen.begin()));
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
  std::vector<size_t> printable;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Printable()) printable.push_back(i);
  if (printable.empty()) {
    ShowPage(0);
    Notice(" None Of These Checks Can Be Printed ");
    return false;
  }
  std::vector<forms::Step> steps;
  for (size_t k = 0; k < printable.size(); ++k)
    steps.push_back([this, k, &printable](Session&) { return ConfirmCheck(k, printable); });
  steps.push_back([this](Session&) { return ChooseForm(); });
  steps.push_back([this](Session&) { return ChooseDevice(); });
  steps.push_back([this](Session&) { return PatternsThenChecks(); });
  steps.push_back([this](Session&) { return AskDone(); });
  return forms::AskInTurn(s_, steps);
}

}  // namespace

void ChkTwick(Session& s) {
  EntryCheck(s);
  screen::HelpTopicScope topic(s, screen::help_topic::kPrintChecks);
  change::OpenDiskette(s);
  {
    CheckRun run(s);
    while (run.Pass()) {
    }
  }
  for (;;) ModuleLoad(s, entry::kReturn);
}

}  // namespace tw::checks
