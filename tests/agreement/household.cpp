// The household month and its hand-worked figures.
//
// Starting balances (shown): CHECKING 2,000.00, SAVINGS 5,000.00, VISA owes
// 300.00, OWNERS EQUITY 1,000.00; prior years' net income 250.00.
//
// March, in the order entered (stored effects, cents, debit positive):
//   T1  Mar  1 deposit        ACME CORP 2,500.00 split: SALARY 3,000.00
//       ("GROSS PAY"), TAXES -500.00 ("FEDERAL WITHHOLDING")
//                                         CHECKING +250000 SALARY -300000 TAXES +50000
//   T2  Mar  3 check 101      CORNER MARKET 82.45 GROCERIES
//                                         CHECKING -8245 GROCERIES +8245
//   T3  Mar  5 check 102      CITY ELECTRIC 64.10 UTILITIES, changed to 68.40
//                                         CHECKING -6840 UTILITIES +6840
//   T4  Mar  8 check 103      MAIN ST HARDWARE 150.00 split: HOUSEHOLD 110.00
//       ("PAINT"), GROCERIES 40.00 ("BULK RICE"), memo "SPRING PROJECT"
//                                         CHECKING -15000 HOUSEHOLD +11000 GROCERIES +4000
//   T5  Mar 10 check 104      transfer 500.00 to SAVINGS, memo "TO SAVINGS"
//                                         CHECKING -50000 SAVINGS +50000
//   T6  Mar 12 deposit 7      1,000.00 from OWNERS EQUITY
//                                         CHECKING +100000 EQUITY -100000
//   T7  Mar 15 check 105      DR SMITH 120.00 MEDICAL, voided: nothing
//   T8  Mar 18 check 106      CORNER MARKET 55.00 GROCERIES, deleted: nothing
//   T9  Mar 20 check 107      GAS CO 45.00 UTILITIES, changed to Apr 2 and
//       47.50: in April        CHECKING -4750 UTILITIES +4750
//   T11 Mar 25 check 108      VISA BANK 300.00 to VISA
//                                         CHECKING -30000 VISA +30000
//   T10 Mar  9 charge (VISA)  BISTRO 36.75 DINING
//                                         VISA -3675 DINING +3675
//   T12 Mar 31 deposit (SAVINGS) FIRST SAVINGS 4.17 INTEREST
//                                         SAVINGS +417 INTEREST -417
//
// Month-end balances, stored:
//   CHECKING  200000 +250000 -8245 -6840 -15000 -50000 +100000 -30000
//             = 439915 in March; -4750 = 435165 from April
//   SAVINGS   500000 +50000 +417 = 550417
//   VISA      -30000 +30000 -3675 = -3675
//   EQUITY    -100000 -100000 = -200000
//   SALARY -300000, INTEREST -417, TAXES 50000, GROCERIES 8245 + 4000 =
//   12245, UTILITIES 6840 in March and 11590 from April, HOUSEHOLD 11000,
//   DINING 3675, MEDICAL 0.
// Net income (minus the income-statement accounts):
//   March  300000 + 417 - 50000 - 12245 - 6840 - 11000 - 3675 = 216657
//   April  216657 - 4750 = 211907; months 1-2: 0; month 0: 25000.
// Net worth record, stored (its figure with the liability sign plus the
// equity account's is the sum of the other balance-sheet accounts):
//   months 0-2: -(200000 + 500000 - 30000) - (-100000) = -570000
//   March:      -(439915 + 550417 - 3675) + 200000 = -786657
//   April on:   -(435165 + 550417 - 3675) + 200000 = -781907
#include "tests/agreement/household.h"

#include "framework/files/encoding.h"
#include "tests/support/descriptions.h"

