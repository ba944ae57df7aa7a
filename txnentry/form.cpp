// txnentry: the transaction form of the Enter and Review/Change screens.
#include "txnentry/form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

#include "framework/books/auto_entries.h"
#include "framework/books/choosers.h"
#include "framework/books/payee_edit.h"
#include "framework/books/register.h"
#include "framework/dates/dates.h"
#include "framework/files/encoding.h"
#include "framework/files/indexes.h"
#include "framework/forms/field.h"
#include "framework/forms/form.h"
#include "framework/forms/scan.h"
#include "framework/report/format.h"
#include "framework/report/register_captions.h"
#include "framework/screen/basic.h"
#include "framework/screen/chooser.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"
#include "txnentry/frame.h"
#include "txnimport/import_screen.h"

namespace tw::txnentry {

namespace {

using namespace form_row;

// Columns of the form.
constexpr int kDateLabel = 2, kDateCol = 8;
// Three cells of 10 starting at column 31 end before column 62, so the right-aligned number that
// follows never touches the last word.
constexpr int kRefLabel = 20, kRefCol = 31, kRefCell = 10, kNumberCol = 62, kNumberWidth = 5;
constexpr int kPayeeLabel = 2, kPayeeCol = 9, kForCol = 37;
constexpr int kAmountLabel = 2, kAmountCol = 10, kAmountWidth = 11;
constexpr int kStatusLabel = 30, kStatusCol = 38;
// An amount 11 wide from column 32 ends at 42, and a memo of 26 from column 46 ends at 71, so a
// row stays within the 79 columns that the drawing code blanks.
constexpr int kLineNumberCol = 1, kLineAccountCol = 4, kLineAmountCol = 32, kMemoCol = 46;
constexpr int kRemainingLabel = 55, kRemainingCol = 68;
constexpr int kMemoLength = 26;
// Tested only when Next adds a line. Lines that come from a stored draft or from a proposal are
// not cut to this number.
constexpr int kMaxLines = 20;
constexpr int kMaxMemos = 20;  // memo lines of one distribution line

// The largest amount a transaction record holds, in cents.
constexpr double kLargestAmount = 2147483647.0;
// The largest check number and deposit number the reference word holds.
constexpr int kLargestCheck = 32767, kLargestDeposit = 32766;

constexpr std::string_view kStatusChoices = "COTREPF";
constexpr std::array<std::string_view, 7> kStatusNames = {
    "Cleared", "Outstanding", "Transmitted", "Check Printed", "Electronic Payment", "Check to be Printed",
    "Future Transaction"};

// Where the form stands: a field, for the distribution fields the line,
// and for a memo its place among the line's memo lines.
enum class Field { kDate, kReference, kPayee, kAmount, kLineAccount, kLineAmount, kLineMemo, kStatus };
struct Place {
  Field field = Field::kDate;
  int line = 0;
  int memo = 0;
};

// A row of the line area: a distribution line (memo 0, on the line's own
// row) or one of its further memo lines.
struct LineRowOf {
  int line = 0;
  int memo = 0;
};

// The typed fields of the form: where each stands and what it takes. The
// line fields stand on their line's row (row 0 here).
struct TypedField {
  Field field;
  int row, col;
  forms::Kind kind;
  int width;
  std::string_view accepted;
};
constexpr std::array<TypedField, 4> kTypedFields = {{
    {Field::kDate, kDate, kDateCol, forms::Kind::kDate, 9, ""},
    {Field::kAmount, kAmount, kAmountCol, forms::Kind::kMoney, kAmountWidth, "0123456789.-"},
    {Field::kLineAmount, 0, kLineAmountCol, forms::Kind::kMoney, kAmountWidth, "0123456789.-"},
    {Field::kLineMemo, 0, kMemoCol, forms::Kind::kText, kMemoLength, ""},
}};

// Why an amount cannot be taken: none typed or no amount, nothing, or more
// than a record holds.
std::optional<std::string> AmountRefusal(std::string_view text) {
  const std::optional<double> v = report::ParseMoney(text::Trim(text));
  if (!v) return std::string(" AMOUNT NOT VALID ");
  if (report::IsZero(*v)) return std::string(" ENTER THE AMOUNT ");
  if (std::fabs(*v) > kLargestAmount) return std::string(" AMOUNT TOO LARGE ");
  return std::nullopt;
}

// Checks a date text by packing it and unpacking the result. Text that cannot be packed throws,
// and that becomes nullopt here, so callers need no try block.
std::optional<files::CalendarDate> CalendarOf(const std::string& date) {
  try {
    return files::UnpackDate(files::PackDate(date));
  } catch (const files::EncodingError&) {
    return std::nullopt;
  }
}

std::string MonthAndYear(const SharedState& st, int month) {
  return text::TrimRight(dates::FullMonthName(st.MonthNames, month)) + " " + std::to_string(dates::YearOf(st, month));
}

// Why a date cannot be taken; empty when it can.
std::string DateProblem(const SharedState& st, const std::string& date, DateRule rule) {
  // DataYearMonthOf returns 0 for an unreadable date as well as for one outside the data year.
  // Testing readability first keeps the two messages apart.
  if (!CalendarOf(date)) return " ENTER THE DATE ";
  const int month = DataYearMonthOf(st, date);
  if (month == 0) return " DATE NOT IN THIS DATA YEAR ";
  // Under any other rule every month of the data year passes here, and EditDate then asks the user
  // about the move.
  if (rule == DateRule::kActiveMonth && month != st.ActiveMonth)
    return " DATE NOT IN " + text::Upper(MonthAndYear(st, st.ActiveMonth)) + " ";
  return {};
}

// The reference words of a register: a numbered payment, a payment and a
// deposit, from its caption string ("CHECK", "CHARGE", "DEPOSIT" for a
// checking account; "CHARGE", "PAYMENT" for a credit card).
std::array<std::string, 3> ReferenceWords(int account_number) {
  const report::RegisterCaptions captions(account_number);
  const std::string& c = captions.Text();
  // Positions count from 1 as on the screen, hence the minus one. At most eight characters are
  // taken and the padding is cut off.
  auto word = [&](size_t at) { return text::TrimRight(c.substr(at - 1, 8)); };
  // The order follows the values of RefKind, because DrawReference compares the kind with the
  // cell's index. The " #" on the first word is two characters long, and Problem relies on that
  // when it cuts it off again.
  return {word(2) + " #", word(11), word(20)};
}

class FormEditor {
 public:
  FormEditor(Session& s, const books::Books& books, int account, Form& form, const std::string& caption, DateRule rule)
      : s_(s), st_(s.state), books_(books), account_(account), form_(form), caption_(caption), rule_(rule),
        words_(ReferenceWords(books.AccountNumber(account))) {
    // Enter next field, Last Menu back one (out from the date), the save
    // key saves; the keys besides Enter and Last Menu end every field.
    keys_ = forms::Form::DefaultKeys(s);
    for (const forms::KeyAction& k : keys_)
      if (!k.key.empty() && !Is(k.key, st_.EnterKey) && !Is(k.key, st_.LastMenuKey)) accept_.push_back(k.key);
  }

