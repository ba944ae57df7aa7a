// checks: check layouts and the image of one check.
// A layout is data (checks/layouts/*.layout, built into the program): the
// lines of one form and where each field stands on it. The image of a check
// is exactly that many lines, each field put at its row and column.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/state.h"

namespace tw::checks {

// A field: row and column on the form (from 1), its width and lines.
struct Field {
  int row = 0;  // 0: the layout has no such field
  int col = 0;
  int width = 0;
  int lines = 1;
  bool Present() const { return row > 0; }
};

struct CheckLayout {
  std::string key;   // the layout file's name without ".layout"
  std::string name;  // what the screen shows
  int lines = 0;     // lines of one form
  Field number, date, payee, figures, words, address, memo;
  std::vector<Field> stubs;  // voucher lines: number, date, payee, amount
};

// A layout file that cannot be used; the text names the line and why.
struct LayoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads a layout's text ("key = numbers" lines, "#" comments): every field
// within the form's lines and 80 columns, the words wide enough for the
// largest amount a transaction holds.
CheckLayout ParseLayout(std::string_view key, std::string_view text);

// The ready layouts, in the order the screen offers them.
const std::vector<CheckLayout>& ReadyLayouts();

// What one check prints.
struct CheckFace {
  Int number = 0;         // the check number
  Int date = 0;           // packed date
  std::string payee;      // the payee's name, trailing blanks removed
  std::string for_text;   // the payee's for/from text: the address line
  double amount = 0;      // cents, 1 .. the largest amount
  std::string memo;       // the transaction's first memo line
};

// The amount in figures, commas between thousands, filled on the left with
// "*" to `width`: "****1,234.56".
std::string Figures(double cents, int width);
// The amount in words broken at blanks into at most `lines` lines of
// `width`, the last filled with "*" to the width.
std::vector<std::string> WordLines(double cents, int width, int lines);
// The date as the check shows it: "03/05/1987".
std::string CheckDate(Int packed);

// The lines of one check (layout.lines of them, trailing blanks removed).
std::vector<std::string> CheckImage(const CheckLayout& layout, const CheckFace& face);
// Every field filled with "X" to its width: a form to align the paper by.
std::vector<std::string> TestPattern(const CheckLayout& layout);

}  // namespace tw::checks
