// Command keys, prompts, the line editor, the numeric field, the echo
// routines and the case rules.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "tests/screen/machine.h"

namespace tw::test {
namespace {

using screen::LineEdit;

// One script for the line editor. The length goes into FieldLength, and key is what ended the
// field; a Space that erases the value also reports Enter.
struct EditCase {
  std::string_view current;
  bool blanks;
  int length;
  std::string_view script;
  std::string_view value;
  std::string_view key;
  size_t beeps;
};

// The first key decides the mode: a character replaces the old value, Backspace keeps it for
// editing without deleting anything, and Space erases it. So three Backspaces turn SMITH into SMI,
// the first one only starting the edit. Trailing blanks are cut from the result, and a refused
// character costs one beep.
TEST(LineEdit, FirstKeyAndLaterKeys) {
  const EditCase cases[] = {
      {"SMITH", true, 10, "J{Enter}", "J", "\r", 0},  // the first character replaces the value
      {"SMITH", true, 10, "{Bksp}{Bksp}{Bksp}{Enter}", "SMI", "\r", 0},
      {"SMITH", true, 10, "{Bksp}XY{Enter}", "SMITHXY", "\r", 0},
      {"SMITH", true, 10, " ", "", "\r", 0},             // Space Bar erases at once
      {"SMITH", false, 10, " {Enter}", "SMITH", "\r", 1},  // no blanks: refused
      {"SMITH", true, 10, "{Enter}", "SMITH", "\r", 0},
      {"SMITH", true, 10, "AB{Esc}", "SMITH", "\x1b", 0},  // Last Menu keeps the old value
      {"SMITH", true, 10, "jones{Enter}", "JONES", "\r", 0},
      {"SMITH", true, 10, "{F5}{Up}A{Enter}", "A", "\r", 0},  // function keys are never typed
      {"", true, 3, "ABCD{Enter}", "ABC", "\r", 1},
      {"", true, 10, "AB  {Enter}", "AB", "\r", 0},
      {"", false, 10, "A B{Enter}", "AB", "\r", 1},
      {"", true, 10, "{Bksp}{Bksp}{Enter}", "", "\r", 1},  // edit mode on nothing
      {"SMITH", true, 10, "A{Bksp} ", "", "\r", 0},         // the untouched field is back: Space erases
      {"SMITH", true, 10, "A{Bksp}{Bksp}{Enter}", "", "\r", 0},
      {"OLD", true, 10, "a\x01{Enter}", "A", "\r", 1},  // a character outside EntryChars
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.current << "' " << c.script);
    Machine m;
    m.state().FieldLength = static_cast<Int>(c.length);
    m.Type(c.script);
    const screen::LineEditResult r = LineEdit(m.s(), 10, 20, c.current, c.blanks);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(m.Beeps(), c.beeps);
    // A key left over would mean that the editor ended too early.
    EXPECT_EQ(m.KeysLeft(), 0u);
    EXPECT_FALSE(m.screen().CursorVisible());
  }
}

TEST(LineEdit, ScreenOfTheField) {
  Machine m;
  m.state().FieldLength = 10;
  // The script runs out while the editor waits, so the screen is seen in the middle of the entry.
  ASSERT_TRUE(m.RunUntilIdle([&] { LineEdit(m.s(), 10, 20, "SMITH", true); }));
  EXPECT_EQ(m.Text(10, 20, 10), "SMITH     ");
  EXPECT_EQ(m.Text(24, 1, 10), "(Esc) Menu");
  EXPECT_EQ(m.Text(25, 1, 12), "(\x11\xc4\xd9) Accept");
  EXPECT_EQ(m.Text(25, 31, 10), "(\x1b\xc4\xc4) Edit");
  EXPECT_EQ(m.Text(24, 31, 17), "(Space Bar) Erase");
  EXPECT_TRUE(m.screen().CursorVisible());
  EXPECT_EQ(m.screen().Col(), 20);

  // Delete Previous Character first: hints gone, cursor behind the H.
  Machine e;
  e.state().FieldLength = 10;
  e.Type("{Bksp}");
  ASSERT_TRUE(e.RunUntilIdle([&] { LineEdit(e.s(), 10, 20, "SMITH", true); }));
  // Column 20 plus the five letters of SMITH: the first Backspace deleted nothing.
  EXPECT_EQ(e.screen().Col(), 25);
  EXPECT_EQ(e.Text(24, 31, 17), std::string(17, ' '));
  EXPECT_EQ(e.Text(25, 31, 10), std::string(10, ' '));

  // A first character blanks the field.
  Machine j;
  j.state().FieldLength = 10;
  j.Type("J");
  ASSERT_TRUE(j.RunUntilIdle([&] { LineEdit(j.s(), 10, 20, "SMITH", true); }));
  EXPECT_EQ(j.Text(10, 20, 10), "J         ");
  EXPECT_EQ(j.Text(24, 31, 17), std::string(17, ' '));

  // No Erase hint without blanks, no Edit hint for a one-character value.
  Machine n;
  n.state().FieldLength = 10;
  ASSERT_TRUE(n.RunUntilIdle([&] { LineEdit(n.s(), 10, 20, "S", false); }));
  EXPECT_EQ(n.Text(24, 31, 17), std::string(17, ' '));
  EXPECT_EQ(n.Text(25, 31, 10), std::string(10, ' '));
}

// Both prompts accept small letters and answer in capitals. Esc comes back as an answer though it
// is not among the allowed characters; a refused key beeps and the prompt goes on waiting, so 41
// gives 1 after one beep.
TEST(Prompts, AskYesNoAndChooseOne) {
  struct Case {
    std::string_view allowed;  // empty: AskYesNo
    std::string_view script, answer;
    size_t beeps;
  } cases[] = {
      {"", "y", "Y", 0}, {"", "n", "N", 0}, {"", "Y", "Y", 0}, {"", "x{Enter}{F5}N", "N", 3},
      {"", "{Esc}", "\x1b", 0}, {"123", "41", "1", 1}, {"AB", "b", "B", 0}, {"AB", "{Esc}", "\x1b", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allowed << " " << c.script);
    Machine m;
    m.Type(c.script);
    const std::string r = c.allowed.empty() ? screen::AskYesNo(m.s(), 10, 40) : screen::ChooseOne(m.s(), 10, 40, c.allowed);
    EXPECT_EQ(r, c.answer);
    EXPECT_EQ(m.Beeps(), c.beeps);
  }
}

// F2 and F1 are dealt with inside GetCommandKey, which returns the next ordinary key without
// changing its case. The first F2 sets ExpertMode to 1, the second sets it to 7.
TEST(Prompts, CommandKeyHandlesExpertModeAndHelp) {
  Machine m;
  m.Type("{F2}q");
  m.screen().Locate(10, 41);
  EXPECT_EQ(screen::GetCommandKey(m.s()), "q");
  EXPECT_EQ(m.state().ExpertMode, 1);
  EXPECT_EQ(m.Text(2, 72, 8), " EXPERT ");
  EXPECT_EQ(m.screen().Col(), 41);  // the cursor is back where it was
  EXPECT_EQ(m.screen().Row(), 10);
  m.Type("{F2}{F1}r");  // topic 0: no help
  EXPECT_EQ(screen::GetCommandKey(m.s()), "r");
  EXPECT_EQ(m.state().ExpertMode, 7);
  EXPECT_EQ(m.Beeps(), 0u);
}

// Digits enter at the right edge: the first replaces the old value, later ones push it left. In
// 12, Backspace, 3 the 2 is dropped and the result is 13. The field is five wide, so the 6 of
// 123456 is refused, and Backspace with nothing typed beeps.
TEST(NumberEdit, FillsFromTheRight) {
  struct Case {
    std::string_view current, script, value, shown;
    size_t beeps;
  } cases[] = {
      {"7", "12{Enter}", "12", "   12", 0},
      {"7", "{Enter}", "7", "    7", 0},
      {"7", "1a{Enter}", "1", "    1", 1},
      {"7", "123456{Enter}", "12345", "12345", 1},
      {"7", "12{Bksp}3{Enter}", "13", "   13", 0},
      {"7", "{Bksp}{Esc}", "7", "    7", 1},
      {"7", "{Left}9{Enter}", "9", "    9", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script));
    Machine m;
    m.Type(c.script);
    const screen::FieldResult r = screen::NumberEdit(m.s(), 10, 30, 5, c.current);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(m.Text(10, 30, 5), c.shown);
    EXPECT_EQ(m.Beeps(), c.beeps);
  }
}