namespace tw::agreement {

namespace desc = tw::test::desc;

namespace {

const std::string kChart = desc::Join({
    R"(
owner = "PAT & ROBIN SAMPLE"
first_month = 1
year = 1986
active_month = 4
last_used = 1986-04-30
prior_net_income = 250.00

[capacity]
transactions = 400
distributions = 300
memos = 300
batches = 60
payees = 20
accounts = 20

[equity]
name = "OWNERS EQUITY"
number = 19998
start = 1000.00

[[group]]
number = 100
name = "CASH & BANK ACCOUNTS"
[[category]]
number = 102
name = "Checking Accounts"
[[category]]
number = 120
name = "Savings Accounts"

)",
    desc::kCreditCards,
    "\n",
    desc::kEarnedIncomeSalaries,
    R"([[group]]
number = 20200
name = "INVESTMENT INCOME"
[[category]]
number = 20201
name = "Interest"

[[group]]
number = 30200
name = "FOOD"
[[category]]
number = 30201
name = "Groceries"
[[category]]
number = 30202
name = "Dining Out"
[[group]]
number = 30300
name = "HOUSING"
[[category]]
number = 30301
name = "Utilities"
[[category]]
number = 30302
name = "Household Supplies"
[[group]]
number = 30600
name = "MEDICAL"
[[category]]
number = 30601
name = "Doctors"
[[group]]
number = 30700
name = "TAXES"
[[category]]
number = 30701
name = "Income Taxes"

[[account]]
name = "CHECKING"
category = 102
kind = "Bank Accounts"
start = 2000.00
detail = { word1 = 101 }
[[account]]
name = "SAVINGS"
category = 120
kind = "Bank Accounts"
start = 5000.00
[[account]]
name = "VISA"
category = 10101
kind = "Credit Cards"
start = 300.00
[[account]]
name = "SALARY"
category = 20101
budget = 3000.00
[[account]]
name = "INTEREST"
category = 20201
[[account]]
name = "GROCERIES"
category = 30201
budget = 400.00
[[account]]
name = "UTILITIES"
category = 30301
budget = 100.00
[[account]]
name = "HOUSEHOLD"
category = 30302
[[account]]
name = "DINING"
category = 30202
[[account]]
name = "MEDICAL"
category = 30601
[[account]]
name = "TAXES"
category = 30701

[[payee]]
name = "ACME CORP"
for = "PAYROLL"
kind = "payor"
[[payee]]
name = "CORNER MARKET"
[[payee]]
name = "CITY ELECTRIC"
[[payee]]
name = "MAIN ST HARDWARE"
[[payee]]
name = "DR SMITH"
[[payee]]
name = "GAS CO"
[[payee]]
name = "BISTRO"
[[payee]]
name = "FIRST SAVINGS"
kind = "payor"
[[payee]]
name = "VISA BANK"
)"});

// The month as the writers must leave it.
constexpr std::string_view kBatches = R"(
[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = 1986-03-01, deposit = true, payee = "ACME CORP", amount = 2500.00, status = "C", split = [
      { account = "SALARY", amount = 3000.00, memo = "GROSS PAY" },
      { account = "TAXES", amount = -500.00, memo = "FEDERAL WITHHOLDING" } ] },
  { date = 1986-03-03, check = 101, payee = "CORNER MARKET", amount = 82.45, account = "GROCERIES", status = "C" },
  { date = 1986-03-05, check = 102, payee = "CITY ELECTRIC", amount = 68.40, account = "UTILITIES", status = "O" },
  { date = 1986-03-08, check = 103, payee = "MAIN ST HARDWARE", amount = 150.00, status = "O", memo = "SPRING PROJECT", split = [
      { account = "HOUSEHOLD", amount = 110.00, memo = "PAINT" },
      { account = "GROCERIES", amount = 40.00, memo = "BULK RICE" } ] },
  { date = 1986-03-10, check = 104, amount = 500.00, account = "SAVINGS", status = "C", memo = "TO SAVINGS" },
  { date = 1986-03-12, deposit = 7, amount = 1000.00, account = "OWNERS EQUITY", status = "C" },
  { date = 1986-03-15, check = 105, payee = "DR SMITH", amount = 0.00, account = "MEDICAL", status = "V" },
  { date = 1986-03-18, check = 106, payee = "CORNER MARKET", amount = 55.00, account = "GROCERIES", status = "X" },
  { date = 1986-03-20, check = 107, payee = "GAS CO", amount = 45.00, account = "UTILITIES", status = "X" },
  { date = 1986-03-25, check = 108, payee = "VISA BANK", amount = 300.00, account = "VISA", status = "C" },
]

[[batch]]
month = 3
register = "VISA"
transaction = [
  { date = 1986-03-09, charge = true, payee = "BISTRO", amount = 36.75, account = "DINING", status = "O" },
]

[[batch]]
month = 3
register = "SAVINGS"
transaction = [
  { date = 1986-03-31, deposit = true, payee = "FIRST SAVINGS", amount = 4.17, account = "INTEREST", status = "C" },
]

[[batch]]
month = 4
register = "CHECKING"
transaction = [
  { date = 1986-04-02, check = 107, payee = "GAS CO", amount = 47.50, account = "UTILITIES", status = "O" },
]
)";

// Balances that are `before` in months 0..m - 1 and `after` from month m.
Months Step(long long before, int m, long long after) {
  Months out{};
  for (int j = 0; j <= 12; ++j) out[static_cast<size_t>(j)] = j < m ? before : after;
  return out;
}

