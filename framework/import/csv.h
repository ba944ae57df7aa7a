// Tallywick framework: a CSV reader after RFC 4180: fields separated by one
// character, a field in double quotes may hold separators, line ends and
// doubled quotes; records end at LF or CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::import {

struct CsvRecord {
  int line = 0;                     // the line the record starts on
  std::string text;                 // the record as written (without its line end)
  std::vector<std::string> fields;  // unquoted
};

// Every record of `text`; blank lines are no records. A quote left open or
// text after a closing quote is a StatementError naming its line.
std::vector<CsvRecord> ParseCsv(std::string_view text, char separator = ',');

}  // namespace tw::import
