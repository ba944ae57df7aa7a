// Tallywick framework: the register of an account.
#include "framework/books/register.h"

#include "framework/files/transactions.h"
#include "framework/report/format.h"
#include "framework/report/line.h"
#include "framework/text/text.h"

namespace tw::books {

namespace {
// The position is the status code: X 0, V 1, C 2, F 14; asterisks fill the codes without a letter.
constexpr std::string_view kStandardLetters = "XVC*O*T*R*E*P*F*";
constexpr std::string_view kColumns = "         DATE           PAYEE/PAYOR      STATUS";
}  // namespace

// Shared letters shorter than 16 are passed over whole, so every code 0..15 indexes inside the
// view. The view may point into `st` and must not outlive its string.
std::string_view StatusLetters(const SharedState& st) {
  return st.StatusLetters.size() >= kStandardLetters.size() ? std::string_view(st.StatusLetters) : kStandardLetters;
}

char StatusLetterOf(const SharedState& st, int code) {
  return StatusLetters(st)[static_cast<size_t>(code >= 0 && code <= 15 ? code : 2)];
}

int StatusCodeOf(const SharedState& st, char letter) {
  const size_t at = StatusLetters(st).substr(0, 16).find(letter);
  // The standard letters hold an asterisk first at 3, so without its own test it would read as
  // code 3.
  return at == std::string_view::npos || letter == '*' ? 2 : static_cast<int>(at);
}

bool DebitClass(int n) { return n < 10000 || n >= 30000; }

// Zero counts as not negative: money-in for a debit class, money-out for the others. Account 20000
// gives true at 500 and false at -500.
bool OnMoneyOutSide(int n, double balance) {
  using report::IsZero;
  return DebitClass(n) ? balance < 0 && !IsZero(balance) : !(balance < 0 && !IsZero(balance));
}

double RegisterChange(int account_number, const files::TransactionRecord& t) {
  // Equality picks the sign: a charge of 2500 gives -2500 on account 5000 but +2500 on 20000.
  return t.IsDeposit() == DebitClass(account_number) ? t.amount : -t.amount;
}

double ShownBalance(const Books& books, int account, int month) {
  const files::AccountRecord& rec = books.Account(account);
  // RegisterChange takes its sign from DebitClass; the two tests must agree on an account, or
  // ReadRegister would start on one sign and run on the other.
  const double sign = files::IsSignAdjusted(files::AccountNumberOf(rec.number)) ? -1.0 : 1.0;
  return sign * rec.balance[static_cast<size_t>(std::clamp(month, 0, 12))];
}

std::string Amount8(double cents) { return report::MoneyCommas(cents, 8); }
std::string Amount9(double cents) { return report::MoneyCommas(cents, 9); }
std::string ListingAmount8(double cents) { return report::MoneyWide(cents, 8); }
std::string ListingAmount9(double cents) { return report::MoneyWide(cents, 9); }

std::string RegisterColumns(const report::RegisterCaptions& c) {
  return text::TrimRight(report::Line()
                             .Put(1, kColumns)
                             .Put(70, "BALANCE")
                             .Put(1, c.ReferenceHeading())
                             .Put(50, c.MoneyInHeading())
                             .Put(59, c.MoneyOutHeading())
                             .Text());
}

std::string RegisterLine(const SharedState& state, const Books& books, const report::RegisterCaptions& captions,
                         const files::TransactionRecord& t, double balance, RegisterFields fields) {
  const bool listing = fields == RegisterFields::kListing;
  report::Line line;
  line.Put(1, captions.Reference(t.reference)).Put(6, files::DateText(t.date));
  const int link = t.Status().payee;
  if (const files::PayeeRecord* p = link == 0 ? nullptr : books.Payee(link, state.PayeeFlagOffset)) line.Put(16, p->name);
  line.Put(44, std::string(1, StatusLetterOf(state, t.Status().status)));
  // A listing amount is 13 characters wide, so a charge from 53 ends at 65, right before the
  // balance.
  line.Put(t.IsDeposit() ? 45 : 53, listing ? ListingAmount8(t.amount) : Amount8(t.amount));
  line.Put(66, listing ? ListingAmount9(balance) : Amount9(balance));
  return line.Text();
}

AccountRegister ReadRegister(const Books& books, int account, MonthRange months) {
  AccountRegister reg;
  reg.begin = ShownBalance(books, account, months.first - 1);
  const int number = books.AccountNumber(account);
  double running = reg.begin;
  // Only batches entered in this register are walked; a line distributed here from another
  // register makes no entry.
  Walk(books, months, BatchOrder::kByMonth)
      .Batches(BatchOfRegister(account))
      .Where(NotDeleted())
      .ForEach([&](const Posting& p) {
        // Added before the entry is stored, so each holds the balance after itself: 1000, then a
        // 200 deposit on a debit class, stores 1200.
        running += RegisterChange(number, p.record);
        reg.entries.push_back({p.number, p.record, running});
      });
  return reg;
}

}  // namespace tw::books
