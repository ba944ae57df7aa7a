// Tallywick framework: a fixed-record file of the data diskette.
#include "framework/files/data_file.h"

#include <algorithm>
#include <span>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"

namespace tw::files {

using platform::DosFiles;

long OpenRandom(Session& s, int identity, int channel, int record_length) {
  DosFiles& f = s.files();
  const std::string& name = s.state.ModuleTable[static_cast<size_t>(identity)];
  f.Close(channel);
  f.Open(channel, name, DosFiles::Mode::kInput);  // proves the file is there
  f.Close(channel);
  f.Open(channel, name, DosFiles::Mode::kRandom, record_length);
  return f.Lof(channel);
}

DataFile::DataFile(Session& s, int identity, int channel, int record_length, std::string blank, int header_records)
    : s_(s),
      identity_(identity),
      channel_(channel),
      record_length_(std::max(1, record_length)),
      header_records_(header_records),
      blank_(std::move(blank)) {
  // Cut or zero-filled to exactly one record, because reads hand this string out as a whole record
  // and WriteInside takes padding from it by position.
  blank_.resize(static_cast<size_t>(record_length_), '\0');
}

DataFile::~DataFile() {
  try {
    if (open_) s_.files().Close(channel_);
  } catch (...) {
    // Closing must never throw out of a destructor.
  }
}

std::string DataFile::Name() const { return s_.state.ModuleTable[static_cast<size_t>(identity_)]; }

void DataFile::Open() {
  diskerr::Run(s_, identity_, diskerr::op::kOpen, [&] { Reopen(); });
}

void DataFile::Close() {
  diskerr::Run(s_, identity_, diskerr::op::kClose, [&] {
    // Cleared before the channel is closed, so even a failed close leaves the object marked as not
    // open and the next EnsureOpen opens it afresh.
    open_ = false;
    s_.files().Close(channel_);
  });
}

void DataFile::EnsureOpen() {
  // The flag alone is not enough: OpenRandom closes whatever its channel holds, so the channel
  // itself is asked as well.
  if (!open_ || !s_.files().IsOpen(channel_)) Open();
}

std::string DataFile::ReadInside(long record) {
  std::string rec;
  ReadInside(record, rec);
  return rec;
}

void DataFile::ReadInside(long record, std::string& rec) {
  // RecordCount works from the length measured by Reopen, so callers open the file first; until
  // then the length is 0 and every record reads as blank.
  if (record < 1 || record > RecordCount()) {
    rec.assign(blank_);
    return;
  }
  rec.resize(static_cast<size_t>(s_.files().RecordLength(channel_)));
  s_.files().Get(channel_, record, std::span<uint8_t>(reinterpret_cast<uint8_t*>(rec.data()), rec.size()));
}

void DataFile::ReadInsideRange(long first, long last, const std::function<void(long, std::string_view)>& visit) {
  ReadInsideRuns(first, last, [&](long r, long n, std::string_view bytes) {
    // A run holds n records of equal length, so the division gives the size of one; the blank runs
    // come with n = 1 and pass through whole.
    const size_t len = bytes.size() / static_cast<size_t>(n);
    for (long i = 0; i < n; ++i) visit(r + i, bytes.substr(static_cast<size_t>(i) * len, len));
  });
}

void DataFile::ReadInsideRuns(long first, long last, const std::function<void(long, long, std::string_view)>& visit) {
  // The range splits into three parts visited in ascending order. With 10 records in the file,
  // first = -1 and last = 12 give blanks for -1 and 0, file records 1 to 10, then blanks for 11
  // and 12. A last below first visits nothing.
  const long from = std::max(first, 1L), in_file = std::min(last, RecordCount());
  for (long r = first; r < from && r <= last; ++r) visit(r, 1, blank_);
  if (in_file >= from)
    s_.files().GetRecordRuns(channel_, from, in_file - from + 1, [&](long r, long n, std::span<const uint8_t> bytes) {
      visit(r, n, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
  // Taking the larger start keeps a range that begins past the end from visiting records before
  // first: for 12 to 14 in a file of 10, the loop starts at 12, not 11.
  for (long r = std::max(from, in_file + 1); r <= last; ++r) visit(r, 1, blank_);
}

void DataFile::WriteInside(long record, std::string_view bytes, bool extend) {
  // Extending lifts only the upper limit; a record number below 1 is refused either way.
  if (record < 1 || (!extend && record > RecordCount()))
    throw RecordRangeError(Name(), "record " + std::to_string(record) + " is beyond the end of " + Name() + " (" +
                                       std::to_string(RecordCount()) + " records)");
  std::string rec(bytes.substr(0, std::min(bytes.size(), static_cast<size_t>(record_length_))));
  // The padding is the blank record's own tail from the same position: with 128-byte records, 100
  // given bytes are followed by bytes 100 to 127 of the blank record.
  if (rec.size() < static_cast<size_t>(record_length_)) rec.append(blank_, rec.size());
  // The change is opened before the transfer and committed after it; if Put throws, neither the
  // commit nor the updates of length and DataChanged below are reached.
  change::Change change(s_, {identity_});
  s_.files().Put(channel_, record, rec);
  change.Commit();
  length_ = std::max(length_, record * record_length_);
  s_.state.DataChanged = 1;
}

std::string DataFile::ReadRaw(long record) {
  // Opening stays outside the read routine because Open runs its own retry loop under its own
  // operation number.
  EnsureOpen();
  return diskerr::Run(s_, identity_, diskerr::op::kRead, [&] { return ReadInside(record); });
}

void DataFile::RunWrite(const std::function<void()>& write) {
  EnsureOpen();
  // Declared outside the routine so it lasts across attempts. It is set before the write and never
  // reset, so if reopening itself fails, the following attempt reopens again.
  bool retry = false;
  diskerr::Run(s_, identity_, diskerr::op::kWrite, [&] {
    // A retry runs from the beginning: the file is opened again, so a file
    // that is back (the right diskette in the drive) is measured afresh.
    if (retry) Reopen();
    retry = true;
    write();
  });
}

void DataFile::Reopen() {
  // If opening throws, the object stays marked as not open and the old length is kept.
  open_ = false;
  length_ = OpenRandom(s_, identity_, channel_, record_length_);
  open_ = true;
}

void DataFile::WriteRaw(long record, std::string_view bytes) {
  RunWrite([&] { WriteInside(record, bytes, false); });
}

void DataFile::WriteEncoded(long record, const std::function<std::string()>& encode) {
  RunWrite([&] { WriteInside(record, encode(), false); });
}

void DataFile::WriteRawExtending(long record, std::string_view bytes) {
  RunWrite([&] { WriteInside(record, bytes, true); });
}

}  // namespace tw::files

namespace tw::files {

std::vector<std::string> DataFile::ReadRawRange(long first, long last) {
  EnsureOpen();
  return diskerr::Run(s_, identity_, diskerr::op::kRead, [&] {
    // Built inside the routine, so a retry starts with an empty list instead of adding to the
    // records of the failed attempt.
    std::vector<std::string> out;
    if (last >= first) out.reserve(static_cast<size_t>(last - first + 1));
    ReadInsideRange(first, last, [&](long, std::string_view rec) { out.emplace_back(rec); });
    return out;
  });
}

long DataFile::OpenRecordCount() {
  EnsureOpen();
  return RecordCount();
}

}  // namespace tw::files
