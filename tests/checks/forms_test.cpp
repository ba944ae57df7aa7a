// Check layouts and the image of one check, worked out by hand.
#include "checks/forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/files/encoding.h"

namespace tw::checks {
namespace {

// Columns count from 1, as on paper: At(6, "x") gives five blanks and then x. A col of 0 would
// wrap to a huge size_t, so callers start at 1.
std::string At(int col, std::string_view text) { return std::string(static_cast<size_t>(col - 1), ' ') + std::string(text); }

// The result refers to an element of what ReadyLayouts() returns, so that vector has to outlive
// this call. An unknown key throws and fails the test at once.
const CheckLayout& Layout(std::string_view key) {
  for (const CheckLayout& l : ReadyLayouts())
    if (l.key == key) return l;
  throw std::runtime_error("no layout " + std::string(key));
}

TEST(CheckForms, FiguresAndWordLines) {
  // Amounts are whole cents. 123456 becomes "1,234.56", eight characters, and six stars fill the
  // field to 14.
  EXPECT_EQ(Figures(123456, 14), "******1,234.56");
  EXPECT_EQ(Figures(5, 14), "**********0.05");
  // The largest 32-bit amount takes exactly 13 characters and leaves no room for a star, so 13 is
  // the narrowest figures field that holds all amounts.
  EXPECT_EQ(Figures(2147483647, 13), "21,474,836.47");
  EXPECT_EQ(Figures(100000000, 14), "**1,000,000.00");
  // Broken at a blank, the last line filled with "*".
  EXPECT_EQ(WordLines(123456, 30, 2),
            (std::vector<std::string>{"One Thousand Two Hundred", "Thirty-Four and 56/100********"}));
  EXPECT_EQ(WordLines(100, 20, 1), (std::vector<std::string>{"One and 00/100******"}));
  // The words take 47 characters and the line has 30. An empty vector is the refusal; the words
  // are never cut short.
  EXPECT_TRUE(WordLines(123456, 30, 1).empty()) << "does not fit one line";
  EXPECT_EQ(CheckDate(files::PackDate(1986, 2, 10)), "02/10/1986");
}

TEST(CheckForms, ContinuousCheckByHand) {
  CheckFace face;
  face.number = 205;
  face.date = files::PackDate(1986, 2, 10);
  face.payee = "CITY POWER";
  face.for_text = "ACCT 4471";
  face.amount = 123456;
  face.memo = "FEBRUARY BILL";
  // Index i is form line i + 1. Lines without a field stay empty strings, and the whole vector is
  // compared, so a stray trailing blank would fail too.
  std::vector<std::string> want(21);
  want[1] = At(70, "   205");
  want[3] = At(62, "02/10/1986");
  // Nine blanks and ten letters end the payee at column 19; 44 more blanks reach column 63, so the
  // 14 figures stand in columns 64 to 77.
  want[6] = At(10, "CITY POWER") + std::string(63 - 19, ' ') + "******1,234.56";
  want[8] = At(6, "One Thousand Two Hundred Thirty-Four and 56/100") + std::string(72 - 47, '*');
  want[11] = At(10, "CITY POWER");
  want[12] = At(10, "ACCT 4471");
  want[16] = At(8, "FEBRUARY BILL");
  EXPECT_EQ(CheckImage(Layout("continuous"), face), want);
}

TEST(CheckForms, LaserStubsRepeatTheCheck) {
  CheckFace face;
  face.number = 7;
  face.date = files::PackDate(1987, 12, 31);
  face.payee = "A NAME THAT IS LONGER THAN 26";
  face.amount = 1000;
  const std::vector<std::string> lines = CheckImage(Layout("laser_top"), face);
  ASSERT_EQ(lines.size(), 66u);
  // A stub is one line of 68 characters from column 6. Its payee part is 26 wide, so the name
  // loses its final " 26" here.
  const std::string stub = At(6, "CHECK      7  12/31/1987  A NAME THAT IS LONGER THAN  *********10.00");
  EXPECT_EQ(lines[24], stub);
  EXPECT_EQ(lines[46], stub);
  EXPECT_EQ(lines[9], At(6, "Ten and 00/100" + std::string(72 - 14, '*')));
}

// Every ready layout: its fields on the form, none over another (the test
// pattern's X count is the sum of the field widths), and the words of the
// largest amount on it.
TEST(CheckForms, ReadyLayoutsHoldEveryField) {
  const std::vector<CheckLayout>& layouts = ReadyLayouts();
  ASSERT_EQ(layouts.size(), 4u);
  std::set<std::string> names;
  for (const CheckLayout& l : layouts) {
    SCOPED_TRACE(l.key);
    names.insert(l.name);
    // An optional field may be absent from a layout, so Present() is asked before its cells are
    // counted. Fields of several lines count width times lines.
    std::vector<Field> fields = {l.number, l.date, l.payee, l.figures, l.words, l.address, l.memo};
    fields.insert(fields.end(), l.stubs.begin(), l.stubs.end());
    size_t cells = 0;
    for (const Field& f : fields)
      if (f.Present()) cells += static_cast<size_t>(f.width * f.lines);
    size_t xs = 0;
    const std::vector<std::string> pattern = TestPattern(l);
    ASSERT_EQ(pattern.size(), static_cast<size_t>(l.lines));
    for (const std::string& line : pattern) {
      EXPECT_LE(line.size(), 80u);
      xs += static_cast<size_t>(std::count(line.begin(), line.end(), 'X'));
    }
    // Two fields sharing a cell print one X there but count it twice, which leaves xs below cells.
    EXPECT_EQ(xs, cells) << "fields overlap";
    CheckFace face{9999, files::PackDate(1987, 1, 1), "PAYEE", "FOR", 2147483647, "MEMO"};
    const std::vector<std::string> image = CheckImage(l, face);
    std::string all;
    for (const std::string& line : image) all += line + " ";
    // The full wording is 89 characters, too long for one line of 72, so its beginning and its end
    // are looked for separately.
    EXPECT_NE(all.find("Twenty-One Million"), std::string::npos);
    EXPECT_NE(all.find("and 47/100"), std::string::npos);
    EXPECT_NE(all.find("21,474,836.47"), std::string::npos);
  }
  EXPECT_EQ(names.size(), layouts.size()) << "each layout has a name of its own";
}

TEST(CheckForms, LayoutRefusals) {
  // A field is line, column, width and, for the words, a number of lines. This text has to be
  // accepted first, so that each refusal below comes from its single fault.
  const std::string good = "name = X\nlines = 21\ndate = 1 1 10\npayee = 2 1 40\nfigures = 3 1 14\nwords = 4 1 72 2\n";
  EXPECT_NO_THROW(ParseLayout("good", good));
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"no name", "lines = 21\ndate = 1 1 10\npayee = 2 1 40\nfigures = 3 1 14\nwords = 4 1 72 2\n"},
      {"no lines", "name = X\ndate = 1 1 10\npayee = 2 1 40\nfigures = 3 1 14\nwords = 4 1 72 2\n"},
      {"a field missing", "name = X\nlines = 21\ndate = 1 1 10\npayee = 2 1 40\nfigures = 3 1 14\n"},
      {"off the right edge", good + "memo = 5 60 30\n"},
      {"below the form", good + "memo = 22 1 30\n"},
      {"words too narrow", "name = X\nlines = 21\ndate = 1 1 10\npayee = 2 1 40\nfigures = 3 1 14\nwords = 4 1 40 2\n"},
      {"figures too narrow", "name = X\nlines = 21\ndate = 1 1 10\npayee = 2 1 40\nfigures = 3 1 12\nwords = 4 1 72 2\n"},
      {"a field twice", good + "date = 6 1 10\n"},
      {"an unknown field", good + "colour = 1 1 1\n"},
      {"too few numbers", good + "memo = 5 1\n"},
      {"not a number", good + "memo = 5 x 10\n"},
      {"no equals sign", good + "memo 5 1 10\n"},
  };
  for (const auto& [what, text] : bad) EXPECT_THROW(ParseLayout("bad", text), LayoutError) << what;
}

}  // namespace
}  // namespace tw::checks
