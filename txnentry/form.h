// txnentry: the transaction form of the Enter and Review/Change screens.
// The lower part of the screen: date, reference, payee or payor, amount,
// the distribution lines (account, amount and memo lines; several lines
// make a split, with the amount still to distribute shown), and the
// status. Enter on a filled memo line offers the line's next memo line, an
// empty one ends them. Enter
// moves on to the next field, Last Menu goes back one (from the date it
// leaves the form), and the save key hands the form back to be posted
// from any field once every field is sound.
#pragma once

#include <string>
#include <vector>

#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "framework/state/session.h"

namespace tw::txnentry {

// Screen rows of the form.
namespace form_row {
inline constexpr int kCaption = 13;  // the rule with the form's caption
inline constexpr int kDate = 14;     // date and reference
inline constexpr int kPayee = 15;
inline constexpr int kAmount = 16;   // amount and status
inline constexpr int kLineHeading = 17;
inline constexpr int kFirstLine = 18;
inline constexpr int kLines = 4;     // rows of distribution and memo lines on view
inline constexpr int kHint = 22;     // the save key
}  // namespace form_row

// The reference kinds: a numbered payment (a check), a payment without
// number (a charge), a deposit with or without number.
enum class RefKind { kNumbered, kCharge, kDeposit };

// A distribution line with its memo lines. A single distribution's memo
// lines are the transaction's own (stored after its link); a split's
// follow their line in the chain.
struct FormLine {
  int account = -1;  // account index, -1 none chosen yet
  double amount = 0; // cents, on the transaction's side
  std::vector<std::string> memos;
  // The amount is only offered (what remained when the line was added):
  // not yet taken by the user, so still shown as remaining.
  bool offered = false;
};

struct Form {
  std::string date = std::string(9, ' ');
  RefKind kind = RefKind::kNumbered;
  int number = 0;  // check or deposit number, 0 none
  int payee = 0;   // payee number, 0 none
  double amount = 0;
  std::vector<FormLine> lines;
  char status = 'C';

  double Remaining() const;
};

// The new-entry form of a register: the date from DefaultEntryDate in the
// active month, the next check number (a checking account) or a charge,
// the status from DefaultStatus.
Form NewForm(const Session& s, const books::Books& books, int account);
// The same form after a transaction was saved: the date kept, the next
// check number.
Form NextForm(const Session& s, const books::Books& books, int account, const Form& saved);
// A stored transaction in the form, and the form as a draft to post (in
// the month of its date; the active month when the date is in none).
Form FormOf(const Session& s, const books::Draft& d);
books::Draft DraftOf(const Session& s, int account, const Form& f);

// The reference code of a form: check number, 0, -2 or -(n + 2).
int ReferenceOf(const Form& f);
// The next check number of a register: one more than the account's last
// check number (detail word 1) or than the highest check of the year.
int NextCheckNumber(const books::Books& books, int account);

// kImport: the Import key on the date of a new entry (txnimport).
enum class FormOutcome { kSave, kLeave, kImport };

// Which dates the form takes: those of the active month (a new entry), or
// any of the data year (a change: another month moves the transaction to
// that month's register, after a Y/N question).
enum class DateRule { kActiveMonth, kDataYear };

// The month of the data year (1..12) a date text falls in; 0 none.
int DataYearMonthOf(const SharedState& st, const std::string& date);

// Edits `form` over the books until the user saves a sound form (kSave) or
// goes back from the first field (kLeave). `caption` stands in the rule
// above the form.
FormOutcome EditForm(Session& s, const books::Books& books, int account, Form& form, const std::string& caption,
                     DateRule dates = DateRule::kActiveMonth);

}  // namespace tw::txnentry
