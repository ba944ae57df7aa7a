// Tallywick framework: building report lines.
#include "framework/report/line.h"

#include "framework/report/format.h"

namespace tw::report {

// Fills runs of one character into a report line and places texts and amounts by a layout's
// columns, each Put for a column ending in Line::Put, so the line grows as needed.
Line& Line::Fill(int column, size_t count, char c) {
  if (column < 1) {
    // Cells left of column 1 are cut from the count: column -2 with count 5 loses 3 and draws 2
    // from column 1.
    const size_t cut = static_cast<size_t>(1 - static_cast<long>(column));
    if (cut >= count) return *this;
    count -= cut;
    column = 1;
  }
  const size_t at = static_cast<size_t>(column - 1);
  if (text_.size() < at + count) text_.resize(at + count, ' ');
  std::char_traits<char>::assign(text_.data() + at, count, c);
  return *this;
}

void LineLayout::Put(Line& line, size_t i, std::string_view text) const {
  if (i >= columns_.size()) return;
  const Column& c = columns_[i];
  std::string field(text.substr(0, static_cast<size_t>(c.width)));
  // Padding to the full width also blanks what a longer earlier text left in the column.
  field.resize(static_cast<size_t>(c.width), ' ');
  line.Put(c.column, field);
}

void LineLayout::Put(Line& line, size_t i, double cents) const {
  if (i >= columns_.size()) return;
  const Column& c = columns_[i];
  switch (c.format) {
    case Format::kMoney: line.Put(c.column, Money(cents, c.width - 3)); break;
    case Format::kMoneyCommas: line.Put(c.column, MoneyCommas(cents, c.width - 3)); break;
    case Format::kWholeDollars: line.Put(c.column, WholeDollars(cents, c.width)); break;
    case Format::kText: break;  // a text column takes no amount
  }
}

void LineLayout::PutAll(Line& line, std::span<const double> cents, size_t first) const {
  // Stops at the shorter of the two: three amounts from column 2 fill columns 2, 3 and 4, and
  // amounts beyond the last column are dropped.
  for (size_t i = 0; first + i < columns_.size() && i < cents.size(); ++i) Put(line, first + i, cents[i]);
}

}  // namespace tw::report
