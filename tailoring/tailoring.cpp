// Tallywick tailoring: the Chart of Accounts screen.
#include "tailoring/tailoring.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/books/chart_edit.h"
#include "framework/books/chart_view.h"
#include "framework/books/kinds.h"
#include "framework/books/tax_lines.h"
#include "framework/forms/field.h"
#include "framework/forms/form.h"
#include "framework/forms/questions.h"
#include "framework/change/change.h"
#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"

namespace tw::tailoring {

namespace {

using books::Chart;
using forms::FieldSpec;
using forms::FormField;
using forms::Kind;

// Used twice: Draw picks the title by it, and TlrTwick hands it to FinishSetupStage on the way
// out.
constexpr int kSetupStage = 2;
constexpr int kFormRow = 21;  // the forms stand on rows 21 and 22
constexpr std::string_view kCommands = "A Add  C Change  M Move  D Delete  S Starting Balance  F Find";

bool IsLastMenu(const Session& s, const std::string& key) { return key == s.state.LastMenuKey.key; }

// Only the two form rows are blanked. Row 20, where RunForm puts its hint over the command list,
// stays as it is until the next Draw.
void ClearForm(Session& s) {
  screen::Normal(s);
  for (int row : {kFormRow, kFormRow + 1}) screen::PrintAt(s, row, 1, std::string(79, ' '));
}

// Code 0 gets a text of its own here, so a field left at 0 shows that nothing is assigned. Both
// functions fit NameOf, which lets one CodeField serve taxes and kinds.
std::string_view TaxName(int code) { return code == 0 ? std::string_view("(no tax line)") : books::TaxLineName(code); }
std::string_view KindName(int kind) { return kind == 0 ? std::string_view("(no detail)") : books::TypeName(kind); }
using NameOf = std::string_view (*)(int);

// Blank text counts as 0, one to three digits as their number, and anything else as -1: "" gives
// 0, " 54" gives 54, "5x" gives -1. The length limit keeps std::stoi in range; the upper bound of
// a code is left to the caller.
int CodeOf(std::string_view text) {
  const std::string t = text::Trim(text);
  return t.empty() ? 0 : t.size() <= 3 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }) ? std::stoi(t) : -1;
}

// The name is padded or cut to a fixed width, so a shorter name wipes out a longer one shown
// before. The width is 24 columns, or less where the text would pass column 79: a tax name at
// column 60 gets 20. A negative code shows blanks.
void ShowName(Session& s, int row, int col, NameOf name, int code) {
  std::string shown(code >= 0 ? name(code) : std::string_view());
  shown.resize(static_cast<size_t>(std::min(24, 80 - col)), ' ');
  screen::Normal(s);
  screen::PrintAt(s, row, col, shown);
}

