// Reading the lines of a report in tests.
#include "tests/support/report_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tw::test {

// The first match wins, and an empty result means that no line held the text.
std::string FindLine(const Lines& lines, std::string_view text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return l;
  return {};
}

std::string LineStarting(const Lines& lines, std::string_view prefix) {
  for (const std::string& l : lines)
    if (l.starts_with(prefix)) return l;
  return {};
}

bool Contains(const Lines& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::string Field(std::string_view line, int column, size_t width) {
  std::string padded(line);
  // Padding first lets a short line give blanks where substr would throw or return less: column 2,
  // width 3 of "AB" gives "B" and two blanks.
  padded.resize(std::max(padded.size(), static_cast<size_t>(column - 1) + width), ' ');
  return padded.substr(static_cast<size_t>(column - 1), width);
}

Lines PageBody(const Lines& lines, int page) {
  Lines body;
  // A page takes 66 lines, of which at most the first 55 are body: page 2 covers indexes 66 to
  // 120. Page 1 also leaves out index 0. Empty lines at the end are dropped, but lines of blanks
  // stay.
  const size_t start = static_cast<size_t>(66 * (page - 1));
  for (size_t i = start + (page == 1 ? 1 : 0); i < start + 55 && i < lines.size(); ++i) body.push_back(lines[i]);
  while (!body.empty() && body.back().empty()) body.pop_back();
  return body;
}

void ExpectGolden(const Lines& lines, const std::filesystem::path& relative) {
  const std::filesystem::path path = std::filesystem::path(TALLYWICK_SOURCE_DIR) / "tests" / relative;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  // Setting the variable to any value, even an empty one, rewrites the golden file and compares
  // nothing.
  if (std::getenv("TALLYWICK_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string want = ss.str();
  // The whole text decides; the split into lines below only serves to name the first line that
  // differs.
  if (want == text) return;
  Lines expected;
  std::stringstream ws(want);
  for (std::string l; std::getline(ws, l);) expected.push_back(l);
  for (size_t i = 0; i < std::max(expected.size(), lines.size()); ++i) {
    const std::string e = i < expected.size() ? expected[i] : "<none>";
    const std::string g = i < lines.size() ? lines[i] : "<none>";
    ASSERT_EQ(e, g) << relative << ": line " << i + 1 << " differs";
  }
  // Reached, for example, when the golden file lacks its last newline, which getline does not
  // reveal.
  FAIL() << relative << ": the same lines, but the line ends differ";
}

}  // namespace tw::test