  FormOutcome Run() {
    screen::HelpTopicScope topic(s_);
    Place at;
    if (form_.payee != 0 && form_.lines.empty()) Propose();  // a periodic transaction: its automatic entries
    for (;;) {
      Draw(at);
      screen::OfferHelp(s_, screen::help_topic::kEntryForm);
      const std::string key = Edit(at);
      if (Is(key, st_.MasterMenuKey)) {  // from the date, as Last Menu leaves from there
        MasterMenu(s_);
        continue;  // the program was not there: the form again
      }
      if (key == txnimport::ImportKey()) return FormOutcome::kImport;  // only the new entry's date takes it
      const std::optional<forms::Action> action = ActionOf(key);
      if (!action) continue;  // the field refused what it holds; edit it again
      if (*action == forms::Action::kBack || *action == forms::Action::kLeave) {
        if (at.field == Field::kDate || *action == forms::Action::kLeave) return FormOutcome::kLeave;
        at = Back(at);
        continue;
      }
      // The save key, or Enter on the status, saves a sound form; any other
      // Enter goes on to the next field.
      if (*action == forms::Action::kSave || at.field == Field::kStatus) {
        if (const std::optional<Place> bad = Problem()) {
          at = *bad;
          continue;
        }
        return FormOutcome::kSave;
      }
      if (jump_) {
        at = *jump_;
        jump_.reset();
        continue;
      }
      at = Next(at);
    }
  }

  // The whole form, the window of lines placed so that `at` is on view.
  void Draw(const Place& at) {
    if (IsLineField(at.field))  // a line to edit is always there
      while (static_cast<int>(form_.lines.size()) <= at.line) form_.lines.push_back(FormLine{-1, form_.Remaining(), {}, true});
    screen::Normal(s_);
    for (int row = kCaption; row <= kHint; ++row) screen::PrintAt(s_, row, 1, std::string(79, ' '));
    FormRule(s_, caption_);
    screen::PrintAt(s_, kDate, kDateLabel, "Date:");
    screen::PrintAt(s_, kDate, kDateCol, form_.date);
    screen::PrintAt(s_, kDate, kRefLabel, "Reference:");
    DrawReference(-1);
    screen::PrintAt(s_, kPayee, kPayeeLabel, Deposit() ? "Payor:" : "Payee:");
    DrawPayee();
    screen::PrintAt(s_, kAmount, kAmountLabel, "Amount:");
    screen::PrintAt(s_, kAmount, kAmountCol, report::IsZero(form_.amount) ? std::string(kAmountWidth, ' ') : books::Amount8(form_.amount));
    screen::PrintAt(s_, kAmount, kStatusLabel, "Status:");
    DrawStatus(false);
    screen::PrintAt(s_, kLineHeading, kLineAccountCol, "Distribution");
    screen::PrintAt(s_, kLineHeading, kLineAmountCol + 5, "Amount");
    screen::PrintAt(s_, kLineHeading, kMemoCol, "Memo");
    DrawRemaining();
    rows_ = RowsFor(at);
    top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(rows_.size()) - kLines));
    if (IsLineField(at.field)) {
      const int r = RowIndex(at.line, at.field == Field::kLineMemo ? at.memo : 0);
      if (r < top_) top_ = r;
      if (r >= top_ + kLines) top_ = r - kLines + 1;
    }
    for (int i = 0; i < kLines; ++i) DrawRow(top_ + i);
    screen::ShowKeyAt(s_, kHint, 2, st_.PageDownKey.label, " Save Transaction");
    screen::Normal(s_);
  }

 private:
  std::optional<forms::Action> ActionOf(const std::string& key) const {
    if (key.empty()) return std::nullopt;
    for (const forms::KeyAction& k : keys_)
      if (k.key == key) return k.action;
    return std::nullopt;
  }

  // The field spec of a typed field at `at`: its place and kind from the
  // table and the form's end keys (the field adds its check and hints).
  forms::FieldSpec SpecOf(const Place& at) const {
    forms::FieldSpec spec;
    for (const TypedField& t : kTypedFields) {
      if (t.field != at.field) continue;
      spec.row = t.row != 0 ? t.row : ScreenRow(at.line, at.field == Field::kLineMemo ? at.memo : 0);
      spec.col = t.col;
      spec.kind = t.kind;
      spec.width = t.width;
      spec.accepted = std::string(t.accepted);
    }
    spec.end_keys = accept_;
    return spec;
  }

  static bool IsLineField(Field f) { return f == Field::kLineAccount || f == Field::kLineAmount || f == Field::kLineMemo; }
  bool Deposit() const { return form_.kind == RefKind::kDeposit; }
  // Gives 0 for a form without lines too, so a caller that indexes with it must know that a line
  // exists.
  int LastLine() const { return std::max(0, static_cast<int>(form_.lines.size()) - 1); }
  // No memo and one memo both give 0, because the first memo shares the line's own row. The line
  // itself must exist.
  int LastMemo(int line) const {
    return std::max(0, static_cast<int>(form_.lines[static_cast<size_t>(line)].memos.size()) - 1);
  }