// A code field (a kind 0..42 or a tax line 0..127): typed, or scanned over
// the codes that have a name with Left and Right (Enter takes the one on
// view, Last Menu goes back to what was typed); its name beside it.
FormField CodeField(Session& s, int row, int col, std::string caption, int current, int last, NameOf name) {
  FormField f;
  f.field = FieldSpec{.row = row, .col = col, .kind = Kind::kNumber, .width = 3};
  f.caption = std::move(caption);
  f.initial = std::to_string(current);
  f.chooser_keys = {s.state.LeftKey.key, s.state.RightKey.key};
  // Row, column, limit and name function are captured by value because the field outlives this
  // call. A key that does not scan hands the typed text back untouched.
  f.chooser = [row, col, last, name](Session& s, const std::string& key, std::string_view typed) -> std::optional<std::string> {
    if (key != s.state.LeftKey.key && key != s.state.RightKey.key) return std::string(typed);
    // Scanning needs a start inside 0..last, so unreadable text (-1) starts at 0 and a number that
    // is too high starts at last.
    int code = std::clamp(CodeOf(typed), 0, last);
    std::string k = key;
    for (;;) {
      // Adding last modulo last + 1 is one step back without going negative: with last 42, code 5
      // becomes 47 % 43 = 4, and code 0 becomes 42. Adding 1 wraps from 42 to 0 in the same way.
      const int step = k == s.state.RightKey.key ? 1 : last;
      // Codes without a name are skipped. Code 0 ends the loop whatever its name, so it stops even
      // if no other code has one.
      do code = (code + step) % (last + 1);
      while (code != 0 && name(code).empty());
      screen::Bar(s);
      const std::string n = std::to_string(code);
      // Right-aligned in the field's three columns. The code must not have more than three digits,
      // or the unsigned subtraction would wrap.
      screen::PrintAt(s, row, col, std::string(3 - n.size(), ' ') + n);
      ShowName(s, row, col + 4, name, code);
      k = screen::GetCommandKey(s);
      if (k == s.state.EnterKey.key) return std::to_string(code);
      if (IsLastMenu(s, k)) return std::nullopt;
      if (k != s.state.LeftKey.key && k != s.state.RightKey.key) screen::KeyNotAvailable(s);
    }
  };
  // The name beside the field is refreshed before the range is judged, so it follows the typed
  // text even when that is refused. Blank text passes as 0, and text that is not a number arrives
  // as -1 and is refused. The session is held by reference and must outlive the form.
  f.validate = [&s, row, col, last, name](const forms::Form&, std::string_view text) -> std::optional<std::string> {
    const int code = CodeOf(text);
    ShowName(s, row, col + 4, name, code);
    if (code < 0 || code > last) return " A CODE FROM 0 TO " + std::to_string(last) + " ";
    return std::nullopt;
  };
  f.before_edit = [](Session& s) {
    screen::ShowKeyAt(s, 24, 50, s.state.LeftKey.label, " Scan Left");
    screen::ShowKeyAt(s, 25, 50, s.state.RightKey.label, " Scan Right");
  };
  return f;
}

FormField TextField(int row, int col, std::string caption, const std::string& current) {
  FormField f;
  f.field = FieldSpec{.row = row, .col = col, .kind = Kind::kText, .width = 26};
  f.caption = std::move(caption);
  f.initial = text::TrimRight(current);
  return f;
}

// Zero or less is offered as an empty field, so a caller with no number to suggest can pass 0.
FormField NumberField(int row, int col, std::string caption, int current) {
  FormField f;
  f.field = FieldSpec{.row = row, .col = col, .kind = Kind::kNumber, .width = 5};
  f.caption = std::move(caption);
  f.initial = current > 0 ? std::to_string(current) : "";
  return f;
}

FormField MoneyField(int row, int col, std::string caption, double current) {
  FormField f;
  f.field = FieldSpec{.row = row, .col = col, .kind = Kind::kMoney, .width = 12};
  f.caption = std::move(caption);
  f.initial = forms::MoneyText(current);
  return f;
}

// A number field's text (digits only); 0 for anything else.
int NumberOf(std::string_view text) {
  // Five digits are the width of NumberField and keep std::stoi in range. Blank, longer or
  // non-digit text all become 0, so callers cannot tell these apart from a typed 0.
  const std::string t = text::Trim(text);
  const bool digits = !t.empty() && t.size() <= 5 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits ? std::stoi(t) : 0;
}

// One field asked on row 21; nullopt on Last Menu.
std::optional<forms::FieldValue> AskOne(Session& s, FormField f) {
  ClearForm(s);
  screen::Bright(s);
  // The caption ends two columns before the field, leaving one blank between them: "Starting
  // balance" (16 characters) for a field at column 30 starts at 30 - 16 - 1 = 13 and ends at 28. A
  // caption too long for that starts at column 1.
  screen::PrintAt(s, f.field.row, std::max(1, f.field.col - static_cast<int>(f.caption.size()) - 1), f.caption);
  screen::Normal(s);
  const forms::FieldValue v = forms::EditField(s, f.field, f.initial);
  if (IsLastMenu(s, v.key)) return std::nullopt;
  return v;
}

