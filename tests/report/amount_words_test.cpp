// The amount in words of a check, over a table worked out by hand.
#include "framework/report/amount_words.h"

#include <gtest/gtest.h>

namespace tw::report {
namespace {

// Whole units are spelled out and the cents follow as two digits over 100, so 5 cents still reads
// "Zero and 05/100". The rows cover the teens, the hyphen between tens and units, and groups of
// three digits that are zero and must leave no word behind, as in "One Million One".
TEST(AmountInWords, Table) {
  struct Case {
    double cents;
    const char* words;
  };
  const Case cases[] = {
      {0, "Zero and 00/100"},
      {5, "Zero and 05/100"},
      {99, "Zero and 99/100"},
      {100, "One and 00/100"},
      {1100, "Eleven and 00/100"},
      {1301, "Thirteen and 01/100"},
      {1999, "Nineteen and 99/100"},
      {2000, "Twenty and 00/100"},
      {2110, "Twenty-One and 10/100"},
      {9999, "Ninety-Nine and 99/100"},
      {10000, "One Hundred and 00/100"},
      {10500, "One Hundred Five and 00/100"},
      {11450, "One Hundred Fourteen and 50/100"},
      {99900, "Nine Hundred Ninety-Nine and 00/100"},
      {100000, "One Thousand and 00/100"},
      {123456, "One Thousand Two Hundred Thirty-Four and 56/100"},
      {1200000, "Twelve Thousand and 00/100"},
      {1000001, "Ten Thousand and 01/100"},
      {10000000, "One Hundred Thousand and 00/100"},
      {10001700, "One Hundred Thousand Seventeen and 00/100"},
      {100000000, "One Million and 00/100"},
      {100000100, "One Million One and 00/100"},
      {200300000, "Two Million Three Thousand and 00/100"},
      // The largest 4-byte amount: 2,147,483,647 cents.
      {2147483647,
       "Twenty-One Million Four Hundred Seventy-Four Thousand Eight Hundred Thirty-Six and 47/100"},
  };
  for (const Case& c : cases) {
    const auto words = AmountInWords(c.cents);
    // The result is optional, so this must be an ASSERT: going on with an empty one would
    // dereference it in the next line.
    ASSERT_TRUE(words.has_value()) << c.cents;
    EXPECT_EQ(*words, c.words) << c.cents;
  }
}

TEST(AmountInWords, RefusesWhatNoCheckHolds) {
  // 2147483648 is one cent above the largest row of the table, and 12.5 is in range but not a
  // whole number of cents. A refusal is an empty result, not an exception or a text.
  for (const double cents : {-1.0, -100.0, 2147483648.0, 12.5, 1e300})
    EXPECT_FALSE(AmountInWords(cents).has_value()) << cents;
}

}  // namespace
}  // namespace tw::report