  // The rows of the line area: each line's own row, then a row for each
  // further memo line, and one for the memo line being added.
  std::vector<LineRowOf> RowsFor(const Place& at) const {
    std::vector<LineRowOf> rows;
    for (int i = 0; i < static_cast<int>(form_.lines.size()); ++i) {
      // A line without memos still takes one row. Two lines with no memo and three memos give the
      // rows (0,0), (1,0), (1,1), (1,2).
      int count = std::max<int>(1, static_cast<int>(form_.lines[static_cast<size_t>(i)].memos.size()));
      if (at.field == Field::kLineMemo && at.line == i) count = std::max(count, at.memo + 1);
      for (int m = 0; m < count; ++m) rows.push_back({i, m});
    }
    return rows;
  }
  // Searches the rows of the last drawing and falls back to the first row when the pair is not
  // among them.
  int RowIndex(int line, int memo) const {
    for (size_t r = 0; r < rows_.size(); ++r)
      if (rows_[r].line == line && rows_[r].memo == memo) return static_cast<int>(r);
    return 0;
  }
  // The screen row of a line (memo 0) or of one of its memo lines.
  int ScreenRow(int line, int memo = 0) const { return kFirstLine + RowIndex(line, memo) - top_; }

  // --- Drawing ----------------------------------------------------------------------

  void DrawReference(int highlighted) {
    // `highlighted` acts as a flag, not as a cell number: from 0 up the chosen word gets the input
    // bar, below 0 plain reverse video.
    for (int k = 0; k < 3; ++k) {
      std::string cell = " " + words_[static_cast<size_t>(k)];
      // One character short of the cell, so that a gap stays between neighbouring words.
      cell.resize(kRefCell - 1, ' ');
      const bool chosen = static_cast<int>(form_.kind) == k;
      if (chosen && highlighted >= 0) screen::Bar(s_);
      else if (chosen) screen::Reverse(s_);
      else screen::Normal(s_);
      screen::PrintAt(s_, kDate, kRefCol + kRefCell * k, cell);
      screen::Normal(s_);
    }
    // Number 0 means none and is shown blank, as on a deposit without a number.
    std::string n = form_.number > 0 && form_.kind != RefKind::kCharge ? std::to_string(form_.number) : "";
    // Right-aligned in five columns: "123" gets two spaces in front. The min keeps the unsigned
    // subtraction from wrapping round if the text were ever longer than the cell.
    n.insert(0, static_cast<size_t>(kNumberWidth) - std::min<size_t>(n.size(), kNumberWidth), ' ');
    screen::PrintAt(s_, kDate, kNumberCol, n);
  }

  void DrawPayee() {
    const files::PayeeRecord* p = PayeeRecord();
    screen::Normal(s_);
    screen::PrintAt(s_, kPayee, kPayeeCol, p ? p->name : std::string(26, ' '));
    screen::PrintAt(s_, kPayee, kForCol, std::string(80 - kForCol, ' '));
    if (p) screen::PrintAt(s_, kPayee, kForCol, books::PayeeDetail(*p));
  }

  void DrawStatus(bool editing) {
    const size_t at = kStatusChoices.find(form_.status);
    if (editing) screen::Bar(s_);
    screen::PrintAt(s_, kAmount, kStatusCol, std::string(1, form_.status));
    screen::Normal(s_);
    // A letter outside the choices gets a blank name instead of an index past the end of the
    // names.
    std::string name = at == std::string_view::npos ? "" : std::string(kStatusNames[at]);
    // Padded to 20, one more than the longest name, so that a shorter name wipes out the one
    // before it.
    name.resize(20, ' ');
    screen::PrintAt(s_, kAmount, kStatusCol + 2, name);
  }

  void DrawRemaining() {
    screen::Normal(s_);
    screen::PrintAt(s_, kLineHeading, kRemainingLabel, std::string(80 - kRemainingLabel, ' '));
    if (form_.lines.size() > 1 || !report::IsZero(form_.Remaining())) {
      screen::PrintAt(s_, kLineHeading, kRemainingLabel, "Remaining:");
      screen::PrintAt(s_, kLineHeading, kRemainingCol, books::Amount8(Left()));
    }
  }

  // What is left to distribute: the amount less the lines the user has
  // taken (an amount only offered to a line is still left).
  double Left() const {
    double sum = 0;
    for (const FormLine& l : form_.lines)
      if (!l.offered) sum += l.amount;
    return form_.amount - sum;
  }

  void DrawRow(int r) {
    // `r` counts rows of the line area, not of the screen. Rows past the last one are still
    // blanked, which clears lines that were removed.
    const int row = kFirstLine + r - top_;
    screen::Normal(s_);
    screen::PrintAt(s_, row, 1, std::string(79, ' '));
    if (r >= static_cast<int>(rows_.size())) return;
    const LineRowOf at = rows_[static_cast<size_t>(r)];
    const FormLine& l = form_.lines[static_cast<size_t>(at.line)];
    if (at.memo == 0) {
      screen::PrintAt(s_, row, kLineNumberCol, std::to_string(at.line + 1) + ".");
      if (l.account >= 0) screen::PrintAt(s_, row, kLineAccountCol, books_.Account(l.account).name);
      screen::PrintAt(s_, row, kLineAmountCol, books::Amount8(l.amount));
    }
    // The row for a memo being added has no text in the form yet and stays empty.
    if (at.memo < static_cast<int>(l.memos.size())) screen::PrintAt(s_, row, kMemoCol, l.memos[static_cast<size_t>(at.memo)]);
  }

