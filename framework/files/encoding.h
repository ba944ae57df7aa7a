// Tallywick framework: the field encodings of the data-diskette files.
// Words, sign-magnitude bytes, blank-filled texts, amounts (whole cents in a
// 32-bit integer stored high word first), 4-byte Microsoft Binary Format
// reals and packed dates. Records are held as byte strings; every accessor
// takes the record and the field's offset. Reads past the end of a short
// record see zero bytes; a value that does not fit its field is an
// EncodingError, never a silent wrap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/state/state.h"
#include "platform/dos_files.h"

namespace tw::files {

// A value that cannot be stored in its field (an amount beyond 32 bits, a
// real beyond the range of the 4-byte format, a word beyond 16 bits). It is
// a file error (overflow, 6) so that, raised inside a file routine, it goes
// to the disk-error dialogue like every other failure of a write.
class EncodingError : public platform::FileError {
 public:
  explicit EncodingError(std::string detail)
      : platform::FileError(platform::dos_error::kOverflow, std::string(), std::move(detail)) {}
};

// --- Bytes, words and texts -------------------------------------------------

uint8_t GetByte(std::string_view rec, size_t offset);
void PutByte(std::string& rec, size_t offset, int value);  // 0..255

// Signed 16-bit word, low byte first.
Int GetWord(std::string_view rec, size_t offset);
void PutWord(std::string& rec, size_t offset, int value);  // -32768..32767

// Sign-magnitude byte: 1..127 are +1..+127, 129..255 are -1..-127; 0 and 128
// are 0.
int SignMagnitudeValue(uint8_t byte);
uint8_t SignMagnitudeByte(int value);  // -127..127

// Text n: n bytes, blank-filled on the right; longer texts are cut.
std::string GetText(std::string_view rec, size_t offset, size_t n);
void PutText(std::string& rec, size_t offset, size_t n, std::string_view text);
std::string Blanks(size_t n);

// --- Amounts ------------------------------------------------------------------

inline constexpr double kAmountMin = -2147483648.0;
inline constexpr double kAmountMax = 2147483647.0;

// Whole cents, rounded to the nearest (halves away from zero).
double WholeCents(double cents);
// An amount counts as zero when its absolute value is below half a cent.
bool IsZeroAmount(double cents);

std::array<uint8_t, 4> EncodeAmount(int32_t cents);
int32_t DecodeAmount(std::span<const uint8_t, 4> bytes);
double GetAmount(std::string_view rec, size_t offset);
// Rounds to whole cents; throws EncodingError outside the 32-bit range.
void PutAmount(std::string& rec, size_t offset, double cents);

// --- Microsoft Binary Format reals ----------------------------------------------

// Bytes 0-2 the mantissa (byte 2 bit 7 the sign, the leading 1 implied),
// byte 3 the exponent biased by 128; exponent 0 is the value 0.
double MbfToDouble(std::span<const uint8_t, 4> bytes);
// Rounds the mantissa to the nearest 24 bits. Throws EncodingError for
// values of magnitude 2^127 or more, infinities and NaN; magnitudes below the
// smallest the format holds (2^-129) become 0.
std::array<uint8_t, 4> DoubleToMbf(double value);
double GetReal(std::string_view rec, size_t offset);
void PutReal(std::string& rec, size_t offset, double value);

// --- Packed dates -----------------------------------------------------------------

// day + 32 x month + 512 x year offset; the offset is year - 1980, and offsets
// of 64 and above are stored in their negative form -(offset - 64) in the
// seven bits 9-15. 2044 (offset 64) thus has no form of its own and packs
// like 1980.
struct CalendarDate {
  int year = 0;   // 1980..2079
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  bool operator==(const CalendarDate&) const = default;
};

// Throws EncodingError for a year outside 1980..2079, a month outside 1..12
// or a day outside 1..31 (calendar checks are the caller's).
Int PackDate(int year, int month, int day);
// No date (0, or a zero or impossible month or day): nullopt. A damaged
// word whose seven-bit field reads as an offset past 99 gives its year
// (up to 2108) as it is.
std::optional<CalendarDate> UnpackDate(Int word);
// The nine-character date of a word, the one date form of reports and
// screens: "Jan 31 86", "Feb  5 02" (the day with a leading blank, the
// two-digit year with a leading zero); nine blanks for no date. Always nine
// characters, also for damaged words (the last two digits of the year).
std::string DateText(Int word);
// The word of a nine-character date: month name in characters 1-3, day in
// 5-6, two-digit year in 8-9; years 80..99 are offsets 0..19, 00..79 offsets
// 20..99 (44, offset 64, has no form of its own and packs like 80). Blank
// or empty text packs as 0.
Int PackDate(std::string_view text);
// Days of a calendar month, leap years included.
int DaysInCalendarMonth(int year, int month);

inline constexpr std::string_view kMonthAbbreviations = "JanFebMarAprMayJunJulAugSepOctNovDec";

}  // namespace tw::files
