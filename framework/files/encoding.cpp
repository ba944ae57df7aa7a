// Tallywick framework: the field encodings of the data-diskette files.
#include "framework/files/encoding.h"

#include <cmath>
#include <string>

namespace tw::files {

namespace {

// Only lengthens, filling with zero bytes, so putting a field into a longer record leaves the
// bytes after that field alone.
void Grow(std::string& rec, size_t end) {
  if (rec.size() < end) rec.resize(end, '\0');
}

std::string Number(double v) {
  std::string s = std::to_string(v);
  // Zeros are stripped only when there is a point: 2.500000 becomes 2.5 and 100.000000 becomes
  // 100. Infinities and NaN print without one and pass unchanged.
  if (auto dot = s.find('.'); dot != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

}  // namespace

uint8_t GetByte(std::string_view rec, size_t offset) {
  return offset < rec.size() ? static_cast<uint8_t>(rec[offset]) : 0;
}

void PutByte(std::string& rec, size_t offset, int value) {
  // Checked before Grow, so a refused value leaves the record as it was; PutWord, PutAmount and
  // PutReal keep the same order.
  if (value < 0 || value > 255) throw EncodingError("byte value " + std::to_string(value) + " is out of range 0..255");
  Grow(rec, offset + 1);
  rec[offset] = static_cast<char>(value);
}

Int GetWord(std::string_view rec, size_t offset) {
  const unsigned lo = GetByte(rec, offset), hi = GetByte(rec, offset + 1);
  // The bytes FF FF join to 65535, which the signed cast turns into -1.
  return static_cast<Int>(static_cast<uint16_t>(lo | (hi << 8)));
}

void PutWord(std::string& rec, size_t offset, int value) {
  if (value < -32768 || value > 32767)
    throw EncodingError("word value " + std::to_string(value) + " is out of range -32768..32767");
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(value));
  Grow(rec, offset + 2);
  rec[offset] = static_cast<char>(u & 0xFF);
  rec[offset + 1] = static_cast<char>(u >> 8);
}

int SignMagnitudeValue(uint8_t byte) { return byte <= 128 ? (byte == 128 ? 0 : byte) : -(byte - 128); }

uint8_t SignMagnitudeByte(int value) {
  if (value < -127 || value > 127)
    throw EncodingError("signed byte value " + std::to_string(value) + " is out of range -127..127");
  // -1 gives 129 and -127 gives 255. Zero is stored as 0, so the other zero, 128, is accepted on
  // reading but not written.
  return static_cast<uint8_t>(value >= 0 ? value : 128 - value);
}

std::string GetText(std::string_view rec, size_t offset, size_t n) {
  // The bytes the record has, blanks for those it lacks.
  std::string out = offset < rec.size() ? std::string(rec.substr(offset, n)) : std::string();
  // The copy holds at most n bytes by now, so this can only pad, not cut.
  out.resize(n, ' ');
  return out;
}

void PutText(std::string& rec, size_t offset, size_t n, std::string_view text) {
  Grow(rec, offset + n);
  // All n bytes are written, so no tail of a longer earlier text survives.
  for (size_t i = 0; i < n; ++i) rec[offset + i] = i < text.size() ? text[i] : ' ';
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// --- Amounts --------------------------------------------------------------------

double WholeCents(double cents) { return std::round(cents); }

// The strict bound agrees with WholeCents: 0.49 rounds to 0, while 0.5 rounds to 1 and is not
// zero.
bool IsZeroAmount(double cents) { return std::fabs(cents) < 0.5; }

std::array<uint8_t, 4> EncodeAmount(int32_t cents) {
  // Two's complement, high 16-bit word first, each word low byte first.
  const auto u = static_cast<uint32_t>(cents);
  // 65538 is 0x00010002, so high is 1 and low is 2, stored as 01 00 02 00; DecodeAmount joins them
  // in the same order.
  const uint16_t high = static_cast<uint16_t>(u >> 16), low = static_cast<uint16_t>(u & 0xFFFF);
  return {static_cast<uint8_t>(high & 0xFF), static_cast<uint8_t>(high >> 8), static_cast<uint8_t>(low & 0xFF),
          static_cast<uint8_t>(low >> 8)};
}

int32_t DecodeAmount(std::span<const uint8_t, 4> b) {
  const uint32_t high = b[0] | (b[1] << 8), low = b[2] | (b[3] << 8);
  return static_cast<int32_t>((high << 16) | low);
}

double GetAmount(std::string_view rec, size_t offset) {
  const std::array<uint8_t, 4> b{GetByte(rec, offset), GetByte(rec, offset + 1), GetByte(rec, offset + 2),
                                 GetByte(rec, offset + 3)};
  return static_cast<double>(DecodeAmount(b));
}

void PutAmount(std::string& rec, size_t offset, double cents) {
  const double v = WholeCents(cents);
  // The test is negated so that NaN, which fails both comparisons, is refused too. It looks at the
  // rounded value: 2147483647.4 still fits, 2147483647.5 does not.
  if (!(v >= kAmountMin && v <= kAmountMax))
    throw EncodingError("amount of " + Number(cents) + " cents is out of range for a 4-byte amount");
  const auto b = EncodeAmount(static_cast<int32_t>(v));
  Grow(rec, offset + 4);
  for (size_t i = 0; i < 4; ++i) rec[offset + i] = static_cast<char>(b[i]);
}

// --- Microsoft Binary Format ---------------------------------------------------------

double MbfToDouble(std::span<const uint8_t, 4> b) {
  if (b[3] == 0) return 0.0;
  // Puts back the implied leading 1 where the sign bit sits. The bytes 00 00 00 81 give the
  // mantissa 2^23 and the exponent 129, so the value is 2^23 x 2^(129 - 152) = 1.
  const uint32_t mantissa = 0x800000u | (static_cast<uint32_t>(b[2] & 0x7F) << 16) | (b[1] << 8) | b[0];
  // 0.1mmm... x 2^(exponent - 128)
  const double v = std::ldexp(static_cast<double>(mantissa), b[3] - 128 - 24);
  return (b[2] & 0x80) ? -v : v;
}

std::array<uint8_t, 4> DoubleToMbf(double value) {
  // Must come before frexp, which leaves the exponent unspecified for infinities and NaN.
  if (!std::isfinite(value)) throw EncodingError("a 4-byte real cannot hold " + Number(value));
  if (value == 0.0) return {0, 0, 0, 0};
  int e = 0;
  const double f = std::frexp(std::fabs(value), &e);  // 0.5 <= f < 1
  double m = std::round(std::ldexp(f, 24));          // 2^23 .. 2^24
  // A fraction just below 1 can round up to 2^24, one bit too many. Halving it and raising the
  // exponent keeps the value, and this has to precede the range checks because it can push the
  // exponent past 255.
  if (m >= 16777216.0) {
    m = 8388608.0;
    ++e;
  }
  const int exponent = e + 128;
  if (exponent > 255) throw EncodingError("real value " + Number(value) + " is too large for a 4-byte real");
  if (exponent < 1) return {0, 0, 0, 0};
  const auto bits = static_cast<uint32_t>(m) & 0x7FFFFFu;
  // The sign takes the place of the dropped leading 1. For 1.0, frexp gives 0.5 and e = 1, hence
  // 00 00 00 81; -1.0 gives 00 00 80 81.
  return {static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>((bits >> 8) & 0xFF),
          static_cast<uint8_t>(((bits >> 16) & 0x7F) | (value < 0 ? 0x80 : 0)), static_cast<uint8_t>(exponent)};
}

double GetReal(std::string_view rec, size_t offset) {
  const std::array<uint8_t, 4> b{GetByte(rec, offset), GetByte(rec, offset + 1), GetByte(rec, offset + 2),
                                 GetByte(rec, offset + 3)};
  return MbfToDouble(b);
}

void PutReal(std::string& rec, size_t offset, double value) {
  const auto b = DoubleToMbf(value);
  Grow(rec, offset + 4);
  for (size_t i = 0; i < 4; ++i) rec[offset + i] = static_cast<char>(b[i]);
}

// --- Dates -------------------------------------------------------------------------------

Int PackDate(int year, int month, int day) {
  if (year < 1980 || year > 2079) throw EncodingError("year " + std::to_string(year) + " is outside 1980..2079");
  if (month < 1 || month > 12) throw EncodingError("month " + std::to_string(month) + " is outside 1..12");
  if (day < 1 || day > 31) throw EncodingError("day " + std::to_string(day) + " is outside 1..31");
  const int offset = year - 1980;
  // 1986 has offset 6 and is stored as 6; 2050 has offset 70 and is stored as -6, which is 122 in
  // seven bits.
  const int field = offset < 64 ? offset : (-(offset - 64)) & 0x7F;  // seven-bit signed field
  return static_cast<Int>(static_cast<uint16_t>((field << 9) | (month << 5) | day));
}

std::optional<CalendarDate> UnpackDate(Int word) {
  const auto u = static_cast<uint16_t>(word);
  int field = (u >> 9) & 0x7F;
  if (field >= 64) field -= 128;  // the negative form
  // Undoes the negative form: 122 was read as -6, and 64 + 6 gives offset 70, the year 2050.
  const int offset = field >= 0 ? field : 64 - field;
  const int month = (u >> 5) & 0x0F, day = u & 0x1F;
  // The mask already limits the day to 31. The length of the month is not looked at, so February
  // 31 is returned as a date.
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  return CalendarDate{1980 + offset, month, day};
}

std::string DateText(Int word) {
  const auto d = UnpackDate(word);
  if (!d) return Blanks(9);
  // "Mmm dd yy": the day right-aligned in two places, the year in two
  // digits (a date's day is 1..31 and its year 1980..2108).
  const std::string_view month = kMonthAbbreviations.substr(static_cast<size_t>(d->month - 1) * 3, 3);
  const int yy = d->year % 100;
  const char text[9] = {month[0], month[1], month[2], ' ',
                        d->day < 10 ? ' ' : static_cast<char>('0' + d->day / 10), static_cast<char>('0' + d->day % 10),
                        ' ', static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10)};
  // The array has no terminating zero, so the length must be passed.
  return std::string(text, sizeof text);
}

Int PackDate(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return 0;
  std::string t(text);
  // Nine characters guarantee that the substr calls below start inside the text, however short the
  // input.
  t.resize(9, ' ');
  // A number as typed: leading blanks, then digits up to the first other character.
  auto number = [](std::string_view digits) {
    int v = 0;
    bool any = false;
    for (char c : digits) {
      if (c == ' ' && !any) continue;
      if (c < '0' || c > '9') break;
      v = v * 10 + (c - '0');
      any = true;
    }
    return v;
  };
  int month = 0;
  // The match is case-sensitive; an unknown name leaves month 0, which UnpackDate reports as no
  // date.
  for (size_t m = 0; m < 12; ++m)
    if (kMonthAbbreviations.substr(3 * m, 3) == std::string_view(t).substr(0, 3)) month = static_cast<int>(m) + 1;
  // Keeps the day within its five bits, so that a typed 45 becomes 13 instead of spilling into the
  // month.
  const int day = number(std::string_view(t).substr(4, 2)) & 31;
  const int year = number(std::string_view(t).substr(7, 2));
  int y = year >= 80 ? year - 80 : year + 20;
  // "50" gives offset 70 and then -6; for Jan 1 the sum is -3072 + 32 + 1 = -3039, the same word
  // the numeric PackDate builds with shifts.
  if (y >= 64) y = -(y - 64);
  return static_cast<Int>(y * 512 + month * 32 + day);
}

int DaysInCalendarMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2) {
    // Century years are leap years only when divisible by 400: 2000 has 29 days in February, 2100
    // has 28.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return kDays[static_cast<size_t>(month - 1)];
}

}  // namespace tw::files
