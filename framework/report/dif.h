// Tallywick framework: the Data Interchange Format, as spreadsheet programs
// read it. A table of rows (tuples) of cells (vectors, one per column):
//
//   TABLE / 0,1 / "title"      the header items, each a topic line, a
//   VECTORS / 0,columns / ""   numbers line "0,n" and a string line
//   TUPLES / 0,rows / ""
//   DATA / 0,0 / ""
//   -1,0 / BOT                 each row begins with a special item
//   0,1234.56 / V              a number: type 0, its value, indicator V
//   1,0 / "text"               a string: type 1, 0, the text in quotes
//   -1,0 / EOD                 the end of the data
//
// Lines end in CR LF. Money goes out as dollars with exactly two decimals,
// made from the whole cents digit by digit (never through a binary
// fraction); a quote inside a string is doubled; control bytes are blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::report {

struct DifCell {
  enum class Kind { kText, kNumber };
  Kind kind = Kind::kText;
  std::string value;  // the text, or the number as written

  static DifCell Text(std::string_view text);
  // Whole cents as dollars: 123456 is "1234.56", -5 is "-0.05".
  static DifCell Money(double cents);
  static DifCell Integer(long value);
  bool operator==(const DifCell&) const = default;
};

struct DifTable {
  std::string title;
  std::vector<std::vector<DifCell>> rows;
  // The widest row's cells: what VECTORS says.
  size_t Columns() const;
};

// Cents as the dollars DIF writes: an optional "-", the dollars, ".", two
// digits. The amount is rounded to whole cents first.
std::string DifDollars(double cents);

// The whole file.
std::string DifText(const DifTable& table);

}  // namespace tw::report