  // Status rows of the fields that draw none of their own.
  void FieldKeys(bool scan) {
    screen::ClearStatusRows(s_);
    screen::ShowKeyAt(s_, 24, 1, st_.LastMenuKey.label, " Last Field");
    screen::ShowKeyAt(s_, 25, 1, st_.EnterKey.label, " Next Field");
    if (scan) {
      screen::ShowKeyAt(s_, 24, 33, st_.LeftKey.label, " Scan Left");
      screen::ShowKeyAt(s_, 25, 33, st_.RightKey.label, " Scan Right");
    }
  }

  const files::PayeeRecord* PayeeRecord() const {
    if (const auto it = added_.find(form_.payee); it != added_.end()) return &it->second;
    return form_.payee == 0 ? nullptr : books_.Payee(form_.payee, st_.PayeeFlagOffset);
  }

  // --- Moving between fields ----------------------------------------------------------

  Place Next(const Place& at) {
    switch (at.field) {
      case Field::kDate: return {Field::kReference, 0};
      case Field::kReference: return {Field::kPayee, 0};
      case Field::kPayee: return {Field::kAmount, 0};
      case Field::kAmount: return {Field::kLineAccount, 0};
      case Field::kLineAccount: return {Field::kLineAmount, at.line};
      case Field::kLineAmount: return {Field::kLineMemo, at.line};
      case Field::kLineMemo:
        // A filled memo line offers the next; an empty one ends them.
        if (!memo_ended_ && at.memo + 1 < kMaxMemos) return {Field::kLineMemo, at.line, at.memo + 1};
        if (report::IsZero(form_.Remaining()) && at.line == LastLine()) return {Field::kStatus, 0};
        if (at.line + 1 >= static_cast<int>(form_.lines.size())) {
          if (static_cast<int>(form_.lines.size()) >= kMaxLines) {
            Message(s_, SplitText());
            return at;
          }
          form_.lines.push_back(FormLine{-1, form_.Remaining(), {}, true});
        }
        return {Field::kLineAccount, at.line + 1};
      case Field::kStatus: return at;
    }
    return at;
  }

  Place Back(const Place& at) const {
    switch (at.field) {
      case Field::kDate: return at;
      case Field::kReference: return {Field::kDate, 0};
      case Field::kPayee: return {Field::kReference, 0};
      case Field::kAmount: return {Field::kPayee, 0};
      case Field::kLineAccount:
        // Going back from a line enters the one above at its last memo, the reverse of the way
        // down.
        return at.line == 0 ? Place{Field::kAmount, 0} : Place{Field::kLineMemo, at.line - 1, LastMemo(at.line - 1)};
      case Field::kLineAmount: return {Field::kLineAccount, at.line};
      case Field::kLineMemo: return at.memo > 0 ? Place{Field::kLineMemo, at.line, at.memo - 1} : Place{Field::kLineAmount, at.line};
      case Field::kStatus: return {Field::kLineMemo, LastLine(), LastMemo(LastLine())};
    }
    return at;
  }

  std::string SplitText() const {
    return " SPLIT DOES NOT ADD UP: " + text::Trim(books::Amount8(form_.Remaining())) + " REMAINING ";
  }

  // The first place whose value keeps the form from being saved, after its
  // message; nullopt when the form can be saved.
  std::optional<Place> Problem() {
    // The save key can end the form before later fields were visited, so everything is checked
    // again here, roughly in the order of the form. The date has to come first, because DraftOf
    // further down throws on a date that cannot be packed.
    if (const std::string p = DateProblem(st_, form_.date, rule_); !p.empty()) {
      Message(s_, p);
      return Place{Field::kDate, 0};
    }
    if (!MoveAgreed()) return Place{Field::kDate, 0};  // the date field asks
    // Only a numbered payment must have its number; a deposit without one has a reference value of
    // its own, see ReferenceOf.
    if (form_.kind == RefKind::kNumbered && form_.number <= 0) {
      // Cutting the last two characters turns "CHECK #" back into "CHECK" for the message.
      Message(s_, " ENTER THE " + text::Upper(words_[0].substr(0, words_[0].size() - 2)) + " NUMBER ");
      return Place{Field::kReference, 0};
    }
    if (form_.amount <= 0 || report::IsZero(form_.amount)) {
      Message(s_, " ENTER THE AMOUNT ");
      return Place{Field::kAmount, 0};
    }
    // Lines with neither account nor amount are dropped; a line with an
    // amount needs its account.
    std::erase_if(form_.lines, [](const FormLine& l) { return l.account < 0 && report::IsZero(l.amount); });
    if (form_.lines.empty()) {
      // Puts a line back with the whole amount, so that the place returned points at an existing
      // line.
      form_.lines.push_back(FormLine{-1, form_.amount, {}});
      Message(s_, " ENTER THE DISTRIBUTION ACCOUNT ");
      return Place{Field::kLineAccount, 0};
    }
    // Runs after the empty lines are gone, so the index returned is the line's number as the next
    // drawing shows it.
    for (size_t i = 0; i < form_.lines.size(); ++i) {
      if (form_.lines[i].account < 0) {
        Message(s_, " ENTER THE DISTRIBUTION ACCOUNT ");
        return Place{Field::kLineAccount, static_cast<int>(i)};
      }
    }
    if (!report::IsZero(form_.Remaining())) {
      Message(s_, SplitText());
      return Place{Field::kLineAmount, LastLine()};
    }
    // Last of all, the books check the finished draft as a whole. Their message names no field, so
    // editing goes back to the date.
    const books::Draft d = DraftOf(s_, account_, form_);
    if (const std::string p = books::DraftProblem(books_, d); !p.empty()) {
      Message(s_, p);
      return Place{Field::kDate, 0};
    }
    return std::nullopt;
  }

  // --- The fields -----------------------------------------------------------------------
  // Each returns the key that ended it: Enter, Last Menu or the save key;
  // an empty key when the value was refused and the field is edited again.