// Runs `form` until its writer succeeds (true) or it is left (false); a
// refusal of the writer is shown and the form edited again as it was.
bool RunForm(Session& s, forms::Form& form, const std::function<void()>& write, std::string_view heading = {}) {
  // The save hint replaces the command list on row 20; nobody restores it here, because
  // Screen::Run redraws the whole screen after the command.
  ClearForm(s);
  screen::Normal(s);
  screen::PrintAt(s, kFormRow, 2, heading);
  screen::Normal(s);
  screen::PrintAt(s, 20, 2, std::string(77, ' '));
  screen::Bright(s);
  screen::PrintAt(s, 20, 2, "Page Down saves; Enter goes to the next field, Last Menu back one");
  screen::Normal(s);
  form.Draw();
  // The same form object runs again after a refusal, which is what keeps the typed values. Only
  // ChartRefused is handled; any other exception passes through to the caller.
  while (form.Run() == forms::Reaction::kSave) {
    try {
      write();
      return true;
    } catch (const books::ChartRefused& e) {
      forms::Refuse(s, std::string(" ") + e.what() + " ");
    }
  }
  return false;
}

// The number of the category the bar stands in (0 when none).
int CategoryAt(const Chart& c, int line) {
  if (line <= 0) return 0;
  const int level = c.outline.Level(line);
  return level == files::kCategoryLevel || level == files::kAccountLevel ? c.outline.number[static_cast<size_t>(line)] : 0;
}

// Keeps a loaded chart, the rows shown from it and the bar. Each entry of rows_ is an outline
// line, or 0 for the equity account, and pane_.bar indexes rows_. Commands act on the entry under
// the bar, write through the books functions and then reload, since chart_ is not updated in
// place. Run draws before it reads each key, which also clears away what a command left on the
// screen.
class Screen {
 public:
  explicit Screen(Session& s) : s_(s) { Reload(); }

  void Run() {
    const SharedState& st = s_.state;
    for (;;) {
      Draw();
      const std::string key = screen::GetCommandKey(s_);
      if (IsLastMenu(s_, key)) return;
      // Both keys leave the screen, but Master Menu also empties the menu path first.
      if (key == st.MasterMenuKey.key) {
        s_.state.MenuPath.clear();
        return;
      }
      const int count = static_cast<int>(rows_.size());
      if (key == st.UpKey.key) {
        // Adding count before subtracting keeps the remainder from going negative: with 20 rows,
        // bar 0 moves to 19.
        pane_.bar = (pane_.bar + count - 1) % count;
      } else if (key == st.DownKey.key) {
        pane_.bar = (pane_.bar + 1) % count;
      } else if (key == st.PageUpKey.key) {
        // No bound is applied here or for Page Down, so the bar can point outside rows_ for a
        // moment. The next Draw passes the pane to FollowBar before Line() indexes with it.
        pane_.bar -= pane_.rows;
      } else if (key == st.PageDownKey.key) {
        pane_.bar += pane_.rows;
      } else if (key.size() == 1) {
        Command(screen::UpperCase(key[0]));
      } else {
        screen::KeyNotAvailable(s_);
      }
    }
  }

 private:
  // The rows are derived from the chart, so the two must be renewed together. The bar is left
  // alone.
  void Reload() {
    chart_ = books::LoadChart(s_);
    rows_ = books::ChartRows(chart_);
  }
  // After a write: the chart read again, the bar on the account `index` or
  // the heading `number` (when one is given).
  void Reload(int index, int number) {
    Reload();
    const int line = index == files::kEquityIndex ? 0 : index > 0 ? chart_.AccountLine(index) : number > 0 ? chart_.HeadingLine(number) : -1;
    for (size_t r = 0; r < rows_.size(); ++r)
      if (line >= 0 && rows_[r] == line) pane_.bar = static_cast<int>(r);
  }

  int Line() const { return rows_[static_cast<size_t>(pane_.bar)]; }
  bool OnAccount() const { return Line() == 0 || chart_.outline.Level(Line()) == files::kAccountLevel; }
  // Ask this only when OnAccount() holds; the reference is read without checking the level of the
  // line.
  int AccountAt() const { return Line() == 0 ? files::kEquityIndex : chart_.outline.reference[static_cast<size_t>(Line())]; }

