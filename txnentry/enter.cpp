// txnentry: "Enter ... Transactions": the register of the account for the
// active month above, the form of a new transaction below. Each saved
// transaction is posted at once and the register shows it.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/books/payee_edit.h"
#include "framework/books/posting.h"
#include "framework/dates/dates.h"
#include "framework/files/indexes.h"
#include "framework/text/text.h"
#include "framework/books/register.h"
#include "framework/files/encoding.h"
#include "framework/screen/basic.h"
#include "txnentry/form.h"
#include "txnentry/frame.h"
#include "txnentry/screens.h"
#include "txnimport/import_screen.h"

namespace tw::txnentry {

namespace {

constexpr int kRegisterRows = 7;
const std::string kCaption = "New Transaction";

void DrawScreen(Session& s, const books::Books& books, int account, const std::string& title) {
  screen::Normal(s);
  screen::ClearScreen(s);
  DrawTitle(s, books, account, title);
  const books::AccountRegister reg = books::ReadRegister(books, account, {s.state.ActiveMonth, s.state.ActiveMonth});
  DrawRegister(s, books, account, reg, RegisterPane{3, kRegisterRows, LastPageTop(s, books, account, reg, kRegisterRows), -1});
  screen::DoubleRule(s);
}

// The last day of the active month, packed; 0 when the month has none.
Int EndOfActiveMonth(const SharedState& st) {
  const int month = std::clamp<int>(st.ActiveMonth, 1, 12);
  const int cal = dates::CalendarMonth(dates::MonthName(st.MonthNames, month));
  if (cal == 0) return 0;
  try {
    return files::PackDate(dates::YearOf(st, month), cal, dates::DaysOf(st, month));
  } catch (const files::EncodingError&) {
    return 0;
  }
}

// The periodic transactions due by the end of the active month, in date
// order, offered one by one before the first new form: Y opens the form
// with the payee's automatic entries proposed (dated on the due date, or
// on the first of the month when it is overdue), and saving it posts it
// and moves the due date on. N, or leaving the form, posts nothing and
// keeps the date. One that falls due again within the month is offered
// again.
void PostWhatFallsDue(Session& s, books::Books& books, int account, const std::string& title) {
  std::set<int> passed;
  for (;;) {
    const std::vector<books::DuePayee> due = books::DueBy(books, s.state, EndOfActiveMonth(s.state));
    const auto next = std::find_if(due.begin(), due.end(), [&](const books::DuePayee& d) { return !passed.contains(d.number); });
    if (next == due.end()) return;
    const files::PayeeRecord* p = books.Payee(next->number, s.state.PayeeFlagOffset);
    DrawScreen(s, books, account, title);
    if (!p || !Confirm(s, "Enter " + text::TrimRight(p->name) + " due " + files::DateText(next->due) + " (Y/N)?")) {
      passed.insert(next->number);
      continue;
    }
    Form form = NewForm(s, books, account);
    if (DataYearMonthOf(s.state, files::DateText(next->due)) == s.state.ActiveMonth) form.date = files::DateText(next->due);
    else form.date.replace(4, 2, " 1");
    form.payee = next->number;
    if (p->flags.kind == files::kPayorKind) {
      form.kind = RefKind::kDeposit;
      form.number = 0;
    }
    for (;;) {
      DrawScreen(s, books, account, title);
      if (EditForm(s, books, account, form, kCaption) != FormOutcome::kSave) {  // left, or the Import key
        passed.insert(next->number);
        break;
      }
      try {
        books::PostPeriodic(s, DraftOf(s, account, form), next->number);
        break;
      } catch (const books::PostingRefused& e) {
        Message(s, RefusalText(e));
      } catch (const books::PayeeRefused& e) {
        Message(s, e.what());
      } catch (const files::EncodingError& e) {
        Message(s, RefusalText(e));
      }
    }
    books = books::LoadBooks(s, {.payees = true});
  }
}

}  // namespace

void EnterTransactions(Session& s) {
  const int account = s.state.CurrentAccount;
  books::Books books = books::LoadBooks(s, {.payees = true, .memo_texts_when_walked = true});
  const std::string title = ScreenTitle(s, false);
  files::LoadPayeeList(s);
  PostWhatFallsDue(s, books, account, title);
  Form form = NewForm(s, books, account);
  for (;;) {
    DrawScreen(s, books, account, title);
    const FormOutcome outcome = EditForm(s, books, account, form, kCaption);
    if (outcome == FormOutcome::kLeave) return;
    if (outcome == FormOutcome::kImport) {  // the bank's statement, then a new form
      if (txnimport::ImportStatement(s, account)) books = books::LoadBooks(s, {.payees = true});
      form = NewForm(s, books, account);
      continue;
    }
    try {
      // The books come back with the transaction in them: the register is
      // drawn again without reading them.
      books::Append(s, DraftOf(s, account, form), books);
    } catch (const books::PostingRefused& e) {
      Message(s, RefusalText(e));
      continue;  // the form as it was, to be changed or saved again
    } catch (const files::EncodingError& e) {
      // A damaged record the writer cannot write back: its change is undone.
      Message(s, RefusalText(e));
      continue;
    }
    form = NextForm(s, books, account, form);
  }
}

}  // namespace tw::txnentry