  std::string Edit(const Place& at) {
    switch (at.field) {
      case Field::kDate: return EditDate();
      case Field::kReference: return EditReference();
      case Field::kPayee: return EditPayee();
      case Field::kAmount: return EditAmount();
      case Field::kLineAccount: return EditLineAccount(at.line);
      case Field::kLineAmount: return EditLineAmount(at.line);
      case Field::kLineMemo: return EditLineMemo(at.line, at.memo);
      case Field::kStatus: return EditStatus();
    }
    return {};
  }

  std::string EditDate() {
    forms::FieldSpec spec = SpecOf(Place{Field::kDate, 0});
    spec.end_keys.push_back(st_.MasterMenuKey.key);
    const bool import = rule_ == DateRule::kActiveMonth;  // a new entry: the Import key (txnimport)
    if (import) spec.end_keys.push_back(txnimport::ImportKey());
    spec.before_edit = [this, import](Session& s) {
      FieldKeys(false);
      screen::ShowKeyAt(s, 24, 33, st_.MasterMenuKey.label, " Master Menu");
      if (import) screen::ShowKeyAt(s, 25, 58, txnimport::kImportKeyLabel, " Import Statement");
    };
    spec.refuse = [this](const forms::FieldValue& v) -> std::optional<std::string> {
      if (Is(v.key, st_.PlainColoursKey) || v.key == txnimport::ImportKey()) return std::nullopt;
      if (std::string p = DateProblem(st_, v.text, rule_); !p.empty()) return p;
      return std::nullopt;
    };
    forms::FieldValue v = forms::EditField(s_, spec, form_.date);
    while (Is(v.key, st_.PlainColoursKey)) v = forms::EditField(s_, spec, form_.date = v.text);
    form_.date = v.text;
    if (Is(v.key, st_.LastMenuKey) || v.key == txnimport::ImportKey()) return v.key;
    if (!MoveAgreed()) {
      const int month = DataYearMonthOf(st_, form_.date);
      if (!Confirm(s_, "Move this transaction to the " + MonthAndYear(st_, month) + " register (Y/N)?")) return {};
      move_to_ = month;
    }
    return v.key;
  }

  // The reference: the kind scanned, the number typed (none for a charge).
  std::string EditReference() {
    std::string typed;
    forms::ScanRules r;
    r.count = 3;
    r.flush = true;
    r.hints = [this] { FieldKeys(true); };
    r.draw = [this](int) { DrawReference(0); };
    r.cursor = [this] {
      screen::Locate(s_, kDate, kNumberCol + kNumberWidth);
      screen::CursorOn(s_);
    };
    r.end_keys = {st_.LastMenuKey.key};
    r.changed = [&](int pos) {
      form_.kind = static_cast<RefKind>(pos);
      form_.number = form_.kind == RefKind::kNumbered ? NextCheckNumber(books_, account_) : 0;
      typed.clear();
      DrawPayeeLabel();
    };
    r.on_key = [&](int&, const std::string& key) -> forms::ScanStep {
      using Step = forms::ScanStep;
      if (Is(key, st_.EnterKey) || key == st_.PageDownKey.key)
        return {form_.kind == RefKind::kNumbered && form_.number <= 0 ? Step::kBeep : Step::kEnd};
      if (Is(key, st_.DeletePrevKey)) {
        if (form_.kind == RefKind::kCharge || (typed.empty() && form_.number == 0)) return {Step::kBeep};
        if (typed.empty()) typed = std::to_string(form_.number);
        typed.pop_back();
        form_.number = typed.empty() ? 0 : std::stoi(typed);
        return {Step::kTaken};
      }
      if (key.size() == 1 && key[0] >= '0' && key[0] <= '9' && form_.kind != RefKind::kCharge) {
        const std::string next = typed + key;
        const int limit = form_.kind == RefKind::kNumbered ? kLargestCheck : kLargestDeposit;
        if (next.size() > static_cast<size_t>(kNumberWidth) || std::stol(next) > limit) return {Step::kBeep};
        typed = next;
        form_.number = std::stoi(typed);
        return {Step::kTaken};
      }
      return {Step::kPass};
    };
    const forms::ScanResult res = forms::ScanField(s_, r, static_cast<int>(form_.kind));
    if (!Is(res.key, st_.LastMenuKey)) DrawReference(-1);
    return res.key;
  }

  // A date in the active month, or in the month the user agreed to move
  // the transaction to.
  bool MoveAgreed() const {
    // An unreadable date gives month 0, which also equals a move_to_ of none. DateProblem must
    // therefore be asked first, as EditDate and Problem do.
    const int month = DataYearMonthOf(st_, form_.date);
    return month == st_.ActiveMonth || month == move_to_;
  }

  void DrawPayeeLabel() {
    screen::Normal(s_);
    screen::PrintAt(s_, kPayee, kPayeeLabel, Deposit() ? "Payor:" : "Payee:");
  }

  std::string EditPayee() {
    if (files::ListCount(st_.PayeeList) == 0) files::LoadPayeeList(s_);
    books::IndexNames index = books::PayeeIndexNames(st_, books_);
    for (size_t i = 0; i < index.entries.size(); ++i)
      if (const auto it = added_.find(PayeeNumber(index.entries[i])); it != added_.end()) index.names[i] = it->second.name;
    screen::IndexChooserTexts texts;
    texts.row = kPayee;
    texts.prompt_column = kPayeeLabel;
    texts.prompt = Deposit() ? "Payor:" : "Payee:";
    texts.field_column = kPayeeCol;
    texts.not_found = " Name NOT found";
    texts.accept = " Next Field";
    texts.last_menu = " Last Field";  // Last Menu goes back one field
    screen::IndexFieldOptions options;
    options.none_allowed = true;
    options.accept_keys = accept_;
    options.return_unmatched = true;
    options.details = index.details;  // two payees of one name told apart
    options.detail_row = kPayee;
    options.detail_column = kForCol;
    for (size_t i = 0; i < index.entries.size(); ++i)
      if (PayeeNumber(index.entries[i]) == form_.payee && form_.payee != 0) options.initial = static_cast<int>(i) + 1;
    const screen::IndexChoice c = screen::ChooseInIndex(s_, index.names, texts, options);
    if (Is(c.key, st_.LastMenuKey)) return c.key;
    const int before = form_.payee;
    if (!c.unmatched.empty()) {
      if (!AddTypedPayee(c.unmatched)) return {};
    } else {
      form_.payee = c.position == 0 ? 0 : PayeeNumber(index.entries[static_cast<size_t>(c.position - 1)]);
    }
    DrawPayee();
    if (form_.payee != before) Propose();
    return c.key;
  }

