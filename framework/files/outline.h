// Tallywick framework: the chart-of-accounts outline.
// IGR0.IDX (file identity 10) numbers the lines of the chart in order:
// classes (multiples of 10000), groups (multiples of 100), categories, and
// accounts (bit 0 of byte 3), each with a tax code in bits 1-7. It is loaded
// and saved whole into three arrays, element 0 the header. GRP0.DAT (9)
// holds the names of the classes, groups and categories.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/files/data_file.h"
#include "framework/files/records.h"

namespace tw::files {

struct Outline {
  // Element 0: the header (line count M, its byte 2, its byte 3 as read);
  // elements 1..M the lines in chart order.
  std::vector<Int> reference{0};  // group record (levels 1-3) or account index (level 4)
  std::vector<Int> number{0};     // absolute value of the line number
  std::vector<Int> code{0};       // level x 256 + tax code

  int Count() const;  // M, never more than the arrays hold
  int Level(int k) const { return code[static_cast<size_t>(k)] / 256; }
  int TaxCode(int k) const { return code[static_cast<size_t>(k)] % 256; }
  OutlineLine Line(int k) const;
  void Append(const OutlineLine& line);
  bool operator==(const Outline&) const = default;
};

// The whole file: the header, then M lines (at most 512, and no more than
// the bytes hold).
Outline DecodeOutline(std::string_view file);
// Header byte 3 goes back with bit 0 cleared; each line's byte 3 is rebuilt
// from its level and tax code.
std::string EncodeOutline(const Outline& outline);

Outline LoadOutline(Session& s);                       // operation 1
void SaveOutline(Session& s, const Outline& outline);  // operation 3, sets DataChanged

class GroupFile : public DataFile {
 public:
  explicit GroupFile(Session& s);
  // A reference outside the file reads as a blank group record.
  GroupRecord Read(int record);
  void Write(int record, const GroupRecord& group);
};

}  // namespace tw::files
