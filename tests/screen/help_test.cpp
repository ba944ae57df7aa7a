// The help viewer over help files written into the data diskette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/screen/basic.h"
#include "framework/screen/help.h"
#include "framework/screen/input.h"
#include "tests/screen/machine.h"

namespace tw::test {
namespace {

using platform::TextScreen;

// One six-byte index entry: the 256-byte text record, the byte offset inside it, and the place and
// colour code of the text. Records, rows and columns count from 1, offsets from 0. Colour 5 comes
// out as the bar attribute, 4 as key label and 1 as normal.
struct HelpEntry {
  int record, offset, row, col, colour;
};

void WriteIndexHeader(Machine& m, int pages) {
  std::string r = std::to_string(pages);
  // The count stands right-aligned in the first six bytes, 20 as four blanks and two digits. It
  // may not have more than six digits, because the unsigned subtraction would wrap.
  r.insert(0, 6 - r.size(), ' ');
  r.resize(128, ' ');
  m.Poke("HLP0.IDX", 0, r);
}

// The zero bytes after the last entry end the list. A 128-byte record holds 21 entries of six
// bytes; a longer list would write past the string.
void WritePage(Machine& m, int page, const std::vector<HelpEntry>& entries) {
  std::string r(128, '\0');
  for (size_t k = 0; k < entries.size(); ++k) {
    const HelpEntry& e = entries[k];
    // High byte first: record 258 is stored as 1, 2.
    r[6 * k] = static_cast<char>(e.record >> 8);
    r[6 * k + 1] = static_cast<char>(e.record & 0xFF);
    r[6 * k + 2] = static_cast<char>(e.offset);
    r[6 * k + 3] = static_cast<char>(e.row);
    r[6 * k + 4] = static_cast<char>(e.col);
    r[6 * k + 5] = static_cast<char>(e.colour);
  }
  // Page 1 would land on the header record, so pages begin at 2; page 5 starts at byte 512.
  m.Poke("HLP0.IDX", 128L * (page - 1), r);
}

void WriteText(Machine& m, int record, int offset, const std::string& text) {
  // A text starts with its length in one byte, so it can have at most 255 characters. Record 2,
  // offset 0 is byte 256.
  m.Poke("HLP0.DAT", 256L * (record - 1) + offset, std::string(1, static_cast<char>(text.size())) + text);
}

// A screen with a menu bar and the cursor in a field.
void DrawMenuScreen(Machine& m) {
  screen::Normal(m.s());
  screen::ClearScreen(m.s());
  screen::PrintAt(m.s(), 12, 31, "( A )   Reports");
  screen::Bar(m.s());
  screen::PrintAt(m.s(), 13, 38, " Transactions ");
  screen::Normal(m.s());
  screen::PrintAt(m.s(), 24, 1, "(Esc) Menu");
  m.screen().Locate(10, 44);
  screen::CursorOn(m.s());
}

std::vector<platform::Cell> Page(const TextScreen& t, int page) {
  std::vector<platform::Cell> cells;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) cells.push_back(t.At(page, r, c));
  return cells;
}

class HelpViewer : public testing::TestWithParam<int> {};  // SinglePage 0 and 1

// With SinglePage 0 the help appears on page 1, which is blank again afterwards; with 1 it is
// drawn over page 0, whose cells have to be saved and put back. Either way the caller finds page 0
// displayed, written to and unchanged, with the cursor where it was.
TEST_P(HelpViewer, ShowsThePageAndPutsTheScreenBack) {
  Machine m;
  m.state().SinglePage = static_cast<Int>(GetParam());
  WriteIndexHeader(m, 20);
  WritePage(m, 5, {{1, 0, 5, 10, 5}, {1, 20, 6, 12, 4}, {2, 0, 7, 1, 1}});
  WriteText(m, 1, 0, "Hello help");
  WriteText(m, 1, 20, "key");
  WriteText(m, 2, 0, "Plain text");
  DrawMenuScreen(m);
  const std::vector<platform::Cell> before = Page(m.screen(), 0);

  m.Type("x{F1}");
  screen::ShowHelp(m.s(), 5);

  ASSERT_FALSE(m.frames().empty());
  const TextScreen& shown = m.frames().back();  // while waiting for the Help key
  EXPECT_EQ(shown.DisplayedPage(), GetParam() == 0 ? 1 : 0);
  EXPECT_EQ(shown.RowText(1).substr(30, 21), " ===== H E L P ===== ");
  EXPECT_EQ(shown.Shown(1, 31).attr, attr::kReverse);
  EXPECT_EQ(shown.RowText(5).substr(9, 10), "Hello help");
  EXPECT_EQ(shown.Shown(5, 10).attr, attr::kBar);
  EXPECT_EQ(shown.RowText(6).substr(11, 3), "key");
  EXPECT_EQ(shown.Shown(6, 12).attr, attr::kKeyLabel);
  EXPECT_EQ(shown.RowText(7).substr(0, 10), "Plain text");
  EXPECT_EQ(shown.Shown(7, 1).attr, attr::kNormal);
  EXPECT_EQ(shown.RowText(12).find("Reports"), std::string::npos);  // drawn over a cleared screen
  EXPECT_EQ(shown.RowText(24).substr(0, 79), std::string(79, '\xcd'));
  EXPECT_EQ(shown.Shown(24, 1).attr, attr::kRule);
  EXPECT_EQ(shown.RowText(25).substr(25, 27), "Press F1  to exit from HELP");
  EXPECT_EQ(m.Beeps(), 1u);  // the "x"

  EXPECT_EQ(m.screen().DisplayedPage(), 0);
  EXPECT_EQ(m.screen().WrittenPage(), 0);
  EXPECT_TRUE(Page(m.screen(), 0) == before);
  EXPECT_EQ(m.Attr(13, 38), attr::kBar);
  EXPECT_EQ(m.screen().Row(), 10);
  EXPECT_EQ(m.screen().Col(), 44);
  EXPECT_TRUE(m.screen().CursorVisible());
  EXPECT_FALSE(m.files().IsOpen(screen::kHelpIndexChannel));
  EXPECT_FALSE(m.files().IsOpen(screen::kHelpTextChannel));
  if (GetParam() == 0) {
    for (const platform::Cell& c : Page(m.screen(), 1)) EXPECT_EQ(c.ch, ' ');
  }
}

// Esc in the disk dialogue abandons the help, but ShowHelp returns normally and passes no
// exception to its caller. The screen must be put back on this path as well, although no help page
// was shown.
TEST_P(HelpViewer, HelpFileMissingOffersExit) {
  Machine m;
  m.state().SinglePage = static_cast<Int>(GetParam());
  m.state().ExpertMode = 1;
  DrawMenuScreen(m);
  const std::vector<platform::Cell> before = Page(m.screen(), 0);
  m.Type("{Esc}");
  screen::ShowHelp(m.s(), 5);
  const TextScreen& dialogue = m.frames().back();
  EXPECT_EQ(dialogue.RowText(24).substr(3, 10), "(Esc) Exit");
  EXPECT_EQ(dialogue.RowText(24).substr(24, 37), "PLEASE PUT DATA DISK IN DRIVE B: {53}");
  EXPECT_EQ(dialogue.RowText(25).substr(28, 27), "{ Using File - B:HLP0.IDX }");
  EXPECT_TRUE(Page(m.screen(), 0) == before);
  EXPECT_EQ(m.screen().DisplayedPage(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPageModes, HelpViewer, testing::Values(0, 1));

// Topics below 2 name no page, since record 1 is the header. They return before the index is even
// opened.
TEST(Help, TopicBelowTwoDoesNothing) {
  Machine m;
  screen::ShowHelp(m.s(), 1);
  screen::ShowHelp(m.s(), 0);
  EXPECT_EQ(m.files().OperationCount("HLP0.IDX"), 0);
  EXPECT_TRUE(m.frames().empty());
}

// A three-digit topic names two pages: 213 is page 2 and page 13. Both are drawn before one wait,
// so a single F1 suffices, and on row 5 the later text replaces the earlier one.
TEST(Help, TwoPagesOnOneScreen) {
  Machine m;
  WriteIndexHeader(m, 20);
  WritePage(m, 2, {{1, 0, 3, 1, 1}, {1, 10, 5, 1, 1}});
  WritePage(m, 13, {{1, 30, 4, 1, 1}, {1, 50, 5, 1, 1}});
  WriteText(m, 1, 0, "Page two");
  WriteText(m, 1, 10, "under");
  WriteText(m, 1, 30, "Page thirteen");
  WriteText(m, 1, 50, "OVER!");
  m.Type("{F1}");
  screen::ShowHelp(m.s(), 213);
  const TextScreen& shown = m.frames().back();
  EXPECT_EQ(shown.RowText(3).substr(0, 8), "Page two");
  EXPECT_EQ(shown.RowText(4).substr(0, 13), "Page thirteen");
  EXPECT_EQ(shown.RowText(5).substr(0, 5), "OVER!");  // the second page over the first
}

// Record 13 exists in the index file, but the header count is 10; the count decides, and the text
// file is not touched.
TEST(Help, PageBeyondTheIndexLeavesAtOnce) {
  Machine m;
  WriteIndexHeader(m, 10);
  WritePage(m, 13, {{1, 0, 3, 1, 1}});
  WriteText(m, 1, 0, "never");
  DrawMenuScreen(m);
  const std::vector<platform::Cell> before = Page(m.screen(), 0);
  EXPECT_FALSE(m.RunUntilIdle([&] { screen::ShowHelp(m.s(), 13); }));  // waits for no key
  EXPECT_TRUE(Page(m.screen(), 0) == before);
  EXPECT_EQ(m.files().OperationCount("HLP0.DAT"), 0);
}

// The count in record 1 is the highest page + 1: a count of 14 holds pages
// up to 13, as the disk tool writes it and the index reader reads it.
TEST(Help, TheCountIsOnePastTheHighestPage) {
  for (const int topic : {13, 14}) {
    Machine m;
    WriteIndexHeader(m, 14);
    WritePage(m, 13, {{1, 0, 3, 1, 1}});
    WriteText(m, 1, 0, "Page thirteen");
    DrawMenuScreen(m);
    const bool waited = m.RunUntilIdle([&] { screen::ShowHelp(m.s(), topic); });
    EXPECT_EQ(waited, topic == 13) << "topic " << topic;
    if (topic == 13) {
      ASSERT_FALSE(m.frames().empty());
      EXPECT_NE(m.frames().back().RowText(3).find("Page thirteen"), std::string::npos);
    } else {
      EXPECT_EQ(m.files().OperationCount("HLP0.DAT"), 0);
    }
  }
}

// The sixth entry has record 0. The entry after it points to a text that really exists, so a blank
// row 10 shows that reading stopped, not that the text was missing.
TEST(Help, EntryListEndsAtTheFirstZeroAddress) {
  Machine m;
  WriteIndexHeader(m, 20);
  std::vector<HelpEntry> entries;
  for (int k = 0; k < 5; ++k) entries.push_back({1, 10 * k, 3 + k, 1, 1});
  entries.push_back({0, 0, 0, 0, 0});
  entries.push_back({1, 60, 10, 1, 1});
  WritePage(m, 6, entries);
  for (int k = 0; k < 7; ++k) WriteText(m, 1, 10 * k, "Text " + std::to_string(k + 1));
  m.Type("{F1}");
  screen::ShowHelp(m.s(), 6);
  const TextScreen& shown = m.frames().back();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(shown.RowText(3 + k).substr(0, 6), "Text " + std::to_string(k + 1));
  EXPECT_EQ(shown.RowText(10).substr(0, 6), std::string(6, ' '));
}

TEST(Help, TextsRunIntoTheNextRecordAndHighRecordNumbers) {
  Machine m;
  WriteIndexHeader(m, 20);
  // The length byte is at 3 * 256 + 250 = 1018, so the record ends after five of the ten
  // characters and the reader has to go on at byte 1024. Record 258 needs both address bytes: the
  // low one alone would give record 2.
  WritePage(m, 7, {{4, 250, 3, 1, 1}, {258, 0, 4, 1, 1}});
  // Ten characters from offset 250 of record 4: five there, five in record 5.
  m.Poke("HLP0.DAT", 256L * 3 + 250, std::string("\x0a") + "ABCDE");
  m.Poke("HLP0.DAT", 256L * 4, "FGHIJ");
  WriteText(m, 258, 0, "Record 258");
  m.Type("{F1}");
  screen::ShowHelp(m.s(), 7);
  const TextScreen& shown = m.frames().back();
  EXPECT_EQ(shown.RowText(3).substr(0, 11), "ABCDEFGHIJ ");
  EXPECT_EQ(shown.RowText(4).substr(0, 10), "Record 258");
}

TEST(Help, RetryAfterADiskErrorShowsTheHelp) {
  Machine m;
  WriteIndexHeader(m, 20);
  WritePage(m, 5, {{1, 0, 5, 10, 1}});
  WriteText(m, 1, 0, "Hello help");
  // The first access to the text file fails once. Enter runs the file routine again and F1 leaves
  // the help, so the dialogue is found among the earlier frames and the help in the last one.
  m.files().InjectFault("HLP0.DAT", 1, platform::dos_error::kMediaError);
  m.Type("{Enter}{F1}");
  screen::ShowHelp(m.s(), 5);
  EXPECT_EQ(m.frames().back().RowText(5).substr(9, 10), "Hello help");
  bool dialogue = false;
  for (const auto& f : m.frames()) dialogue = dialogue || f.RowText(24).find("Data Error - Check Disk Media") != std::string::npos;
  EXPECT_TRUE(dialogue);
}

// With a single page the old screen has to be kept in memory. When only 4749 bytes are free, the
// help is refused with a beep before a file is opened.
TEST(Help, TooLittleMemoryToSaveTheScreen) {
  Machine m;
  m.state().SinglePage = 1;
  m.clock().SetFreeMemory(4749);
  screen::ShowHelp(m.s(), 5);
  EXPECT_EQ(m.Beeps(), 1u);
  EXPECT_EQ(m.files().OperationCount("HLP0.IDX"), 0);
}

// The prompt answers F1 with the topic held in help_topic. The first F1 opens page 9, the second
// closes it, and AB then goes into the field as usual.
TEST(Help, HelpKeyInAPromptShowsTheScreensTopic) {
  Machine m;
  WriteIndexHeader(m, 20);
  WritePage(m, 9, {{1, 0, 5, 10, 1}});
  WriteText(m, 1, 0, "Topic nine");
  m.s().help_topic = 9;
  m.state().FieldLength = 5;
  m.Type("{F1}{F1}AB{Enter}");
  const screen::LineEditResult r = screen::LineEdit(m.s(), 10, 20, "", true);
  EXPECT_EQ(r.value, "AB");
  bool seen = false;
  for (const auto& f : m.frames()) seen = seen || f.RowText(5).substr(9, 10) == "Topic nine";
  EXPECT_TRUE(seen);
  EXPECT_EQ(m.Text(24, 1, 10), "(Esc) Menu");  // the prompt's screen is back
}

}  // namespace
}  // namespace tw::test