  // A name typed in the payee field that is not on file: asked, then added
  // as a payee (a payor on a deposit) and taken into the form. False when
  // the user says no or the name cannot be added (the field again).
  bool AddTypedPayee(const std::string& typed) {
    if (!Confirm(s_, "Add it as a new payee (Y/N)?")) return false;
    files::PayeeRecord p = files::DecodePayee(files::BlankPayee());
    p.name = typed;
    p.flags = {Deposit() ? files::kPayorKind : files::kPayeeKind, false, 0, false, false};
    p = books::Normalized(p);
    try {
      form_.payee = books::AddPayee(s_, p);
    } catch (const books::PayeeRefused& e) {
      Message(s_, e.what());
      return false;
    }
    added_.insert_or_assign(form_.payee, p);
    return true;
  }

  // --- Automatic entries ----------------------------------------------------------------

  // A new payee's automatic entries fill in the distribution lines while
  // none has an account yet; the user accepts or changes them.
  void Propose() {
    // Entries still waiting for an amount belong to the previous payee and are dropped, even when
    // the new one proposes nothing.
    proposal_.reset();
    const files::PayeeRecord* p = PayeeRecord();
    // Also true for a form without lines. One chosen account is enough to keep the user's
    // distribution.
    const bool untouched = std::all_of(form_.lines.begin(), form_.lines.end(), [](const FormLine& l) { return l.account < 0; });
    if (!p || !untouched) return;
    books::EntryFacts facts;
    facts.register_account = account_;
    facts.month = std::clamp<int>(st_.ActiveMonth, 1, 12);
    facts.deposit = Deposit();
    // Left unset while unknown, so that a zero is not taken for the amount.
    if (!report::IsZero(form_.amount)) facts.amount = form_.amount;
    books::Proposal proposal = books::ProposeEntries(books_, st_, *p, facts);
    if (proposal.lines.empty() && proposal.memos.empty()) return;
    // Kept in a member because the payee is entered before the amount: if ApplyProposal cannot
    // finish now, EditAmount calls it again.
    proposal_ = std::move(proposal);
    ApplyProposal();
  }

  // Puts the proposed lines and memos into the form once the amount is
  // known (a Net Distribution gives the amount itself when it can).
  void ApplyProposal() {
    if (!proposal_) return;
    // A copy is filled in, so the waiting proposal stays as it was if the amount turns out to be
    // missing.
    books::Proposal p = *proposal_;
    const bool deposit = Deposit();
    if (p.net_distribution && report::IsZero(form_.amount))
      if (const std::optional<double> net = books::NetOf(p, account_); net && !report::IsZero(*net))
        form_.amount = std::fabs(*net);
    if (report::IsZero(form_.amount)) return;  // again after the amount
    // From here on the proposal is used up, and a later change of the amount no longer replaces
    // the lines.
    proposal_.reset();
    books::FillRemaining(p, deposit, form_.amount);
    std::vector<FormLine> lines;
    for (const books::ProposedLine& l : p.lines)
      lines.push_back(FormLine{l.account, l.amount ? l.SideAmount(deposit) : 0.0, {}});
    if (lines.empty()) lines.push_back(FormLine{-1, form_.amount, {}});
    for (const books::ProposedMemo& m : p.memos) {
      // `after_lines` counts the lines before the memo: 2 puts it on the second line, index 1.
      // Memos ahead of every line go to the first, and those beyond the end to the last.
      const size_t k = std::min<size_t>(m.after_lines == 0 ? 0 : static_cast<size_t>(m.after_lines - 1), lines.size() - 1);
      if (!m.text.empty() || m.enter) lines[k].memos.push_back(m.text);
    }
    // Replaces the lines completely, which Propose allowed only because none had an account.
    form_.lines = std::move(lines);
  }

  // The index lists some payees with the offset added; taking it off makes both forms of an entry
  // name the same payee.
  int PayeeNumber(int entry) const { return entry >= st_.PayeeFlagOffset ? entry - st_.PayeeFlagOffset : entry; }

  std::string EditAmount() {
    forms::FieldSpec spec = SpecOf(Place{Field::kAmount, 0});
    spec.before_edit = [this](Session&) { FieldKeys(false); };
    spec.refuse = [](const forms::FieldValue& v) -> std::optional<std::string> {
      if (v.amount < 0) return std::string(" AMOUNT CANNOT BE NEGATIVE ");
      return AmountRefusal(v.text);
    };
    const forms::FieldValue v = forms::EditField(s_, spec, forms::MoneyText(form_.amount));
    if (Is(v.key, st_.LastMenuKey)) return v.key;
    // A single distribution follows the amount; a split keeps its lines
    // and shows what remains.
    const double old = form_.amount;
    form_.amount = v.amount;
    const bool proposed = proposal_.has_value();
    if (proposed) ApplyProposal();
    if (form_.lines.empty()) form_.lines.push_back(FormLine{-1, form_.amount, {}});
    else if (!proposed && form_.lines.size() == 1 && (report::IsZero(form_.lines[0].amount - old) || report::IsZero(old)))
      form_.lines[0].amount = form_.amount;
    return v.key;
  }

