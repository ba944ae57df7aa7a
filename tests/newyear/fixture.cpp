// Tests of newyear: a headless machine with a small hand-made diskette.
#include "tests/newyear/fixture.h"

#include <filesystem>

#include "framework/files/encoding.h"
#include "framework/state/module_table.h"
#include "framework/state/session.h"
#include "newyear/newyear.h"

namespace tw::newyear::test {

namespace fs = std::filesystem;
using tw::test::IndexFile;
using tw::test::ReadBytes;
using tw::test::WriteBytes;

// Fills all 13 balances, so an account that needs an odd figure sets it after this call. With
// start 100000 and step 4000, balance[3] is 112000 and balance[12] is 148000. The budget and
// detail fields are left alone.
void Balances(files::AccountRecord& a, double start, double step) {
  a.balance[0] = start;
  for (int m = 1; m <= 12; ++m) a.balance[static_cast<size_t>(m)] = start + step * m;
}

// Amounts are in cents. The record maps, the index lists and the header words are filled
// separately and nothing here checks them against each other, so a change to one may need a change
// to the others.
Book LastYear() {
  Book b;
  // Net income: 5000.00 from the years before, 1200.00 last year; a budget.
  b.net_income = Account(kNetIncomeNumber, "");
  Balances(b.net_income, 0, 10000);
  // Set after Balances, which has just put 0 here; the month-ends still run from 10000 to 120000.
  b.net_income.balance[0] = 500000;
  for (int m = 1; m <= 12; ++m) b.net_income.budget[static_cast<size_t>(m)] = 9000.0 * m;
  b.net_worth = Account(kNetWorthNumber, "");
  Balances(b.net_worth, 300000, 12500);  // 4500.00 at the year's end

  files::AccountRecord equity = Account(15000, "NET WORTH");
  Balances(equity, -300000, 0);
  files::AccountRecord checking = Account(1000, "CHECKING");
  Balances(checking, 100000, 4000);
  // Replaces the 148000 that the even steps give, so December's change is 6000 where the other
  // months have 4000.
  checking.balance[12] = 150000;  // 1500.00 at the year's end
  checking.detail.word1 = 117;  // the next check number
  files::AccountRecord groceries = Account(30000, "GROCERIES");
  Balances(groceries, 0, 1000);
  groceries.balance[0] = 7777;  // bytes that are not the account's own
  for (int m = 1; m <= 12; ++m) groceries.budget[static_cast<size_t>(m)] = 2000.0 * m;
  files::AccountRecord salary = Account(20000, "SALARY");
  Balances(salary, 0, -5000);
  for (int m = 1; m <= 12; ++m) salary.budget[static_cast<size_t>(m)] = -4000.0 * m;
  files::AccountRecord ira = Account(2000, "IRA");
  Balances(ira, 600000, 15000);
  ira.balance[12] = 800000;
  ira.detail.kind = 23;
  ira.detail.amount1 = 50;
  ira.detail.amount2 = 200000;  // this year's contribution
  ira.detail.amount3 = 31;
  files::AccountRecord loan = Account(-10000, "LOAN");  // marked a year before
  Balances(loan, -300000, 4000);
  loan.balance[12] = -250000;
  files::AccountRecord car = Account(3000, "CAR");  // not listed: left alone
  Balances(car, 900000, -1000);
  b.accounts = {{1, equity}, {2, checking}, {3, groceries}, {4, salary}, {5, ira}, {6, loan}, {7, car}};
  // Account 7 is absent here although its record is in the map, so Write puts it in ACT0.DAT but
  // not in IAC0.IDX.
  b.account_index = {2, 6, 3, 5, 1, 4};

  auto payee = [](std::string_view name, bool marked) {
    files::PayeeRecord p;
    p.name = std::string(name);
    p.name.resize(26, ' ');
    p.flags = files::PayeeFlags{files::kPayeeKind, false, 0, false, marked};
    return p;
  };
  files::PayeeRecord grocer = payee("GROCER", false);
  files::PayeeRecord bank = payee("BANK", true);
  files::PayeeRecord landlord = payee("LANDLORD", false);
  landlord.flags.frequency = 3;
  landlord.due_date = files::PackDate(1988, 1, 1);
  // The length is given because the codes contain zero bytes; without it the string would end at
  // the first one, after two bytes.
  landlord.action_codes = std::string("\x05\x83\x00\x00\x00\x00\x00\x00\x00\x00", 10);
  landlord.action_params = std::string("\x03\x00\x00\x00\x00\x00\x00\x00\x00\x01", 10);
  files::PayeeRecord school = payee("SCHOOL", false);  // not listed
  b.payees = {{1, grocer}, {2, bank}, {3, landlord}, {4, school}};
  b.payee_index = {2, 1, 1003};

  // Batches of the checking account (index 2).
  auto trn = [](int day, int status, int link, double amount) {
    // The day tells the records apart: the calls below pass the record's own number, so record 4
    // has reference 104 and amount 4000.
    files::TransactionRecord t;
    t.register_account = 2;
    t.date = files::PackDate(1987, 3, day);
    t.reference = static_cast<Int>(100 + day);
    t.status_payee = files::JoinStatusPayee(status, 1);
    t.link = static_cast<Int>(link);
    t.account = 3;
    t.amount = amount;
    return t;
  };
  b.transactions = {
      trn(1, 2, 0, 1000),   // batch 1: cleared
      trn(2, 1, 0, 2000),   //          void
      trn(3, 4, 0, 3000),   // batch 2: outstanding: kept
      trn(4, 2, 0, 4000),   //          cleared
      trn(5, 6, 3, 5000),   //          status 6, split: kept, its link 0
      trn(6, 4, 0, 6000),   // batch 3: second count 0: not kept
      trn(7, 3, 0, 7000),   // batch 4: status 3: not kept
  };
  b.batches = {{3, 2, 2, 2}, {5, 2, 3, 3}, {7, 2, 0, 1}, {8, 2, 1, 1}};
  // Word 5 is one more than the seven transactions above and word 8 one more than the four
  // batches. Words 9 to 14 are not set here, so that Write fills them from the allocations.
  b.header.SetWord(1, 1);
  b.header.SetWord(2, 1);
  b.header.SetWord(3, 1);
  b.header.SetWord(4, 1);
  b.header.SetWord(5, 8);
  b.header.SetWord(6, 5);
  b.header.SetWord(7, 3);
  b.header.SetWord(8, 5);

  b.user = files::BlankUserRecord();
  b.user.setup_stage = 4;
  b.user.user_name = std::string("SMITH HOUSEHOLD").append(23, ' ');
  b.user.month_names = "JanFebMarAprMayJunJulAugSepOctNovDec1987";
  for (size_t i = 0; i < 12; ++i) b.user.days[i] = k1987Days[i];
  b.user.active_month = 7;
  b.user.expert_mode = 7;
  b.user.cursor_control = 1;
  return b;
}

// No start-up runs before the module, so the state it would find is set by hand. The month names,
// month lengths, active month and user name agree with the user record of LastYear; change them
// together.
Machine::Machine() {
  SharedState& st = m.state();
  registry.Add(st.ModuleTable[entry::kNewYear], &NewYear);
  registry.Add(st.ModuleTable[entry::kMainMenu], &tw::test::MenuReached);
  m.InstallProgram(entry::kNewYear);
  m.InstallProgram(entry::kMainMenu);
  st.ItemCaption = "Begin a New Year";
  st.MenuPath = std::string(1, 'C');  // Utilities
  st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1987";
  for (size_t i = 0; i < 12; ++i) st.DaysInMonth[i] = static_cast<Int>(k1987Days[i]);
  st.ActiveMonth = 7;
  st.UserName = "SMITH HOUSEHOLD";
}

void Machine::Write(const Book& book) {
  std::string act = files::EncodeAccount(book.net_income, 1) + files::EncodeAccount(book.net_worth, 2);
  // Net income and net worth take the first two records, so account 1 is the third. Gaps in the
  // map become blank records, which keeps later accounts in their places; an index above
  // `allocated` is not written.
  for (int index = 1; index <= book.allocated; ++index) {
    const auto it = book.accounts.find(index);
    act += it == book.accounts.end() ? files::BlankAccount()
                                     : files::EncodeAccount(it->second, files::AccountRecordNumber(index));
  }
  WriteFile("ACT0.DAT", act);
  WriteFile("IAC0.IDX", IndexFile(book.account_index));

  // One blank record comes before payee 1, so payee n is record n + 1 of the file.
  std::string pay = files::BlankPayee();
  for (int n = 1; n <= book.payees_allocated; ++n) {
    const auto it = book.payees.find(n);
    pay += it == book.payees.end() ? files::BlankPayee() : files::EncodePayee(it->second);
  }
  WriteFile("PAY0.DAT", pay);
  WriteFile("IPA0.IDX", IndexFile(book.payee_index));

  std::string trn;
  // The vector counts from 0 and the records from 1. For LastYear this gives seven encoded records
  // and thirteen blank ones; transactions beyond the allocation are dropped.
  for (int r = 1; r <= book.transactions_allocated; ++r)
    trn += r <= static_cast<int>(book.transactions.size()) ? files::EncodeTransaction(book.transactions[static_cast<size_t>(r - 1)])
                                                           : files::BlankTransaction();
  WriteFile("TRN0.DAT", trn);
  // The counts 20 here and 10 in the next file are repeated in `allocations` below, and must
  // change with it.
  WriteFile("DIS0.DAT", std::string(7 * 20, '\0'));
  WriteFile("MEM0.DAT", std::string(28 * 10, '\0'));

  files::BatchHeader h = book.header;
  const int allocations[] = {book.transactions_allocated, 20, 10, book.batches_allocated, book.payees_allocated,
                             book.allocated};
  // Word w takes allocations[w - 9], so word 13 gets the payees, 6 by default. A word the test has
  // set is kept, but 0 means unset and cannot be asked for.
  for (int w = 9; w <= 14; ++w)
    if (h.Word(w) == 0) h.SetWord(w, static_cast<Int>(allocations[w - 9]));
  std::string bat = files::EncodeBatchHeader(h);
  // Pads the header with zeros to its full number of records, so that batch 1 starts on a record
  // boundary right after it.
  bat.resize(static_cast<size_t>(files::kBatchHeaderRecords) * files::kBatchLength, '\0');
  for (int k = 1; k <= book.batches_allocated; ++k)
    bat += k <= static_cast<int>(book.batches.size()) ? files::EncodeBatch(book.batches[static_cast<size_t>(k - 1)])
                                                      : files::BlankBatch();
  WriteFile("BAT0.IDX", bat);

  const auto [rec1, rec2] = files::EncodeUserRecord(book.user);
  WriteFile("USR0.DAT", rec1 + rec2);
}

void Machine::WriteFile(const std::string& name, std::string_view bytes) { WriteBytes(m.DataDir() / name, bytes); }

std::string Machine::Read(const std::string& name) const { return ReadBytes(m.DataDir() / name); }

// Keyed by bare file name, so snapshots taken before and after a run can be compared directly to
// find files changed, added or removed.
std::map<std::string, std::string> Machine::Snapshot() const {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(m.DataDir())) files[e.path().filename().string()] = ReadBytes(e.path());
  return files;
}

