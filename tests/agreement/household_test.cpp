// The household month: every report, the file test and the export agree
// with the figures worked out by hand.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "framework/books/posting.h"
#include "framework/files/encoding.h"
#include "framework/files/records.h"
#include "framework/report/autoreport.h"
#include "outside/programs.h"
#include "tests/agreement/agreement.h"
#include "tests/agreement/household.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/report_lines.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"
#include "tools/disktool/session.h"

namespace tw::agreement {
namespace {

namespace fs = std::filesystem;

void WriteDescription(const std::string& toml, const fs::path& dir) {
  tw::test::MakeDiskette(toml, dir, "household");
}

// The month written out as the writers must leave it, by the disk tool:
// the checks themselves against the hand-worked figures.
TEST(HouseholdMonth, WrittenOutByHandAgreesEverywhere) {
  test::TempDir t("tallywick-agree");
  WriteDescription(FinalDescription(), t.path() / "disk");
  ExpectHouseholdAgrees(t.path() / "disk", HouseholdExpected());
}

// The month entered through the writers, record by record as the entry
// screens hand it over, then changed, voided and deleted; then the
// checking account reconciled from the master menu.
TEST(HouseholdMonth, EnteredThroughTheWritersAndReconciledAgreesEverywhere) {
  test::HeadlessSession m;
  WriteDescription(std::string(ChartDescription()), m.DataDir());
  m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
  const std::vector<books::Draft> drafts = MonthDrafts();
  for (size_t k = 0; k < drafts.size(); ++k)
    EXPECT_EQ(books::Append(m.session(), drafts[k]), static_cast<long>(k + 1)) << "append " << k + 1;
  EXPECT_EQ(books::Replace(m.session(), 3, CorrectedT3()), 3) << "the same month keeps the record";
  EXPECT_EQ(books::Replace(m.session(), 9, MovedT9()), 13) << "another month: appended after the others";
  books::Void(m.session(), 7);
  books::Delete(m.session(), 8);

  // Batches: CHECKING March (records 1-10), VISA March (11), SAVINGS March
  // (12), CHECKING April (13); the next free records follow them.
  const files::BatchHeader h = files::DecodeBatchHeader(m.Peek("BAT0.IDX", 0, files::kBatchHeaderLength));
  EXPECT_EQ(h.Word(5), 14) << "next free transaction";
  EXPECT_EQ(h.Word(8), 5) << "next free batch";
  const int counts[] = {10, 1, 1, 1}, months[] = {3, 3, 3, 4}, registers[] = {acct::kChecking, acct::kVisa, acct::kSavings, acct::kChecking};
  for (int b = 1; b <= 4; ++b) {
    const files::BatchRecord r = files::DecodeBatch(
        m.Peek("BAT0.IDX", (b - 1 + files::kBatchHeaderRecords) * files::kBatchLength, files::kBatchLength));
    EXPECT_EQ(r.count, counts[b - 1]) << "batch " << b;
    EXPECT_EQ(r.month, months[b - 1]) << "batch " << b;
    EXPECT_EQ(r.register_account, registers[b - 1]) << "batch " << b;
  }
  {
    SCOPED_TRACE("as entered");
    ExpectHouseholdAgrees(m.DataDir(), HouseholdExpected());
  }

  const std::string act = test::ReadBytes(m.DataDir() / "ACT0.DAT");
  m.InstallAllPrograms();
  m.keys().Type(std::string(kStartUp) + kReconcileKeys + kLeave);
  int status = -1;
  try {
    status = RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    FAIL() << "the run waits for a key:\n" << m.ScreenDump();
  }
  ASSERT_EQ(status, 0) << m.ScreenDump();
  EXPECT_EQ(test::ReadBytes(m.DataDir() / "ACT0.DAT"), act) << "reconciling posts nothing";
  for (long r : {3L, 4L}) {
    const files::TransactionRecord t = files::DecodeTransaction(
        m.Peek("TRN0.DAT", (r - 1) * files::kTransactionLength, files::kTransactionLength));
    EXPECT_EQ(t.Status().status, 2) << "record " << r << " is cleared";
  }
  {
    SCOPED_TRACE("reconciled");
    ExpectHouseholdAgrees(m.DataDir(), ReconciledExpected());
  }
}

// The month typed at the master menu on the headless machine: the entry,
// review and reconcile screens of the transaction module.
TEST(HouseholdMonth, TypedAtTheMasterMenuAgreesEverywhere) {
  test::HeadlessSession m;
  WriteDescription(std::string(ChartDescription()), m.DataDir());
  m.InstallAllPrograms();
  m.keys().Type(std::string(kStartUp) + MonthByKeys() + kLeave);
  int status = -1;
  try {
    status = RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    FAIL() << "the run waits for a key:\n" << m.ScreenDump();
  }
  ASSERT_EQ(status, 0) << m.ScreenDump();
  ExpectHouseholdAgrees(m.DataDir(), ReconciledExpected());
}

// Then, typed in Review/Change of March: T4's split changed to HOUSEHOLD
// 100.00 and GROCERIES 50.00, and the split deposit T1 voided.
TEST(HouseholdMonth, ASplitChangedAndASplitVoidedOnTheScreensAgree) {
  test::HeadlessSession m;
  WriteDescription(std::string(ChartDescription()), m.DataDir());
  m.InstallAllPrograms();
  // March, Review/Change, Checking; the bar on the last entry (T11, the
  // eighth: T8 and T9 are deleted). T4: past date, reference, payee and
  // amount, its first line's account, 100.00, its memo kept, the second
  // line's account, 50.00; save, yes. Then T1: void, yes.
  const std::string review = "A{Enter}A{Enter}{Up}{Enter}C{Enter}B{Enter}{Enter}"
                             "{Up}{Up}{Up}{Up}{Enter}C{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}100{Enter}{Enter}{Enter}"
                             "{Enter}50{Enter}{PgDn}Y"
                             "{Up}{Up}{Up}{Enter}VY{Esc}{Esc}{Esc}";
  m.keys().Type(std::string(kStartUp) + MonthByKeys() + review + kLeave);
  int status = -1;
  try {
    status = RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    FAIL() << "the run waits for a key:\n" << m.ScreenDump();
  }
  ASSERT_EQ(status, 0) << m.ScreenDump();

  // By hand, from the month as typed: HOUSEHOLD 11000 - 1000 = 10000,
  // GROCERIES 12245 + 1000 = 13245; without T1 CHECKING is 439915 - 250000
  // = 189915 in March and 185165 from April, SALARY and TAXES 0. Net
  // income: the expenses move between themselves, SALARY's 300000 and
  // TAXES's 50000 leave: March 216657 - 300000 + 50000 = -33343, April
  // -33343 - 4750 = -38093. Net worth: -(189915 + 550417 - 3675) + 200000
  // = -536657 in March, -(185165 + 550417 - 3675) + 200000 = -531907 on.
  Expected e = ReconciledExpected();
  for (Touched& t : e.accounts) {
    for (int j = 3; j <= 12; ++j) {
      const size_t at = static_cast<size_t>(j);
      if (t.index == acct::kHousehold) t.balance[at] = 10000;
      if (t.index == acct::kGroceries) t.balance[at] = 13245;
      if (t.index == acct::kChecking) t.balance[at] = j == 3 ? 189915 : 185165;
      if (t.index == acct::kSalary || t.index == acct::kTaxes) t.balance[at] = 0;
    }
  }
  for (int j = 3; j <= 12; ++j) {
    e.net_income[static_cast<size_t>(j)] = j == 3 ? -33343 : -38093;
    e.net_worth[static_cast<size_t>(j)] = j == 3 ? -536657 : -531907;
  }
  ExpectFiguresAgree(m.DataDir(), e);
}

// After the new year (keeping T3, T4, T9 and T10, which are not cleared)
// a new check goes after the kept transactions and posts in the new year
// only; the kept ones stay out of the new year's reports. After fileutil
// deletes last year's transactions the next check joins the first one's
// batch and the books still agree.
TEST(HouseholdMonth, TheNewYearTakesNewTransactionsAfterTheKeptOnes) {
  test::TempDir t("tallywick-agree");
  WriteDescription(FinalDescription(), t.path() / "disk");
  const fs::path next = NewYearOf(t.path() / "disk");
  ASSERT_FALSE(next.empty());
  // Kept: records 1-2 (T3, T4 of CHECKING's March batch), 3 (T10, VISA),
  // 4 (T9, CHECKING's April batch); SAVINGS's batch had nothing to keep.
  const files::BatchHeader kept = files::DecodeBatchHeader(test::ReadBytes(next / "BAT0.IDX").substr(0, files::kBatchHeaderLength));
  ASSERT_EQ(kept.Word(1), 5);
  ASSERT_EQ(kept.Word(4), 4);

  {
    disktool::DisketteSession ds(next);
    ds.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1987";
    books::Draft d;
    d.register_account = acct::kChecking;
    d.month = 1;
    d.date = files::PackDate(1987, 1, 6);
    d.reference = 109;
    d.status = 4;
    d.payee = payee::kCornerMarket;
    d.amount = 2000;
    d.lines = {{acct::kGroceries, 2000, {}}};
    EXPECT_EQ(books::Append(ds.session(), d), 5) << "after the kept transactions";
    // Last year's kept transactions are already in the starting balances:
    // they are not changed, voided or deleted, and nothing is written.
    std::string before;
    for (const char* f : {"ACT0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX"}) before += test::ReadBytes(next / f);
    EXPECT_THROW(books::Void(ds.session(), 1), books::PostingRefused);
    EXPECT_THROW(books::Delete(ds.session(), 2), books::PostingRefused);
    EXPECT_THROW(books::Replace(ds.session(), 4, d), books::PostingRefused);
    std::string after;
    for (const char* f : {"ACT0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX"}) after += test::ReadBytes(next / f);
    EXPECT_EQ(after, before);
    ds.files().CloseAll();
  }
  const files::BatchHeader h = files::DecodeBatchHeader(test::ReadBytes(next / "BAT0.IDX").substr(0, files::kBatchHeaderLength));
  EXPECT_EQ(h.Word(5), 6);
  EXPECT_EQ(h.Word(8), 5) << "the new year's first batch is batch 4";

  std::string shown;
  EXPECT_TRUE(FileTestCorrect(next, shown)) << shown;
  // CHECKING starts the year at 4,351.65 (435165) and ends January at
  // 4,331.65; GROCERIES starts at 0.
  const auto reports = TrialBalances(next, {{1, 1}, {1, 12}, {2, 12}});
  for (const auto& [range, lines] : reports) {
    ExpectTrialBalanceInBalance(range, lines);
    const std::string checking = test::LineStarting(lines, "CHECKING");
    ASSERT_FALSE(checking.empty());
    EXPECT_EQ(Cents(test::Field(checking, 28)), range.first == 1 ? 435165 : 433165) << checking;
    EXPECT_EQ(Cents(test::Field(checking, 41)), range.first == 1 ? -2000 : 0) << checking;
    EXPECT_EQ(Cents(test::Field(checking, 67)), 433165) << checking;
    const std::string groceries = test::LineStarting(lines, "GROCERIES");
    if (range.first == 1) {
      ASSERT_FALSE(groceries.empty());
      EXPECT_EQ(Cents(test::Field(groceries, 41)), 2000) << groceries;
    }
  }

  // The register of the new January lists the new check only.
  report::QueueEntry q;
  q.module = report::module_code::kTxnRpt;
  q.menu_code = 6;
  q.report = 1;
  q.device = report::device::kDisk;
  q.account = acct::kChecking;
  q.range_first = 1;
  q.range_last = 1;
  std::string message;
  int status = 0;
  const Lines lines = RunUnattendedReports(next, {q}, message, status);
  ASSERT_EQ(status, 0) << message;
  int listed = 0;
  for (const std::string& l : lines)
    if (l.size() > 14 && l.substr(5, 3) == "Jan" && l[13] == '7') {
      ++listed;
      EXPECT_EQ(l.substr(0, 4), " 109") << l;
      EXPECT_EQ(Cents(test::Field(l, 66, 14)), 433165) << l;
    }
  EXPECT_EQ(listed, 1);

  // fileutil deletes last year's transactions: the new check moves down to
  // record 1 and batch 1; a second check in January joins its batch.
  {
    test::HeadlessSession m;
    m.InstallAllPrograms();
    for (const auto& f : fs::directory_iterator(next))
      if (f.path().extension() != ".PRN") fs::copy_file(f.path(), m.DataDir() / f.path().filename());
    // Utilities, Reconfigure Your System, Delete Last Year's Transactions,
    // both questions, the closing prompt; out of fileutil and Utilities.
    m.keys().Type(std::string(kStartUp) + "C{Enter}B{Enter}C{Enter}YY{Enter}{Esc}{Esc}" + kLeave);
    ASSERT_EQ(RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu), 0) << m.ScreenDump();
    const files::BatchHeader moved = files::DecodeBatchHeader(m.Peek("BAT0.IDX", 0, files::kBatchHeaderLength));
    ASSERT_EQ(moved.Word(1), 1);
    ASSERT_EQ(moved.Word(4), 1);
    EXPECT_EQ(moved.Word(5), 2);
    books::Draft d;
    d.register_account = acct::kChecking;
    d.month = 1;
    d.date = files::PackDate(1987, 1, 9);
    d.reference = 110;
    d.status = 4;
    d.payee = payee::kCityElectric;
    d.amount = 5000;
    d.lines = {{acct::kUtilities, 5000, {}}};
    m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1987";
    EXPECT_EQ(books::Append(m.session(), d), 2);
    const files::BatchRecord b = files::DecodeBatch(m.Peek("BAT0.IDX", files::kBatchHeaderRecords * files::kBatchLength, files::kBatchLength));
    EXPECT_EQ(b.count, 2) << "one January batch of CHECKING";
    m.files().CloseAll();
    const fs::path last = t.path() / "deleted";
    fs::create_directories(last);
    for (const auto& f : fs::directory_iterator(m.DataDir()))
      if (f.path().extension() != ".PRN") fs::copy_file(f.path(), last / f.path().filename());
    EXPECT_TRUE(FileTestCorrect(last, shown)) << shown;
    // CHECKING: 4,351.65 - 20.00 - 50.00 = 4,281.65 at the end of January.
    const auto year = TrialBalances(last, {{1, 1}, {1, 12}});
    for (const auto& [range, l] : year) {
      ExpectTrialBalanceInBalance(range, l);
      const std::string checking = test::LineStarting(l, "CHECKING");
      EXPECT_EQ(Cents(test::Field(checking, 41)), -7000) << checking;
      EXPECT_EQ(Cents(test::Field(checking, 67)), 428165) << checking;
    }
  }
}

void CopyDisketteFiles(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& f : fs::directory_iterator(from))
    if (f.path().extension() != ".PRN") fs::copy_file(f.path(), to / f.path().filename());
}

