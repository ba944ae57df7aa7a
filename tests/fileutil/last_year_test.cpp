// fileutil: "Delete Last Year's Transactions".
#include <gtest/gtest.h>

#include "framework/files/encoding.h"
#include "tests/fileutil/fixture.h"

namespace tw::fileutil::test {
namespace {

// Opens the entry from the first menu without answering anything. Tests append the answers, so
// "YY" confirms both questions and a bare kKeys stops at the first prompt or message.
constexpr const char* kKeys = "C{Enter}";

// Puts the record's original number k in its first word, so after a move a record still tells
// where it came from: record 1 reading 41 proves a shift of 40.
std::string Marked(int length, int k) {
  std::string r(static_cast<size_t>(length), '\0');
  files::PutWord(r, 0, k);
  r[static_cast<size_t>(length - 1)] = 'y';
  return r;
}

// 40 kept transactions (word 1 = 41) and 3 kept batches (word 4 = 4); 100
// transactions (word 5 = 141) and 10 batches (word 8 = 14) this year.
class LastYearTest : public FileUtilTest {
 protected:
  LastYearTest() {
    header.SetWord(1, 41);
    header.SetWord(2, 70);
    header.SetWord(3, 20);
    header.SetWord(4, 4);
    header.SetWord(5, 141);
    header.SetWord(6, 300);
    header.SetWord(7, 60);
    header.SetWord(8, 14);
    // Word 9 is the transaction file's size in records and has to agree with the 200 written
    // below.
    header.SetWord(9, 200);
    header.SetWord(10, 400);
    header.SetWord(11, 100);
    header.SetWord(12, 50);
    header.SetWord(13, 99);
    header.SetWord(14, 60);
    header.SetWord(15, 3);
    header.SetWord(16, 40);
    WriteRecords("TRN0.DAT", 200, [](int k) { return Marked(14, k); });
    // The first 8 records of 4 bytes are the 32-byte header, so batch b sits in record 8 + b. They
    // are zero here until WriteHeader fills them, which is why it comes last.
    WriteRecords("BAT0.IDX", 58, [](int k) { return k <= 8 ? std::string(4, '\0') : Marked(4, k); });
    WriteHeader(header);
  }
  // Changing a word here reaches the disk only through WriteHeader.
  files::BatchHeader header;
};

TEST_F(LastYearTest, ThisYearsRecordsMoveToTheStartAndTheCountersAreRewound) {
  const std::string dis_before = "untouched";
  Write("DIS0.DAT", dis_before);
  Start(std::string(kKeys) + "YY");
  // Transaction records 41..140 are now 1..100; 101..200 keep what they held.
  for (int i = 1; i <= 100; ++i) EXPECT_EQ(Record("TRN0.DAT", 14, i), Marked(14, 40 + i)) << i;
  // Records 101..140 were copied down but not cleared; word 5 = 101 is what marks them as free.
  for (int i = 101; i <= 200; ++i) EXPECT_EQ(Record("TRN0.DAT", 14, i), Marked(14, i)) << i;
  // Batches 4..13 (records 12..21) are now batches 1..10 (records 9..18).
  for (int b = 1; b <= 10; ++b) EXPECT_EQ(Record("BAT0.IDX", 4, 8 + b), Marked(4, 8 + 3 + b)) << b;
  for (int r = 19; r <= 58; ++r) EXPECT_EQ(Record("BAT0.IDX", 4, r), Marked(4, r)) << r;
  files::BatchHeader expected = header;
  expected.SetWord(1, 1);
  // 141 less the 40 dropped transactions; likewise word 8 becomes 14 - 3 = 11.
  expected.SetWord(5, 101);
  expected.SetWord(4, 1);
  expected.SetWord(8, 11);
  EXPECT_EQ(Read("BAT0.IDX").substr(0, 32), files::EncodeBatchHeader(expected));
  EXPECT_EQ(Read("DIS0.DAT"), dis_before);
  EXPECT_EQ(TextAt(19, 20, 16), "Transaction file");
  EXPECT_EQ(TextAt(19, 38, 14), "  100 of   100");
  EXPECT_EQ(TextAt(21, 20, 10), "Batch file");
  EXPECT_EQ(TextAt(21, 38, 14), "   10 of    10");
  // Nothing of the menu's description stays around the progress text.
  EXPECT_EQ(Row(19), std::string(19, ' ') + "Transaction file  " + "  100 of   100" + std::string(29, ' '));
  // 19 + 18 + 14 + 29 = 80 columns, so the whole row is compared.
  EXPECT_EQ(Row(21), std::string(19, ' ') + "Batch file        " + "   10 of    10" + std::string(29, ' '));
  // The header in memory must follow the one on disk.
  EXPECT_EQ(m.state().BatchHeader[5], 101);
}

TEST_F(LastYearTest, TheQuestionsAndTheirAnswers) {
  Start(kKeys);
  EXPECT_EQ(TextAt(22, 1, 54), "Do you want to delete last year's transactions? (Y/N) ");
  Start(std::string(kKeys) + "Y");
  EXPECT_EQ(TextAt(22, 1, 35), "Is your data disk backed up? (Y/N) ");
}

TEST_F(LastYearTest, NoOrLastMenuAtEitherQuestionChangesNothing) {
  for (const char* answers : {"N", "{Esc}", "YN", "Y{Esc}"}) {
    SCOPED_TRACE(answers);
    const auto before = Snapshot();
    Start(std::string(kKeys) + answers);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(ScreenHas("Delete Last Year's Transactions")) << "back in the menu";
  }
}

TEST_F(LastYearTest, NothingKeptFromLastYear) {
  // Kept records number word - 1, so a 1 in either word is enough to refuse, even with 3 batches
  // or 40 transactions kept.
  for (const auto& [word1, word4] : {std::pair{1, 4}, std::pair{41, 1}, std::pair{1, 1}}) {
    header.SetWord(1, static_cast<Int>(word1));
    header.SetWord(4, static_cast<Int>(word4));
    WriteHeader(header);
    const auto before = Snapshot();
    const size_t clicks = m.Clicks();
    Start(kKeys);
    EXPECT_EQ(TextAt(22, 1, 31), "No transactions from last year!");
    EXPECT_GT(m.Clicks(), clicks);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(LastYearTest, CountersBeyondTheFilesAreRefusedBeforeAnythingMoves) {
  // Word 5 = 250 claims transactions up to 249. The refusal comes after both confirmations and
  // must leave the batches unmoved too.
  header.SetWord(5, 250);  // the file holds 200 transactions
  WriteHeader(header);
  const auto before = Snapshot();
  Start(std::string(kKeys) + "YY");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_NE(Row(22).find("nothing was moved"), std::string::npos);
}

}  // namespace
}  // namespace tw::fileutil::test
