// txnrpt tests: a headless machine with a small hand-made book.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/report/line.h"
#include "framework/report/output.h"
#include "tests/support/headless_session.h"
#include "tests/support/report_lines.h"
#include "txnrpt/listing.h"

namespace tw::test {

// Account indexes and payee numbers of the fixture book.
namespace book {
inline constexpr int kChecking = 2, kSavings = 3, kVisa = 4, kSalary = 5, kGifts = 6, kUtilities = 7, kFood = 8;
inline constexpr int kCityPower = 1, kAcmePayroll = 2, kCornerMarket = 3, kRiverBank = 4;
}  // namespace book

// The fixture book, January to December 1986 (amounts as shown):
//   CHECKING (102) 1,000.00, SAVINGS (103) never used, VISA CARD (10101)
//   owes 200.00, SALARY (20101), GIFTS (20102), UTILITIES (30103), FOOD (30104).
//   Payees: CITY POWER (payee, "METER 7"), ACME PAYROLL (payor, "PAT"),
//   CORNER MARKET (payee), RIVER BANK (both, "LOAN 44").
// Batch 1, Jan, CHECKING:
//   1 check 101 C CITY POWER 100.00 -> UTILITIES
//   2 deposit C ACME PAYROLL 2,000.00 -> SALARY
//   3 check 1234 O CORNER MARKET 150.00 split FOOD 120.00 (memo GROCERIES),
//     UTILITIES 20.00, GIFTS 10.00
//   4 charge C (no payee) 25.00 -> FOOD
//   5 deposit #3 C RIVER BANK 300.00 -> GIFTS
// Batch 2, Feb, VISA CARD:
//   6 charge C CORNER MARKET 45.00 -> FOOD
//   7 payment (deposit) C RIVER BANK 100.00 -> CHECKING
// Batch 3, Feb, CHECKING:
//   8 check 1235 V CITY POWER 60.00 -> UTILITIES
//   9 check 1236 X 80.00 -> FOOD (deleted)
//  10 reference -1 (a deposit) C RIVER BANK 40.00 -> GIFTS
//  11 check 1237 C CITY POWER 30.00, memo "PAID AT OFFICE"; its single
//     distribution byte then set to CHECKING itself
// Batch 4, Feb, SALARY: 12 charge C 500.00 -> CHECKING
// Batch 5, Mar, CHECKING: 13 check 1238 C CORNER MARKET 70.00 -> FOOD
// Batch 6, Mar, CHECKING: 14 check 1239 X 10.00 -> FOOD (deleted)
// Batch 7, Mar, FOOD: 15 charge C 15.00 -> GIFTS
extern const std::string_view kFixtureBook;

class TxnMachine : public HeadlessSession {
 public:
  // With `printer_files` printers 1 and 2 write to PrinterPath(1) and (2).
  explicit TxnMachine(bool printer_files = false, std::string_view toml = kFixtureBook);

  // Runs a listing to the disk file TEST.PRN (automatic, so without the
  // readiness prompt) and returns its lines.
  std::vector<std::string> ToDisk(const txnrpt::Selection& sel);
  std::vector<std::string> DiskLines(const std::string& name) const;
  // A selection of `listing` in `mode` over months first..last, titled by
  // the listing's menu item.
  txnrpt::Selection Select(txnrpt::Mode mode, int listing, int first, int last, int account = book::kChecking) const;
};

// The body lines of the first printed page below its last heading line
// (the first line that starts with `after`).
std::vector<std::string> BodyAfter(const std::vector<std::string>& lines, std::string_view after);

// A distribution line: marker, the account name at 18, a blank and dots up
// to the amount's field at 67 (money in) or 62 (money out).
std::string Distribution(std::string_view marker, std::string_view name, bool money_in, std::string_view amount);
// "Transactions with Distributions" of CHECKING for January, below the
// beginning balance, written out from the layouts.
std::vector<std::string> JanuaryDistributionsBody();

}  // namespace tw::test