// After 12, F3 is refused with a beep and Enter has to end the field. After 1 and Backspace
// nothing is typed any more, so the old value 7 is back and F3 works again.
TEST(NumberEdit, AnEndKeyEndsTheFieldOnlyWhileNothingIsTyped) {
  const std::array<std::string, 1> end_keys = {platform::FunctionKey(3)};
  struct Case {
    std::string_view script, value, key;
    size_t beeps;
  } cases[] = {
      {"{F3}", "7", "F3", 0},
      {"12{F3}{Enter}", "12", "Enter", 1},
      {"1{Bksp}{F3}", "7", "F3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script));
    Machine m;
    m.Type(c.script);
    const screen::FieldResult r = screen::NumberEdit(m.s(), 10, 30, 5, "7", {}, end_keys);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.key == end_keys[0] ? "F3" : r.key == m.s().state.EnterKey.key ? "Enter" : "other", c.key);
    EXPECT_EQ(m.Beeps(), c.beeps);
  }
}

// EchoChar writes at the field's position and moves on, and EraseChar takes the last character
// back. The first character also blanks the two places after it, which clears the YZ of the old
// text. The hint is gone once both characters are erased.
TEST(EchoRoutines, HintFollowsTheTypedText) {
  Machine m;
  screen::FixedField f{10, 20, {}};
  m.screen().Locate(10, 20);
  m.screen().Write("XYZ");
  screen::EchoChar(m.s(), f, 'M');
  EXPECT_EQ(m.Text(10, 20, 3), "M  ");  // two blanks after the first character
  EXPECT_EQ(m.Text(25, 24, 31), "(\x1b\xc4\xc4) Delete Previous Character");
  screen::EchoChar(m.s(), f, 'a');
  EXPECT_EQ(m.Text(10, 20, 3), "Ma ");
  EXPECT_EQ(m.screen().Col(), 22);
  screen::EraseChar(m.s(), f);
  screen::EraseChar(m.s(), f);
  EXPECT_EQ(f.p(), 1);
  EXPECT_EQ(m.Text(10, 20, 2), "  ");
  EXPECT_EQ(m.Text(25, 24, 33), std::string(33, ' '));
}

