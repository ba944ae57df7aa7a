// txnentry: what the module's screens share: the title row, the register
// of the account in the upper part, the rule above the form, messages and
// the Y/N question.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "framework/books/books.h"
#include "framework/books/register.h"
#include "framework/state/session.h"

namespace tw::txnentry {

// "Enter March Transactions" or "Review/Change March Transactions", with
// the account's name, on row 2; the mode word at its place.
std::string ScreenTitle(const Session& s, bool review);
void DrawTitle(Session& s, const books::Books& books, int account, const std::string& title);

// The register in rows `first` .. `first` + `rows` + 2: the column headings,
// a rule, `rows` lines from entry `top` (the beginning balance stands
// before entry 0, the transfers line after the last), and the month-end
// balance. Entry `bar` (-1
// none) is shown in bar colours.
struct RegisterPane {
  int first = 3;
  int rows = 7;
  int top = 0;   // line 0 is the beginning balance, line k entry k - 1
  int bar = -1;  // entry index
};
// The account's balance at the end of the active month, and what the
// register's lines leave out of it (transfers entered in other registers:
// a card's payment from checking), shown after the last entry as the
// printed register has it.
struct MonthEnd {
  double balance = 0;
  double transfers = 0;  // the month-end balance less the last running balance
};
MonthEnd MonthEndOf(const Session& s, const books::Books& books, int account, const books::AccountRegister& reg);
// The top line that shows the last entries and the transfers line (and the
// beginning balance when they all fit).
int LastPageTop(const Session& s, const books::Books& books, int account, const books::AccountRegister& reg, int rows);
void DrawRegister(Session& s, const books::Books& books, int account, const books::AccountRegister& reg,
                  const RegisterPane& pane);

// The rule above the form, with its caption in the middle.
void FormRule(Session& s, const std::string& caption);

// A message in bar colours centred on row 24, the error beep, and Enter
// (or Last Menu) to go on; every other key is " KEY NOT AVAILABLE ".
void Message(Session& s, std::string_view text);
// The message of a refused posting, cut to the row.
std::string RefusalText(const std::exception& e);
// A question at row 22 answered Y or N; Last Menu is N.
bool Confirm(Session& s, std::string_view question);

}  // namespace tw::txnentry
