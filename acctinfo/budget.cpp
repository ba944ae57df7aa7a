// Tallywick acctinfo: the budget of an income or expense account.
#include <string>

#include "acctinfo/fields.h"
#include "acctinfo/screens.h"
#include "framework/forms/field.h"
#include "framework/books/account_edit.h"
#include "framework/report/format.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/text/text.h"

namespace tw::acctinfo {

namespace {

using books::MonthFigures;

constexpr int kAccountRow = 8;
constexpr int kHeadRow = 9;
constexpr int kFirstMonthRow = 10;
constexpr int kMonthCol = 10, kBudgetCol = 20, kBudgetWidth = 12, kCumulativeCol = 36, kActualCol = 52;

// Clears rows 8 to 22, which also removes the method list and the amount prompt before the month
// form is drawn over the same rows.
void AccountLine(Session& s, const books::Books& books, int index) {
  ClearRows(s, kAccountRow, 22);
  screen::PrintAt(s, kAccountRow, 10, "Budget of " + text::TrimRight(books.Account(index).name));
}

// The method: M month by month, A an annual amount, S the same each month,
// C the actual amounts; nullopt on Last Menu.
std::optional<char> Method(Session& s) {
  screen::PrintAt(s, 10, 10, "How would you like to enter the budget?");
  screen::PrintAt(s, 12, 14, "M  Month by month");
  screen::PrintAt(s, 13, 14, "A  An annual amount, spread evenly over the months");
  screen::PrintAt(s, 14, 14, "S  The same amount every month");
  screen::PrintAt(s, 15, 14, "C  Copy the actual amounts of the year");
  screen::PrintAt(s, 17, 10, "Press the letter of your choice: ");
  screen::ClearStatusRows(s);
  screen::ShowKeyAt(s, 24, 1, s.state.LastMenuKey.label, " Menu");
  // Column 43 is the first one after the prompt, which starts in column 10 and is 33 characters
  // long. Once Last Menu is ruled out, the key is one of the four letters, so its first character
  // names the method.
  const std::string key = screen::ChooseOne(s, 17, 43, "MASC");
  if (key == s.state.LastMenuKey.key) return std::nullopt;
  return key[0];
}

// A blank field is accepted here and counts as zero when the months are collected for saving.
std::string AmountProblem(std::string_view typed) {
  if (text::Trim(typed).empty() || report::ParseMoney(text::Trim(typed))) return {};
  return " AMOUNT NOT VALID ";
}

// One amount asked on row 19 (an annual or a monthly one).
std::optional<double> AskAmount(Session& s, std::string_view prompt) {
  screen::PrintAt(s, 19, 10, prompt);
  forms::FieldSpec spec;
  spec.row = 19;
  spec.col = 30;
  spec.kind = forms::Kind::kMoney;
  spec.width = kBudgetWidth;
  const forms::FieldValue v = forms::EditField(s, spec, "");
  if (v.key == s.state.LastMenuKey.key) return std::nullopt;
  return v.amount;
}

// Month m stands in element m, and element 0 is not shown. January goes on row 10 and December on
// row 21, which leaves row 22 free for the key hints.
void ShowCumulative(Session& s, const MonthFigures& monthly) {
  const MonthFigures cumulative = books::Cumulate(monthly);
  screen::Normal(s);
  for (int m = 1; m <= 12; ++m)
    screen::PrintAt(s, kFirstMonthRow + m - 1, kCumulativeCol, report::MoneyCommas(cumulative[static_cast<size_t>(m)], 9));
}

// The twelve months as a form, each month's own figure (not cumulated).
// True when saved.
bool EditMonths(Session& s, const books::Books& books, int index, const MonthFigures& start) {
  const SharedState& st = s.state;
  ClearRows(s, kHeadRow, 22);
  screen::PrintAt(s, kHeadRow, kMonthCol, "Month");
  // Six columns in, the six letters of the heading end in column 31, the last column of the
  // twelve-column field that starts in column 20.
  screen::PrintAt(s, kHeadRow, kBudgetCol + 6, "Budget");
  screen::PrintAt(s, kHeadRow, kCumulativeCol + 2, "Year to date");
  screen::PrintAt(s, kHeadRow, kActualCol + 6, "Actual");
  const MonthFigures actual = books::Monthly(books::ShownActuals(books, index));
  std::vector<FormField> fields;
  for (int m = 1; m <= 12; ++m) {
    const int row = kFirstMonthRow + m - 1;
    // MonthNames holds three letters a month without gaps: February, m = 2, starts at offset 3.
    screen::PrintAt(s, row, kMonthCol, st.MonthNames.substr(static_cast<size_t>(3 * (m - 1)), 3));
    screen::PrintAt(s, row, kActualCol, report::MoneyCommas(actual[static_cast<size_t>(m)], 9));
    fields.push_back({row, kBudgetCol, kBudgetWidth, FieldKind::kMoney, forms::MoneyText(start[static_cast<size_t>(m)])});
  }
  // Collects the fields into month figures: field m - 1 belongs to month m, because the form
  // counts from 0 and the figures from 1. The texts are up to date only after EditForm has
  // returned.
  auto monthly = [&] {
    MonthFigures out{};
    for (size_t m = 1; m <= 12; ++m) out[m] = report::ParseMoney(text::Trim(fields[m - 1].text)).value_or(0);
    return out;
  };
  ShowCumulative(s, start);
  const FieldCheck check = [&](size_t, std::string_view t) { return AmountProblem(t); };
  size_t first = 0;
  for (;;) {
    if (EditForm(s, fields, check, " Save Budget", first) == FormEnd::kLeave) return false;
    // The year-to-date column follows the typed amounts only here, once the form has been ended
    // with the save key; it does not move while months are being edited.
    ShowCumulative(s, monthly());
    try {
      // The form holds single months but the budget is written cumulated: 100 in every month is
      // stored as 100, 200 and so on up to 1200. A refusal keeps the typed texts and opens the
      // form again.
      books::WriteBudget(s, index, books::Cumulate(monthly()));
      return true;
    } catch (const books::EditRefused& e) {
      forms::Refuse(s, RefusalText(e.what()));
      first = 0;
    }
  }
}

}  // namespace

// Asks for a method, prepares twelve starting figures from it and hands them to EditMonths;
// nothing is written until that form is saved. Last Menu in the amount field or out of the form
// returns to the method question and drops what was typed, while Last Menu at the question itself
// leaves the screen.
void BudgetScreen(Session& s, const books::Books& books, int index) {
  for (;;) {
    Frame(s);
    AccountLine(s, books, index);
    const std::optional<char> method = Method(s);
    if (!method) return;
    // Method M edits these figures as they are; the other methods replace them below. The budget
    // shown is turned from running totals into single months, since that is what the form edits.
    MonthFigures start = books::Monthly(books::ShownBudget(books, index));
    if (*method == 'A' || *method == 'S') {
      const std::optional<double> amount = AskAmount(s, *method == 'A' ? "Annual amount:" : "Monthly amount:");
      if (!amount) continue;
      // An amount of 1200 becomes 100 a month when it is annual, and 1200 in every month when it
      // is monthly.
      start = *method == 'A' ? books::SpreadAnnual(*amount) : books::SameEachMonth(*amount);
    } else if (*method == 'C') {
      start = books::Monthly(books::ShownActuals(books, index));
    }
    AccountLine(s, books, index);
    if (EditMonths(s, books, index, start)) {
      s.files().CloseAll();
      Notice(s, "The budget of " + text::TrimRight(books.Account(index).name) + " is saved.");
      screen::LastMenuWait(s);
      return;
    }
  }
}

}  // namespace tw::acctinfo