Months Steps(long long start, long long march, long long april) {
  Months out = Step(start, 3, march);
  for (int j = 4; j <= 12; ++j) out[static_cast<size_t>(j)] = april;
  return out;
}

Expected Build() {
  Expected e;
  e.accounts = {
      {"CHECKING", acct::kChecking, 'A', "Assets:CASH & BANK ACCOUNTS:Checking Accounts:CHECKING", Steps(200000, 439915, 435165)},
      {"SAVINGS", acct::kSavings, 'A', "Assets:CASH & BANK ACCOUNTS:Savings Accounts:SAVINGS", Step(500000, 3, 550417)},
      {"VISA", acct::kVisa, 'L', "Liabilities:CURRENT LIABILITIES:Credit Cards:VISA", Step(-30000, 3, -3675)},
      {"SALARY", acct::kSalary, 'I', "Income:EARNED INCOME:Salaries:SALARY", Step(0, 3, -300000)},
      {"INTEREST", acct::kInterest, 'I', "Income:INVESTMENT INCOME:Interest:INTEREST", Step(0, 3, -417)},
      {"GROCERIES", acct::kGroceries, 'E', "Expenses:FOOD:Groceries:GROCERIES", Step(0, 3, 12245)},
      {"UTILITIES", acct::kUtilities, 'E', "Expenses:HOUSING:Utilities:UTILITIES", Steps(0, 6840, 11590)},
      {"HOUSEHOLD", acct::kHousehold, 'E', "Expenses:HOUSING:Household Supplies:HOUSEHOLD", Step(0, 3, 11000)},
      {"DINING", acct::kDining, 'E', "Expenses:FOOD:Dining Out:DINING", Step(0, 3, 3675)},
      {"MEDICAL", acct::kMedical, 'E', "Expenses:MEDICAL:Doctors:MEDICAL", Step(0, 3, 0)},
      {"TAXES", acct::kTaxes, 'E', "Expenses:TAXES:Income Taxes:TAXES", Step(0, 3, 50000)},
  };
  e.equity_name = "OWNERS EQUITY";
  e.equity = Step(-100000, 3, -200000);
  e.net_income = Steps(0, 216657, 211907);
  e.net_income[0] = 25000;
  e.net_worth = Steps(-570000, -786657, -781907);
  e.checking_index = acct::kChecking;
  e.checking_begin = 200000;
  // Running balance: a deposit adds, a charge takes off.
  e.checking_register = {
      {" Dep", "Mar  1 86", "ACME CORP", 'C', true, 250000, 450000},
      {" 101", "Mar  3 86", "CORNER MARKET", 'C', false, 8245, 441755},
      {" 102", "Mar  5 86", "CITY ELECTRIC", 'O', false, 6840, 434915},
      {" 103", "Mar  8 86", "MAIN ST HARDWARE", 'O', false, 15000, 419915},
      {" 104", "Mar 10 86", "", 'C', false, 50000, 369915},
      {"   7", "Mar 12 86", "", 'C', true, 100000, 469915},
      {" 105", "Mar 15 86", "DR SMITH", 'V', false, 0, 469915},
      {" 108", "Mar 25 86", "VISA BANK", 'C', false, 30000, 439915},
      {" 107", "Apr  2 86", "GAS CO", 'O', false, 4750, 435165},
  };
  // Under each transaction with a payee: the lines of a split deposit with
  // the register's own account byte go in ("dep") when stored negative;
  // payments go out ("chg").
  e.checking_distributions = {
      {" Dep", {"dep SALARY 300000", "memo GROSS PAY", "chg TAXES 50000", "memo FEDERAL WITHHOLDING"}},
      {" 101", {"chg GROCERIES 8245"}},
      {" 102", {"chg UTILITIES 6840"}},
      {" 103", {"chg HOUSEHOLD 11000", "memo PAINT", "chg GROCERIES 4000", "memo BULK RICE", "memo SPRING PROJECT"}},
      {" 105", {"chg MEDICAL 0"}},
      {" 108", {"chg VISA 30000"}},
      {" 107", {"chg UTILITIES 4750"}},
  };
  // CHECKING's batches: March (batch 1; VISA's and SAVINGS's are 2 and 3)
  // lists T1-T7 and T11: 2,500.00 - 82.45 - 68.40 - 150.00 - 500.00 +
  // 1,000.00 - 0 - 300.00 = 2,399.15; April (batch 4) T9 alone.
  e.checking_batches = {{1, "Mar 86", 8, 239915}, {4, "Apr 86", 1, -4750}};
  // By name over the year: the deleted T8 and the moved T9's first record
  // are left out; the void T7 counts with nothing.
  e.payee_totals = {
      {3, payee::kCornerMarket, 1, -8245}, {3, payee::kGasCo, 1, -4750},   {3, payee::kDrSmith, 1, 0},
      {3, payee::kVisaBank, 1, -30000},    {3, payee::kBistro, 1, -3675},  {4, payee::kAcme, 1, 250000},
      {4, payee::kFirstSavings, 1, 417},
  };
  // Outstanding: T3, T4, T9 (April) and the VISA charge T10.
  e.kept_by_new_year = 4;
  return e;
}

