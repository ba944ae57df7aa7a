// Tallywick framework: a fixed-record file of the data diskette.
// Every file is used through a fixed channel number chosen by its role, and
// every operation runs through the disk-error retry loop with its file
// identity (the module-table index) and operation number, so a disk error
// can repeat the operation from its start. Records are read from the file
// image DosFiles loads on the first read: no system call per record.
//
// Damaged media: a record past the end of the file reads as the file's
// blank record. A short last record (a file cut inside a record) is not a
// record of the file: it reads as the blank record and is never written,
// so its bytes stay as they are. Writing past the end of the file is
// refused (only an extending write made for that purpose grows a file).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/session.h"

namespace tw::files {

// Channel numbers by role.
namespace channel {
inline constexpr int kReport = 1;         // report output and presence tests
inline constexpr int kTimeLog = 2;        // the time log
inline constexpr int kAccounts = 3;       // ACT0.DAT
inline constexpr int kPayees = 4;         // PAY0.DAT
inline constexpr int kTransactions = 5;   // TRN0.DAT
inline constexpr int kDistributions = 6;  // DIS0.DAT
inline constexpr int kMemos = 7;          // MEM0.DAT
inline constexpr int kBatches = 8;        // BAT0.IDX batch records
inline constexpr int kGroups = 9;         // GRP0.DAT
// Files moved whole within one operation (opened, transferred, closed):
// IAC0.IDX, IPA0.IDX, IGR0.IDX, USR0.DAT and the batch-index header.
inline constexpr int kWholeFile = 10;
inline constexpr int kHelpIndex = 11;     // HLP0.IDX
inline constexpr int kHelpText = 12;      // HLP0.DAT
inline constexpr int kFirstFree = 13;     // 13..15 are the modules' own (e.g. a temporary copy)
}  // namespace channel

// A write to a record the file does not have: a file error (bad record
// number, 63) of the file `name`, so it goes to the disk-error dialogue.
class RecordRangeError : public platform::FileError {
 public:
  RecordRangeError(std::string name, std::string detail)
      : platform::FileError(platform::dos_error::kBadRecordNumber, std::move(name), std::move(detail)) {}
};

// Opens file `identity` (its name from the module table) on `channel` the
// way every data file is opened: close the channel, open for input and close
// (a missing file raises 53 here), open for random access. Returns the
// file's length in bytes. Runs inside the caller's retry routine.
long OpenRandom(Session& s, int identity, int channel, int record_length);

class DataFile {
 public:
  DataFile(Session& s, int identity, int channel, int record_length, std::string blank, int header_records = 0);
  virtual ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  void Open();   // operation 1
  void Close();  // operation 4
  bool IsOpen() const { return open_; }

  // Raw record n (operation 2), opening the file first if needed.
  std::string ReadRaw(long record);
  // Raw record n (operation 3); sets DataChanged. Throws RecordRangeError
  // for a record beyond the file.
  void WriteRaw(long record, std::string_view bytes);
  // Writes record n even when it lies past the end (growing the file), for
  // the routines that extend a file.
  void WriteRawExtending(long record, std::string_view bytes);
  // Writes record n as `encode()` makes it (operation 3). The encoder runs
  // inside the write routine, so a value that does not fit its field goes
  // to the disk-error dialogue like any other failure of the write.
  void WriteEncoded(long record, const std::function<std::string()>& encode);

  // Records first..last as one read operation (a retry reads them all
  // again), for the routines that take a whole file into memory.
  std::vector<std::string> ReadRawRange(long first, long last);
  // RecordCount(), opening the file first if needed.
  long OpenRecordCount();

  // Whole records in the file (a short last record does not count: the
  // length divided by the record length, rounded down), and data records
  // (less the header records); known once the file is open.
  long RecordCount() const { return length_ / record_length_; }
  long DataRecords() const { return RecordCount() > header_records_ ? RecordCount() - header_records_ : 0; }
  long Length() const { return length_; }
  int Identity() const { return identity_; }
  int Channel() const { return channel_; }
  const std::string& BlankRecord() const { return blank_; }
  std::string Name() const;

 protected:
  Session& session() { return s_; }
  // The transfers without their own retry loop, for routines that combine
  // them (a read-modify-write runs as one write operation).
  std::string ReadInside(long record);
  // The same into `rec`, whose buffer is kept from one record to the next,
  // so a pass over a whole file allocates nothing per record.
  void ReadInside(long record, std::string& rec);
  // Records first..last the same way, each handed to `visit` (record number
  // and bytes, valid for the call only), read in blocks without the whole
  // file in memory.
  void ReadInsideRange(long first, long last, const std::function<void(long, std::string_view)>& visit);
  // The same in runs of records (first record, count, their bytes one after
  // the other), for a pass that decodes many records per call.
  void ReadInsideRuns(long first, long last, const std::function<void(long, long, std::string_view)>& visit);
  void WriteInside(long record, std::string_view bytes, bool extend);
  void EnsureOpen();
  // Runs `write` as the write routine (operation 3); a retry opens the
  // file again before it runs `write` again.
  void RunWrite(const std::function<void()>& write);
  // Opens the file (inside a routine) and measures it.
  void Reopen();

 private:
  Session& s_;
  int identity_, channel_, record_length_, header_records_;
  std::string blank_;
  long length_ = 0;
  bool open_ = false;
};

}  // namespace tw::files
