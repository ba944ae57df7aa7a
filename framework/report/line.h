// Tallywick framework: building report lines.
// A report line is blanks with texts put at 1-based columns; the amount
// columns of a kind of line are a table of {column, width, format} checked
// once, when the table is built.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw::report {

// `text` written over `line` from `column` on; the line grows when the text
// runs past its end. The part of a text that would stand left of column 1
// is dropped, so every character that is shown stands in its own column.
// (Here in the header: every report line is several of these.)
inline void Overwrite(std::string& line, int column, std::string_view text) {
  if (column < 1) {
    const size_t cut = static_cast<size_t>(1 - static_cast<long>(column));
    if (cut >= text.size()) return;
    text.remove_prefix(cut);
    column = 1;
  }
  const size_t at = static_cast<size_t>(column - 1);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  // The bytes copied straight over the line (every line has several texts;
  // the general replace costs more than the copy).
  std::char_traits<char>::move(line.data() + at, text.data(), text.size());
}

// A report line under construction.
class Line {
 public:
  explicit Line(int width = 0) : text_(static_cast<size_t>(width > 0 ? width : 0), ' ') {}
  Line& Put(int column, std::string_view text) {
    Overwrite(text_, column, text);
    return *this;
  }
  // A label at `label_column` and its value at `value_column`, or just
  // after the label where the label reaches that column: a value never
  // overwrites its own label.
  Line& PutLabelled(int label_column, std::string_view label, int value_column, std::string_view value) {
    Put(label_column, label);
    return Put(ValueColumn(label_column, label, value_column), value);
  }
  static constexpr int ValueColumn(int label_column, std::string_view label, int value_column) {
    const int after = label_column + static_cast<int>(label.size());
    return value_column > after ? value_column : after;
  }
  // `count` copies of `c` from `column` on.
  Line& Fill(int column, size_t count, char c);
  // Blanks again, `width` of them, keeping the room the line had: a line
  // built again and again for a long report allocates once.
  Line& Reset(int width = 0) {
    text_.assign(static_cast<size_t>(width > 0 ? width : 0), ' ');
    return *this;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// How a column shows its value.
enum class Format {
  kText,          // the text as given
  kMoney,         // Money(cents, width - 3)
  kMoneyCommas,   // MoneyCommas(cents, width - 3)
  kWholeDollars,  // WholeDollars(cents, width)
};

struct Column {
  int column;  // 1-based
  int width;
  Format format = Format::kText;
};

// The columns of one kind of report line. Built as a constexpr object the
// table is checked by the compiler: columns start at 1 or later, have a
// width, and do not overlap or go backwards.
class LineLayout {
 public:
  constexpr explicit LineLayout(std::span<const Column> columns) : columns_(columns) {
    int next = 1;
    for (const Column& c : columns) {
      if (c.column < next || c.width < 1) throw std::logic_error("report columns overlap");
      next = c.column + c.width;
    }
  }
  constexpr size_t size() const { return columns_.size(); }
  constexpr const Column& operator[](size_t i) const { return columns_[i]; }

  // Column i of `line` with `text` (cut or padded to the column's width).
  void Put(Line& line, size_t i, std::string_view text) const;
  // Column i of `line` with an amount in the column's format.
  void Put(Line& line, size_t i, double cents) const;
  // Amounts into the columns in order, from column `first` on.
  void PutAll(Line& line, std::span<const double> cents, size_t first = 0) const;

 private:
  std::span<const Column> columns_;
};

}  // namespace tw::report