// Reconciling CHECKING in April: cleared so far T1 +2,500.00, T2 -82.45, T5
// -500.00, T6 +1,000.00 and T11 -300.00 on the starting 2,000.00 make
// 4,617.55; the statement also shows T3 (68.40) and T4 (150.00): 4,617.55 -
// 68.40 - 150.00 = 4,399.15. Outstanding on the screen in order of date:
// T3, T4, T9; the first two are marked. Balances do not move.
Expected Reconciled() {
  Expected e = Build();
  e.checking_register[2].status = 'C';
  e.checking_register[3].status = 'C';
  e.kept_by_new_year = 2;
  return e;
}

constexpr int kCleared = 2, kOutstanding = 4;

books::Draft Single(int register_account, int month, int day, Int reference, int status, int payee_number,
                    double amount, int account, std::vector<std::string> memos = {}) {
  books::Draft d;
  d.register_account = register_account;
  d.month = month;
  d.date = files::PackDate(1986, month, day);
  d.reference = reference;
  d.status = status;
  d.payee = payee_number;
  d.amount = amount;
  d.lines = {{account, amount, {}}};
  d.memos = std::move(memos);
  return d;
}

}  // namespace

std::vector<books::Draft> MonthDrafts() {
  using namespace acct;
  books::Draft t1 = Single(kChecking, 3, 1, -2, kCleared, payee::kAcme, 250000, kSalary);
  t1.lines = {{kSalary, 300000, {"GROSS PAY"}}, {kTaxes, -50000, {"FEDERAL WITHHOLDING"}}};
  books::Draft t4 = Single(kChecking, 3, 8, 103, kOutstanding, payee::kHardware, 15000, kHousehold, {"SPRING PROJECT"});
  t4.lines = {{kHousehold, 11000, {"PAINT"}}, {kGroceries, 4000, {"BULK RICE"}}};
  return {
      t1,
      Single(kChecking, 3, 3, 101, kCleared, payee::kCornerMarket, 8245, kGroceries),
      Single(kChecking, 3, 5, 102, kOutstanding, payee::kCityElectric, 6410, kUtilities),
      t4,
      Single(kChecking, 3, 10, 104, kCleared, 0, 50000, kSavings, {"TO SAVINGS"}),
      Single(kChecking, 3, 12, -9, kCleared, 0, 100000, kEquity),
      Single(kChecking, 3, 15, 105, kOutstanding, payee::kDrSmith, 12000, kMedical),
      Single(kChecking, 3, 18, 106, kOutstanding, payee::kCornerMarket, 5500, kGroceries),
      Single(kChecking, 3, 20, 107, kOutstanding, payee::kGasCo, 4500, kUtilities),
      Single(kChecking, 3, 25, 108, kCleared, payee::kVisaBank, 30000, kVisa),
      Single(kVisa, 3, 9, 0, kOutstanding, payee::kBistro, 3675, kDining),
      Single(kSavings, 3, 31, -2, kCleared, payee::kFirstSavings, 417, kInterest),
  };
}

books::Draft CorrectedT3() {
  return Single(acct::kChecking, 3, 5, 102, kOutstanding, payee::kCityElectric, 6840, acct::kUtilities);
}

books::Draft MovedT9() { return Single(acct::kChecking, 4, 2, 107, kOutstanding, payee::kGasCo, 4750, acct::kUtilities); }

void EnterThroughWriters(Session& s) {
  for (const books::Draft& d : MonthDrafts()) books::Append(s, d);
  books::Replace(s, 3, CorrectedT3());
  books::Replace(s, 9, MovedT9());
  books::Void(s, 7);
  books::Delete(s, 8);
}

std::string_view ChartDescription() { return kChart; }
std::string FinalDescription() { return std::string(kChart) + std::string(kBatches); }

const Expected& HouseholdExpected() {
  static const Expected e = Build();
  return e;
}

