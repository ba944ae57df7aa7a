// Month names, packed dates, the date field and the active-month screen.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

#include "framework/dates/dates.h"
#include "framework/dates/month_box.h"
#include "framework/screen/basic.h"
#include "tests/screen/machine.h"

namespace tw::test {
namespace {

TEST(Dates, YearOfAMonthOfTheDataYear) {
  SharedState b;
  b.MonthNames = "JulAugSepOctNovDecJanFebMarAprMayJun1986";
  b.TodayDate = "Mar 15 88";
  EXPECT_EQ(dates::StartYear(b), 1986);
  const std::array<int, 12> july = {1986, 1986, 1986, 1986, 1986, 1986, 1987, 1987, 1987, 1987, 1987, 1987};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(dates::YearOf(b, m), july[static_cast<size_t>(m - 1)]) << m;
  // A name that is no calendar name goes by its place after the first month.
  b.MonthNames = "OctNovDecXxxFebMarAprMayJunJulAugSep1986";
  EXPECT_EQ(dates::YearOf(b, 3), 1986);
  EXPECT_EQ(dates::YearOf(b, 4), 1987);
  // Without four digits for the year: the year of today's date.
  b.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec19 6";
  EXPECT_EQ(dates::YearOf(b, 5), 1988);
  b.TodayDate = "Mar 15 02";
  EXPECT_EQ(dates::StartYear(b), 2002);
  b.TodayDate = "";
  EXPECT_EQ(dates::StartYear(b), 1980);
}

TEST(Dates, FullMonthNamesOfADataYear) {
  const std::string july = dates::BuildFullMonthNames("JulAugSepOctNovDecJanFebMarAprMayJun1986");
  ASSERT_EQ(july.size(), 108u);
  EXPECT_EQ(july.substr(0, 9), "July     ");
  EXPECT_EQ(july.substr(9 * 2, 9), "September");
  EXPECT_EQ(july.substr(9 * 6, 9), "January  ");  // month 7 of the data year
  EXPECT_EQ(july.substr(9 * 10, 9), "May      ");
  EXPECT_EQ(dates::FullMonthName("JanFebMarAprMayJunJulAugSepOctNovDec1988", 2), "February ");
  EXPECT_EQ(dates::FullMonthName("JanFebMarAprMayJunJulAugSepOctNovDec1988", 0), "         ");
}

TEST(Dates, ClockDate) {
  EXPECT_EQ(dates::ClockDate("03-05-1988"), "Mar  5 88");
  EXPECT_EQ(dates::ClockDate("12-25-2001"), "Dec 25 01");
  EXPECT_EQ(dates::ClockDate("01-01-1980"), "");  // the clock was never set
  EXPECT_EQ(dates::ClockDate("13-01-1988"), "");
  Machine m;
  EXPECT_EQ(dates::ClockDate(m.s()), "Mar 15 88");
}

TEST(Dates, LongDateOfTodayForHeadings) {
  struct Case {
    std::string_view today, expected;
  } cases[] = {
      {"Mar 15 88", "March 15, 1988"},
      {"Dec 22 26", "December 22, 2026"},  // years before 80 are this century's
      {"Jan  5 80", "January  5, 1980"},
      {"Sep 30 43", "September 30, 2043"},
      {"", ""},
      {"Xyz 01 88", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(dates::LongDate(c.today), c.expected) << c.today;
}

struct FieldCase {
  std::string_view default_date, script, date, key;
  size_t beeps;
  bool utility = false;
};

TEST(DateField, SubFields) {
  const FieldCase cases[] = {
      {"Jan 15 88", "Feb{Enter}29{Enter}87{Enter}28{Enter}{Enter}", "Feb 28 87", "\r", 1},  // no Feb 29 in 87
      {"Jan 15 88", "Feb{Enter}29{Enter}88{Enter}", "Feb 29 88", "\r", 0},
      {"Jan 15 88", "Feb{Enter}29{Enter}00{Enter}", "Feb 29 00", "\r", 0},
      {"Jan 15 88", "May{Enter}{Enter}{Enter}", "May 15 88", "\r", 0},
      {"Jan 15 88", "Mzay{Enter}{Enter}{Enter}", "May 15 88", "\r", 1},  // the z is refused
      {"Jan 15 88", "may {Enter}{Enter}", "May 15 88", "\r", 0},
      {"Jan 15 88", "{Enter}{Enter}{Enter}", "Jan 15 88", "\r", 0},
      {"Jan 15 88", "Ju{Enter}{Enter}{Enter}", "Jan 15 88", "\r", 0},  // fewer than three letters
      {"Jan 15 88", "{Enter}3{Enter}{Enter}", "Jan  3 88", "\r", 0},
      {"Jan 15 88", "{Enter}07{Enter}{Enter}", "Jan  7 88", "\r", 0},
      {"Jan 15 88", "Feb{Enter}30{Enter}{Enter}", "Feb  3 88", "\r", 1},  // 30 is beyond February
      {"Jan 15 88", "Apr{Enter}31{Enter}{Enter}", "Apr  3 88", "\r", 1},
      {"Jan 15 88", "{Enter}123{Enter}{Enter}", "Jan 12 88", "\r", 1},  // a third digit
      {"Jan 15 88", "{Enter}0{Enter}{Enter}{Enter}", "Jan 15 88", "\r", 1},  // 0 starts the day again
      {"Jan 15 88", "{Enter}x{Enter}{Enter}", "Jan 15 88", "\r", 1},
      {"Jan 15 88", "{Enter}{Enter}8{Enter}9{Enter}", "Jan 15 89", "\r", 1},
      {"Jan 15 88", "{Enter}{Enter}{Esc}{Esc}Mar{Enter}{Enter}{Enter}", "Mar 15 88", "\r", 0},
      {"Jan 31 88", "Feb{Enter}{Enter}28{Enter}{Enter}", "Feb 28 88", "\r", 1},  // the kept 31 does not fit
      {"Jan 15 88", "{Esc}", "Jan 15 88", "\x1b", 0},
      {"Jan 15 88", "F{F4}", "Jan 15 88", std::string_view("\0>", 2), 0},
      {"Jan 15 88", "{Up}{Enter}{Enter}{Enter}", "Jan 15 88", "\r", 1},
      {"Jan 15 88", "{Up}", "Jan 15 88", std::string_view("\0H", 2), 0, true},
      {"Jan 15 88", "{F3}", "Jan 15 88", std::string_view("\0=", 2), 0, true},
      {"         ", "{Enter}", "         ", "\r", 0, true},  // a blank date stays blank
      {"         ", "{Enter}Jun{Enter}{Enter}5{Enter}{Enter}88{Enter}", "Jun  5 88", "\r", 3},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.default_date << "' " << c.script << (c.utility ? " (utility)" : ""));
    Machine m;
    m.Type(c.script);
    dates::DateFieldOptions o;
    o.utility_form = c.utility;
    const dates::DateResult r = dates::DateField(m.s(), 10, 20, c.default_date, o);
    EXPECT_EQ(r.date, c.date);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(m.Beeps(), c.beeps);
    EXPECT_EQ(m.KeysLeft(), 0u);
    EXPECT_FALSE(m.screen().CursorVisible());
    if (r.key == "\r") {
      EXPECT_EQ(m.Text(10, 20, 9), c.date);
    }
  }
}

TEST(DateField, DeleteHintWhileTyping) {
  Machine m;
  m.Type("F");
  ASSERT_TRUE(m.RunUntilIdle([&] { dates::DateField(m.s(), 10, 20, "Jan 15 88"); }));
  EXPECT_EQ(m.Text(10, 20, 9), "F   15 88");
  EXPECT_EQ(m.Text(25, 24, 31), "(\x1b\xc4\xc4) Delete Previous Character");
  EXPECT_TRUE(m.screen().CursorVisible());
  EXPECT_EQ(m.screen().Col(), 21);
}

TEST(SelectActiveMonth, Screen) {
  Machine m;
  ASSERT_TRUE(m.RunUntilIdle([&] { dates::SelectActiveMonth(m.s(), "Select Another Month"); }));
  EXPECT_EQ(m.Text(4, 30, 20), "Select Another Month");
  EXPECT_EQ(m.Text(8, 34, 11), "  January  ");
  EXPECT_EQ(m.Text(19, 36, 8), "December");
  EXPECT_EQ(m.Text(10, 24, 10), " Active \x1a ");  // March
  EXPECT_EQ(m.Attr(10, 24), attr::kBar);
  EXPECT_EQ(m.Text(10, 35, 10), " March    ");
  EXPECT_EQ(m.Attr(10, 35), attr::kBar);
  EXPECT_EQ(m.Attr(9, 36), attr::kNormal);
  EXPECT_EQ(m.Text(21, 16, 23), std::string(23, ' '));
  EXPECT_EQ(m.Row(23), std::string(80, '\xcd'));
  EXPECT_EQ(m.Text(25, 1, 15), "(Esc) Last Menu");
  EXPECT_EQ(m.Text(24, 70, 8), "( \x18 ) Up");

  Machine e;
  e.state().ExpertMode = 1;
  e.Type("J");
  ASSERT_TRUE(e.RunUntilIdle([&] { dates::SelectActiveMonth(e.s(), "Select Another Month"); }));
  EXPECT_EQ(e.Text(21, 16, 23), " Or Enter New Month J  ");
  EXPECT_EQ(e.Attr(21, 36), attr::kBar);
}

TEST(SelectActiveMonth, Keys) {
  struct Case {
    int expert;
    std::string_view script;
    bool changed;
    int month;
    size_t beeps;
  } cases[] = {
      {7, "{Enter}", true, 3, 0},
      {7, "{Down}{Enter}", true, 4, 0},
      {7, "{Up}{Up}{Up}{Enter}", true, 12, 0},  // before month 1 comes month 12
      {7, "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", true, 1, 0},
      {7, "{Down}{Esc}", false, 3, 0},
      {7, "J{Esc}", false, 3, 1},  // letters need expert mode
      {1, "Jun", true, 6, 0},
      {1, "jUL", true, 7, 0},
      {1, "Jx{Bksp}{Bksp}dec", true, 12, 2},  // nothing left to delete: no meaning
      {1, "Ma{Enter}{Bksp}ay", true, 5, 1},
      {1, "Ma{Down}{Enter}", true, 4, 0},  // Up or Down leave the typing
      {1, "X{Esc}", false, 3, 1},
      {7, "{F2}Sep", true, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.expert << " " << c.script);
    Machine m;
    m.state().ExpertMode = static_cast<Int>(c.expert);
    m.Type(c.script);
    EXPECT_EQ(dates::SelectActiveMonth(m.s(), "Select Another Month"), c.changed);
    EXPECT_EQ(m.state().ActiveMonth, c.month);
    EXPECT_EQ(m.Beeps(), c.beeps);
  }
}

// The month box under options the three month screens do not all use: marks
// that follow the choice, a list without wrap-around from a first month,
// names taken by Enter, the prompt row, the two rules and the Expert Mode
// label.
struct BoxSetup {
  std::string table = dates::BuildFullMonthNames("JanFebMarAprMayJunJulAugSepOctNovDec1988");
  std::array<dates::MonthMark, 2> marks = {{{25, " From  \x1a ", 2}, {47, " \x1b To ", 4}}};
  dates::MonthBoxOptions o;
  BoxSetup() {
    o.title = "Select Range of Months";
    o.month_table = table;
    o.layout = {36, 2, 2, 1, 1};
    o.marks = marks;
  }
};

TEST(MonthBox, KeysByOptions) {
  using dates::MonthTyping;
  constexpr MonthTyping kThird = MonthTyping::kThirdLetterTakes, kEnter = MonthTyping::kEnterTakes;
  struct Case {
    bool wrap;
    int first, bar, expert;
    MonthTyping typing;
    int help;
    std::string_view script;
    int month;  // 0: left with Last Menu
    size_t beeps, clicks;
  } cases[] = {
      {true, 1, 1, 7, kThird, 0, "{Up}{Enter}", 12, 0, 0},
      {true, 1, 12, 7, kThird, 0, "{Down}{Down}{Enter}", 2, 0, 0},
      {false, 1, 1, 7, kThird, 0, "{Up}{Enter}", 1, 0, 0},  // no wrap-around: the bar stops
      {false, 5, 5, 7, kEnter, 0, "{Up}{Up}{Down}{Enter}", 6, 0, 0},
      {false, 5, 11, 7, kEnter, 0, "{Down}{Down}{Down}{Enter}", 12, 0, 0},
      {true, 1, 3, 7, kThird, 0, "{Down}{Esc}", 0, 0, 0},
      {true, 1, 3, 7, kThird, 0, "J{Esc}", 0, 1, 0},  // letters need expert mode
      {true, 1, 3, 7, kThird, 0, "{F1}{Esc}", 0, 1, 0},  // no help topic: Help is not available
      {true, 1, 3, 1, kThird, 0, "Jul", 7, 0, 0},  // the third letter takes the month
      {true, 1, 3, 1, kThird, 0, "Ju{Enter}{Esc}", 0, 1, 0},
      {true, 1, 3, 1, kThird, 0, "J1{Esc}", 0, 1, 0},
      {true, 1, 3, 1, kThird, 0, "{Bksp}{Esc}", 0, 1, 0},
      {false, 1, 3, 1, kEnter, 0, "Ju{Enter}", 6, 0, 0},  // the first month the name begins
      {false, 7, 7, 1, kEnter, 0, "Ju{Enter}", 7, 0, 0},  // ... from the first month on
      {false, 7, 7, 1, kEnter, 0, "Jun{Enter}", 7, 1, 0},
      {false, 1, 3, 1, kEnter, 0, "Jul{Enter}", 7, 0, 0},
      {false, 1, 3, 1, kEnter, 0, "Janu{Enter}", 1, 1, 0},  // a fourth letter is not available
      {false, 1, 3, 1, kEnter, 0, "J1{Enter}", 1, 1, 0},
      {false, 1, 3, 1, kEnter, 0, "x{Esc}", 0, 1, 0},  // no month starts with x
      {false, 1, 3, 1, kEnter, 0, "{Bksp}Ma{Bksp}{Bksp}D{Enter}", 12, 0, 1},
      {false, 1, 3, 1, kEnter, 0, "Ma{Down}{Enter}", 4, 0, 0},  // Up or Down leave the typing
      {false, 1, 3, 7, kEnter, 0, "{F2}Sep{Enter}", 9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wrap " << c.wrap << " first " << c.first << " bar " << c.bar << " expert "
                                    << c.expert << (c.typing == kEnter ? " Enter takes " : " ") << c.script);
    Machine m;
    m.state().ExpertMode = static_cast<Int>(c.expert);
    m.Type(c.script);
    BoxSetup box;
    box.o.wrap = c.wrap;
    box.o.first_month = c.first;
    box.o.typing = c.typing;
    box.o.help_topic = c.help;
    const std::optional<int> month = dates::MonthBox(m.s(), box.o, c.bar);
    EXPECT_EQ(month.value_or(0), c.month);
    EXPECT_EQ(m.Beeps(), c.beeps);
    EXPECT_EQ(m.Clicks(), c.clicks);
    EXPECT_EQ(m.KeysLeft(), 0u);
  }
}

TEST(MonthBox, RowsMarksAndPromptByOptions) {
  Machine m;
  m.state().ExpertMode = 1;
  BoxSetup box;
  box.o.prompt = " Or Enter Start Month ";
  m.Type("{Down}");
  ASSERT_TRUE(m.RunUntilIdle([&] { dates::MonthBox(m.s(), box.o, 3); }));
  // The bar moved from March to April: one blank either side of the name
  // under it, two in normal colours on the other rows.
  EXPECT_EQ(m.Text(10, 34, 13), "  March      ");
  EXPECT_EQ(m.Attr(10, 35), attr::kNormal);
  EXPECT_EQ(m.Text(11, 34, 13), "  April      ");
  EXPECT_EQ(m.Attr(11, 34), attr::kNormal);
  EXPECT_EQ(m.Attr(11, 35), attr::kBar);
  EXPECT_EQ(m.Attr(11, 45), attr::kBar);
  EXPECT_EQ(m.Attr(11, 46), attr::kNormal);
  EXPECT_EQ(m.Text(9, 25, 9), " From  \x1a ");
  EXPECT_EQ(m.Attr(9, 25), attr::kBar);
  EXPECT_EQ(m.Text(11, 47, 6), " \x1b To ");
  EXPECT_EQ(m.Text(10, 25, 9), std::string(9, ' '));
  // The prompt ends just before the input box at column 36.
  EXPECT_EQ(m.Text(21, 14, 25), " Or Enter Start Month    ");
  EXPECT_EQ(m.Attr(21, 36), attr::kBar);
  EXPECT_EQ(m.Row(23), std::string(80, '\xcd'));
  EXPECT_EQ(m.Text(24, 32, 17), std::string(17, ' '));

  // The marks follow new months and the prompt changes over the screen on
  // view, which is not cleared.
  screen::PrintAt(m.s(), 22, 1, "kept");
  box.marks = {{{25, " From  \x1a ", 4}, {47, " \x1b To ", 6}}};
  box.o.prompt = " Or Enter Finish Month ";
  box.o.first_month = 4;
  ASSERT_TRUE(m.RunUntilIdle([&] { dates::MonthBox(m.s(), box.o, 6, dates::MonthBoxStart::kListOnly); }));
  EXPECT_EQ(m.Text(22, 1, 4), "kept");
  EXPECT_EQ(m.Text(9, 25, 9), std::string(9, ' '));
  EXPECT_EQ(m.Text(11, 25, 9), " From  \x1a ");
  EXPECT_EQ(m.Text(11, 47, 6), std::string(6, ' '));
  EXPECT_EQ(m.Text(13, 47, 6), " \x1b To ");
  EXPECT_EQ(m.Attr(13, 35), attr::kBar);
  EXPECT_EQ(m.Attr(11, 35), attr::kNormal);
  EXPECT_EQ(m.Text(21, 13, 26), " Or Enter Finish Month    ");
}

TEST(MonthBox, RuleAndExpertModeLabelByOptions) {
  Machine m;
  BoxSetup box;
  box.o.layout = {35, 1, 1, 1, 1};
  box.o.rule = dates::MonthBoxRule::kWithStatus;
  box.o.expert_key_shown = true;
  m.Type("{F2}");
  ASSERT_TRUE(m.RunUntilIdle([&] { dates::MonthBox(m.s(), box.o, 1); }));
  ASSERT_GE(m.frames().size(), 2u);
  const platform::TextScreen& before = m.frames()[m.frames().size() - 2];
  EXPECT_EQ(before.RowText(24).substr(31, 17), "(F2 ) Expert Mode");
  EXPECT_EQ(before.RowText(23), std::string(79, '\xcd') + " ");
  EXPECT_EQ(before.Shown(8, 34).attr, attr::kBar);  // the bar frames the name by one blank
  EXPECT_EQ(before.Shown(8, 44).attr, attr::kBar);
  EXPECT_EQ(before.Shown(8, 45).attr, attr::kNormal);
  // With expert mode on the label goes and the prompt shows.
  EXPECT_EQ(m.Text(24, 32, 17), std::string(17, ' '));
  EXPECT_EQ(m.Text(21, 16, 20), " Or Enter New Month ");
  EXPECT_EQ(m.Row(23), std::string(79, '\xcd') + " ");
}

}  // namespace
}  // namespace tw::test
