// fileutil: "Display File Sizes" and "Change File Sizes". The six files
// that grow hold a fixed number of records, recorded in the batch-index
// header; a new size lengthens a file with blank records or shortens it
// through a temporary copy that takes its place.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::fileutil {

// One row of the size table, in table order.
struct SizedFile {
  std::string_view label;    // "File" column
  std::string_view caption;  // shown while the file is resized
  int identity;              // module-table entry of the file
  int channel;
  int record_length;
  int header_records;
  int allocated_word;        // batch-index header word
  int maximum;
  int field_column, field_length;
};
inline constexpr size_t kSizedFiles = 6;
extern const std::array<SizedFile, kSizedFiles> kSizeTable;

// The figures of the table: records in use (the lower limit of a new size)
// and the allocated numbers of the header.
struct SizeFigures {
  files::BatchHeader header;
  std::array<int, kSizedFiles> current{};
  std::array<int, kSizedFiles> allocated{};
};

// Reads the header and the two indexes. Payees in use count up to the
// highest listed payee number, so that a new size never cuts off a listed
// payee.
SizeFigures ReadSizeFigures(Session& s);

// The data file's name with "TMP" for its three-letter extension.
std::string TemporaryName(std::string_view name);

void DisplayFileSizes(Session& s);
void ChangeFileSizes(Session& s);

}  // namespace tw::fileutil
