// The household month: every report, the file test and the export agree
// with the figures worked out by hand.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "framework/books/posting.h"
#include "framework/files/encoding.h"
#include "framework/files/records.h"
#include "outside/programs.h"
#include "tests/agreement/agreement.h"
#include "tests/agreement/household.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::agreement {
namespace {

namespace fs = std::filesystem;

// Start-up (date and operator) to the master menu; Exit and a key at the
// reminder to back up the changed diskette.
constexpr const char* kStartUp = "{Enter}{Enter}{Enter}OP{Enter}{Enter}";
constexpr const char* kLeave = "G{Enter}{Enter}";

void WriteDescription(const std::string& toml, const fs::path& dir) {
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(toml, "household")), dir, true);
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
  ExpectHouseholdAgrees(m.DataDir(), KeyedExpected());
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