  std::string EditLineAccount(int i) {
    if (files::ListCount(st_.AccountList) == 0) files::LoadAccountList(s_);
    FormLine& l = form_.lines[static_cast<size_t>(i)];
    const books::IndexNames index = books::AccountIndexNames(st_, books_);
    screen::IndexChooserTexts texts;
    texts.row = ScreenRow(i);
    texts.prompt_column = kLineNumberCol;
    texts.prompt = std::to_string(i + 1) + ".";
    texts.field_column = kLineAccountCol;
    texts.not_found = " Account NOT found";
    texts.accept = " Next Field";
    texts.last_menu = " Last Field";  // Last Menu goes back one field
    screen::IndexFieldOptions options;
    options.none_allowed = true;
    options.accept_keys = accept_;
    for (size_t k = 0; k < index.entries.size(); ++k)
      if (index.entries[k] == l.account) options.initial = static_cast<int>(k) + 1;
    const screen::IndexChoice c = screen::ChooseInIndex(s_, index.names, texts, options);
    if (Is(c.key, st_.LastMenuKey)) return c.key;
    if (c.position > 0) {
      l.account = index.entries[static_cast<size_t>(c.position - 1)];
      return c.key;
    }
    // No account: the line is taken out. The lines end here when they add
    // up; otherwise the line is asked for again.
    if (i == 0 && form_.lines.size() == 1) {
      Message(s_, " ENTER THE DISTRIBUTION ACCOUNT ");
      return {};
    }
    form_.lines.erase(form_.lines.begin() + i);
    if (c.key == st_.PageDownKey.key) return c.key;
    if (report::IsZero(form_.Remaining())) {
      jump_ = Place{Field::kStatus, 0};
      return c.key;
    }
    Message(s_, SplitText());
    if (i >= static_cast<int>(form_.lines.size())) form_.lines.push_back(FormLine{-1, form_.Remaining(), {}, true});
    return {};
  }

  std::string EditLineAmount(int i) {
    FormLine& l = form_.lines[static_cast<size_t>(i)];
    forms::FieldSpec spec = SpecOf(Place{Field::kLineAmount, i});
    spec.before_edit = [this](Session&) { FieldKeys(false); };
    spec.refuse = [](const forms::FieldValue& v) { return AmountRefusal(v.text); };
    // A line without an amount (a payee's account whose amount is entered)
    // is offered what the other lines leave.
    double offer = l.amount;
    if (report::IsZero(offer)) {
      offer = form_.amount;
      for (size_t k = 0; k < form_.lines.size(); ++k)
        if (k != static_cast<size_t>(i)) offer -= form_.lines[k].amount;
    }
    const forms::FieldValue v = forms::EditField(s_, spec, forms::MoneyText(offer));
    if (Is(v.key, st_.LastMenuKey)) return v.key;
    l.amount = v.amount;
    l.offered = false;
    DrawRemaining();
    return v.key;
  }

  // Memo line `m` of line `i`; one past the last adds a memo line. An
  // emptied memo line is taken out and ends the line's memo lines.
  std::string EditLineMemo(int i, int m) {
    FormLine& l = form_.lines[static_cast<size_t>(i)];
    const size_t at = static_cast<size_t>(m);
    const std::string current = at < l.memos.size() ? l.memos[at] : std::string();
    forms::FieldSpec spec = SpecOf(Place{Field::kLineMemo, i, m});
    spec.last_menu = " Last Field";  // Last Menu goes back one field
    const forms::FieldValue v = forms::EditField(s_, spec, current);
    if (Is(v.key, st_.LastMenuKey)) return v.key;
    memo_ended_ = v.text.empty();
    if (v.text.empty()) {
      if (at < l.memos.size()) l.memos.erase(l.memos.begin() + m);
    } else if (at < l.memos.size()) {
      l.memos[at] = v.text;
    } else {
      l.memos.push_back(v.text);
    }
    return v.key;
  }

  // The status: scanned, or its letter typed.
  std::string EditStatus() {
    // Help on the status field is the status choosers' page.
    struct TopicKeeper {
      Session& s;
      int saved;
      ~TopicKeeper() { s.help_topic = saved; }
    } keep{s_, s_.help_topic};
    s_.help_topic = screen::help_topic::kTransactionStatus;
    const size_t at = kStatusChoices.find(form_.status);
    forms::ScanRules r;
    r.count = static_cast<int>(kStatusChoices.size());
    r.flush = true;
    r.hints = [this] { FieldKeys(true); };
    r.draw = [this](int pos) {
      form_.status = kStatusChoices[static_cast<size_t>(pos)];
      DrawStatus(true);
    };
    r.cursor = [this] {
      screen::Locate(s_, kAmount, kStatusCol);
      screen::CursorOn(s_);
    };
    r.end_keys = {st_.LastMenuKey.key, st_.EnterKey.key, st_.PageDownKey.key};
    r.on_key = [](int& pos, const std::string& key) -> forms::ScanStep {
      if (key.size() != 1) return {forms::ScanStep::kPass};
      const size_t c = kStatusChoices.find(screen::UpperCase(key[0]));
      if (c == std::string_view::npos) return {forms::ScanStep::kBeep};
      pos = static_cast<int>(c);
      return {forms::ScanStep::kTaken};
    };
    const forms::ScanResult res = forms::ScanField(s_, r, at == std::string_view::npos ? 0 : static_cast<int>(at));
    DrawStatus(false);
    return res.key;
  }

  Session& s_;
  SharedState& st_;
  const books::Books& books_;
  int account_;
  Form& form_;
  std::string caption_;
  DateRule rule_;
  std::array<std::string, 3> words_;
  std::vector<forms::KeyAction> keys_;  // what a field's end key does
  std::vector<std::string> accept_;     // the end keys of every field besides Enter and Last Menu
  std::vector<LineRowOf> rows_;  // the line area as last drawn
  int top_ = 0;                  // its first row on view
  bool memo_ended_ = false;      // the last memo line edited was left empty
  int move_to_ = 0;              // the other month the user agreed to, 0 none
  std::optional<Place> jump_;  // where Enter goes instead of the next field
  std::optional<books::Proposal> proposal_;  // automatic entries waiting for the amount
  std::map<int, files::PayeeRecord> added_;  // payees added from the payee field, not in books_
};

}  // namespace

