// payees: the automatic entries of a payee, and the salary and loan set-ups.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "framework/books/auto_entries.h"
#include "framework/books/choosers.h"
#include "framework/books/payee_edit.h"
#include "framework/files/indexes.h"
#include "framework/forms/field.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/screen/chooser.h"
#include "framework/screen/input.h"
#include "framework/text/text.h"
#include "payees/screens.h"

namespace tw::payees {

namespace {

constexpr int kFirstRow = 9;  // line 1; lines 1-10 on rows 9-18
constexpr int kPromptRow = 20;
constexpr int kTextCode = 120;
constexpr std::string_view kTextName = "Memo Text";

// The actions the user chooses from by name, in code order: every named
// code (End Entries clears the line) and one text code.
struct Choice {
  int code;
  std::string name;  // 26 characters
};
std::vector<Choice> Choices() {
  std::vector<Choice> out;
  for (int code = 0; code < books::kNamedActions; ++code) {
    const std::string_view shown = books::NameOf(code).shown;
    if (shown.empty() || (shown[0] >= '0' && shown[0] <= '9')) continue;
    std::string name(shown);
    name.resize(26, ' ');
    out.push_back({code, name});
  }
  std::string text(kTextName);
  text.resize(26, ' ');
  out.push_back({kTextCode, text});
  return out;
}

std::string ShownName(int magnitude) {
  if (magnitude >= 120) return std::string(kTextName);
  return std::string(books::NameOf(magnitude).shown);
}

std::string Operand(const files::AutoEntry& a) {
  switch (files::OperandsOf(std::abs(a.code))) {
    case files::Operands::kAccountFactor: return report::Figure(a.factor);
    case files::Operands::kAccountAmount: return text::Trim(report::Money(a.factor, 8));
    case files::Operands::kText: return a.text;
    default: return {};
  }
}

bool TakesAccount(const files::AutoEntry& a, size_t position, bool multiple) {
  const files::Operands o = files::OperandsOf(std::abs(a.code));
  const bool account = o == files::Operands::kAccount || o == files::Operands::kAccountFactor ||
                       o == files::Operands::kAccountAmount;
  return account && !(position == 0 && multiple);
}

void ShowLine(Session& s, const books::Books& books, const files::PayeeRecord& p, const files::AutoEntries& e, size_t i) {
  const int row = kFirstRow + static_cast<int>(i);
  screen::Normal(s);
  screen::PrintAt(s, row, 1, std::string(79, ' '));
  screen::PrintAt(s, row, 2, text::RightAligned(static_cast<long>(i) + 1, 2));
  const files::AutoEntry& a = e[i];
  if (a.code == 0) return;
  const int magnitude = std::abs(a.code);
  screen::PrintAt(s, row, 5, a.code > 0 ? "Chg" : "Dep");
  screen::PrintAt(s, row, 9, ShownName(magnitude).substr(0, 25));
  if (a.current_account) screen::PrintAt(s, row, 35, "** MULTIPLE DIST.");
  else if (TakesAccount(a, i, false)) screen::PrintAt(s, row, 35, books.Account(a.account).name.substr(0, 20));
  screen::PrintAt(s, row, 56, Operand(a).substr(0, 10));
  screen::PrintAt(s, row, 67, books::ActionPreview(books, a, p.flags.frequency, std::clamp<int>(s.state.ActiveMonth, 1, 12)));
}

void ShowAll(Session& s, const books::Books& books, const files::PayeeRecord& p, const files::AutoEntries& e) {
  screen::Normal(s);
  screen::PrintAt(s, 8, 1, " #  C/D Action                    Account              Figure     Preview");
  screen::PrintAt(s, 7, 56, p.flags.multiple ? "MULTIPLE DISTRIBUTION" : std::string(21, ' '));
  for (size_t i = 0; i < e.size(); ++i) ShowLine(s, books, p, e, i);
}

void ClearPrompt(Session& s) {
  screen::Normal(s);
  screen::PrintAt(s, kPromptRow, 1, std::string(79, ' '));
  screen::PrintAt(s, kPromptRow + 1, 1, std::string(79, ' '));
}

bool LastMenu(const Session& s, const std::string& key) { return key == s.state.LastMenuKey.key; }

// An account by name on the prompt row; nullopt on Last Menu.
std::optional<int> AskAccount(Session& s, const books::Books& books, std::string_view prompt, int row = kPromptRow) {
  files::LoadAccountList(s);
  screen::IndexChooserTexts texts;
  texts.row = row;
  texts.prompt_column = 2;
  texts.prompt = std::string(prompt);
  texts.field_column = 3 + static_cast<int>(prompt.size());
  return books::ChooseAccount(s, books, texts);
}

// An amount in cents (nullopt: Last Menu); blank is 0.
std::optional<double> AskAmount(Session& s, int row, int col, std::string_view prompt, bool negative = false) {
  for (;;) {
    screen::Normal(s);
    screen::PrintAt(s, row, 2, prompt);
    const screen::FieldResult r = screen::NumberEdit(s, row, col, 12, "", negative ? "0123456789.-" : "0123456789.");
    if (LastMenu(s, r.key)) return std::nullopt;
    if (text::Trim(r.value).empty()) return 0.0;
    if (const std::optional<double> v = report::ParseMoney(text::Trim(r.value), 8)) return *v;
    forms::Refuse(s, " AMOUNT NOT VALID ");
  }
}

// A factor or rate as typed ("0.5", "6.25").
std::optional<double> AskFactor(Session& s, int row, int col, std::string_view prompt) {
  for (;;) {
    screen::Normal(s);
    screen::PrintAt(s, row, 2, prompt);
    const screen::FieldResult r = screen::NumberEdit(s, row, col, 12, "", "0123456789.-");
    if (LastMenu(s, r.key)) return std::nullopt;
    const std::string t = text::Trim(r.value);
    try {
      size_t used = 0;
      const double v = t.empty() ? 0 : std::stod(t, &used);
      if (t.empty() || used == t.size()) return v;
    } catch (const std::exception&) {
    }
    forms::Refuse(s, " NUMBER NOT VALID ");
  }
}

// Edits line i: the action by name, charge or deposit, its account and its
// figure or text. False when the user went back.
bool EditLine(Session& s, const books::Books& books, files::AutoEntries& e, size_t i, bool multiple) {
  static const std::vector<Choice> choices = Choices();
  std::vector<std::string> names;
  for (const Choice& c : choices) names.push_back(c.name);
  screen::IndexChooserTexts texts;
  texts.row = kPromptRow;
  texts.prompt_column = 2;
  texts.prompt = "Action:";
  texts.field_column = 10;
  texts.not_found = " Action NOT found";
  const std::optional<int> pos = screen::ChooseFromIndex(s, names, texts);
  if (!pos) return false;
  files::AutoEntry a;
  a.code = choices[static_cast<size_t>(*pos - 1)].code;
  if (a.code != 0) {
    screen::PrintAt(s, kPromptRow, 40, "Chg/Dep (C/D):");
    const std::string cd = screen::ChooseOne(s, kPromptRow, 55, "CD");
    if (LastMenu(s, cd)) return false;
    if (cd == "D") a.code = -a.code;
  }
  ClearPrompt(s);
  if (TakesAccount(a, i, multiple)) {
    const std::optional<int> account = AskAccount(s, books, "Account:");
    if (!account) return false;
    a.account = *account;
  }
  switch (files::OperandsOf(std::abs(a.code))) {
    case files::Operands::kAccountFactor: {
      const std::optional<double> f = AskFactor(s, kPromptRow + 1, 12, "Factor:");
      if (!f) return false;
      a.factor = *f;
      break;
    }
    case files::Operands::kAccountAmount: {
      const std::optional<double> v = AskAmount(s, kPromptRow + 1, 12, "Amount:");
      if (!v) return false;
      a.factor = *v;
      break;
    }
    case files::Operands::kText: {
      screen::PrintAt(s, kPromptRow + 1, 2, "Text:");
      s.state.FieldLength = 9;
      const screen::LineEditResult r = screen::LineEdit(s, kPromptRow + 1, 12, "", true);
      if (LastMenu(s, r.key)) return false;
      a.text = text::TrimRight(r.value);
      break;
    }
    default: break;
  }
  files::AutoEntries changed = e;
  changed[i] = a;
  if (books::ParameterBytes(changed, multiple) > books::kParameterRoom) {
    forms::Refuse(s, " NO ROOM: THE ENTRIES' ACCOUNTS AND FIGURES TAKE MORE THAN 10 BYTES ");
    return false;
  }
  e = changed;
  return true;
}

// Writes the entries of payee `number`; refusals are shown (false).
bool SaveEntries(Session& s, int number, files::PayeeRecord p, const files::AutoEntries& e, bool multiple) {
  try {
    books::SetEntries(p, e, multiple);
    books::ChangePayee(s, number, p);
    screen::Click(s);
    return true;
  } catch (const books::PayeeRefused& r) {
    forms::Refuse(s, r.what());
    return false;
  }
}

struct Chosen {
  int number;
  files::PayeeRecord record;
  books::Books books;
};
std::optional<Chosen> ChooseForEntries(Session& s, std::string_view title) {
  Frame(s, title);
  books::Books books = books::LoadBooks(s, {.payees = true, .transactions = false});
  const std::optional<int> number = ChooseListedPayee(s, books, "Payee/Payor:");
  if (!number) return std::nullopt;
  const files::PayeeRecord* p = books.Payee(*number, s.state.PayeeFlagOffset);
  if (!p) return std::nullopt;
  files::PayeeRecord record = *p;
  return Chosen{*number, std::move(record), std::move(books)};
}

}  // namespace

void EntriesScreen(Session& s, std::string_view title) {
  for (;;) {
    std::optional<Chosen> c = ChooseForEntries(s, title);
    if (!c) return;
    bool multiple = c->record.flags.multiple;
    files::AutoEntries e = files::UnpackAutoEntries(c->record.action_codes, c->record.action_params, multiple);
    bool changed = false;
    for (;;) {
      files::PayeeRecord shown = c->record;
      shown.flags.multiple = multiple;
      ShowAll(s, c->books, shown, e);
      ClearPrompt(s);
      screen::PrintAt(s, kPromptRow, 2, "Line to change (1-9, 0 for 10), M multiple distribution:");
      const std::string k = screen::ChooseOne(s, kPromptRow, 60, "0123456789M");
      ClearPrompt(s);
      if (LastMenu(s, k)) break;
      if (k == "M") {
        multiple = !multiple;
        e[0].current_account = multiple && TakesAccount(e[0], 1, false);
        changed = true;
        continue;
      }
      const size_t line = k == "0" ? 9 : static_cast<size_t>(k[0] - '1');
      if (EditLine(s, c->books, e, line, multiple)) changed = true;
    }
    if (changed && Confirm(s, "Save the automatic entries (Y/N)?")) SaveEntries(s, c->number, c->record, e, multiple);
  }
}

void SalaryScreen(Session& s, std::string_view title) {
  std::optional<Chosen> c = ChooseForEntries(s, title);
  if (!c) return;
  const std::optional<int> income = AskAccount(s, c->books, "Salary account:", 8);
  if (!income) return;
  const std::optional<double> gross = AskAmount(s, 9, 20, "Gross pay:");
  if (!gross) return;
  std::vector<books::Deduction> deductions;
  for (int row = 11; row <= 18; row += 2) {
    const std::optional<int> account = AskAccount(s, c->books, "Deduction account:", row);
    if (!account) break;
    const std::optional<double> amount = AskAmount(s, row + 1, 38, "Fixed amount (blank: entered each time):");
    if (!amount) break;
    deductions.push_back({*account, *amount});
  }
  if (!Confirm(s, "Save these automatic entries (Y/N)?")) return;
  SaveEntries(s, c->number, c->record, books::SalaryEntries(*income, *gross, deductions), false);
}

void LoanScreen(Session& s, std::string_view title) {
  std::optional<Chosen> c = ChooseForEntries(s, title);
  if (!c) return;
  screen::Normal(s);
  screen::PrintAt(s, 15, 2, "The interest is the loan's balance x its rate / 100 / the payments a year;");
  screen::PrintAt(s, 16, 2, "the rest of each payment goes to the loan. A name without a frequency");
  screen::PrintAt(s, 17, 2, "is paid monthly.");
  const std::optional<int> loan = AskAccount(s, c->books, "Loan account:", 8);
  if (!loan) return;
  const std::optional<int> interest = AskAccount(s, c->books, "Interest account:", 10);
  if (!interest) return;
  if (!Confirm(s, "Save these automatic entries (Y/N)?")) return;
  files::PayeeRecord p = c->record;
  if (p.flags.frequency == 0) {
    p.flags.frequency = 5;
    p.frequency_count = std::max(p.frequency_count, 1);
  }
  SaveEntries(s, c->number, p, books::LoanEntries(*loan, *interest), false);
}

}  // namespace tw::payees
