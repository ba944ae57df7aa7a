// Tests of fileutil: a headless machine with small hand-made diskettes.
// The files are written with the framework's record encoders; the expected
// figures and bytes are worked out in each test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/files/outline.h"
#include "framework/files/records.h"
#include "tests/support/headless_session.h"
#include "tests/support/records.h"

namespace tw::fileutil::test {

// Number of the two totals records as the disk tool makes them.
inline constexpr int kNetIncomeNumber = 9999;
inline constexpr int kNetWorthNumber = 19999;

// A run of the module that reached mainmenu ends with kMenuReached; one
// stopped by a simulated crash with kCrashed.
using tw::test::kMenuReached;
inline constexpr int kCrashed = -9;

// The account file: records 1 and 2 the totals records, account index k
// at record k + 2, every other slot blank up to `allocated` accounts.
struct AccountBook {
  files::AccountRecord net_income, net_worth;
  std::map<int, files::AccountRecord> accounts;  // by account index
  int allocated = 20;
};

using tw::test::Account;
using tw::test::IndexFile;
using tw::test::Word;

class Machine {
 public:
  // With `record_frames` every presented screen is kept (m.frames()).
  explicit Machine(bool record_frames = false);

  void WriteAccounts(const AccountBook& book);
  void WriteAccountIndex(const std::vector<int>& entries) { Write("IAC0.IDX", IndexFile(entries)); }
  void WritePayeeIndex(const std::vector<int>& entries) { Write("IPA0.IDX", IndexFile(entries)); }
  // PAY0.DAT: record 1 (payee 0) and payees 1..allocated, blank but those given.
  void WritePayees(const std::map<int, files::PayeeRecord>& payees, int allocated);
  void WriteOutline(const files::Outline& outline);
  void WriteHeader(const files::BatchHeader& header);
  // A file of `records` records made by `make(k)` for k = 1..records.
  void WriteRecords(const std::string& name, int records, const std::function<std::string(int)>& make);

  void Write(const std::string& name, std::string_view bytes);
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Every file of the diskette, by name (the change journal too).
  std::map<std::string, std::string> Snapshot() const;

  // Record n (from 1) of a file of records of `length` bytes.
  std::string Record(const std::string& name, int length, long n) const;

  // Types `keys` and runs the module from its entry (Start) until it loads mainmenu
  // (kMenuReached) or waits for a key after the script
  // (ScriptEnded::kExitStatus).
  int Start(const std::string& keys);

  bool ScreenHas(std::string_view text) const;
  // The screen as shown while the module waited for its last key.
  std::string Row(int row) const { return m.Row(row); }
  std::string TextAt(int row, int col, size_t length) const { return m.TextAt(row, col, length); }

  tw::test::HeadlessSession m;
  ModuleRegistry registry;

  // Whether some presented screen showed `text` at row/column.
  bool Shown(int row, int col, std::string_view text) const;
};

class FileUtilTest : public ::testing::Test, public Machine {};

}  // namespace tw::fileutil::test
