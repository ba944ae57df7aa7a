// Tallywick framework: adding, changing and deleting payees and payors,
// their periodic transactions and automatic entries.
// The payee file and its alphabetical index change together: a new name
// takes the lowest slot the index does not list, its entry goes directly
// before the first entry whose name and for/from text are greater, and the
// entry carries `PayeeFlagOffset` while the payee's due date is set. Each
// writer plans the change in memory (a PayeeTable), then writes the one
// record and the whole index as one all-or-nothing change.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/books/books.h"
#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::books {

// Why a payee change cannot be made; its text is the screens' message.
class PayeeRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The payee records and the alphabetical index as the writers plan over them.
struct PayeeTable {
  std::vector<files::PayeeRecord> records;  // by payee number, element 0 the record of payee 0
  std::vector<Int> index{0};                // element 0 the count, then the entries
  int flag_offset = 1000;

  // Payee numbers 1..Allocated() have a record.
  int Allocated() const { return records.empty() ? 0 : static_cast<int>(records.size()) - 1; }
  // Position 1..N of payee `number` in the index, 0 when it is not listed.
  int Position(int number) const;
  const files::PayeeRecord& Record(int number) const { return records.at(static_cast<size_t>(number)); }
};

// The sort key: the 26-character name, then the 13-character for/from text.
std::string KeyOf(const files::PayeeRecord& p);
// The index entry of payee `number`: with the flag offset while its due date is set.
int EntryOf(int number, const files::PayeeRecord& p, int flag_offset);

// A record as the writers store it: name and for/from text cut or filled
// with blanks to 26 and 13.
files::PayeeRecord Normalized(files::PayeeRecord p);

// The planned changes (nothing written). Each throws PayeeRefused: a blank
// name, a name and for/from text another payee has, a kind outside 1..3, a
// frequency outside 0..7, a due date that does not unpack; a full file on
// Add.
// A new payee: takes the lowest free payee number, which it returns. The
// new-year mark is cleared; the other flags are the record's.
int PlanAdd(PayeeTable& t, files::PayeeRecord p);
// Payee `number` rewritten: its entry moves to its new place and follows
// its due date; flag bit 6 and the new-year mark stay as they were.
void PlanChange(PayeeTable& t, int number, files::PayeeRecord p);
// Payee `number` becomes the blank record and leaves the index.
void PlanDelete(PayeeTable& t, int number);

// Transactions in the books that name payee `number` (not deleted; last
// year's kept ones too when the books hold them).
int TransactionsNaming(const Books& books, int number);

// --- On the diskette ----------------------------------------------------------------------

// PAY0.DAT and IPA0.IDX read whole (the index also into PayeeList).
PayeeTable LoadPayeeTable(Session& s);
// Record `number` and the whole index written as one change (a caller's
// open change takes them in); PayeeList follows.
void WritePayee(Session& s, const PayeeTable& t, int number);

int AddPayee(Session& s, const files::PayeeRecord& p);
void ChangePayee(Session& s, int number, const files::PayeeRecord& p);
// Refused while a transaction names the payee ("... is named in 3
// transactions of this year").
void DeletePayee(Session& s, int number);

// --- Automatic entries --------------------------------------------------------------------

// The parameter bytes the ten actions take, in code order (for position 0
// of a multiple distribution no account byte).
int ParameterBytes(const files::AutoEntries& entries, bool multiple);
inline constexpr int kParameterRoom = 10;
// Packs the actions into the record's automatic-entry area with its
// multiple-distribution flag; PayeeRefused when their operands need more
// than the ten parameter bytes or a figure does not fit.
void SetEntries(files::PayeeRecord& p, const files::AutoEntries& entries, bool multiple);

// The preview of an action as the automatic-entry lists show it, for
// month `month` of the data year: the account's figures (none for a
// multiple distribution's first action or an action without an account).
std::string ActionPreview(const Books& books, const files::AutoEntry& action, int frequency, int month);

// Ready-made action lists.
// A salary deposited to the register: the gross pay on `income` (a
// deposit line), each deduction a charge line (a fixed amount, or to be
// entered when its amount is 0), and Net Distribution, so the
// transaction's amount is the gross pay less the deductions.
struct Deduction {
  int account = 0;
  double amount = 0;  // cents; 0 to be entered each time
};
files::AutoEntries SalaryEntries(int income, double gross, const std::vector<Deduction>& deductions);
// A loan payment from the register: the interest for the period (the loan
// account's balance x its rate 1 / 100 / the payee's periods per year)
// charged to `interest`, and the principal, the payment less that interest,
// to the loan account. The lines are: Amt from Next Account on `interest`;
// Balance x (Rate/Cycle) on the loan as a deposit line (it takes the
// interest back off the loan); Remaining Amount on the loan (the whole
// payment). The loan account's net is the principal.
files::AutoEntries LoanEntries(int loan, int interest);

// --- Periodic transactions ----------------------------------------------------------------

// The due date after `due` for frequency code `frequency` with count
// `count` (0 counts as 1): days and weeks add count x 1 or 7 days; months
// and years add count months or years, a day past the new month's end
// taking its last day; 1st/15th goes 1st -> 15th -> next 1st (a day from
// the 2nd to the 14th to the 15th); 15th/EOM goes to the 15th of the month
// when before it, else to the month's last day, and from the last day to
// the next month's 15th; EOM to the month's last day, from the last day to
// the next month's. Irregular (0) has no next date: 0, and so has a date
// that does not unpack or a next date beyond the packed years.
Int NextDueDate(Int due, int frequency, int count);

// A payee whose periodic transaction is due.
struct DuePayee {
  int number = 0;
  Int due = 0;
};
// The payees whose index entry carries the periodic mark and whose due
// date is set and not after `last_day` (a packed date), in date order
// (equal dates in index order). Needs the books' payees.
std::vector<DuePayee> DueBy(const Books& books, const SharedState& state, Int last_day);

// Posts `d`, the periodic transaction of payee `payee`, and moves the
// payee's due date on by its frequency (NextDueDate), as one change:
// both or neither. Returns the transaction's record. PostingRefused as
// Append gives it.
struct Draft;
long PostPeriodic(Session& s, const Draft& d, int payee);

}  // namespace tw::books
