// Tallywick framework: the payee/payor file PAY0.DAT (file identity 3).
// Payee number n is record n + 1; a number at or above `PayeeFlagOffset`
// (an index entry of a payee with a periodic transaction) names the same
// record as the number less the offset. The reader fills `PayeeNumber`,
// `PayeeKind`, `PayeeName` and `PayeeFor`; it unpacks the automatic-entry
// area only when asked, and the writer rebuilds it only when asked: else the
// two 10-byte fields go back exactly as they were read.
#pragma once

#include "framework/files/data_file.h"
#include "framework/files/records.h"

namespace tw::files {

struct Payee {
  int number = 0;         // payee number, without the flag offset
  PayeeRecord record;     // every field as stored
  AutoEntries entries{};  // filled when read with unpacking
};

class PayeeFile : public DataFile {
 public:
  explicit PayeeFile(Session& s);

  // A payee link outside the file reads as a blank record. With `unpack` the
  // automatic entries are unpacked; the shared current account stands for
  // the first entry's account when the multiple-distribution flag is set.
  Payee Read(int number, bool unpack = false);
  // With `pack` the automatic-entry area is rebuilt from `entries`, else
  // written as held in `record`.
  void Write(const Payee& payee, bool pack = false);

  int Allocated() const { return static_cast<int>(DataRecords()); }
};

}  // namespace tw::files
