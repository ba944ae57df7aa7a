// payees: the automatic entries of a payee, and the salary and loan set-ups.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "framework/books/auto_entries.h"
#include "framework/books/choosers.h"
#include "framework/books/payee_edit.h"
#include "framework/files/indexes.h"
#include "framework/forms/form.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/screen/chooser.h"
#include "framework/screen/input.h"
#include "framework/text/text.h"
#include "payees/choice.h"
#include "payees/screens.h"

namespace tw::payees {

namespace {

// Edits the automatic entries packed in a payee's record, line by line or through the salary and
// loan forms, which build a whole set at once. Each of the three screens first calls
// ChooseForEntries, which loads the books and copies out the chosen record. The entries are worked
// on in memory and reach the payee only through SaveEntries. An entry's code carries two facts:
// its magnitude is the action and its sign the side, positive for a charge and negative for a
// deposit, so lookups by action need the magnitude.
constexpr int kFirstRow = 9;  // line 1; lines 1-10 on rows 9-18
constexpr int kPromptRow = 20;
constexpr int kTextCode = 120;
constexpr std::string_view kTextName = "Memo Text";

// The actions the user chooses from by name, in code order: every named
// code (End Entries clears the line) and one text code.
NameList ActionNames() {
  NameList out;
  for (int code = 0; code < books::kNamedActions; ++code) {
    const std::string_view shown = books::NameOf(code).shown;
    // Codes without a name, or whose shown name starts with a digit, are not offered. Name and
    // value are pushed together below, which keeps the two vectors in step.
    if (shown.empty() || (shown[0] >= '0' && shown[0] <= '9')) continue;
    std::string name(shown);
    name.resize(26, ' ');
    out.names.push_back(name);
    out.values.push_back(code);
  }
  std::string text(kTextName);
  text.resize(26, ' ');
  out.names.push_back(text);
  out.values.push_back(kTextCode);
  return out;
}

// The values are the index's entry numbers, which the screens store in an entry as its account and
// pass to books.Account for the name.
NameList AccountNames(Session& s, const books::Books& books) {
  files::LoadAccountList(s);
  const books::IndexNames index = books::AccountIndexNames(s.state, books);
  return {index.names, index.entries};
}

forms::FormField MoneyField(int row, int col, std::string caption, int caption_col) {
  forms::FormField f;
  f.field = {.row = row, .col = col, .kind = forms::Kind::kMoney, .width = 12};
  f.caption = std::move(caption);
  f.caption_col = caption_col;
  return f;
}

// Blanks rows 20 to 22, the area that the line form and the hint share with the menu prompt.
void ClearPrompt(Session& s) {
  screen::Normal(s);
  for (int r = kPromptRow; r <= 22; ++r) screen::PrintAt(s, r, 1, std::string(79, ' '));
}

void Hint(Session& s, std::string_view text) {
  screen::Normal(s);
  screen::PrintAt(s, 22, 1, std::string(79, ' '));
  screen::PrintAt(s, 22, 2, text);
}

// --- The lines ------------------------------------------------------------------------------

std::string ShownName(int magnitude) {
  // Every code from 120 up shows the one text name. The argument must be a magnitude, since a
  // negative code would miss this test.
  if (magnitude >= 120) return std::string(kTextName);
  return std::string(books::NameOf(magnitude).shown);
}

// Tells whether an entry needs an account of its own. In a multiple distribution the first line
// does not, as it works on the current account. Callers that pass position 1 or multiple as false
// ask about the action alone.
bool TakesAccount(int code, size_t position, bool multiple) {
  const files::Operands o = files::OperandsOf(std::abs(code));
  const bool account = o == files::Operands::kAccount || o == files::Operands::kAccountFactor ||
                       o == files::Operands::kAccountAmount;
  return account && !(position == 0 && multiple);
}

// The figure or text of an action as its field shows it.
std::string Operand(const files::AutoEntry& a) {
  // An action that takes only an account has no figure and falls to the empty default.
  switch (files::OperandsOf(std::abs(a.code))) {
    case files::Operands::kAccountFactor: return report::Figure(a.factor);
    case files::Operands::kAccountAmount: return forms::MoneyText(a.factor);
    case files::Operands::kText: return a.text;
    default: return {};
  }
}

void ShowLine(Session& s, const books::Books& books, int frequency, const files::AutoEntries& e, size_t i) {
  const int row = kFirstRow + static_cast<int>(i);
  screen::Normal(s);
  screen::PrintAt(s, row, 1, std::string(79, ' '));
  screen::PrintAt(s, row, 2, text::RightAligned(static_cast<long>(i) + 1, 2));
  const files::AutoEntry& a = e[i];
  // A cleared line keeps just its number, so the old text is wiped above before this return.
  if (a.code == 0) return;
  screen::PrintAt(s, row, 5, a.code > 0 ? "Chg" : "Dep");
  screen::PrintAt(s, row, 9, ShownName(std::abs(a.code)).substr(0, 25));
  // The mark comes before the account name because such an entry has no fixed account to show.
  if (a.current_account) screen::PrintAt(s, row, 35, "** MULTIPLE DIST.");
  else if (TakesAccount(a.code, i, false)) screen::PrintAt(s, row, 35, books.Account(a.account).name.substr(0, 20));
  screen::PrintAt(s, row, 56, Operand(a).substr(0, 10));
  // The month is forced into 1 to 12, so an ActiveMonth of 0 previews as month 1.
  screen::PrintAt(s, row, 67, books::ActionPreview(books, a, frequency, std::clamp<int>(s.state.ActiveMonth, 1, 12)));
}

void ShowAll(Session& s, const books::Books& books, int frequency, bool multiple, const files::AutoEntries& e) {
  screen::Normal(s);
  // The 21 blanks are as wide as the heading, so switching the mode off erases it.
  screen::PrintAt(s, 7, 56, multiple ? "MULTIPLE DISTRIBUTION" : std::string(21, ' '));
  screen::PrintAt(s, 8, 1, " #  C/D Action                    Account              Figure     Preview");
  for (size_t i = 0; i < e.size(); ++i) ShowLine(s, books, frequency, e, i);
}

// The line form: action by name, charge or deposit, its account, its figure
// or text; Page Down takes the line.
enum LineField : size_t { kAction, kSide, kAccount, kFigure };

// Returns nothing when the user leaves the form, and an entry with code 0 when the line is to be
// cleared. The caller's entries are not touched. Fields must be pushed in LineField order, because
// they are read back by that index.
std::optional<files::AutoEntry> EditLine(Session& s, const books::Books& books, const files::AutoEntries& e, size_t i,
                                         bool multiple) {
  static const NameList actions = ActionNames();
  // The validators below hold a reference to this list, so it must outlive the form.
  const NameList accounts = AccountNames(s, books);
  const files::AutoEntry& old = e[i];
  std::vector<forms::FormField> f;
  f.push_back(ChooserField(s, actions, kPromptRow, 10, "Action:", 2, " Action NOT found"));
  // Text codes above 120 are folded into 120, the one text code in the list; 121 would otherwise
  // find no name and leave the field empty.
  f[kAction].initial = old.code == 0 ? std::string() : actions.NameOf(std::abs(old.code) >= 120 ? kTextCode : std::abs(old.code));
  f[kAction].validate = [](const forms::Form&, std::string_view t) -> std::optional<std::string> {
    if (text::Trim(t).empty()) return std::string(" CHOOSE THE ACTION ");
    return std::nullopt;
  };
  forms::FormField side;
  side.field = {.row = kPromptRow, .col = 54, .kind = forms::Kind::kText, .width = 1};
  side.caption = "Chg/Dep (C/D):";
  side.initial = old.code < 0 ? "D" : "C";
  side.validate = [](const forms::Form&, std::string_view t) -> std::optional<std::string> {
    if (t != "C" && t != "D") return std::string(" TYPE C OR D ");
    return std::nullopt;
  };
  f.push_back(side);
  f.push_back(ChooserField(s, accounts, kPromptRow + 1, 10, "Account:", 2, " Account NOT found"));
  f[kAccount].initial = TakesAccount(old.code, i, multiple) ? text::TrimRight(books.Account(old.account).name) : "";
  // Whether an account is required depends on the action now in the form, so the action is looked
  // up again at each check. An unknown action passes here and is left to its own field.
  f[kAccount].validate = [&, i, multiple](const forms::Form& form, std::string_view t) -> std::optional<std::string> {
    const std::optional<int> code = actions.ValueOf(form.Text(kAction));
    if (code && TakesAccount(*code, i, multiple) && !accounts.ValueOf(t)) return std::string(" CHOOSE THE ACCOUNT ");
    return std::nullopt;
  };
  forms::FormField figure;
  figure.field = {.row = kPromptRow + 1, .col = 54, .kind = forms::Kind::kText, .width = 12};
  figure.caption = "Figure/Text:";
  figure.initial = Operand(old);
  figure.validate = [&](const forms::Form& form, std::string_view t) -> std::optional<std::string> {
    const std::optional<int> code = actions.ValueOf(form.Text(kAction));
    if (!code) return std::nullopt;
    const std::string v = text::Trim(t);
    switch (files::OperandsOf(*code)) {
      case files::Operands::kAccountAmount:
        if (!report::ParseMoney(v, 8)) return std::string(" AMOUNT NOT VALID ");
        break;
      case files::Operands::kAccountFactor: {
        // stod stops at the first character it cannot use, so the count must equal the length: 1.5
        // uses 3 of 3 and passes, 1.5x uses 3 of 4 and is refused.
        size_t used = 0;
        try {
          (void)std::stod(v, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        // The empty test is needed because a failed parse sets the count to 0, which equals the
        // length of an empty text.
        if (v.empty() || used != v.size()) return std::string(" NUMBER NOT VALID ");
        break;
      }
      case files::Operands::kText:
        // Only trailing blanks are dropped, so leading ones count towards the 9 characters, just
        // as they are kept when the text is stored.
        if (text::TrimRight(t).size() > 9) return std::string(" AT MOST 9 CHARACTERS ");
        break;
      default: break;
    }
    return std::nullopt;
  };
  f.push_back(figure);
  f[kAction].before_edit = [](Session& ss) { Hint(ss, "Type the action's name, or scan them; (PgD) takes the line"); };

  forms::Form form(s, std::move(f));
  form.Draw();
  if (form.Run() == forms::Reaction::kLeave) return std::nullopt;
  files::AutoEntry a;
  a.code = actions.ValueOf(form.Text(kAction)).value_or(0);
  // Returning here gives a blank entry whatever the other fields hold.
  if (a.code == 0) return a;
  if (TakesAccount(a.code, i, multiple)) a.account = accounts.ValueOf(form.Text(kAccount)).value_or(0);
  // The first line of a multiple distribution is marked instead of getting an account number,
  // which stays at its default.
  if (i == 0 && multiple && TakesAccount(a.code, 1, false)) a.current_account = true;
  const std::string v = text::Trim(form.Text(kFigure));
  switch (files::OperandsOf(a.code)) {
    case files::Operands::kAccountAmount: a.factor = report::ParseMoney(v, 8).value_or(0); break;
    // stod throws on text that is not a number, so this relies on the figure's validator having
    // accepted it.
    case files::Operands::kAccountFactor: a.factor = std::stod(v); break;
    case files::Operands::kText: a.text = text::TrimRight(form.Text(kFigure)); break;
    default: break;
  }
  // The sign goes on last, since the lookups above use the plain code: action 7 with D is stored
  // as -7.
  if (form.Text(kSide) == "D") a.code = -a.code;
  return a;
}

// Writes the entries of payee `number`; refusals are shown (false).
bool SaveEntries(Session& s, int number, files::PayeeRecord p, const files::AutoEntries& e, bool multiple) {
  // The record is a by-value copy, so a refusal from either call leaves the caller's record as it
  // was.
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

// The chosen payee: its number, a copy of its record to edit, and the books that supply account
// names and previews.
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
  // The record is copied out while the pointer is good, before the books are moved into the
  // result.
  files::PayeeRecord record = *p;
  return Chosen{*number, std::move(record), std::move(books)};
}

}  // namespace

// The outer loop takes one payee after another until none is chosen, and the inner one edits lines
// until the last-menu key. Books are loaded afresh for each payee, so a saved change is read back
// on the next round.
void EntriesScreen(Session& s, std::string_view title) {
  for (;;) {
    std::optional<Chosen> c = ChooseForEntries(s, title);
    if (!c) return;
    bool multiple = c->record.flags.multiple;
    // Unpacking needs the multiple flag as well as the bytes, so the flag is read first and both
    // are kept in step from here on.
    files::AutoEntries e = files::UnpackAutoEntries(c->record.action_codes, c->record.action_params, multiple);
    bool changed = false;
    for (;;) {
      ShowAll(s, c->books, c->record.flags.frequency, multiple, e);
      ClearPrompt(s);
      screen::PrintAt(s, kPromptRow, 2, "Line to change (1-9, 0 for 10), M multiple distribution:");
      const std::string k = screen::ChooseOne(s, kPromptRow, 60, "0123456789M");
      ClearPrompt(s);
      if (k == s.state.LastMenuKey.key) break;
      if (k == "M") {
        multiple = !multiple;
        e[0].current_account = multiple && TakesAccount(e[0].code, 1, false);
        changed = true;
        continue;
      }
      // Keys 1 to 9 give indexes 0 to 8, and 0 gives index 9, the tenth line.
      const size_t line = k == "0" ? 9 : static_cast<size_t>(k[0] - '1');
      const std::optional<files::AutoEntry> a = EditLine(s, c->books, e, line, multiple);
      if (!a) continue;
      // The change is tried on a copy, so when its parameters do not fit, the entries shown stay
      // as they were.
      files::AutoEntries next = e;
      next[line] = *a;
      if (books::ParameterBytes(next, multiple) > books::kParameterRoom) {
        forms::Refuse(s, " NO ROOM: THE ENTRIES' ACCOUNTS AND FIGURES TAKE MORE THAN 10 BYTES ");
        continue;
      }
      e = next;
      changed = true;
    }
    // Nothing is asked when no line changed, and answering no drops the edits.
    if (changed && Confirm(s, "Save the automatic entries (Y/N)?")) SaveEntries(s, c->number, c->record, e, multiple);
  }
}

// Salary: the income account and the gross pay, then up to four deductions,
// each an account and a fixed amount (blank: entered each time).
void SalaryScreen(Session& s, std::string_view title) {
  // The form's fields are read back by position: 0 is the salary account, 1 the gross pay, and
  // then each deduction has an account and an amount.
  std::optional<Chosen> c = ChooseForEntries(s, title);
  if (!c) return;
  const NameList accounts = AccountNames(s, c->books);
  constexpr int kDeductions = 4;
  std::vector<forms::FormField> f;
  f.push_back(ChooserField(s, accounts, 8, 22, "Salary account:", 2, " Account NOT found"));
  f.push_back(MoneyField(9, 22, "Gross pay:", 2));
  f[0].validate = [&](const forms::Form&, std::string_view t) -> std::optional<std::string> {
    if (!accounts.ValueOf(t)) return std::string(" CHOOSE THE ACCOUNT ");
    return std::nullopt;
  };
  for (int d = 0; d < kDeductions; ++d) {
    // Deduction accounts get no validator, so they may stay empty. The four pairs fill rows 11 to
    // 18.
    f.push_back(ChooserField(s, accounts, 11 + 2 * d, 22, "Deduction account:", 2, " Account NOT found"));
    f.push_back(MoneyField(12 + 2 * d, 22, "Fixed amount:", 2));
  }
  forms::Form form(s, std::move(f));
  form.Draw();
  Hint(s, "A deduction without an amount is entered each time; (PgD) saves");
  if (form.Run() == forms::Reaction::kLeave) return;
  std::vector<books::Deduction> deductions;
  // Deduction d sits at fields 2 + 2d and 3 + 2d, so the second one (d = 1) is read from 4 and 5.
  // A pair without an account is skipped, even if it has an amount.
  for (size_t d = 0; d < kDeductions; ++d)
    if (const std::optional<int> a = accounts.ValueOf(form.Text(2 + 2 * d))) deductions.push_back({*a, form.Amount(3 + 2 * d)});
  SaveEntries(s, c->number, c->record,
              books::SalaryEntries(accounts.ValueOf(form.Text(0)).value_or(0), form.Amount(1), deductions), false);
}

// Loan: the loan account (its balance and rate 1 give the interest) and
// the interest account. A name without a frequency is paid monthly.
void LoanScreen(Session& s, std::string_view title) {
  std::optional<Chosen> c = ChooseForEntries(s, title);
  if (!c) return;
  const NameList accounts = AccountNames(s, c->books);
  std::vector<forms::FormField> f;
  f.push_back(ChooserField(s, accounts, 8, 22, "Loan account:", 2, " Account NOT found"));
  f.push_back(ChooserField(s, accounts, 10, 22, "Interest account:", 2, " Account NOT found"));
  // Both accounts are required, so both fields get the same check; it must be set before the
  // fields are moved into the form.
  for (forms::FormField& field : f)
    field.validate = [&](const forms::Form&, std::string_view t) -> std::optional<std::string> {
      if (!accounts.ValueOf(t)) return std::string(" CHOOSE THE ACCOUNT ");
      return std::nullopt;
    };
  forms::Form form(s, std::move(f));
  form.Draw();
  screen::Normal(s);
  screen::PrintAt(s, 15, 2, "The interest is the loan's balance x its rate / 100 / the payments a year;");
  screen::PrintAt(s, 16, 2, "the rest of each payment goes to the loan. A name without a frequency");
  screen::PrintAt(s, 17, 2, "is paid monthly.");
  Hint(s, "(PgD) saves");
  if (form.Run() == forms::Reaction::kLeave) return;
  files::PayeeRecord p = c->record;
  // The interest is divided by the payments a year, so a frequency must be set. One already chosen
  // is kept, and a count of 0 is raised to 1 while a larger one stands.
  if (p.flags.frequency == 0) {
    p.flags.frequency = 5;
    p.frequency_count = std::max(p.frequency_count, 1);
  }
  SaveEntries(s, c->number, p,
              books::LoanEntries(accounts.ValueOf(form.Text(0)).value_or(0), accounts.ValueOf(form.Text(1)).value_or(0)),
              false);
}

}  // namespace tw::payees