  void Draw() {
    screen::ClearScreen(s_);
    screen::MenuFrame(s_, s_.state.SetupStage == kSetupStage ? std::string("Account Tailoring") : std::string("Chart of Accounts"));
    // FollowBar must run before the pane is drawn, because paging, a reload or a deletion may have
    // left the bar at a row that does not fit the current list.
    books::FollowBar(pane_, static_cast<int>(rows_.size()));
    books::DrawChartPane(s_, chart_, rows_, pane_);
    screen::Normal(s_);
    screen::PrintAt(s_, 20, 2, kCommands);
    screen::DoubleRule(s_);
    screen::OfferHelp(s_, screen::help_topic::kChartOfAccounts);
    const SharedState& st = s_.state;
    screen::ClearStatusRows(s_);
    screen::ShowKeyAt(s_, 24, 1, st.LastMenuKey.label, " Last Menu");
    screen::ShowKeyAt(s_, 24, 33, st.UpKey.label, " Up");
    screen::ShowKeyAt(s_, 25, 33, st.DownKey.label, " Down");
    screen::ShowKeyAt(s_, 24, 50, st.PageUpKey.label, " Page Up");
    screen::ShowKeyAt(s_, 25, 50, st.PageDownKey.label, " Page Down");
  }

  void Command(char c) {
    switch (c) {
      case 'A':
        Add();
        break;
      case 'C':
        Change();
        break;
      case 'M':
        Move();
        break;
      case 'D':
        Delete();
        break;
      case 'S':
        StartingBalance();
        break;
      case 'F':
        Find();
        break;
      default:
        screen::KeyNotAvailable(s_);
    }
  }

  void Add() {
    ClearForm(s_);
    const forms::Answer a =
        forms::YesNoQuestion(s_, kFormRow, 2, "Add an account (Y), or a group or category (N)? (Y/N) ");
    if (a == forms::Answer::kBack) return;
    if (a == forms::Answer::kNo) return AddHeading();
    FormField category = NumberField(kFormRow, 11, "Category", CategoryAt(chart_, Line()));
    // HeadingLine gives 0 for an unknown number, and the numbers of groups and classes are refused
    // as well. The steps below rely on this: they look up the category's line again and read its
    // tax code without another check.
    category.field.refuse = [&](const forms::FieldValue& v) -> std::optional<std::string> {
      const int line = chart_.HeadingLine(NumberOf(v.text));
      if (line == 0 || chart_.outline.Level(line) != files::kCategoryLevel) return " NO SUCH CATEGORY ";
      return std::nullopt;
    };
    const std::optional<forms::FieldValue> typed = AskOne(s_, category);
    if (!typed) return;
    const int number = NumberOf(typed->text);
    const int line = chart_.HeadingLine(number);
    // This flag decides both which fields exist and which ones the writer reads. Balance-sheet
    // accounts have name, tax, kind and start (0 to 3); income-statement accounts have only the
    // first two.
    const bool balance_sheet = !files::IsIncomeStatement(number);
    std::vector<FormField> fields;
    fields.push_back(TextField(kFormRow, 24, "Name", ""));
    fields.back().validate = [&](const forms::Form&, std::string_view t) -> std::optional<std::string> {
      const std::string why = books::AccountNameProblem(chart_, t, 0);
      return why.empty() ? std::nullopt : std::optional<std::string>(" " + why + " ");
    };
    // The new account starts with the tax code of its category, which the user can change.
    fields.push_back(CodeField(s_, kFormRow, 56, "Tax", chart_.outline.TaxCode(line), 127, &TaxName));
    if (balance_sheet) {
      fields.push_back(CodeField(s_, kFormRow + 1, 11, "Kind", 0, 42, &KindName));
      fields.push_back(MoneyField(kFormRow + 1, 45, "Start", 0));
    }
    forms::Form form(s_, std::move(fields));
    int index = 0;
    // The form is read at each call, so a retry after a refusal sends the corrected values.
    // NewAccount takes the kind before the tax code, the reverse of the form's order. The index is
    // kept outside so that Reload can put the bar on the new account.
    const auto write = [&] {
      books::NewAccount n{form.Text(0), number, balance_sheet ? CodeOf(form.Text(2)) : 0, CodeOf(form.Text(1)),
                          balance_sheet ? form.Amount(3) : 0};
      index = books::AddAccount(s_, n);
    };
    if (!RunForm(s_, form, write, "In " + std::to_string(number))) return;
    Reload(index, 0);
  }

