// fileutil: every entry over damaged files reports and goes on; nothing
// crashes, and what cannot be corrected is not written.
#include <gtest/gtest.h>

#include "framework/files/encoding.h"
#include "tests/fileutil/fixture.h"

namespace tw::fileutil::test {
namespace {

// Every entry of both menus, each followed by Enter at its closing prompt
// (the questions of the writing entries are answered N).
const char* const kEveryEntry[] = {
    "A{Enter}{Enter}",         "B{Enter}N",           "C{Enter}NN{Enter}",   "D{Enter}A{Enter}{Enter}{Esc}",
    "D{Enter}B{Enter}{Enter}{Esc}", "D{Enter}C{Enter}{Enter}{Esc}", "D{Enter}D{Enter}{Enter}{Esc}",
};

class DamagedTest : public FileUtilTest {
 protected:
  // A diskette of short, cut or nonsensical files.
  void WriteDamaged() {
    Write("ACT0.DAT", std::string(100, '\x7f'));            // not even one whole record
    Write("IAC0.IDX", Word(200) + Word(250) + Word(-3) + Word(0) + Word(7));  // count beyond the file
    Write("PAY0.DAT", std::string(70, 'Z'));
    Write("IPA0.IDX", Word(5) + Word(-5) + Word(5000) + Word(0) + Word(32767) + Word(1));
    Write("IGR0.IDX", std::string(3, '\xff'));                 // a cut header
    Write("BAT0.IDX", std::string(10, '\x80'));                // a cut batch-index header
    Write("TRN0.DAT", std::string(13, '\x01'));
    Write("DIS0.DAT", "");
    Write("MEM0.DAT", "");
  }
};

TEST_F(DamagedTest, EveryEntryEndsNormallyOverDamagedFiles) {
  WriteDamaged();
  for (const char* keys : kEveryEntry) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(Start(keys), platform::ScriptEnded::kExitStatus);
  }
}

// A file holds only its whole records (its length over 128, rounded down):
// 100 bytes hold no record, 200 bytes only the net-income record, and the
// cut second record is no net-worth record to test or to write over.
TEST_F(DamagedTest, TotalsThatHaveNoRecordToGoToAreNotWritten) {
  for (const size_t length : {size_t{100}, size_t{200}}) {
    SCOPED_TRACE(length);
    WriteDamaged();
    Write("ACT0.DAT", std::string(length, '\x7f'));
    const std::string act = Read("ACT0.DAT");
    Start("D{Enter}A{Enter}");
    EXPECT_EQ(Read("ACT0.DAT"), act);
    EXPECT_NE(Row(22).find("ACT0.DAT has no room for the totals: nothing was written."), std::string::npos) << Row(22);
  }
}

TEST_F(DamagedTest, ACutBatchHeaderMovesNoTransactions) {
  WriteDamaged();
  const auto before = Snapshot();
  Start("C{Enter}YY");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(DamagedTest, AChartWithACutHeaderGetsTheMissingLinesAfterAWholeHeader) {
  WriteDamaged();
  AccountBook b;
  b.accounts = {{1, Account(19000, "OWNERS EQUITY")}, {2, Account(101, "CHECKING")}};
  WriteAccounts(b);
  WriteAccountIndex({2, 1});
  Start("D{Enter}D{Enter}");
  EXPECT_EQ(Read("IGR0.IDX"), Word(1) + std::string(2, '\0') + Word(101) + std::string("\x02\x01", 2));
}

}  // namespace
}  // namespace tw::fileutil::test
