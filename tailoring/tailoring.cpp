// Tallywick tailoring: the Chart of Accounts screen.
#include "tailoring/tailoring.h"

#include <optional>
#include <string>
#include <vector>

#include "framework/books/chart_edit.h"
#include "framework/books/chart_view.h"
#include "framework/books/tax_lines.h"
#include "framework/change/change.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/state/loader.h"
#include "framework/text/text.h"
#include "tools/disktool/description.h"

namespace tw::tailoring {

namespace {

using books::Chart;

constexpr int kSetupStage = 2;
constexpr int kPromptRow = 22;
constexpr int kPromptCol = 2;
constexpr std::string_view kCommands = "A Add  C Change  M Move  D Delete  S Starting Balance  F Find";

// One question of an operation: the prompt at row 22, the field after it.
int FieldColumn(std::string_view prompt) { return kPromptCol + static_cast<int>(prompt.size()) + 1; }

void Prompt(Session& s, std::string_view prompt) {
  books::ClearPrompt(s);
  screen::Bright(s);
  screen::PrintAt(s, kPromptRow, kPromptCol, prompt);
  screen::Normal(s);
}

bool IsLastMenu(const Session& s, const std::string& key) { return key == s.state.LastMenuKey.key; }

// A whole number of up to `length` digits; nullopt on Last Menu.
std::optional<int> AskNumber(Session& s, std::string_view prompt, int length, int current) {
  for (;;) {
    Prompt(s, prompt);
    const screen::FieldResult r =
        screen::NumberEdit(s, kPromptRow, FieldColumn(prompt), length, current > 0 ? std::to_string(current) : "");
    if (IsLastMenu(s, r.key)) return std::nullopt;
    const std::string v = text::Trim(r.value);
    if (!v.empty() && v.size() <= 5) return std::stoi(v);
    screen::Beep(s);
  }
}

std::optional<std::string> AskName(Session& s, std::string_view prompt, const std::string& current) {
  Prompt(s, prompt);
  s.state.FieldLength = 26;
  const screen::LineEditResult r = screen::LineEdit(s, kPromptRow, FieldColumn(prompt), text::TrimRight(current), true);
  if (IsLastMenu(s, r.key)) return std::nullopt;
  return r.value;
}

// An amount as shown (owed positive); nullopt on Last Menu.
std::optional<double> AskMoney(Session& s, std::string_view prompt, double current) {
  for (;;) {
    Prompt(s, prompt);
    const screen::FieldResult r = screen::NumberEdit(s, kPromptRow, FieldColumn(prompt), 12,
                                                     text::Trim(report::Money(current, 9)), "-0123456789.");
    if (IsLastMenu(s, r.key)) return std::nullopt;
    if (const std::optional<double> v = report::ParseMoney(text::Trim(r.value))) return *v;
    books::ChartMessage(s, "That is no amount: dollars and up to two places of cents");
  }
}

// A code 0..`last` scanned over the codes that have a name (Left and
// Right) or typed; its name beside the field.
std::optional<int> AskCode(Session& s, std::string_view prompt, int current, int last, std::string_view (*name)(int)) {
  const std::vector<std::string> scan = {s.state.LeftKey.key, s.state.RightKey.key};
  int code = current;
  for (;;) {
    Prompt(s, prompt);
    std::string shown(name(code));
    shown.resize(30, ' ');
    screen::PrintAt(s, kPromptRow, FieldColumn(prompt) + 5, shown);
    screen::ShowKeyAt(s, 24, 50, s.state.LeftKey.label, " Scan Left");
    screen::ShowKeyAt(s, 25, 50, s.state.RightKey.label, " Scan Right");
    const screen::FieldResult r = screen::NumberEdit(s, kPromptRow, FieldColumn(prompt), 3, std::to_string(code), {}, scan);
    if (IsLastMenu(s, r.key)) return std::nullopt;
    if (r.key == s.state.LeftKey.key || r.key == s.state.RightKey.key) {
      const int step = r.key == s.state.RightKey.key ? 1 : last;
      do code = (code + step) % (last + 1);
      while (code != 0 && name(code).empty());
      continue;
    }
    const std::string v = text::Trim(r.value);
    const int typed = v.empty() || v.size() > 3 ? -1 : std::stoi(v);
    if (typed >= 0 && typed <= last) return typed;
    screen::Beep(s);
  }
}

std::string_view TaxName(int code) { return code == 0 ? std::string_view("(no tax line)") : books::TaxLineName(code); }
std::string_view KindName(int kind) { return kind == 0 ? std::string_view("(no detail)") : disktool::KindName(kind); }

std::optional<int> AskTax(Session& s, int current) { return AskCode(s, "Tax line:", current, 127, &TaxName); }
std::optional<int> AskKind(Session& s, int current) { return AskCode(s, "Account kind:", current, 42, &KindName); }

// The number of the category the bar stands in (0 when none).
int CategoryAt(const Chart& c, int line) {
  if (line <= 0) return 0;
  const int level = c.outline.Level(line);
  return level == files::kCategoryLevel || level == files::kAccountLevel ? c.outline.number[static_cast<size_t>(line)] : 0;
}

class Screen {
 public:
  explicit Screen(Session& s) : s_(s) { Reload(); }