// An unfinished month name keeps the old value on Enter, but a single digit is not accepted: in 8,
// Enter, 9, Enter the first Enter beeps and the result is 89. Enter with nothing typed keeps the
// old value. A Space also ends a complete month name.
TEST(SubFields, MonthNameAndTwoDigits) {
  struct Case {
    bool month;
    std::string_view current, script, value;
    size_t beeps;
  } cases[] = {
      {true, "Jan", "may{Enter}", "May", 0}, {true, "Jan", "MAY ", "May", 0},   {true, "Jan", "Ma{Enter}", "Jan", 0},
      {true, "Jan", "Mz{Bksp}{Bksp}Feb{Enter}", "Feb", 1}, {true, "Jan", "Q{Esc}", "Jan", 1},
      {true, "Jan", "Dec1{Enter}", "Dec", 1},
      {false, "88", "8{Enter}9{Enter}", "89", 1}, {false, "88", "{Enter}", "88", 0}, {false, "88", "123{Enter}", "12", 1},
      {false, "88", "x{F5}07{Enter}", "07", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script));
    Machine m;
    m.Type(c.script);
    const screen::FieldResult r = c.month ? screen::MonthNameField(m.s(), 10, 20, c.current)
                                          : screen::TwoDigitField(m.s(), 10, 20, c.current);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(m.Text(10, 20, r.value.size()), r.value);
    EXPECT_EQ(m.Beeps(), c.beeps);
  }
}

// A letter stays a capital after a blank, a slash or a full stop, but not after an apostrophe, as
// O'neil shows.
TEST(CaseRules, TitleCase) {
  Machine m;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"CHECKING ACCOUNT", "Checking Account"},
      {"SMITH/JONES", "Smith/Jones"},
      {"O'NEIL & SONS", "O'neil & Sons"},
      {"A.B.SMITH", "A.B.Smith"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "AbcdefghijklmnopqrstuvwxyzABC"},  // characters 2 to 26 only
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(screen::TitleCase(m.s(), in), out) << in;
  // Only letters change: the underscore must come back as it is.
  EXPECT_EQ(screen::UpperCase('q'), 'Q');
  EXPECT_EQ(screen::UpperCase('_'), '_');
  EXPECT_EQ(screen::MonthCase("sEP"), "Sep");
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

TEST(WaitForKey, OtherKeysAreNotAvailableAndThePromptComesBack) {
  Machine m;
  int drawn = 0;
  const auto draw = [&] {
    ++drawn;
    screen::PrintAt(m.s(), 24, 4, "PROMPT");
  };
  // WaitForKey expects the prompt to be on the screen already and calls draw only after a refused
  // key. This call and the two refusals make three.
  draw();
  m.Type("x{F9}{Enter}");
  EXPECT_EQ(screen::WaitForKey(m.s(), {m.state().LastMenuKey.key, m.state().EnterKey.key}, draw),
            m.state().EnterKey.key);
  EXPECT_EQ(m.Beeps(), 2u) << "x and F9";
  EXPECT_EQ(drawn, 3) << "drawn once, and again after each unavailable key";
  EXPECT_EQ(m.Text(24, 4, 6), "PROMPT");
  EXPECT_EQ(m.KeysLeft(), 0u);

  // The draw function may be left out when no prompt has to come back.
  m.Type("{Esc}");
  EXPECT_EQ(screen::WaitForKey(m.s(), {"", m.state().LastMenuKey.key}), m.state().LastMenuKey.key)
      << "an unset key in the list never matches, the others still do";
  EXPECT_EQ(m.Beeps(), 2u);
}

}  // namespace
}  // namespace tw::test
