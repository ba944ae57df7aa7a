// Tallywick framework: the account file ACT0.DAT (file identity 1).
// The account reader and writer work on the account named by `AccountIndex`
// (record `AccountIndex` + 2) and load what `ReadMode` asks for, for the
// months `FirstMonth`..`LastMonth`:
//
//   |ReadMode|  read / written
//   1           number and name
//   2           + area A (the detail area, or the budget months)
//   3           + area B months (instead of area A)
//   4 (0 when writing)  areas A and B
//
// A positive mode puts month m at array position m, a negative mode at
// position m - FirstMonth. For an income-statement account month 0 of area B
// reads as 0 and is never written (its four bytes stay as they are). Number
// and name are written in every mode, the stored sign of the number kept.
// The two totals records are read and written at their full values, with
// the overflow multipliers of their name field.
#pragma once

#include <array>
#include <string>

#include "framework/files/data_file.h"
#include "framework/files/records.h"

namespace tw::files {

// What the account reader hands back: the shared members it fills (index,
// number, kind, name) and the figures.
struct AccountFigures {
  int index = 0;
  int number = 0;               // absolute value
  bool new_year_mark = false;   // stored number negative
  std::string name;             // 26 characters as stored
  AccountDetail detail;         // area A of a balance-sheet account (modes 2, 4); detail.kind always
  std::array<double, 13> budget{};   // area A months of income-statement accounts and the net-income record
  std::array<double, 13> balance{};  // area B months
};

// Liabilities and income (numbers 10000..29999) show their figures negated:
// negates budget and balance figures of such an account (not the detail
// amounts). Applying it twice restores the stored signs.
void SignAdjust(AccountFigures& figures);

class AccountFile : public DataFile {
 public:
  explicit AccountFile(Session& s);

  // The account of `AccountIndex` with `ReadMode`, `FirstMonth`, `LastMonth`;
  // fills `AccountNumber`, `AccountName`, `AccountKind`. An index outside
  // the file reads as a blank record.
  AccountFigures Read();
  // Sets the four members and reads.
  AccountFigures Read(int index, int mode, int first_month = 0, int last_month = 12);
  // Writes `figures` to the account of `AccountIndex` per `ReadMode`,
  // `FirstMonth`, `LastMonth` (read-modify-write: the bytes not written stay).
  void Write(const AccountFigures& figures);
  void Write(int index, const AccountFigures& figures, int mode, int first_month = 0, int last_month = 12);

  // The whole record, decoded (full values, stored signs).
  AccountRecord ReadRecord(int index);
  void WriteRecord(int index, const AccountRecord& record);

  // Accounts the file holds room for (records less the two totals records).
  int Allocated() const { return static_cast<int>(DataRecords()); }
};

}  // namespace tw::files