  void AddHeading() {
    std::vector<FormField> fields;
    fields.push_back(NumberField(kFormRow, 11, "Number", 0));
    // The number is checked against the loaded chart through NumberOf, so blank or unreadable text
    // is judged as 0.
    fields.back().validate = [&](const forms::Form&, std::string_view t) -> std::optional<std::string> {
      const std::string why = books::HeadingNumberProblem(chart_, NumberOf(t));
      return why.empty() ? std::nullopt : std::optional<std::string>(" " + why + " ");
    };
    fields.push_back(TextField(kFormRow, 24, "Name", ""));
    fields.push_back(CodeField(s_, kFormRow, 56, "Tax", 0, 127, &TaxName));
    forms::Form form(s_, std::move(fields));
    if (!RunForm(s_, form, [&] { books::AddHeading(s_, NumberOf(form.Text(0)), form.Text(1), CodeOf(form.Text(2))); }))
      return;
    Reload(0, NumberOf(form.Text(0)));
  }

  void Change() {
    if (OnAccount()) {
      const int index = AccountAt();
      const files::AccountRecord& r = chart_.Account(index);
      const bool balance_sheet = !files::IsIncomeStatement(chart_.Number(index));
      const int line = chart_.AccountLine(index);
      std::vector<FormField> fields;
      fields.push_back(TextField(kFormRow, 24, "Name", r.name));
      // The equity account has no outline line to hold a tax code, so its field starts at 0.
      fields.push_back(CodeField(s_, kFormRow, 56, "Tax", line ? chart_.outline.TaxCode(line) : 0, 127, &TaxName));
      if (balance_sheet) fields.push_back(CodeField(s_, kFormRow + 1, 11, "Kind", r.detail.kind, 42, &KindName));
      forms::Form form(s_, std::move(fields));
      if (!RunForm(s_, form, [&] {
            books::ChangeAccount(s_, index, {form.Text(0), balance_sheet ? CodeOf(form.Text(2)) : 0, CodeOf(form.Text(1))});
          }))
        return;
      return Reload(index, 0);
    }
    const int line = Line();
    const int number = chart_.outline.number[static_cast<size_t>(line)];
    std::vector<FormField> fields;
    fields.push_back(TextField(kFormRow, 24, "Name", chart_.HeadingName(line)));
    // Only a category gets a tax field. The writer below tells the cases apart by the form's size
    // and passes 0 for a group or class.
    if (chart_.outline.Level(line) == files::kCategoryLevel)
      fields.push_back(CodeField(s_, kFormRow, 56, "Tax", chart_.outline.TaxCode(line), 127, &TaxName));
    forms::Form form(s_, std::move(fields));
    if (!RunForm(s_, form, [&] { books::ChangeHeading(s_, number, form.Text(0), form.Size() > 1 ? CodeOf(form.Text(1)) : 0); }))
      return;
    Reload(0, number);
  }

  // Runs a writer of one field's answer; a refusal is shown.
  bool Write(const std::function<void()>& write) {
    // Unlike RunForm, this does not ask again after a refusal. The false result makes the caller
    // skip Reload, so the chart and the bar stay as they were.
    try {
      write();
      return true;
    } catch (const books::ChartRefused& e) {
      forms::Refuse(s_, std::string(" ") + e.what() + " ");
      return false;
    }
  }

