// txnentry: what the module's screens share.
#include "txnentry/frame.h"

#include <algorithm>
#include <cmath>

#include "framework/dates/dates.h"
#include "framework/forms/field.h"
#include "framework/report/format.h"
#include "framework/report/line.h"
#include "framework/report/register_captions.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/screen/menu.h"
#include "framework/text/text.h"

namespace tw::txnentry {

namespace {
constexpr char kRuleChar = static_cast<char>(196);
constexpr int kTitleEnd = 70;  // the mode word stands from column 72
}  // namespace

std::string ScreenTitle(const Session& s, bool review) {
  const std::string month = text::TrimRight(dates::FullMonthName(s.state.MonthNames, s.state.ActiveMonth));
  return (review ? "Review/Change " : "Enter ") + month + " Transactions";
}

// Columns 1 to 70 are blanked before the title is drawn, so a shorter title leaves no rest of a
// longer one and the mode word to the right is not overwritten.
void DrawTitle(Session& s, const books::Books& books, int account, const std::string& title) {
  std::string t = title + " - " + text::TrimRight(books.Account(account).name);
  if (t.size() > static_cast<size_t>(kTitleEnd)) t.resize(static_cast<size_t>(kTitleEnd));
  const int len = static_cast<int>(t.size());
  // Centres on column 40: a title of 30 characters starts at 25. One of 70 would start at 5 and
  // run past column 70, so the upper bound 71 - 70 pulls it back to 1. The cut above must come
  // first, since a longer title would put the upper bound below 1, which std::clamp does not
  // allow.
  const int col = std::clamp(40 - len / 2, 1, kTitleEnd + 1 - len);
  screen::Normal(s);
  screen::PrintAt(s, 2, 1, std::string(70, ' '));
  screen::PrintAt(s, 2, col, t);
  screen::ShowModeWord(s);
}

MonthEnd MonthEndOf(const Session& s, const books::Books& books, int account, const books::AccountRegister& reg) {
  MonthEnd e;
  e.balance = books::ShownBalance(books, account, std::clamp<int>(s.state.ActiveMonth, 1, 12));
  e.transfers = e.balance - reg.Balance();
  // A rounding residue becomes an exact 0, because LastPageTop and DrawRegister test transfers
  // with a plain != 0 to decide whether the extra line exists.
  if (report::IsZero(e.transfers)) e.transfers = 0;
  return e;
}

int LastPageTop(const Session& s, const books::Books& books, int account, const books::AccountRegister& reg, int rows) {
  const bool transfers = MonthEndOf(s, books, account, reg).transfers != 0;
  // Counts the lines as DrawRegister numbers them: the beginning balance, the entries and, if
  // there is one, the transfers line. With 20 entries, a transfers line and 16 rows that is 22 -
  // 16 = 6 as the top line.
  const int lines = static_cast<int>(reg.entries.size()) + 1 + (transfers ? 1 : 0);
  return std::max(0, lines - rows);
}

void DrawRegister(Session& s, const books::Books& books, int account, const books::AccountRegister& reg,
                  const RegisterPane& pane) {
  const report::RegisterCaptions captions(books.AccountNumber(account));
  const int number = books.AccountNumber(account);
  const MonthEnd month_end = MonthEndOf(s, books, account, reg);
  screen::Normal(s);
  std::string heading = books::RegisterColumns(captions);
  heading.resize(79, ' ');
  screen::PrintAt(s, pane.first, 1, heading);
  screen::PrintAt(s, pane.first + 1, 1, std::string(79, kRuleChar));
  for (int i = 0; i < pane.rows; ++i) {
    const int line = pane.top + i;
    std::string text;
    bool bar = false;
    if (line == 0) {
      text = report::Line().Put(6, "BEGINNING BALANCE").Put(66, books::Amount9(reg.begin)).Text();
    } else if (line <= static_cast<int>(reg.entries.size())) {
      const books::RegisterEntry& e = reg.entries[static_cast<size_t>(line - 1)];
      text = books::RegisterLine(s.state, books, captions, e.transaction, e.balance);
      // Lines count from 1 and bar from entry 0, hence the 1 taken off; a bar of -1 matches no
      // entry.
      bar = line - 1 == pane.bar;
    } else if (line == static_cast<int>(reg.entries.size()) + 1 && month_end.transfers != 0) {
      // In the money-out column when the change lowers an asset or raises
      // what is owed, else in the money-in column.
      const bool out = books::DebitClass(number) ? month_end.transfers < 0 : month_end.transfers > 0;
      text = report::Line()
                 .Put(6, "Changes in Account Balances/Transfers")
                 .Put(out ? 52 : 44, books::Amount9(std::fabs(month_end.transfers)))
                 .Put(66, books::Amount9(month_end.balance))
                 .Text();
    }
    // Filling to 79 characters wipes what the row held before and lets the bar colours run across
    // the full width.
    text.resize(79, ' ');
    if (bar) screen::Bar(s);
    else screen::Normal(s);
    screen::PrintAt(s, pane.first + 2 + i, 1, text);
  }
  screen::Normal(s);
  std::string end = report::Line().Put(6, "ENDING BALANCE").Put(66, books::Amount9(month_end.balance)).Text();
  end.resize(79, ' ');
  // The row after the last pane line: with first 3 and rows 7 this is row 12, just above the
  // form's rule on row 13.
  screen::PrintAt(s, pane.first + 2 + pane.rows, 1, end);
}

void FormRule(Session& s, const std::string& caption) {
  std::string rule(79, kRuleChar);
  const std::string c = " " + caption + " ";
  // The position counts from 0. "Change Transaction" is 20 characters with its blanks, so it
  // replaces the rule from 40 - 10 - 1 = 29, which is column 30. A caption too long for the row is
  // cut by the resize that follows.
  rule.replace(static_cast<size_t>(std::max(0, 40 - static_cast<int>(c.size()) / 2 - 1)), c.size(), c);
  rule.resize(79);
  screen::Normal(s);
  screen::PrintAt(s, 13, 1, rule);
}

void Message(Session& s, std::string_view text) { forms::Refuse(s, text); }

std::string RefusalText(const std::exception& e) {
  std::string t(1, ' ');
  t += text::Trim(e.what());
  t += ' ';
  if (t.size() > 78) t.resize(78);
  return t;
}

bool Confirm(Session& s, std::string_view question) {
  screen::Normal(s);
  screen::PrintAt(s, 22, 1, std::string(79, ' '));
  screen::Bright(s);
  screen::PrintAt(s, 22, 2, question);
  screen::Normal(s);
  screen::ClearStatusRows(s);
  screen::ShowKeyAt(s, 24, 1, s.state.LastMenuKey.label, " No");
  // The question starts in column 2, so the answer stands one blank after its end: 28 characters
  // end in column 29 and the answer is at 31.
  const std::string answer = screen::AskYesNo(s, 22, 3 + static_cast<int>(question.size()));
  screen::PrintAt(s, 22, 1, std::string(79, ' '));
  screen::ClearStatusRows(s);
  // Whatever comes back other than Y counts as a no, so a caller acts only on a plain yes.
  return answer == "Y";
}

}  // namespace tw::txnentry
