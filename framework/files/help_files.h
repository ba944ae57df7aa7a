// Tallywick framework: the help files HLP0.IDX (file identity 16) and
// HLP0.DAT (12).
// A help page is a record of HLP0.IDX listing up to 21 texts with their
// place and colour; record 1 holds the number of page records. A text is a
// length byte and its characters at a record and offset of HLP0.DAT,
// running on into the next record when it passes the end of its own.
#pragma once

#include <string>
#include <vector>

#include "framework/files/data_file.h"
#include "framework/files/records.h"

namespace tw::files {

class HelpIndexFile : public DataFile {
 public:
  explicit HelpIndexFile(Session& s);
  // The number in the first six characters of record 1.
  int PageCount();
  // Pages 2 .. count - 1 have help; page numbers at or above the count none.
  bool HasPage(int page);
  // The entries of page record `page`, up to the first with record 0; a page
  // beyond the file has none.
  std::vector<HelpEntry> ReadPage(int page);
};

class HelpTextFile : public DataFile {
 public:
  explicit HelpTextFile(Session& s);
  std::string ReadText(int record, int offset);
};

}  // namespace tw::files