  void Move() {
    // This must come before the other tests, because OnAccount() is true for the equity row and
    // would let it through.
    if (Line() == 0) return forms::Refuse(s_, " The equity account has no place in the outline ");
    const bool account = OnAccount();
    if (!account && chart_.outline.Level(Line()) != files::kCategoryLevel)
      return forms::Refuse(s_, " Accounts and categories move; groups and classes stay ");
    const std::optional<forms::FieldValue> to =
        AskOne(s_, NumberField(kFormRow, 30, account ? "Move to category number" : "New category number", 0));
    if (!to) return;
    const int number = NumberOf(to->text);
    // An account keeps its index when it moves, so the bar can follow it by index. A category is
    // known by its number, which the move changes, so the bar looks for the new one.
    if (account) {
      const int index = AccountAt();
      if (Write([&] { books::MoveAccount(s_, index, number); })) Reload(index, 0);
      return;
    }
    const int from = chart_.outline.number[static_cast<size_t>(Line())];
    if (Write([&] { books::MoveCategory(s_, from, number); })) Reload(0, number);
  }

  void Delete() {
    const std::string name = text::TrimRight(OnAccount() ? chart_.Account(AccountAt()).name : chart_.HeadingName(Line()));
    ClearForm(s_);
    // Anything but a yes, Last Menu included, leaves the entry in place.
    if (forms::YesNoQuestion(s_, kFormRow, 2, "Delete " + name + "? (Y/N) ") != forms::Answer::kYes) return;
    if (OnAccount()) {
      const int index = AccountAt();
      // There is no entry left to look for, so the bar stays at its row position and stands on
      // whatever moved up into it.
      if (Write([&] { books::DeleteAccount(s_, index); })) Reload(0, 0);
      return;
    }
    const int number = chart_.outline.number[static_cast<size_t>(Line())];
    if (Write([&] { books::DeleteHeading(s_, number); })) Reload(0, 0);
  }

  void StartingBalance() {
    // The order matters: AccountAt() is meaningful only once OnAccount() has held.
    if (!OnAccount() || files::IsIncomeStatement(chart_.Number(AccountAt())))
      return forms::Refuse(s_, " Only asset and liability accounts have a starting balance ");
    const int index = AccountAt();
    const int number = chart_.Number(index);
    const double stored = chart_.Account(index).balance[0];
    // Sign-adjusted accounts are shown with the sign turned: a stored -20,000 cents is offered as
    // 200.00. The answer goes to SetStartingBalance with the sign it was typed with; it is not
    // turned back here.
    const std::optional<forms::FieldValue> v =
        AskOne(s_, MoneyField(kFormRow, 30, "Starting balance", files::IsSignAdjusted(number) ? -stored : stored));
    if (!v) return;
    if (Write([&] { books::SetStartingBalance(s_, index, v->amount); })) Reload(index, 0);
  }

  void Find() {
    const std::optional<forms::FieldValue> typed = AskOne(s_, TextField(kFormRow, 26, "Find a name or number", ""));
    if (!typed || text::Trim(typed->text).empty()) return;
    // The row after the bar is passed as the starting point, so that repeating a search can reach
    // a further match instead of the row already under the bar.
    const int r = books::FindRow(chart_, rows_, text::Trim(typed->text), pane_.bar + 1);
    if (r < 0) return forms::Refuse(s_, " Not found: " + text::Trim(typed->text) + " ");
    pane_.bar = r;
  }

  Session& s_;
  Chart chart_;
  std::vector<int> rows_;
  books::ChartPane pane_{7, 12, 0, 0};
};

}  // namespace

// The diskette must be opened before Screen is built, because its constructor loads the chart.
// Both ways out of Run lead to FinishSetupStage, whether or not anything was changed.
void TlrTwick(Session& s) {
  EntryCheck(s);
  screen::HelpTopicScope topic(s, screen::help_topic::kChartOfAccounts);
  change::OpenDiskette(s);
  Screen(s).Run();
  books::FinishSetupStage(s, kSetupStage);
  // Control leaves through ModuleLoad; the loop means this function never returns to its caller in
  // the ordinary way.
  for (;;) ModuleLoad(s, entry::kReturn);
}

}  // namespace tw::tailoring
