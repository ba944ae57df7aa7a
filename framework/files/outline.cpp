// Tallywick framework: the chart-of-accounts outline.
#include "framework/files/outline.h"

#include <algorithm>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"

namespace tw::files {

// Keeps the chart as three parallel arrays and converts them to and from the file's fixed-length
// records. LoadOutline gathers the header and lines into one string for DecodeOutline; SaveOutline
// cuts the string from EncodeOutline back into records. Both ways, Count or the same kind of limit
// decides how many lines are real. GroupFile reads and writes the group records separately, one at
// a time.
int Outline::Count() const {
  const int held = static_cast<int>(std::min({reference.size(), number.size(), code.size()})) - 1;
  return std::clamp<int>(number.empty() ? 0 : number[0], 0, std::max(held, 0));
}

// There is no range check: k must lie in 1..Count(). A code of 1029 splits into level 4 and tax
// code 5.
OutlineLine Outline::Line(int k) const {
  const auto i = static_cast<size_t>(k);
  return OutlineLine{number[i], reference[i], Level(k), TaxCode(k)};
}

void Outline::Append(const OutlineLine& line) {
  // Cutting all three arrays to the counted lines first drops any surplus elements, so the new
  // line gets the same index in each.
  const int m = Count();
  reference.resize(static_cast<size_t>(m) + 1);
  number.resize(static_cast<size_t>(m) + 1);
  code.resize(static_cast<size_t>(m) + 1);
  reference.push_back(static_cast<Int>(line.reference));
  number.push_back(static_cast<Int>(line.number));
  code.push_back(static_cast<Int>(line.Code()));
  number[0] = static_cast<Int>(m + 1);
}

Outline DecodeOutline(std::string_view file) {
  Outline o;
  const long records = static_cast<long>(file.size()) / kOutlineLength;
  // Without a full header record the result is an outline with no lines, its three arrays holding
  // just element 0.
  if (records < 1) return o;
  const std::string_view header = file.substr(0, kOutlineLength);
  const int m = std::clamp<int>(GetWord(header, 0), 0, static_cast<int>(std::min<long>(kMaxOutlineLines, records - 1)));
  o.reference[0] = GetByte(header, 2);
  o.code[0] = GetByte(header, 3);
  for (int k = 1; k <= m; ++k) {
    const OutlineLine line = DecodeOutlineLine(file.substr(static_cast<size_t>(k) * kOutlineLength, kOutlineLength));
    o.reference.push_back(static_cast<Int>(line.reference));
    o.number.push_back(static_cast<Int>(line.number));
    o.code.push_back(static_cast<Int>(line.Code()));
  }
  o.number[0] = static_cast<Int>(m);
  return o;
}

std::string EncodeOutline(const Outline& o) {
  const int m = o.Count();
  std::string file(kOutlineLength, '\0');
  PutWord(file, 0, m);
  PutByte(file, 2, o.reference[0] & 0xFF);
  PutByte(file, 3, o.code[0] & 0xFE);
  for (int k = 1; k <= m; ++k) {
    OutlineLine line = o.Line(k);
    // Keeps the code inside the 0..127 that EncodeOutlineLine accepts, so 200 is stored as 72
    // instead of throwing.
    line.tax_code &= 0x7F;
    file += EncodeOutlineLine(line);
  }
  return file;
}

Outline LoadOutline(Session& s) {
  return diskerr::Run(s, entry::kGroupIndex, diskerr::op::kOpen, [&] {
    const long length = OpenRandom(s, entry::kGroupIndex, channel::kWholeFile, kOutlineLength);
    const long records = length / kOutlineLength;
    std::string file;
    if (records >= 1) {
      file = s.files().Get(channel::kWholeFile, 1);
      // The header's count is limited by the records present before any line is read;
      // DecodeOutline then applies the same limit to the bytes gathered.
      const long m = std::clamp<long>(GetWord(file, 0), 0, std::min<long>(kMaxOutlineLines, records - 1));
      file.reserve(static_cast<size_t>(m + 1) * kOutlineLength);
      for (long k = 1; k <= m; ++k) file += s.files().Get(channel::kWholeFile, k + 1);
    }
    s.files().Close(channel::kWholeFile);
    return DecodeOutline(file);
  });
}

void SaveOutline(Session& s, const Outline& outline) {
  change::Change change(s, {entry::kGroupIndex});
  diskerr::Run(s, entry::kGroupIndex, diskerr::op::kWrite, [&] {
    // Encoding comes before the open, so a value that cannot be encoded throws before any record
    // is put.
    const std::string file = EncodeOutline(outline);
    OpenRandom(s, entry::kGroupIndex, channel::kWholeFile, kOutlineLength);
    for (size_t k = 0; k * kOutlineLength < file.size(); ++k)
      s.files().Put(channel::kWholeFile, static_cast<long>(k) + 1, std::string_view(file).substr(k * kOutlineLength, kOutlineLength));
    s.files().Close(channel::kWholeFile);
    s.state.DataChanged = 1;
  });
  change.Commit();
}

GroupFile::GroupFile(Session& s) : DataFile(s, entry::kGroups, channel::kGroups, kGroupLength, BlankGroup()) {}

GroupRecord GroupFile::Read(int record) { return DecodeGroup(ReadRaw(record)); }

void GroupFile::Write(int record, const GroupRecord& group) {
  WriteEncoded(record, [&] { return EncodeGroup(group); });
}

}  // namespace tw::files
