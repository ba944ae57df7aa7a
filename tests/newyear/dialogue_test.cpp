// newyear: the questions on one screen, the Last Menu key stepping back one
// question at a time, and nothing written before the final Y.
#include "tests/newyear/fixture.h"

#include "framework/text/text.h"

namespace tw::newyear::test {
namespace {

std::string Blank() { return std::string(80, ' '); }

// A row's text from column `col` for `length` characters.
std::string At(const Machine& mc, int row, int col, size_t length) { return mc.Row(row).substr(static_cast<size_t>(col - 1), length); }

uint8_t Colours(int fore, int back) { return static_cast<uint8_t>((fore & 15) | ((back & 7) << 4) | ((fore & 16) ? 0x80 : 0)); }

class DialogueTest : public NewYearTest {
 protected:
  void SetUp() override { Write(LastYear()); }
  void ExpectAt(int row, int col, std::string_view text) {
    EXPECT_EQ(At(*this, row, col, text.size()), text) << "row " << row << ", column " << col;
  }
};

TEST_F(DialogueTest, EveryQuestionOfANewYearOnOneScreen) {
  const auto before = Snapshot();
  // Up to the budget choice, which waits.
  EXPECT_EQ(Start("YYYYY"), platform::ScriptEnded::kExitStatus);
  ExpectAt(8, 10, "Do you want to start a data diskette for a new year? (Y/N)  ");
  ExpectAt(10, 10, "Have you made a copy of your data diskette? (Y/N)  ");
  ExpectAt(12, 10, "Do you want to start the new tax year in Jan? (Y/N)  ");
  ExpectAt(14, 10, "Do you want your new tax year to be 1988? (Y/N) ");
  ExpectAt(16, 10, "To assist with reconciliation, do you want to save on");
  ExpectAt(17, 10, "your new diskette all of last year's transactions that");
  ExpectAt(18, 10, "are not cleared? (Y/N)  ");
  ExpectAt(20, 10, "For the new year's budget amounts, please select one of the following:");
  ExpectAt(21, 15, "( 1 ) Budget amounts from last year");
  ExpectAt(22, 15, "( 2 ) Actual amounts from last year");
  ExpectAt(23, 15, "( 3 ) Zero budget amounts");
  ExpectAt(24, 10, "Press the number corresponding to your choice: ");
  EXPECT_NE(Row(4).find("Begin a New Year"), std::string::npos) << Row(4);
  // The digits between blanks in the key-label colours, the parentheses not.
  const SharedState& st = m.state();
  for (int row = 21; row <= 23; ++row) {
    EXPECT_EQ(m.Attr(row, 17), Colours(st.KeyLabelFore, st.KeyLabelBack)) << row;
    EXPECT_EQ(m.Attr(row, 15), Colours(st.TextColor, st.BackColor)) << row;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(DialogueTest, StartingOverAsksForTheStartingBalances) {
  EXPECT_EQ(Start("NYYYY"), platform::ScriptEnded::kExitStatus);
  ExpectAt(8, 10, "Do you want to start the year over again? (Y/N)  ");
  ExpectAt(14, 10, "Do you want your new tax year to be 1987? (Y/N) ");
  ExpectAt(16, 10, "For the starting balances, please select one of the following:");
  ExpectAt(17, 15, "( 1 ) Starting balances same as before");
  ExpectAt(18, 15, "( 2 ) Zero starting balances");
  ExpectAt(19, 10, "Press the number corresponding to your choice: ");
  // A key that is not a choice beeps and the question waits.
  const size_t beeps = m.Beeps();
  EXPECT_EQ(Start("NYYYY3"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.Beeps(), beeps + 1);
  EXPECT_EQ(At(*this, 20, 1, 79), std::string(79, ' ')) << "still at the balances";
}

TEST_F(DialogueTest, TheReadyScreen) {
  EXPECT_EQ(Start("YYYYY1"), platform::ScriptEnded::kExitStatus);
  ExpectAt(8, 10, "Before continuing, please make sure that you have:");
  ExpectAt(10, 15, "1. A copy of last year's data diskette to");
  ExpectAt(11, 15, "   keep for your records.");
  ExpectAt(13, 15, "2. A copy of last year's data diskette to");
  ExpectAt(14, 15, "   prepare for the new year's transactions.");
  ExpectAt(16, 10, "When you are ready, your new data diskette will");
  ExpectAt(17, 10, "be prepared by destroying last year's information.");
  ExpectAt(19, 10, "Are you ready to prepare your new year's data");
  ExpectAt(20, 10, "diskette now? (Y/N) ");
  EXPECT_EQ(Row(12), Blank());
}

// Where each script leaves the dialogue: the question on screen (row, its
// start) and the rows that must be empty again.
TEST_F(DialogueTest, LastMenuStepsBackOneQuestionAtATime) {
  struct Case {
    const char* keys;
    int row;
    const char* shown;        // at column 10 of `row`
    std::vector<int> empty;   // rows cleared on the way back
  };
  const std::vector<Case> cases = {
      {"Y{Esc}", 8, "Do you want to start a data diskette for a new year?", {10}},
      {"NY{Esc}", 8, "Do you want to start a data diskette for a new year?", {10}},
      {"YY{Esc}", 10, "Have you made a copy of your data diskette?", {12}},
      {"YYN{Esc}", 12, "Do you want to start the new tax year in Jan?", {13}},
      {"YYNMar{Enter}", 12, "Do you want to start the new tax year in Mar?", {13}},
      // Back from the tax year: the start month is the first month again.
      {"YYNMar{Enter}Y{Esc}", 12, "Do you want to start the new tax year in Jan?", {14}},
      {"YYYN{Esc}", 14, "Do you want your new tax year to be 1988?", {15}},
      {"YYYN87{Enter}", 14, "Do you want your new tax year to be 1987?", {15}},
      // Back from the transactions: the tax year is proposed afresh.
      {"YYYN87{Enter}Y{Esc}", 14, "Do you want your new tax year to be 1988?", {16, 17, 18}},
      {"YYYYY{Esc}", 18, "are not cleared? (Y/N)", {20, 21, 22, 23, 24}},
      {"NYYYY{Esc}", 14, "Do you want your new tax year to be 1987?", {16, 17, 18, 19}},
      {"NYYYY2{Esc}", 19, "Press the number corresponding to your choice:", {20, 21, 22, 23, 24}},
      // Back from the ready screen: every question again from the first.
      {"YYYYY1{Esc}", 8, "Do you want to start a data diskette for a new year?", {10, 12, 14, 16, 19, 20}},
      {"YYYYY1{Esc}YYY", 14, "Do you want your new tax year to be 1988?", {16, 20}},
  };
  const auto before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Start(c.keys), platform::ScriptEnded::kExitStatus) << m.ScreenDump();
    EXPECT_EQ(At(*this, c.row, 10, std::string_view(c.shown).size()), c.shown) << m.ScreenDump();
    for (int row : c.empty) EXPECT_EQ(Row(row), Blank()) << row << "\n" << m.ScreenDump();
  }
  EXPECT_EQ(Snapshot(), before);
}

// Row 25 labels the Last Menu key by what it does at each Y/N question: out
// of the module at the first two, back one question after them, every
// question again from the first at the last.
TEST_F(DialogueTest, EachYesNoQuestionLabelsTheLastMenuKey) {
  struct Case {
    const char* keys;
    const char* label;
  };
  const std::vector<Case> cases = {
      {"", " Last Menu"},              // a new year?
      {"N", " Last Menu"},             // start over?
      {"Y", " Last Question"},         // a copy made?
      {"YY", " Last Question"},        // the start month
      {"YYY", " Last Question"},       // the tax year
      {"YYYY", " Last Question"},      // the uncleared transactions
      {"YYYYY1", " First Question"},   // ready?
  };
  const std::string esc = m.state().LastMenuKey.label;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(Start(c.keys), platform::ScriptEnded::kExitStatus);
    EXPECT_EQ(text::TrimRight(Row(25)), "(" + esc + ")" + c.label) << m.ScreenDump();
  }
}

TEST_F(DialogueTest, EveryWayOutGoesBackThroughTheMenuEntryAndWritesNothing) {
  const auto before = Snapshot();
  for (const char* keys : {"{Esc}", "N{Esc}", "NN", "YN", "NYN", "YYYYY1N", "NYYYY11N", "YYYYY1{Esc}{Esc}"}) {
    SCOPED_TRACE(keys);
    m.state().MenuPath = std::string(1, 'C');  // Utilities
    EXPECT_EQ(Start(keys), kMenuReached) << m.ScreenDump();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(m.state().MenuPath, "C") << "mainmenu reopens the Utilities menu";
    EXPECT_EQ(m.state().MonthNames, "JanFebMarAprMayJunJulAugSepOctNovDec1987");
  }
}

TEST_F(DialogueTest, AnswersOutsideTheChoicesBeepAndAskAgain) {
  const size_t beeps = m.Beeps();
  // X at the first question, 4 and 0 at the budget, Q at the ready question.
  EXPECT_EQ(Start("XYYYYY40"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.Beeps(), beeps + 3);
  ExpectAt(24, 10, "Press the number corresponding to your choice: ");
  EXPECT_EQ(Start("YYYYY1Q"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.Beeps(), beeps + 4);
  ExpectAt(20, 10, "diskette now? (Y/N) ");
  // Lower-case answers are answers.
  EXPECT_EQ(Start("yyyyy1y{Enter}"), kMenuReached) << m.ScreenDump();
  EXPECT_NE(Read("USR0.DAT").find("1988"), std::string::npos);
}

TEST_F(DialogueTest, TheProgressScreenAndTheClosingPrompt) {
  // The closing prompt waits: a key other than Enter or Last Menu clicks.
  EXPECT_EQ(Start("YYYYY1YX"), platform::ScriptEnded::kExitStatus);
  ExpectAt(8, 10, "Your new year's data diskette is being prepared");
  // Each step's line with its final counter, the step marker gone.
  const struct {
    int row;
    const char* caption;
    const char* counter;
  } lines[] = {{11, "Account file: ", "    6 of     6"},
               {13, "Payee/Payor file:", "    3 of     3"},
               {15, "Batch File:", "    4 of     4"},
               {16, "Transaction File:", "    7 of     7"}};
  for (const auto& l : lines) {
    ExpectAt(l.row, 8, " ");
    ExpectAt(l.row, 10, l.caption);
    ExpectAt(l.row, 30, l.counter);
  }
  ExpectAt(21, 10, "Your diskette is now ready to use for 1988");
  EXPECT_EQ(Row(23).substr(0, 79), std::string(79, '\xCD'));
  EXPECT_EQ(At(*this, 24, 4, 5 + m.state().LastMenuKey.label.size() + 2),
            "(" + m.state().LastMenuKey.label + ") Menu");
  EXPECT_GE(m.Clicks(), 2u);
  // Last Menu at the closing prompt leaves as Enter does.
  Write(LastYear());
  m.state().MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1987";
  EXPECT_EQ(Start("YYYYY1YX{Esc}"), kMenuReached);
}

}  // namespace
}  // namespace tw::newyear::test