// The new year keeps T3 (check 102), T4 (103) and T9 (107) of CHECKING,
// records 1, 2 and 4 (T10 of VISA is record 3). CHECKING starts 1987 at
// 4,351.65, which holds all three. The bank has not seen them: its balance
// is 4,351.65 + 68.40 + 150.00 + 47.50 (= 265.90) = 4,617.55, the cleared
// balance before a mark. The statement of January shows 102 and 103:
// 4,617.55 - 68.40 - 150.00 = 4,399.15; before the marks the difference is
// 4,399.15 - 4,617.55 = -218.40, after them 0. Recording writes the status
// words of records 1 and 2 and nothing else.
TEST(HouseholdMonth, LastYearsUnclearedChecksAreReconciledInTheNewYear) {
  test::TempDir t("tallywick-agree");
  WriteDescription(FinalDescription(), t.path() / "disk");
  const fs::path next = NewYearOf(t.path() / "disk");
  ASSERT_FALSE(next.empty());
  const std::vector<std::string> data = {"ACT0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX",
                                         "PAY0.DAT", "IAC0.IDX", "IPA0.IDX"};
  std::map<std::string, std::string> before;
  for (const std::string& f : data) before[f] = test::ReadBytes(next / f);

  {
    test::HeadlessSession m;
    m.InstallAllPrograms();
    CopyDisketteFiles(next, m.DataDir());
    // Transactions, Reconcile, Checking, the ending balance; no marks yet.
    m.keys().Type(std::string(kStartUp) + "A{Enter}D{Enter}B{Enter}{Enter}4399.15{Enter}");
    EXPECT_THROW(RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu), platform::ScriptEnded);
    EXPECT_NE(m.Row(4).find("Reconcile January Statement"), std::string::npos) << m.ScreenDump();
    EXPECT_EQ(m.TextAt(9, 66, 12), "    4,617.55") << m.ScreenDump();
    EXPECT_EQ(m.TextAt(10, 66, 12), "     -218.40");
    EXPECT_EQ(m.TextAt(10, 5, 32), "Outstanding:    3   Marked:    0");
    const std::pair<std::string, std::string> rows[] = {
        {"  102  Mar  5 86  CITY ELECTRIC", "      68.40"},
        {"  103  Mar  8 86  MAIN ST HARDWARE", "     150.00"},
        {"  107  Apr  2 86  GAS CO", "      47.50"},
    };
    for (int i = 0; i < 3; ++i) {
      const auto& [start, out] = rows[i];
      EXPECT_EQ(m.TextAt(13 + i, 1, start.size()), start);
      EXPECT_EQ(m.TextAt(13 + i, 59, 11), out) << start;
      EXPECT_EQ(m.TextAt(13 + i, 76, 2), "LY") << start;
    }
    EXPECT_EQ(m.Row(16), std::string(80, ' '));
  }

  test::HeadlessSession m;
  m.InstallAllPrograms();
  CopyDisketteFiles(next, m.DataDir());
  m.keys().Type(std::string(kStartUp) + kReconcileKeys + kLeave);
  int status = -1;
  try {
    status = RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    FAIL() << "the run waits for a key:\n" << m.ScreenDump();
  }
  ASSERT_EQ(status, 0) << m.ScreenDump();
  std::string trn = before.at("TRN0.DAT");
  for (long r : {1L, 2L}) {
    // Status 4 (O) becomes 2 (C) in the status-and-payee word, offset 5.
    const size_t at = static_cast<size_t>((r - 1) * files::kTransactionLength + 5);
    files::PutWord(trn, at, files::GetWord(trn, at) - 2 * 1024);
  }
  EXPECT_EQ(test::ReadBytes(m.DataDir() / "TRN0.DAT"), trn);
  for (const std::string& f : data)
    if (f != "TRN0.DAT") {
      EXPECT_EQ(test::ReadBytes(m.DataDir() / f), before.at(f)) << f;
    }
  m.files().CloseAll();
  const fs::path reconciled = t.path() / "reconciled";
  CopyDisketteFiles(m.DataDir(), reconciled);
  std::string shown;
  EXPECT_TRUE(FileTestCorrect(reconciled, shown)) << shown;
}

