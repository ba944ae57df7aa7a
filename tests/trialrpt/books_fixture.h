// trialrpt tests: a headless machine with a small hand-made book.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/report_lines.h"
#include "framework/report/output.h"
#include "tests/support/headless_session.h"
#include "framework/books/walk.h"

namespace tw::test {

// The fixture book, January to December 1986 (amounts as shown):
//   CHECKING 1,000.00, SAVINGS 0 (never used), VISA CARD owes 200.00,
//   SALARY (tax code 1), GIFTS, UTILITIES, FOOD; prior years' net income 500.00.
// Jan (CHECKING): check 101 100.00 CITY POWER -> UTILITIES; deposit 2,000.00
//   ACME PAYROLL -> SALARY; check 102 150.00 split FOOD 120.00 (memo) and
//   UTILITIES 30.00.
// Feb (VISA CARD): two charges of 45.00 -> FOOD, a 45.00 refund from FOOD.
// Feb (CHECKING): check 103 200.00 -> VISA CARD; deposit #1 50.00 -> GIFTS;
//   check 104 50.00 -> GIFTS; check 106 100.00 -> FOOD deleted (X).
// Mar (CHECKING): check 107 60.00 -> UTILITIES, void (V).
extern const std::string_view kFixtureBook;

class TrialMachine : public HeadlessSession {
 public:
  // Builds the book described by `toml` on drive B: and sets the block up
  // as mainmenu would for "Transactions by Account".
  explicit TrialMachine(std::string_view toml = kFixtureBook, bool printer_files = false);

  // Raw record access of a data file on B: (1-based records).
  std::string ReadRecord(const std::string& file, long record, int length) const;
  void WriteRecord(const std::string& file, long record, int length, const std::string& bytes) const;
  // Adds `cents` to area B amount `month` of the account of `index`.
  void AddToBalance(int index, int month, double cents) const;
  // Puts memo record `memo` with `text` in front of the chain of split
  // transaction `transaction`: its link becomes -memo, the memo leads on to
  // the first distribution record, and its single-distribution byte names
  // `single_account` (which a split does not use).
  void MemoBeforeSplit(long transaction, long memo, const std::string& text, int single_account) const;

  // Runs a report body to the disk file TEST.PRN (automatic, so without the
  // readiness prompt) and returns its lines.
  template <class Body>
  std::vector<std::string> ToDisk(report::Report& r, Body&& body);
  std::vector<std::string> DiskLines(const std::string& name = "TEST.PRN") const;
};


template <class Body>
std::vector<std::string> TrialMachine::ToDisk(report::Report& r, Body&& body) {
  std::filesystem::remove(DataDir() / "TEST.PRN");
  state().OutputDevice = report::device::kDisk;
  state().DiskReportFile = "B:TEST.";
  r.PrepareDevice();
  r.AutoReport = report::AutoRun::kRunning;
  report::RunReport(r, 80, body);
  return DiskLines();
}

}  // namespace tw::test
