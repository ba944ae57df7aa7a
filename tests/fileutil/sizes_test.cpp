// fileutil: "Display File Sizes" and "Change File Sizes".
#include <gtest/gtest.h>

#include "framework/files/encoding.h"
#include "platform/dos_files.h"
#include "tests/fileutil/fixture.h"

namespace tw::fileutil::test {
namespace {

// Drives the two file-size screens with scripted keys on small made-up books, then checks the
// screen text and the bytes left in the data files. The fixture writes the books with numbered
// records, so a test can tell which records were kept, moved or added. Start plays a key script
// into the running books, and a test reads the result with TextAt, Read, Record or Word. Snapshot
// taken before and after shows that a refused, abandoned or empty change wrote nothing. Keys for
// the change screen follow its row order: transactions, distributions, memos, batches, accounts,
// payees, where a bare Enter keeps the number shown.
constexpr const char* kDisplayKeys = "A{Enter}";
constexpr const char* kChangeKeys = "B{Enter}YY";  // change? backed up?

// Records of a file told apart by their number.
std::string Marked(int length, int k) {
  // The number takes bytes 0 and 1 and the 'x' the last byte, so a length below 3 would let them
  // overlap. The end mark shows a record that was cut short or copied from the wrong offset.
  std::string r(static_cast<size_t>(length), '\0');
  files::PutWord(r, 0, k);
  r[static_cast<size_t>(length - 1)] = 'x';
  return r;
}

// 40 of 100 transactions, 60 of 80 distributions, 10 of 30 memos, 5 of 50
// batches in use; 100 accounts (the highest listed index 7); 250 payees
// (three listed, the highest payee number 12).
class SizesTest : public FileUtilTest {
 protected:
  SizesTest() {
    // Words 5 to 8 hold the next free number, one above the count in use: 41 means 40
    // transactions. Words 9 to 14 hold the allocations, with payees (13) before accounts (14),
    // unlike the order of the rows on the screen.
    for (int w = 1; w <= 4; ++w) header.SetWord(w, 1);
    header.SetWord(5, 41);
    header.SetWord(6, 61);
    header.SetWord(7, 11);
    header.SetWord(8, 6);
    header.SetWord(9, 100);
    header.SetWord(10, 80);
    header.SetWord(11, 30);
    header.SetWord(12, 50);
    header.SetWord(13, 250);
    header.SetWord(14, 100);
    header.SetWord(15, 7);
    header.SetWord(16, 9);
    WriteRecords("TRN0.DAT", 100, [](int k) { return Marked(14, k); });
    WriteRecords("DIS0.DAT", 80, [](int k) { return Marked(7, k); });
    WriteRecords("MEM0.DAT", 30, [](int k) { return Marked(28, k); });
    // 58 records of 4 bytes are 8 for the 32-byte header and 50 batches. WriteHeader has to come
    // after this, or the zeros would replace the header.
    WriteRecords("BAT0.IDX", 58, [](int k) { return k <= 8 ? std::string(4, '\0') : Marked(4, k); });
    WriteHeader(header);
    // The account file has two records beyond its 100 accounts, and the payee file below has one
    // beyond its 250 payees. The expected sizes in the tests carry the same extras.
    WriteRecords("ACT0.DAT", 102, [](int k) { return Marked(128, k); });
    WriteRecords("PAY0.DAT", 251, [](int k) { return Marked(64, k); });
    WriteAccountIndex({3, 7, 1, 2});
    // The entry 1012 counts as payee 12, which the table shows as the number in use and the change
    // screen takes as the lower limit.
    WritePayeeIndex({3, 1012, 5});
  }
  // The header as first written; a test copies it to build the expected one, so it doesn't follow
  // changes made to the file.
  files::BatchHeader header;
  // Words count from 1 and are read afresh from the file: word 13 is at byte 24.
  int Word(int n) const { return files::GetWord(Read("BAT0.IDX"), static_cast<size_t>(2 * (n - 1))); }
};

TEST_F(SizesTest, TheTableShowsUseAllocationAndMaximum) {
  const auto before = Snapshot();
  EXPECT_EQ(Start(kDisplayKeys), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(TextAt(9, 20, 4), "File");
  EXPECT_EQ(TextAt(8, 34, 7) + TextAt(9, 34, 6), "CurrentNumber");
  EXPECT_EQ(TextAt(8, 43, 9) + TextAt(9, 44, 6), "AllocatedNumber");
  EXPECT_EQ(TextAt(8, 54, 7) + TextAt(9, 54, 6), "MaximumNumber");
  // Names at column 20, the three numbers right-justified in 5 columns
  // from columns 35, 45 and 55.
  const char* names[] = {"Transactions", "Distributions", "Memos", "Batches", "Accounts", "Payees/Payors"};
  // Accounts and payees show the highest number listed, not how many are listed: 7 and 12, though
  // each index lists only a few.
  const char* numbers[][3] = {{"   40", "  100", "32767"}, {"   60", "   80", "32767"}, {"   10", "   30", "32767"},
                              {"    5", "   50", "32767"}, {"    7", "  100", "  255"}, {"   12", "  250", "  999"}};
  for (int i = 0; i < 6; ++i) {
    // Padding to 15 columns also proves that the space up to the first number, at column 35, is
    // blank.
    EXPECT_EQ(TextAt(11 + i, 20, 15), std::string(names[i]) + std::string(15 - std::string(names[i]).size(), ' ')) << i;
    EXPECT_EQ(TextAt(11 + i, 35, 5), numbers[i][0]) << i;
    EXPECT_EQ(TextAt(11 + i, 45, 5), numbers[i][1]) << i;
    EXPECT_EQ(TextAt(11 + i, 55, 5), numbers[i][2]) << i;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SizesTest, LengtheningAppendsBlankRecords) {
  // Batches 50 -> 60, accounts 100 -> 120.
  Start(std::string(kChangeKeys) + "{Enter}{Enter}{Enter}60{Enter}120{Enter}{Enter}Y");
  EXPECT_EQ(TextAt(20, 20, 32), "All file sizes have been changed");
  const std::string act = Read("ACT0.DAT");
  // 120 accounts and the two extra records.
  ASSERT_EQ(act.size(), 122u * 128);
  // A blank account: number -20000 (E0 B1), 26 blanks, every amount 0.
  const std::string blank = std::string("\xE0\xB1", 2) + std::string(26, ' ') + std::string(100, '\0');
  // The old file ended at record 102, so the blank ones start at 103, and the records before them
  // must be unchanged.
  for (long r = 103; r <= 122; ++r) EXPECT_EQ(Record("ACT0.DAT", 128, r), blank) << r;
  for (int r = 1; r <= 102; ++r) EXPECT_EQ(Record("ACT0.DAT", 128, r), Marked(128, r)) << r;
  const std::string bat = Read("BAT0.IDX");
  // 60 batches after the 8 records that the header fills.
  ASSERT_EQ(bat.size(), 68u * 4);
  for (long r = 59; r <= 68; ++r) EXPECT_EQ(Record("BAT0.IDX", 4, r), std::string(4, '\0')) << r;
  for (int r = 9; r <= 58; ++r) EXPECT_EQ(Record("BAT0.IDX", 4, r), Marked(4, r)) << r;
  // The header: words 12 and 14 new, every other word as it was.
  files::BatchHeader expected = header;
  expected.SetWord(12, 60);
  expected.SetWord(14, 120);
  EXPECT_EQ(bat.substr(0, 32), files::EncodeBatchHeader(expected));
  EXPECT_EQ(Read("TRN0.DAT").size(), 100u * 14);
}

TEST(SizesProgress, EachResizeShowsItsCaptionAndCounter) {
  Machine f(true);
  // Words 1 to 8 are all 1, so nothing is in use, and with empty indexes the payees can go down to
  // 2 without being refused.
  files::BatchHeader h;
  for (int w = 1; w <= 8; ++w) h.SetWord(w, 1);
  h.SetWord(9, 3);
  h.SetWord(13, 4);
  for (int w : {10, 11, 12, 14}) h.SetWord(w, 2);
  f.WriteRecords("TRN0.DAT", 3, [](int k) { return Marked(14, k); });
  f.WriteRecords("DIS0.DAT", 2, [](int k) { return Marked(7, k); });
  f.WriteRecords("MEM0.DAT", 2, [](int k) { return Marked(28, k); });
  f.WriteRecords("BAT0.IDX", 10, [](int) { return std::string(4, '\0'); });
  f.WriteHeader(h);
  f.WriteRecords("ACT0.DAT", 4, [](int k) { return Marked(128, k); });
  f.WriteRecords("PAY0.DAT", 5, [](int k) { return Marked(64, k); });
  f.WriteAccountIndex({});
  f.WritePayeeIndex({});
  // Transactions 3 -> 5, payees 4 -> 2. The screen is shown at each
  // record's Last Menu check, so the counter of every record but the last
  // of a file is seen.
  f.Start(std::string(kChangeKeys) + "5{Enter}{Enter}{Enter}{Enter}{Enter}2{Enter}Y");
  EXPECT_TRUE(f.Shown(20, 20, "Change Transaction file size"));
  // The first record added to a file of 3 is number 4.
  EXPECT_TRUE(f.Shown(20, 50, "    4 to     5"));
  EXPECT_FALSE(f.Shown(20, 50, "    3 to     5")) << "only the records written";
  EXPECT_TRUE(f.Shown(20, 20, "Change Payee/Payor file size"));
  EXPECT_TRUE(f.Shown(20, 50, "    1 to     2")) << "the header record is copied without a count";
  // The header record and the first two payees, three records for an allocation of 2.
  EXPECT_EQ(f.Read("PAY0.DAT"), Marked(64, 1) + Marked(64, 2) + Marked(64, 3));
  EXPECT_EQ(f.TextAt(20, 20, 32), "All file sizes have been changed");
}

TEST_F(SizesTest, ShorteningKeepsTheFirstRecordsAndLeavesNoTemporaryFile) {
  // A temporary file left by an earlier stopped shortening is not carried over.
  WriteRecords("PAY0.TMP", 300, [](int) { return std::string(64, 'J'); });
  Start(std::string(kChangeKeys) + "{Enter}{Enter}{Enter}{Enter}{Enter}200{Enter}Y");
  EXPECT_EQ(TextAt(20, 20, 32), "All file sizes have been changed");
  const std::string pay = Read("PAY0.DAT");
  ASSERT_EQ(pay.size(), 201u * 64);
  for (int r = 1; r <= 201; ++r) EXPECT_EQ(Record("PAY0.DAT", 64, r), Marked(64, r)) << r;
  EXPECT_FALSE(Exists("PAY0.TMP"));
  EXPECT_EQ(Word(13), 200);
  EXPECT_EQ(Word(14), 100);
}

TEST_F(SizesTest, ValuesOutOfRangeAreRefusedAndEnteredAgain) {
  // Each case stops at the refused entry: 39 is below the 40 transactions in use, 11 below payee
  // 12, and 256 above the 255 accounts allowed.
  struct Case {
    std::string keys, message;
  } cases[] = {
      {"40000{Enter}", "Exceeds Maximum"},
      {"39{Enter}", "Less than currently used"},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}11{Enter}", "Less than currently used"},  // payee 12 is listed
      {"{Enter}{Enter}{Enter}{Enter}256{Enter}", "Exceeds Maximum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto before = Snapshot();
    // The machine is shared by all the cases and its beeps add up, so only the increase is
    // checked.
    const size_t beeps = m.Beeps();
    Start(std::string(kChangeKeys) + c.keys);
    EXPECT_EQ(TextAt(22, 1, c.message.size()), c.message);
    EXPECT_EQ(m.Beeps(), beeps + 1);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(SizesTest, MasterMenuKeySkipsToTheConfirmation) {
  Start(std::string(kChangeKeys) + "{Enter}{F3}");
  EXPECT_EQ(TextAt(20, 20, 31), "Are all changes correct (Y/N)? ");
}

TEST_F(SizesTest, LastMenuGoesBackARowAndLeavesFromTheFirst) {
  // Memo row: back to distributions, 70 there, then on to the end.
  Start(std::string(kChangeKeys) + "{Enter}{Enter}{Esc}70{Enter}{Enter}{Enter}{Enter}{Enter}Y");
  EXPECT_EQ(Read("DIS0.DAT").size(), 70u * 7);
  EXPECT_EQ(Word(10), 70);

  // Last Menu on the first row leaves without writing.
  const auto before = Snapshot();
  // The first Last Menu goes from distributions back to transactions, the second leaves.
  Start(std::string(kChangeKeys) + "{Enter}{Esc}{Esc}");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_NE(Row(24).find(" Menu"), std::string::npos);
}

TEST_F(SizesTest, NoAtEitherQuestionChangesNothing) {
  const auto before = Snapshot();
  Start("B{Enter}N");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(ScreenHas("Change File Sizes")) << "back in the menu at once";
  Start("B{Enter}YN");
  EXPECT_EQ(TextAt(20, 20, 28), "Please backup your data disk");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SizesTest, SameNumbersChangeNothing) {
  const auto before = Snapshot();
  // Typing the present allocation, 80, counts as no change just as a bare Enter does, so there is
  // no closing message either.
  Start(std::string(kChangeKeys) + "{Enter}80{Enter}{Enter}{Enter}{Enter}{Enter}Y");
  EXPECT_EQ(Snapshot(), before);
  EXPECT_FALSE(ScreenHas("All file sizes have been changed"));
}

TEST_F(SizesTest, LastMenuStopsAResizeAndTheNumbersAreAskedForAgain) {
  const auto before = Snapshot();
  // The last Escape is meant for the resize already under way, not for a question, so it comes
  // after {Busy}.
  Start(std::string(kChangeKeys) + "{Enter}{Enter}{Enter}{Enter}120{Enter}{Enter}Y{Busy}{Esc}");
  EXPECT_EQ(TextAt(20, 20, 31), "Are all changes correct (Y/N)? ");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SizesTest, AFullDisketteWhileLengtheningKeepsWhatWasWritten) {
  // ACT0.DAT: the table opens it (input test, random open, length), the
  // resize opens it again the same way; the sixth blank record is its
  // twelfth operation.
  m.files().InjectFault("ACT0.DAT", 12, platform::dos_error::kDiskFull);
  Start(std::string(kChangeKeys) + "{Enter}{Enter}{Enter}{Enter}120{Enter}200{Enter}Y");
  EXPECT_EQ(TextAt(22, 1, 26), "The data diskette is full.");
  // 102 old records and 5 new ones; less the two extra records, that gives the allocation of 105
  // below.
  EXPECT_EQ(Read("ACT0.DAT").size(), 107u * 128);
  EXPECT_EQ(Word(14), 105) << "the records the file holds become its allocation";
  // Payees come after accounts, so the 200 asked for them is never reached.
  EXPECT_EQ(Word(13), 250) << "no further file is resized";
  EXPECT_EQ(Read("PAY0.DAT").size(), 251u * 64);
  EXPECT_FALSE(ScreenHas("All file sizes have been changed"));
}

TEST_F(SizesTest, AFullDisketteWhileShorteningKeepsTheFile) {
  // PAY0.TMP: removal of an old copy, the open, then the records.
  m.files().InjectFault("PAY0.TMP", 5, platform::dos_error::kDiskFull);
  const std::string pay = Read("PAY0.DAT");
  Start(std::string(kChangeKeys) + "{Enter}{Enter}{Enter}{Enter}{Enter}200{Enter}Y");
  EXPECT_EQ(TextAt(22, 1, 26), "The data diskette is full.");
  EXPECT_EQ(Read("PAY0.DAT"), pay);
  EXPECT_EQ(Word(13), 250);
  EXPECT_FALSE(Exists("PAY0.TMP"));
}

}  // namespace
}  // namespace tw::fileutil::test
