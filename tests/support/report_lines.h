// Reading the lines of a report in tests: a line by its text, a field by
// its column, the body of a printed page, and the golden-file check.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw::test {

using Lines = std::vector<std::string>;

// The first line containing `text` / starting with `prefix`; "" when none.
std::string FindLine(const Lines& lines, std::string_view text);
std::string LineStarting(const Lines& lines, std::string_view prefix);
bool Contains(const Lines& lines, std::string_view text);

// `width` characters of `line` from `column` (1-based), blanks past its end.
std::string Field(std::string_view line, int column, size_t width = 12);

// The body lines of printed page `page` (66 lines a page): lines 2.. of the
// page up to line 55, trailing empty lines dropped (line 1 of page 1 is the
// printer set-up string).
Lines PageBody(const Lines& lines, int page);

// Compares `lines` (each ended by a line feed) with the golden file
// tests/<relative> byte for byte and names the first line that differs.
// With TALLYWICK_UPDATE_GOLDEN set the file is written instead: check every
// line of a new or changed golden file by hand before committing it.
void ExpectGolden(const Lines& lines, const std::filesystem::path& relative);

}  // namespace tw::test
