// Tallywick framework: a new data diskette from nothing.
// Every file of the diskette with its header and its allocated size filled
// with blank records: the two totals records and the equity account, the
// four class lines of the chart, an empty payee list, the batch-index header
// with its counters at their first records, the help pages and a user
// record at set-up stage 0 that was never used. The launcher's first use
// (through the configuration module) and `tallywick-disk new` make the same
// bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/session.h"

namespace tw::files {

// Records allocated in each growing file.
struct DisketteSizes {
  int transactions = 10000;
  int distributions = 8000;
  int memos = 1500;
  int batches = 1016;
  int payees = 999;
  int accounts = 255;  // the equity account included
  bool operator==(const DisketteSizes&) const = default;
};

// The sizes the user may choose, with their limits (the file-size limits
// of the batch-index header; at least one record each).
struct SizeRule {
  std::string_view caption;  // as the screens and messages name the file
  int DisketteSizes::*member;
  int maximum;
};
inline constexpr std::array<SizeRule, 6> kSizeRules = {{
    {"Transactions", &DisketteSizes::transactions, 32767},
    {"Distributions", &DisketteSizes::distributions, 32767},
    {"Memos", &DisketteSizes::memos, 32767},
    {"Batches", &DisketteSizes::batches, 32767},
    {"Payees/Payors", &DisketteSizes::payees, 999},
    {"Accounts", &DisketteSizes::accounts, 255},
}};

struct NewDiskette {
  std::string owner;    // 1..38 characters, code page 437
  int first_month = 1;  // calendar month the data year starts with
  int year = 0;         // calendar year it starts in
  DisketteSizes sizes;
  Int last_use = 0;     // packed date of last use; 0: the first day of the data year
};

// What is wrong with a new diskette's answers, in the words of the screens
// and the disk tool ("" when nothing is).
std::string NewDisketteProblem(const NewDiskette& d);

// The name the equity account gets (the account selection renames it).
inline constexpr std::string_view kNewEquityName = "OWNERS EQUITY";
inline constexpr int kNewEquityNumber = 19998;
inline constexpr int kNetIncomeNumber = 9999;   // record 1
inline constexpr int kNetWorthNumber = 19999;   // record 2

struct DisketteFile {
  int identity;      // module-table entry
  std::string name;  // fixed file name
  std::string bytes;
};
// Every file of the new diskette, in module-table order. Throws
// std::invalid_argument with NewDisketteProblem's words.
std::vector<DisketteFile> NewDisketteFiles(const NewDiskette& d);

// Whether the data diskette's folder is there and holds nothing at all: the
// only folder a new diskette is offered and made in (a folder with other
// files, or with some files of a diskette, is no new diskette's place).
bool EmptyFolder(Session& s);

// Writes every file of the new diskette on the data diskette of the module
// table in one change: all of them or, whatever stops the run, none; then
// makes them the owner's alone (read and write), as the disk tool does.
// Returns false, writing nothing, when the folder is not empty. Disk errors go to the disk-error dialogue of the file (or the
// session's handler), and Retry writes that file again; with `dialogue`
// false a disk too full for the change's journal is thrown to the caller.
bool CreateNewDiskette(Session& s, const NewDiskette& d, bool dialogue = true);

}  // namespace tw::files
