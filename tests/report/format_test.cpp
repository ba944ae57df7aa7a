// Amount formats: money fields, commas, whole dollars, percentages, figures.
#include "framework/report/format.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tw::report {
namespace {

// Shared by the Money and MoneyWide cases: n is the number of places left of the point, one of
// which a minus sign uses up, not the width of the field.
struct MoneyCase {
  double cents;
  int n;
  std::string expected;
};

TEST(FormatTest, MoneyField) {
  // Cents are rounded first, so 12.6 prints as .13 and -0.3 as .00 with no minus. A number too
  // wide loses its left end without a mark: 12345.67 with n = 3 keeps 345.67, and -12345.67 with n
  // = 5 loses its minus.
  const MoneyCase cases[] = {
      {0, 9, "         .00"},      {5, 9, "         .05"},     {-5, 9, "        -.05"},
      {123456, 9, "     1234.56"}, {-99, 9, "        -.99"},   {-100, 9, "       -1.00"},
      {100, 9, "        1.00"},    {0.3, 9, "         .00"},   {-0.3, 9, "         .00"},
      {12.6, 9, "         .13"},   {2530, 4, "  25.30"},      {1234567, 3, "345.67"},
      {-1234567, 5, "12345.67"},   {-123456, 9, "    -1234.56"}, {7, 0, ".07"},
  };
  for (const auto& c : cases) {
    const std::string got = Money(c.cents, c.n);
    EXPECT_EQ(got, c.expected) << "Money(" << c.cents << ", " << c.n << ")";
    EXPECT_EQ(got.size(), static_cast<size_t>(c.n + 3)) << "length of Money(" << c.cents << ", " << c.n << ")";
  }
}

TEST(FormatTest, ZeroTestAndWholeDollarRounding) {
  // Less than half a cent either way counts as zero; half a cent itself does not.
  EXPECT_TRUE(IsZero(0.49));
  EXPECT_TRUE(IsZero(-0.49));
  EXPECT_FALSE(IsZero(0.5));
  EXPECT_FALSE(IsZero(-0.5));
  // Both sides are in cents, and halves go away from zero: 149 gives 100, 150 gives 200 and -150
  // gives -200.
  const std::pair<double, double> cases[] = {{49, 0},     {50, 100},    {-50, -100}, {149, 100},  {150, 200},
                                             {-149, -100}, {-150, -200}, {0, 0},      {-49, 0},    {99999, 100000}};
  for (const auto& [x, expected] : cases) EXPECT_EQ(RoundDollars(x), expected) << "RoundDollars(" << x << ")";
}

TEST(FormatTest, CommasOfTwelveCharacterFields) {
  // Commas take the place of leading blanks, so the field keeps its 12 characters. When the text
  // with commas would need 13, as 10,000,000.00 does, the commas are all left out and no digit is
  // lost.
  const std::pair<double, std::string> cases[] = {
      {99999, "      999.99"},       {100000, "    1,000.00"},    {-123456, "   -1,234.56"},
      {-99999999, " -999,999.99"},   {-100000000, " -1000000.00"},  // -1,000,000.00: out of range
      {123456789, "1,234,567.89"},   {999999999, "9,999,999.99"},
      {1000000000, " 10000000.00"},  // 10,000,000.00: out of range
      {0, "         .00"},           {-5, "        -.05"},
  };
  for (const auto& [cents, expected] : cases) EXPECT_EQ(MoneyCommas(cents), expected) << "MoneyCommas(" << cents << ")";
  // The rule on a field itself keeps its length.
  EXPECT_EQ(Commas("     1234.56"), "    1,234.56");
  EXPECT_EQ(Commas("  1234567.89"), "1,234,567.89");
  EXPECT_EQ(Commas("      999.99"), "      999.99");
  // A 13-character field (n = 10) takes commas the same way.
  EXPECT_EQ(MoneyCommas(-100000000, 10), "-1,000,000.00");
}

struct WholeCase {
  double cents;
  int width;
  std::string expected;
};

TEST(FormatTest, WholeDollarFields) {
  // Dollars are rounded before the fit is tested: -999999949 gives -9,999,999, ten characters,
  // while one cent further from zero rounds to -10,000,000 and fills the field with stars. At -1e9
  // even width 11 expects stars, though -10,000,000 has 11 characters, so the width alone does not
  // set the limit.
  const WholeCase cases[] = {
      {49, 8, "       0"},           {50, 9, "        1"},          {-50, 10, "        -1"},
      {0, 11, "          0"},        {-49, 10, "         0"},       {1234567, 8, "   12346"},
      {123456789, 10, " 1,234,568"}, {123456789, 11, "  1,234,568"}, {-999999949, 10, "-9,999,999"},
      {-999999950, 10, "**********"},  // rounds to -10,000,000.00
      {-1e9, 8, "********"},         {-1e9, 9, "*********"},        {-1e9, 11, "***********"},
      {1e10, 8, "********"},  // 100,000,000 dollars: nine digits do not fit
      {99999949, 8, "  999999"}, {99999950, 8, " 1000000"},     {150, 10, "         2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WholeDollars(c.cents, c.width), c.expected) << "WholeDollars(" << c.cents << ", " << c.width << ")";
}

struct PercentCase {
  double part, whole;
  // The text expected when whole is 0, and the one for a percentage that does not fit.
  std::string_view zero, overflow;
  std::string expected;
};

TEST(FormatTest, PercentageFields) {
  // The result is part * 100 / whole to one decimal in six characters: 999.4 of 1000 is 99.94 and
  // prints as 99.9. 10 of 1 is 1000.0 and overflows; so does -1 of 1, although -100.0 is six
  // characters long.
  const PercentCase cases[] = {
      {253, 1000, kPercentZeroWhole, kPercentOverflow, "  25.3"},
      {1, 3, kPercentZeroWhole, kPercentOverflow, "  33.3"},
      {2, 3, kPercentZeroWhole, kPercentOverflow, "  66.7"},
      {0, 100, kPercentZeroWhole, kPercentOverflow, "    .0"},
      {5, 0, kPercentZeroWhole, kPercentOverflow, "    .0"},
      {5, 0, kPercentIncomeAnalysis, kPercentIncomeAnalysis, " ***.*"},
      {10, 1, kPercentZeroWhole, kPercentOverflow, "****.*"},
      {10, 1, kPercentIncomeAnalysis, kPercentIncomeAnalysis, " ***.*"},
      {-1, 4, kPercentZeroWhole, kPercentOverflow, " -25.0"},
      {1, 1, kPercentZeroWhole, kPercentOverflow, " 100.0"},
      {-1, 1, kPercentZeroWhole, kPercentOverflow, "****.*"},
      {999.4, 1000, kPercentZeroWhole, kPercentOverflow, "  99.9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Percent(c.part, c.whole, c.zero, c.overflow), c.expected)
        << "Percent(" << c.part << ", " << c.whole << ")";
}

TEST(FormatTest, FigureFormat) {
  // Seven characters, with decimals giving way to fit: 1234.5678 becomes 1234.57 and -123456.7
  // becomes -123457. Stars appear when the whole part alone is too long, as with -1234567. 0.1f is
  // slightly above 0.1 as a double, and that excess must not show.
  const std::pair<double, std::string> cases[] = {
      {12.5, "   12.5"},    {12.125, " 12.125"}, {3, "      3"},       {0.5, "     .5"},
      {-0.25, "   -.25"},   {1234.5678, "1234.57"}, {12345678, "*******"}, {0, "      0"},
      {1.1, "    1.1"},    {100, "    100"},     {-0.0001, "      0"}, {1234567, "1234567"},
      {-3.25, "  -3.25"},   {8.5, "    8.5"},     {0.1f, "     .1"},   {-1234567, "*******"},
      {-123456.7, "-123457"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(Figure(value), expected) << "Figure(" << value << ")";
}

TEST(FormatTest, WideMoneyFieldsKeepRoomForBothCommas) {
  // n + 5 characters: "##,###,###.##" for 8 places, one more # for 9.
  const MoneyCase cases[] = {
      {0, 8, "          .00"},        {5, 8, "          .05"},         {-5, 8, "         -.05"},
      {12345, 8, "       123.45"},    {123456, 8, "     1,234.56"},    {-123456, 8, "    -1,234.56"},
      {123456789, 8, " 1,234,567.89"}, {9999999999, 8, "99,999,999.99"},
      {-999999999, 8, "-9,999,999.99"}, {123456, 9, "      1,234.56"},
      {123456789012, 9, "234,567,890.12"},  // the last 9 dollar places only, as in Money
  };
  for (const MoneyCase& c : cases) {
    EXPECT_EQ(MoneyWide(c.cents, c.n), c.expected) << c.cents << " in " << c.n;
    // Two characters more than Money, one for each comma, so even a full field such as
    // 99,999,999.99 keeps its commas.
    EXPECT_EQ(MoneyWide(c.cents, c.n).size(), static_cast<size_t>(c.n + 5)) << c.cents;
  }
}

TEST(FormatTest, QuantitiesOnTheirPoint) {
  // These are plain quantities, not cents. 3.125 is exact in binary and so a true tie: 3.13 and
  // -3.13 show halves going away from zero, where rounding to even would give 3.12. 12345.60 needs
  // eight characters, one too many.
  const std::pair<double, std::string> cases[] = {
      {10.5, "  10.50"}, {1, "   1.00"},   {250.5, " 250.50"}, {3.25, "   3.25"},  {0.5, "    .50"},
      {-33.5, " -33.50"}, {3.125, "   3.13"}, {-3.125, "  -3.13"}, {0, "    .00"}, {9999.99, "9999.99"},
      {12345.6, "*******"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(Decimals2(value), expected) << "Decimals2(" << value << ")";
}

}  // namespace
}  // namespace tw::report

namespace tw::report {
namespace {

// A German locale made for the test in a folder of its own (the machine may
// have none installed), switched on for LC_NUMERIC only while a case runs.
class GermanNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("tallywick-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const std::string make = "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    // localedef can return non-zero for mere warnings and still write the locale, so the test is
    // skipped only when the output is absent too.
    if (std::system(make.c_str()) != 0 && !std::filesystem::exists(dir_ / "de_DE.UTF-8"))
      GTEST_SKIP() << "localedef cannot make de_DE.UTF-8 here";
    ::setenv("LOCPATH", dir_.c_str(), 1);
    // setlocale searches the folder named by LOCPATH, so the variable has to be set before this
    // call.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 does not load";
  }
  void TearDown() override {
    // The locale belongs to the whole process; left in force, it would put decimal commas into
    // later tests. TearDown also runs after a skip in SetUp.
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_;
};

TEST_F(GermanNumbers, FiguresAndMoneyKeepTheDecimalPoint) {
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 62.5);
  // Without this check the test could pass with no decimal comma in force and prove nothing.
  ASSERT_EQ(std::string(printed), "62,5") << "the locale is in force: printf takes its decimal comma";
  EXPECT_EQ(Figure(62.5), "   62.5");
  EXPECT_EQ(Figure(-0.125), "  -.125");
  EXPECT_EQ(Figure(1234.5678), "1234.57");
  EXPECT_EQ(Money(6250, 9), "       62.50");
  EXPECT_EQ(MoneyCommas(123456789, 9), "1,234,567.89");
}

}  // namespace
}  // namespace tw::report
