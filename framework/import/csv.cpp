// Tallywick framework: the CSV reader.
#include "framework/import/csv.h"

#include "framework/import/statement.h"

namespace tw::import {

// Splits the text into records in one pass, with `i` as the place in the text and `line` counting
// on through line ends inside quotes. An error in the quoting throws, so no partial list is
// returned.
std::vector<CsvRecord> ParseCsv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  size_t i = 0;
  int line = 1;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a byte-order mark some banks write
  while (i < text.size()) {
    CsvRecord r;
    r.line = line;
    const size_t start = i;
    std::string field;
    bool ended = false;
    while (!ended) {
      if (i < text.size() && text[i] == '"') {
        // Kept because `line` moves on inside the quotes; the error names where the field opened.
        const int opened = line;
        ++i;
        for (;;) {
          if (i >= text.size()) throw StatementError(opened, "a quoted field is not closed");
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        if (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
          throw StatementError(line, "text after the closing quote of a field");
      } else {
        while (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r') field += text[i++];
      }
      r.fields.push_back(std::move(field));
      field.clear();
      if (i < text.size() && text[i] == separator) {
        ++i;
        // Going round again makes a trailing separator yield an empty last field: "a," gives "a"
        // and "".
        continue;
      }
      // Taken before the line end is skipped, so `text` leaves it out.
      size_t end = i;
      if (i < text.size() && text[i] == '\r') ++i;
      if (i < text.size() && text[i] == '\n') ++i;
      r.text = std::string(text.substr(start, end - start));
      ++line;
      ended = true;
    }
    // A line holding only "" is dropped as blank too, while "," has two empty fields and stays.
    const bool blank = r.fields.size() == 1 && r.fields[0].empty();
    if (!blank) records.push_back(std::move(r));
  }
  return records;
}

}  // namespace tw::import