// Turns a date into its place in the data year, 1 to 12, or 0 if it is unreadable or outside.
// Month and year must both match: in a year running from July to June, a January date is month 7,
// but only with the calendar year that belongs to month 7.
int DataYearMonthOf(const SharedState& st, const std::string& date) {
  const std::optional<files::CalendarDate> d = CalendarOf(date);
  if (!d) return 0;
  for (int m = 1; m <= 12; ++m)
    if (dates::CalendarMonth(dates::MonthName(st.MonthNames, m)) == d->month && dates::YearOf(st, m) == d->year) return m;
  return 0;
}

// Negative when the lines exceed the amount. The sums are doubles, so callers compare the result
// with report::IsZero and not with ==.
double Form::Remaining() const {
  double sum = 0;
  for (const FormLine& l : lines) sum += l.amount;
  return amount - sum;
}

int NextCheckNumber(const books::Books& books, int account) {
  // The number kept with the account is only the starting point; a higher reference in the
  // register wins. With 100 here and 104 the highest in use, the next is 105.
  int last = books.Account(account).detail.word1;
  for (const books::Batch& b : books.batches) {
    if (b.record.register_account != account) continue;
    for (const files::TransactionRecord& t : books::TransactionsOf(books, b))
      if (t.Status().status != 0 && t.reference > last) last = t.reference;
  }
  // At the top of the range the proposal stays at 32767 rather than overflowing the reference
  // word.
  return std::clamp(last + 1, 1, kLargestCheck);
}

// Packs kind and number into one signed word: the check number itself, 0 for a charge, and
// negative for a deposit. Deposit 5 becomes -7 and one without a number -2, so the two cannot be
// confused. FormOf undoes this and must change with it.
int ReferenceOf(const Form& f) {
  switch (f.kind) {
    case RefKind::kNumbered: return f.number;
    case RefKind::kCharge: return 0;
    case RefKind::kDeposit: return f.number > 0 ? -(f.number + 2) : -2;
  }
  return 0;
}

Form NewForm(const Session& s, const books::Books& books, int account) {
  const SharedState& st = s.state;
  Form f;
  const int month = std::clamp<int>(st.ActiveMonth, 1, 12);
  const int day = std::clamp<int>(st.DefaultEntryDate % 32, 1, dates::DaysOf(st, month));
  const int cal = dates::CalendarMonth(dates::MonthName(st.MonthNames, month));
  if (cal > 0) {
    try {
      f.date = files::DateText(files::PackDate(dates::YearOf(st, month), cal, day));
    } catch (const files::EncodingError&) {
      f.date = std::string(9, ' ');
    }
  }
  const int number = books.AccountNumber(account);
  f.kind = report::IsCheckingAccount(number) ? RefKind::kNumbered : RefKind::kCharge;
  if (f.kind == RefKind::kNumbered) f.number = NextCheckNumber(books, account);
  const char status = st.DefaultStatus.empty() ? 'C' : screen::UpperCase(st.DefaultStatus[0]);
  f.status = kStatusChoices.find(status) == std::string_view::npos ? 'C' : status;
  return f;
}

// Carries over only the date, for entering several transactions of one day. The books must have
// been loaded again after the posting, or the check number just used would be proposed once more.
Form NextForm(const Session& s, const books::Books& books, int account, const Form& saved) {
  Form f = NewForm(s, books, account);
  f.date = saved.date;
  return f;
}

// The reverse of DraftOf: opens a stored transaction as a form.
Form FormOf(const Session& s, const books::Draft& d) {
  Form f;
  f.date = files::DateText(d.date);
  if (d.reference > 0) {
    f.kind = RefKind::kNumbered;
    f.number = d.reference;
  } else if (d.reference == 0) {
    f.kind = RefKind::kCharge;
  } else {
    f.kind = RefKind::kDeposit;
    // Undoes the shift of ReferenceOf: -7 gives deposit 5, while -1 and -2 both mean a deposit
    // without a number.
    f.number = d.reference <= -3 ? -d.reference - 2 : 0;
  }
  f.payee = d.payee;
  f.amount = d.amount;
  for (const books::DraftLine& l : d.lines) f.lines.push_back(FormLine{l.account, l.amount, l.memos});
  // The transaction's own memo lines: a single distribution's are its
  // line's; a split's (only a chain that starts with a memo has them) go
  // after its last line's, where they are written back.
  if (f.lines.size() == 1) f.lines[0].memos.insert(f.lines[0].memos.begin(), d.memos.begin(), d.memos.end());
  else if (!f.lines.empty()) f.lines.back().memos.insert(f.lines.back().memos.end(), d.memos.begin(), d.memos.end());
  const char letter = books::StatusLetterOf(s.state, d.status);
  f.status = kStatusChoices.find(letter) == std::string_view::npos ? 'C' : letter;
  return f;
}

books::Draft DraftOf(const Session& s, int account, const Form& f) {
  books::Draft d;
  d.register_account = account;
  const int month = DataYearMonthOf(s.state, f.date);
  // A date outside the data year falls back to the active month here; Problem has refused such
  // dates before a save.
  d.month = month != 0 ? month : std::clamp<int>(s.state.ActiveMonth, 1, 12);
  // Throws files::EncodingError on a date that cannot be packed, so the date must have been
  // checked or the caller must catch it.
  d.date = files::PackDate(f.date);
  d.reference = static_cast<Int>(ReferenceOf(f));
  d.status = books::StatusCodeOf(s.state, f.status);
  d.payee = f.payee;
  d.amount = f.amount;
  for (const FormLine& l : f.lines) d.lines.push_back(books::DraftLine{l.account, l.amount, l.memos});
  return d;
}

FormOutcome EditForm(Session& s, const books::Books& books, int account, Form& form, const std::string& caption,
                     DateRule dates) {
  // Each call starts a fresh editor at the date, so an agreed move to another month or a waiting
  // proposal does not carry over. The form does, which lets a caller reopen it unchanged after a
  // refused posting.
  return FormEditor(s, books, account, form, caption, dates).Run();
}

}  // namespace tw::txnentry
