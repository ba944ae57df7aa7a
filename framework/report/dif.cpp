// Tallywick framework: the Data Interchange Format writer.
#include "framework/report/dif.h"

#include <algorithm>
#include <cmath>

namespace tw::report {

namespace {

constexpr std::string_view kEnd = "\r\n";

// A CR or LF left inside the text would end the string line early and shift every line after it.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') {
      out += "\"\"";
    } else if (static_cast<unsigned char>(c) < ' ' || c == 127) {
      // The test above compares as unsigned because bytes from 128 up are negative where char is
      // signed, and would be blanked too.
      out += ' ';
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

void HeaderItem(std::string& out, std::string_view topic, size_t number, std::string_view text) {
  out += topic;
  out += kEnd;
  out += "0," + std::to_string(number);
  out += kEnd;
  out += Quoted(text);
  out += kEnd;
}

}  // namespace

std::string DifDollars(double cents) {
  // The sign comes from the rounded value, so -0.4 gives "0.00" without a minus.
  const long long whole = std::llround(cents);
  const long long magnitude = whole < 0 ? -whole : whole;
  std::string out = whole < 0 ? "-" : "";
  out += std::to_string(magnitude / 100);
  out += '.';
  // Evaluated left to right: 123456 % 100 is 56, and 56 / 10 gives the 5 of "1234.56".
  out += static_cast<char>('0' + magnitude % 100 / 10);
  out += static_cast<char>('0' + magnitude % 10);
  return out;
}

DifCell DifCell::Text(std::string_view text) { return {Kind::kText, std::string(text)}; }
DifCell DifCell::Money(double cents) { return {Kind::kNumber, DifDollars(cents)}; }
DifCell DifCell::Integer(long value) { return {Kind::kNumber, std::to_string(value)}; }

// A table without rows gives 0.
size_t DifTable::Columns() const {
  size_t n = 0;
  for (const auto& row : rows) n = std::max(n, row.size());
  return n;
}

std::string DifText(const DifTable& table) {
  std::string out;
  HeaderItem(out, "TABLE", 1, table.title);
  HeaderItem(out, "VECTORS", table.Columns(), "");
  HeaderItem(out, "TUPLES", table.rows.size(), "");
  HeaderItem(out, "DATA", 0, "");
  // Rows are not padded, so a shorter one writes fewer cells than VECTORS announces.
  for (const auto& row : table.rows) {
    out += "-1,0";
    out += kEnd;
    out += "BOT";
    out += kEnd;
    for (const DifCell& cell : row) {
      if (cell.kind == DifCell::Kind::kNumber) {
        // The value goes out unquoted and unchecked, so it must already be number text, as Money
        // and Integer make it.
        out += "0," + cell.value;
        out += kEnd;
        out += "V";
      } else {
        out += "1,0";
        out += kEnd;
        out += Quoted(cell.value);
      }
      out += kEnd;
    }
  }
  out += "-1,0";
  out += kEnd;
  out += "EOD";
  out += kEnd;
  return out;
}

}  // namespace tw::report