  void Run() {
    const SharedState& st = s_.state;
    for (;;) {
      Draw();
      const std::string key = screen::GetCommandKey(s_);
      if (IsLastMenu(s_, key)) return;
      if (key == st.MasterMenuKey.key) {
        s_.state.MenuPath.clear();
        return;
      }
      const int count = static_cast<int>(rows_.size());
      if (key == st.UpKey.key) {
        pane_.bar = (pane_.bar + count - 1) % count;
      } else if (key == st.DownKey.key) {
        pane_.bar = (pane_.bar + 1) % count;
      } else if (key == st.PageUpKey.key) {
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
  void Reload() {
    chart_ = books::LoadChart(s_);
    rows_ = books::ChartRows(chart_);
  }

  int Line() const { return rows_[static_cast<size_t>(pane_.bar)]; }
  bool OnAccount() const { return Line() == 0 || chart_.outline.Level(Line()) == files::kAccountLevel; }
  int AccountAt() const { return Line() == 0 ? files::kEquityIndex : chart_.outline.reference[static_cast<size_t>(Line())]; }

  void Draw() {
    screen::ClearScreen(s_);
    screen::MenuFrame(s_, s_.state.SetupStage == kSetupStage ? std::string("Account Tailoring") : std::string("Chart of Accounts"));
    books::FollowBar(pane_, static_cast<int>(rows_.size()));
    books::DrawChartPane(s_, chart_, rows_, pane_);
    screen::Normal(s_);
    screen::PrintAt(s_, 21, 2, kCommands);
    screen::DoubleRule(s_);
    const SharedState& st = s_.state;
    screen::ClearStatusRows(s_);
    screen::ShowKeyAt(s_, 24, 1, st.LastMenuKey.label, " Last Menu");
    screen::ShowKeyAt(s_, 24, 33, st.UpKey.label, " Up");
    screen::ShowKeyAt(s_, 25, 33, st.DownKey.label, " Down");
    screen::ShowKeyAt(s_, 24, 50, st.PageUpKey.label, " Page Up");
    screen::ShowKeyAt(s_, 25, 50, st.PageDownKey.label, " Page Down");
  }

  // Runs a writer; a refusal is shown. Afterwards the chart is read again
  // and the bar put on the line `find` names (when it gives one).
  template <class Write>
  void Apply(Write&& write, const std::function<int(const Chart&)>& find = {}) {
    try {
      write();
    } catch (const books::ChartRefused& e) {
      books::ChartMessage(s_, e.what());
      return;
    }
    Reload();
    if (find) {
      const int line = find(chart_);
      for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r] == line) pane_.bar = static_cast<int>(r);
    }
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
    Prompt(s_, "Add an A-Account or a G-Group or Category?");
    const std::string what = screen::ChooseOne(s_, kPromptRow, FieldColumn("Add an A-Account or a G-Group or Category?"), "AG");
    if (IsLastMenu(s_, what)) return;
    if (what == "G") return AddHeading();
    books::NewAccount a;
    const std::optional<int> category = AskNumber(s_, "Category number:", 5, CategoryAt(chart_, Line()));
    if (!category) return;
    const int line = chart_.HeadingLine(*category);
    if (line == 0 || chart_.outline.Level(line) != files::kCategoryLevel)
      return books::ChartMessage(s_, "There is no category " + std::to_string(*category));
    a.category = *category;
    const std::optional<std::string> name = AskName(s_, "Account name:", "");
    if (!name) return;
    if (const std::string why = books::AccountNameProblem(chart_, *name, 0); !why.empty()) return books::ChartMessage(s_, why);
    a.name = *name;
    if (!files::IsIncomeStatement(a.category)) {
      const std::optional<int> kind = AskKind(s_, 0);
      if (!kind) return;
      a.kind = *kind;
      const std::optional<double> start = AskMoney(s_, "Starting balance:", 0);
      if (!start) return;
      a.start = *start;
    }
    const std::optional<int> tax = AskTax(s_, chart_.outline.TaxCode(line));
    if (!tax) return;
    a.tax = *tax;
    int index = 0;
    Apply([&] { index = books::AddAccount(s_, a); }, [&](const Chart& c) { return c.AccountLine(index); });
  }

  void AddHeading() {
    const std::optional<int> number = AskNumber(s_, "Group or category number:", 5, 0);
    if (!number) return;
    if (const std::string why = books::HeadingNumberProblem(chart_, *number); !why.empty()) return books::ChartMessage(s_, why);
    const std::optional<std::string> name = AskName(s_, *number % 100 == 0 ? "Group name:" : "Category name:", "");
    if (!name) return;
    int tax = 0;
    if (*number % 100 != 0) {
      const std::optional<int> t = AskTax(s_, 0);
      if (!t) return;
      tax = *t;
    }
    Apply([&] { books::AddHeading(s_, *number, *name, tax); }, [&](const Chart& c) { return c.HeadingLine(*number); });
  }

  void Change() {
    if (OnAccount()) {
      const int index = AccountAt();
      const files::AccountRecord& r = chart_.Account(index);
      books::AccountChange change{r.name, r.detail.kind, 0};
      const std::optional<std::string> name = AskName(s_, "Account name:", r.name);
      if (!name) return;
      change.name = *name;
      if (!files::IsIncomeStatement(chart_.Number(index))) {
        const std::optional<int> kind = AskKind(s_, r.detail.kind);
        if (!kind) return;
        change.kind = *kind;
      }
      if (const int line = chart_.AccountLine(index); line != 0) {
        const std::optional<int> tax = AskTax(s_, chart_.outline.TaxCode(line));
        if (!tax) return;
        change.tax = *tax;
      }
      return Apply([&] { books::ChangeAccount(s_, index, change); }, [&](const Chart& c) { return c.AccountLine(index); });
    }
    const int line = Line();
    const int number = chart_.outline.number[static_cast<size_t>(line)];
    const std::optional<std::string> name = AskName(s_, "Name:", chart_.HeadingName(line));
    if (!name) return;
    int tax = 0;
    if (chart_.outline.Level(line) == files::kCategoryLevel) {
      const std::optional<int> t = AskTax(s_, chart_.outline.TaxCode(line));
      if (!t) return;
      tax = *t;
    }
    Apply([&] { books::ChangeHeading(s_, number, *name, tax); }, [&](const Chart& c) { return c.HeadingLine(number); });
  }

  void Move() {
    if (OnAccount()) {
      if (Line() == 0) return books::ChartMessage(s_, "The equity account has no place in the outline");
      const int index = AccountAt();
      const std::optional<int> category = AskNumber(s_, "Move to category number:", 5, 0);
      if (!category) return;
      return Apply([&] { books::MoveAccount(s_, index, *category); }, [&](const Chart& c) { return c.AccountLine(index); });
    }
    const int line = Line();
    if (chart_.outline.Level(line) != files::kCategoryLevel) return books::ChartMessage(s_, "Accounts and categories move; groups and classes stay");
    const int number = chart_.outline.number[static_cast<size_t>(line)];
    const std::optional<int> to = AskNumber(s_, "New category number:", 5, 0);
    if (!to) return;
    Apply([&] { books::MoveCategory(s_, number, *to); }, [&](const Chart& c) { return c.HeadingLine(*to); });
  }

  void Delete() {
    const std::string name = text::TrimRight(OnAccount() ? chart_.Account(AccountAt()).name : chart_.HeadingName(Line()));
    if (!books::ChartConfirm(s_, "Delete " + name + " (Y/N)?")) return;
    if (OnAccount()) {
      const int index = AccountAt();
      return Apply([&] { books::DeleteAccount(s_, index); });
    }
    const int number = chart_.outline.number[static_cast<size_t>(Line())];
    Apply([&] { books::DeleteHeading(s_, number); });
  }

  void StartingBalance() {
    if (!OnAccount() || files::IsIncomeStatement(chart_.Number(AccountAt())))
      return books::ChartMessage(s_, "Only asset and liability accounts have a starting balance");
    const int index = AccountAt();
    const int number = chart_.Number(index);
    const double stored = chart_.Account(index).balance[0];
    const std::optional<double> start = AskMoney(s_, "Starting balance:", files::IsSignAdjusted(number) ? -stored : stored);
    if (!start) return;
    Apply([&] { books::SetStartingBalance(s_, index, *start); },
          [&](const Chart& c) { return index == files::kEquityIndex ? 0 : c.AccountLine(index); });
  }

  void Find() {
    const std::optional<std::string> typed = AskName(s_, "Find a name or number:", "");
    if (!typed || text::Trim(*typed).empty()) return;
    const int r = books::FindRow(chart_, rows_, text::Trim(*typed), pane_.bar + 1);
    if (r < 0) return books::ChartMessage(s_, "Not found: " + text::Trim(*typed));
    pane_.bar = r;
  }

  Session& s_;
  Chart chart_;
  std::vector<int> rows_;
  books::ChartPane pane_{7, 13, 0, 0};
};

}  // namespace

void TlrTwick(Session& s) {
  EntryCheck(s);
  change::OpenDiskette(s);
  Screen(s).Run();
  books::FinishSetupStage(s, kSetupStage);
  for (;;) ModuleLoad(s, entry::kReturn);
}

}  // namespace tw::tailoring