// One new transaction in the form: the date's month kept, its day typed,
// its year kept; the reference (`ref` is the keys: a check number, or the
// scan keys to a charge or deposit), the payee typed ("" none), the
// amount; the lines as account, amount ("" keeps the one shown) and the
// keys of its memo lines (each filled one offers the next; Enter ends them);
// the status letter, and Enter on it saves.
struct Line {
  std::string account, amount, memo;
};
std::string Form(int day, const std::string& ref, const std::string& payee_name, const std::string& amount,
                 const std::vector<Line>& lines, char status) {
  std::string k = "{Enter}" + std::to_string(day) + "{Enter}{Enter}" + ref + "{Enter}" + payee_name + "{Enter}" + amount + "{Enter}";
  // A filled memo line offers the next memo line; Enter on it ends them.
  for (const Line& l : lines) k += l.account + "{Enter}" + l.amount + "{Enter}" + l.memo + "{Enter}" + (l.memo.empty() ? "" : "{Enter}");
  return k + std::string(1, status) + "{Enter}";
}

std::string MonthByKeys() {
  constexpr const char* kCheckingChosen = "B{Enter}{Enter}";  // the one checking account, accepted
  const std::string deposit = "{Right}{Right}";               // from a check: charge, then deposit
  std::string k;
  k += "A{Enter}";                         // Transactions
  k += "A{Enter}{Up}{Enter}";              // Select Another Month: March
  k += "B{Enter}" + std::string(kCheckingChosen);  // Enter March Transactions, Checking
  k += Form(1, deposit, "ACME CORP", "2500", {{"SALARY", "3000", "GROSS PAY"}, {"TAXES", "", "FEDERAL WITHHOLDING"}}, 'C');
  k += Form(3, "101", "CORNER MARKET", "82.45", {{"GROCERIES", "", ""}}, 'C');
  k += Form(5, "102", "CITY ELECTRIC", "64.10", {{"UTILITIES", "", ""}}, 'O');
  k += Form(8, "103", "MAIN ST HARDWARE", "150", {{"HOUSEHOLD", "110", "PAINT"}, {"GROCERIES", "", "BULK RICE{Enter}SPRING PROJECT"}}, 'O');
  k += Form(10, "104", "", "500", {{"SAVINGS", "", "TO SAVINGS"}}, 'C');
  k += Form(12, deposit + "7", "", "1000", {{"OWNERS EQUITY", "", ""}}, 'C');
  k += Form(15, "105", "DR SMITH", "120", {{"MEDICAL", "", ""}}, 'O');
  k += Form(18, "106", "CORNER MARKET", "55", {{"GROCERIES", "", ""}}, 'O');
  k += Form(20, "107", "GAS CO", "45", {{"UTILITIES", "", ""}}, 'O');
  k += Form(25, "108", "VISA BANK", "300", {{"VISA", "", ""}}, 'C');
  k += "{Esc}";                            // out of the form: back at the account kinds
  k += "D{Enter}{Enter}";                  // Credit Cards: VISA; a charge is the first reference
  k += Form(9, "", "BISTRO", "36.75", {{"DINING", "", ""}}, 'O');
  k += "{Esc}";
  k += "C{Enter}{Enter}";                  // Money Market/Savings: SAVINGS; a charge, then a deposit
  k += Form(31, "{Right}", "FIRST SAVINGS", "4.17", {{"INTEREST", "", ""}}, 'C');
  k += "{Esc}{Esc}";                       // back to the Transactions menu
  k += "C{Enter}" + std::string(kCheckingChosen);  // Review/Change March Transactions, Checking
  // The bar starts on the last entry (T11, the tenth).
  k += "{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Enter}C";     // T3: change
  // Past the date (month, day, year), the reference and the payee; the
  // amount; save, and yes.
  k += "{Enter}{Enter}{Enter}{Enter}{Enter}68.40{PgDn}Y";
  k += "{Down}{Down}{Down}{Down}{Enter}VY";        // T7: void
  k += "{Down}{Enter}DY";                          // T8: delete
  k += "{Enter}DY";                                // T9 (now under the bar): delete
  k += "{Esc}{Esc}";                               // out of the register and the account kinds
  k += "A{Enter}{Down}{Enter}";                    // Select Another Month: April
  k += "B{Enter}" + std::string(kCheckingChosen);  // Enter April Transactions, Checking
  k += Form(2, "107", "GAS CO", "47.50", {{"UTILITIES", "", ""}}, 'O');
  k += "{Esc}{Esc}{Esc}";                          // back to the top of the master menu
  k += kReconcileKeys;
  return k;
}

const Expected& ReconciledExpected() {
  static const Expected e = Reconciled();
  return e;
}

}  // namespace tw::agreement
