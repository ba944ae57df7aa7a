// The field encodings: words, sign-magnitude bytes, amounts, reals, dates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/files/encoding.h"
#include "framework/text/text.h"
#include "tests/files/fixture.h"

namespace tw::files::test {
namespace {

struct AmountCase {
  double cents;
  const char* bytes;
};

TEST(Amount, StoredHighWordFirstAndReadBack) {
  const AmountCase cases[] = {
      {0, "00 00 00 00"},          {1, "00 00 01 00"},          {-1, "FF FF FF FF"},
      {100, "00 00 64 00"},        {-100, "FF FF 9C FF"},       {32768, "00 00 00 80"},
      {65535, "00 00 FF FF"},      {65536, "01 00 00 00"},      {2147483647, "FF 7F FF FF"},
      {-2147483648.0, "00 80 00 00"}, {-65536, "FF FF 00 00"}, {123456789, "5B 07 15 CD"},
  };
  for (const AmountCase& c : cases) {
    std::string rec;
    PutAmount(rec, 0, c.cents);
    EXPECT_EQ(ShowHex(rec), ShowHex(Hex(c.bytes))) << "amount " << c.cents;
    EXPECT_EQ(GetAmount(Hex(c.bytes), 0), c.cents) << "bytes " << c.bytes;
  }
}

TEST(Amount, RoundsToWholeCentsAndRefusesWhatDoesNotFit) {
  const std::pair<double, double> rounding[] = {{1.5, 2}, {-1.5, -2}, {0.4, 0}, {-0.4, 0}, {99.49, 99}, {2147483647.4, 2147483647}};
  for (const auto& [in, out] : rounding) {
    std::string rec;
    PutAmount(rec, 0, in);
    EXPECT_EQ(GetAmount(rec, 0), out) << "amount " << in;
  }
  for (double bad : {2147483648.0, -2147483649.0, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    std::string rec(4, '\x55');
    EXPECT_THROW(PutAmount(rec, 0, bad), EncodingError) << "amount " << bad;
    EXPECT_EQ(rec, std::string(4, '\x55')) << "a refused amount must leave the bytes alone";
  }
  EXPECT_TRUE(IsZeroAmount(0.49));
  EXPECT_TRUE(IsZeroAmount(-0.49));
  EXPECT_FALSE(IsZeroAmount(0.5));
}

TEST(Word, LittleEndianSignedAndRangeChecked) {
  const std::pair<int, const char*> cases[] = {{0, "00 00"}, {1, "01 00"}, {-1, "FF FF"}, {3135, "3F 0C"},
                                               {-20000, "E0 B1"}, {32767, "FF 7F"}, {-32768, "00 80"}};
  for (const auto& [value, bytes] : cases) {
    std::string rec;
    PutWord(rec, 0, value);
    EXPECT_EQ(ShowHex(rec), ShowHex(Hex(bytes))) << "word " << value;
    EXPECT_EQ(GetWord(Hex(bytes), 0), value) << "bytes " << bytes;
  }
  std::string rec;
  EXPECT_THROW(PutWord(rec, 0, 32768), EncodingError);
  EXPECT_THROW(PutWord(rec, 0, -32769), EncodingError);
  EXPECT_THROW(PutByte(rec, 0, 256), EncodingError);
  EXPECT_EQ(GetWord("\x01", 0), 1) << "a word cut short reads its missing byte as 0";
}

TEST(SignMagnitude, Bytes) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {127, 127}, {129, -1}, {130, -2}, {200, -72}, {255, -127}, {128, 0}};
  for (const auto& [byte, value] : cases) EXPECT_EQ(SignMagnitudeValue(static_cast<uint8_t>(byte)), value) << "byte " << byte;
  EXPECT_EQ(SignMagnitudeByte(-1), 129);
  EXPECT_EQ(SignMagnitudeByte(-127), 255);
  EXPECT_EQ(SignMagnitudeByte(5), 5);
  EXPECT_THROW(SignMagnitudeByte(128), EncodingError);
  EXPECT_THROW(SignMagnitudeByte(-128), EncodingError);
}

TEST(Text, BlankFilledAndCut) {
  std::string rec;
  PutText(rec, 2, 5, "AB");
  EXPECT_EQ(rec, std::string("\0\0AB   ", 7));
  PutText(rec, 2, 5, "ABCDEFG");
  EXPECT_EQ(rec.substr(2), "ABCDE");
  EXPECT_EQ(GetText("XY", 0, 4), "XY  ") << "a text cut short reads blanks";
}

struct RealCase {
  double value;
  const char* bytes;
};

TEST(Mbf, KnownValues) {
  const RealCase cases[] = {
      {0.0, "00 00 00 00"},  {1.0, "00 00 00 81"},   {-1.0, "00 00 80 81"},  {0.5, "00 00 00 80"},
      {10.0, "00 00 20 84"}, {105.5, "00 00 53 87"}, {-12.125, "00 00 C2 84"}, {0.1, "CD CC 4C 7D"},
      {8400.0, "00 40 03 8E"},
  };
  for (const RealCase& c : cases) {
    const auto b = DoubleToMbf(c.value);
    EXPECT_EQ(ShowHex(std::string(b.begin(), b.end())), ShowHex(Hex(c.bytes))) << "real " << c.value;
    const std::string bytes = Hex(c.bytes);
    EXPECT_FLOAT_EQ(static_cast<float>(GetReal(bytes, 0)), static_cast<float>(c.value)) << "bytes " << c.bytes;
  }
}

TEST(Mbf, ZeroExponentIsZeroWhateverTheMantissa) {
  EXPECT_EQ(GetReal(Hex("FF FF FF 00"), 0), 0.0);
  EXPECT_EQ(GetReal(Hex("12 34 80 00"), 0), 0.0);
}

TEST(Mbf, RoundsToNearest) {
  const double ulp = std::ldexp(1.0, -23);  // one unit in the last place for values in [1, 2)
  const std::pair<double, double> cases[] = {
      {1.0 + 0.25 * ulp, 1.0}, {1.0 + 0.75 * ulp, 1.0 + ulp}, {-(1.0 + 0.75 * ulp), -(1.0 + ulp)},
      {2.0 - 0.25 * ulp, 2.0}, {1.0 / 3.0, 0.3333333432674407958984375},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(MbfToDouble(DoubleToMbf(in)), out) << "real " << in;
}

TEST(Mbf, OutOfRangeIsAnError) {
  const double largest = std::ldexp(1.0 - std::ldexp(1.0, -24), 127);
  EXPECT_EQ(MbfToDouble(DoubleToMbf(largest)), largest);
  EXPECT_EQ(ShowHex(std::string(reinterpret_cast<const char*>(DoubleToMbf(largest).data()), 4)), "FF FF 7F FF");
  for (double bad : {std::ldexp(1.0, 127), -std::ldexp(1.0, 127), 1e39, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THROW(DoubleToMbf(bad), EncodingError) << "real " << bad;
  // Below the smallest magnitude the format holds: 0.
  EXPECT_EQ(MbfToDouble(DoubleToMbf(1e-45)), 0.0);
  EXPECT_EQ(MbfToDouble(DoubleToMbf(std::ldexp(1.0, -128))), std::ldexp(1.0, -128));
}

struct DateCase {
  CalendarDate date;
  int packed;
  const char* text;
};

TEST(PackedDate, PacksUnpacksAndShows) {
  const DateCase cases[] = {
      {{1986, 1, 31}, 3135, "Jan 31 86"},
      {{1980, 1, 1}, 33, "Jan  1 80"},
      {{2000, 1, 1}, 20 * 512 + 33, "Jan  1 00"},
      {{2002, 2, 5}, 22 * 512 + 64 + 5, "Feb  5 02"},
      {{2043, 12, 31}, 63 * 512 + 12 * 32 + 31, "Dec 31 43"},
      // Offsets of 64 and above in their negative form: 2045 is offset 65, stored -1.
      {{2045, 1, 1}, -512 + 33, "Jan  1 45"},
      {{2079, 12, 31}, -35 * 512 + 12 * 32 + 31, "Dec 31 79"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(PackDate(c.date.year, c.date.month, c.date.day), c.packed) << c.text;
    const auto d = UnpackDate(static_cast<Int>(c.packed));
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(*d, c.date) << c.text;
    EXPECT_EQ(DateText(static_cast<Int>(c.packed)), c.text);
  }
}

TEST(PackedDate, NoDateAndTheYearWithoutAForm) {
  EXPECT_EQ(DateText(0), std::string(9, ' '));
  EXPECT_FALSE(UnpackDate(0));
  EXPECT_FALSE(UnpackDate(6 * 512 + 31)) << "month 0";
  EXPECT_FALSE(UnpackDate(6 * 512 + 32)) << "day 0";
  EXPECT_FALSE(UnpackDate(6 * 512 + 13 * 32 + 1)) << "month 13";
  EXPECT_EQ(DateText(6 * 512 + 15 * 32 + 1), std::string(9, ' '));
  // 2044 (offset 64) packs like 1980.
  EXPECT_EQ(PackDate(2044, 3, 1), PackDate(1980, 3, 1));
  EXPECT_THROW(PackDate(1979, 1, 1), EncodingError);
  EXPECT_THROW(PackDate(2080, 1, 1), EncodingError);
  EXPECT_THROW(PackDate(1986, 13, 1), EncodingError);
  EXPECT_THROW(PackDate(1986, 1, 32), EncodingError);
}

TEST(PackedDate, TextFormPacksAsTyped) {
  struct Case {
    std::string_view text;
    int packed;
  } cases[] = {
      {"Jan 31 86", 6 * 512 + 1 * 32 + 31},
      {"Dec  1 80", 12 * 32 + 1},
      {"Feb 29 00", 20 * 512 + 2 * 32 + 29},
      {"Jul  4 43", 63 * 512 + 7 * 32 + 4},
      {"Mar 15 45", -1 * 512 + 3 * 32 + 15},  // offset 65: the negative form
      {"Jun 30 79", -35 * 512 + 6 * 32 + 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackDate(c.text), c.packed) << c.text;
    EXPECT_EQ(DateText(static_cast<Int>(c.packed)), c.text) << c.packed;
  }
  EXPECT_EQ(PackDate("         "), 0);
  EXPECT_EQ(PackDate(""), 0);
  // Year 44 (offset 64) has no form of its own: it packs like year 80.
  EXPECT_EQ(PackDate("Jan  1 44"), PackDate("Jan  1 80"));
  for (int year = 0; year < 100; ++year) {
    if (year == 44) continue;
    std::string text = "Aug  9 " + std::string(year < 10 ? "0" : "") + std::to_string(year);
    EXPECT_EQ(DateText(PackDate(text)), text);
  }
}

// Every one of the 65,536 words shows as nine characters. A word with a
// month 1..12, a day 1..31 and a year field that names an offset 0..99 (the
// seven bits read 0..63, or -1..-35 in the negative form) is a date, and its
// text packs back to the same word; the others (no month or day, month
// 13..15, a field of -36..-64 whose offset 100..128 no two-digit year packs
// to) still give nine characters. The samples are worked by hand from the
// bit layout: day in bits 0-4, month in 5-8, the signed year field in 9-15.
TEST(PackedDate, EveryWordIsNineCharactersAndDatesRoundTrip) {
  const struct {
    int word;
    const char* text;
  } samples[] = {
      {0, "         "},
      {3135, "Jan 31 86"},                   // 6 * 512 + 1 * 32 + 31
      {3077, "         "},                   // month 0
      {3104, "         "},                   // day 0
      {3489, "         "},                   // month 13
      {20 * 512 + 33, "Jan  1 00"},          // field 20: 2000
      {63 * 512 + 12 * 32 + 31, "Dec 31 43"},  // the largest positive field: 2043
      {-401, "Mar 15 45"},                   // field -1: offset 65, 2045
      {-17505, "Dec 31 79"},                 // field -35: offset 99, 2079
      {-18399, "Jan  1 80"},                 // field -36: offset 100, 2080 (damaged)
      {-32735, "Jan  1 08"},                 // field -64: offset 128, 2108 (damaged)
      {-32768 + 12 * 32 + 31, "Dec 31 08"},
      {-1, "         "},                     // month 15
  };
  for (const auto& c : samples) EXPECT_EQ(DateText(static_cast<Int>(c.word)), c.text) << c.word;

  int dates = 0, blanks = 0;
  for (int w = -32768; w <= 32767; ++w) {
    const Int word = static_cast<Int>(w);
    const std::string text = DateText(word);
    ASSERT_EQ(text.size(), 9u) << w;
    const int field = w >> 9;  // the signed seven-bit year field
    const int month = (w >> 5) & 15, day = w & 31;
    const bool date = month >= 1 && month <= 12 && day >= 1 && field >= -35;
    if (text == std::string(9, ' ')) ++blanks;
    if (!date) continue;
    ++dates;
    ASSERT_EQ(PackDate(text), word) << w << " " << text;
  }
  // 12 months x 31 days x 99 year fields (0..63 and -35..-1).
  EXPECT_EQ(dates, 12 * 31 * 99);
  // Words without month 1..12 or day 1..31: 128 fields x (4 x 32 + 12 x 1).
  EXPECT_EQ(blanks, 128 * (4 * 32 + 12));
}

TEST(PackedDate, DaysOfTheMonth) {
  const std::tuple<int, int, int> cases[] = {{1986, 2, 28}, {1988, 2, 29}, {2000, 2, 29}, {2100, 2, 28}, {1986, 9, 30}, {1986, 12, 31}};
  for (const auto& [y, m, days] : cases) EXPECT_EQ(DaysInCalendarMonth(y, m), days) << y << "-" << m;
}

}  // namespace
}  // namespace tw::files::test

TEST(RightAligned, NumbersFillTheirFieldFromTheRight) {
  struct Case {
    long n;
    int width;
    std::string_view text;
  } cases[] = {{7, 3, "  7"}, {120, 5, "  120"}, {32767, 5, "32767"}, {123456, 5, "123456"}, {-5, 4, "  -5"}, {0, 0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(tw::text::RightAligned(c.n, c.width), c.text) << c.n << " in " << c.width;
  EXPECT_EQ(tw::text::Number3(42), " 42");
}

// Every byte value at every place of a line, on backgrounds next to the
// bytes that matter (blank, 0x1F, DEL's neighbour 0x7E, 0xFF): exactly NUL,
// BEL..CR, Ctrl-Z, ESC and DEL turn blank, each by itself. The line is
// longer than two words of eight bytes, so a byte is tried in every place
// of a word and in the bytes after the last whole word.
TEST(BlankControls, OnlyTheControlBytesTurnBlankWhereverTheyStand) {
  const std::string_view controls("\x00\x07\x08\x09\x0a\x0b\x0c\x0d\x1a\x1b\x7f", 11);
  for (const char background : {'A', ' ', '\x1f', '\x7e', '\xff'}) {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      const bool control = controls.find(c) != std::string_view::npos;
      for (size_t at = 0; at < 19; ++at) {
        std::string line(19, background);
        line[at] = c;
        std::string expected = line;
        if (control) expected[at] = ' ';
        ASSERT_EQ(tw::text::HasControls(line), control) << b << " at " << at << " on " << int(background);
        ASSERT_EQ(tw::text::BlankControls(line), expected) << b << " at " << at << " on " << int(background);
        tw::text::BlankControlsIn(line);
        ASSERT_EQ(line, expected) << b << " at " << at << " on " << int(background);
      }
    }
  }
  // Several in one word and in the next, bytes around them kept.
  std::string line("AB\x07" "C\x1b" "D\x7f" "E\x00\x1a" "F\x0d", 12);
  EXPECT_TRUE(tw::text::HasControls(line));
  tw::text::BlankControlsIn(line);
  EXPECT_EQ(line, "AB C D E  F ");
  EXPECT_FALSE(tw::text::HasControls(""));
  EXPECT_FALSE(tw::text::HasControls("\x80\x9f\xe1\x20\x7e\x1f\x1c\x06\x0e"));
}