// The checks see a month-end balance that no transaction explains: the
// file test corrects the net-worth record, the trial balances of the
// ranges around the month mark it.
TEST(HouseholdMonth, TheChecksSeeABalanceNoTransactionExplains) {
  test::TempDir t("tallywick-agree");
  const fs::path dir = t.path() / "disk";
  WriteDescription(FinalDescription(), dir);
  std::string act = test::ReadBytes(dir / "ACT0.DAT");
  // CHECKING (account index 2, record 4), April's balance 10.00 higher.
  const size_t at = 3 * 128 + 76 + 4 * 4;
  files::PutAmount(act, at, files::GetAmount(act, at) + 1000);
  test::WriteBytes(dir / "ACT0.DAT", act);

  std::string shown;
  EXPECT_FALSE(FileTestCorrect(dir, shown));
  EXPECT_NE(shown.find("were corrected!(*)"), std::string::npos) << shown;

  // April's balance is the ending figure of a range that ends in April and
  // the beginning figure of one that starts in May.
  const auto reports = TrialBalances(dir, {{4, 4}, {5, 5}, {2, 4}, {5, 12}});
  for (const Range& r : {Range{4, 4}, Range{5, 5}, Range{2, 4}, Range{5, 12}}) {
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      ExpectTrialBalanceInBalance(r, reports.at(r));
    }
    EXPECT_GT(failures.size(), 0) << r.first << ".." << r.second << ": the damage went unseen";
  }
}

}  // namespace
}  // namespace tw::agreement