std::string Machine::Record(const std::string& name, int length, long n) const {
  const std::string all = Read(name);
  // With length 20, record 3 starts at byte 40. A record past the end gives an empty string, and
  // one cut off by the end of the file gives the bytes that are there.
  const size_t at = static_cast<size_t>(n - 1) * static_cast<size_t>(length);
  return at < all.size() ? all.substr(at, static_cast<size_t>(length)) : std::string();
}

// All keys are queued before the run, because the module runs in this same thread and returns only
// when it is finished.
int Machine::Start(const std::string& keys) {
  m.keys().Type(keys);
  int status = 0;
  try {
    status = RunInProcess(m.session(), registry, entry::kNewYear);
  } catch (const platform::ScriptEnded&) {
    // Running out of keys is a normal way to end a test, so the exception becomes a status that
    // the test can compare. Other exceptions pass through to the test.
    status = platform::ScriptEnded::kExitStatus;
  }
  // Done after either ending, since a run cut short by the script may leave files open that the
  // test then reads.
  m.files().CloseAll();
  return status;
}

bool Machine::ScreenHas(std::string_view text) const {
  // Each row is searched by itself, so a text that runs on from one row to the next is not found.
  for (int r = 1; r <= 25; ++r)
    if (m.Row(r).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace tw::newyear::test
