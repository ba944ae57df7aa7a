// txnentry: "Enter ... Transactions": the register of the account for the
// active month above, the form of a new transaction below. Each saved
// transaction is posted at once and the register shows it.
#include <string>

#include "framework/books/posting.h"
#include "framework/books/register.h"
#include "framework/files/encoding.h"
#include "framework/screen/basic.h"
#include "txnentry/form.h"
#include "txnentry/frame.h"
#include "txnentry/screens.h"

namespace tw::txnentry {

namespace {

constexpr int kRegisterRows = 7;
const std::string kCaption = "New Transaction";

void DrawScreen(Session& s, const books::Books& books, int account, const std::string& title) {
  screen::Normal(s);
  screen::ClearScreen(s);
  DrawTitle(s, books, account, title);
  const books::AccountRegister reg = books::ReadRegister(books, account, {s.state.ActiveMonth, s.state.ActiveMonth});
  DrawRegister(s, books, account, reg, RegisterPane{3, kRegisterRows, LastPageTop(reg, kRegisterRows), -1});
  screen::DoubleRule(s);
}

}  // namespace

void EnterTransactions(Session& s) {
  const int account = s.state.CurrentAccount;
  books::Books books = books::LoadBooks(s, {.payees = true, .memo_texts_when_walked = true});
  const std::string title = ScreenTitle(s, false);
  Form form = NewForm(s, books, account);
  for (;;) {
    DrawScreen(s, books, account, title);
    if (EditForm(s, books, account, form, kCaption) == FormOutcome::kLeave) return;
    try {
      books::Append(s, DraftOf(s, account, form));
    } catch (const books::PostingRefused& e) {
      Message(s, RefusalText(e));
      continue;  // the form as it was, to be changed or saved again
    } catch (const files::EncodingError& e) {
      // A damaged record the writer cannot write back: its change is undone.
      Message(s, RefusalText(e));
      continue;
    }
    books = books::LoadBooks(s, {.payees = true, .memo_texts_when_walked = true});
    form = NextForm(s, books, account, form);
  }
}

}  // namespace tw::txnentry
