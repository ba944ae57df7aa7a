// txnentry tests: a small household's books and whole runs from start-up
// through the master menu into the transaction module and back.
#pragma once

#include <string>
#include <string_view>

#include "framework/books/books.h"
#include "tests/support/headless_session.h"

namespace tw::test {

// Account indexes and payee numbers of the household book.
namespace household {
inline constexpr int kChecking = 2, kSavings = 3, kVisa = 4, kSalary = 5, kUtilities = 6, kFood = 7, kHousehold = 8;
inline constexpr int kCityPower = 1, kAcmePayroll = 2, kCornerMarket = 3, kWaterWorks = 4;
}  // namespace household

// January to December 1988, March active, today Mar 15 88:
//   CHECKING (102) starts at 1,000.00, last check number 1040;
//   SAVINGS (103) 500.00; VISA CARD (10101) owes 200.00; SALARY (20101),
//   UTILITIES (30103), FOOD (30104), HOUSEHOLD (30105).
//   Payees: CITY POWER (payee, "METER 7"), ACME PAYROLL (payor, "PAT"),
//   CORNER MARKET (payee), WATER WORKS (payee, "ACCT 12") whose automatic
//   entries are a constant 45.00 to UTILITIES, the remaining amount to
//   HOUSEHOLD and Memo=For.
// Batch 1, Feb, CHECKING: deposit C ACME PAYROLL 2,000.00 -> SALARY
// Batch 2, Mar, CHECKING: check 1041 C CITY POWER 60.00 -> UTILITIES
// So CHECKING begins March at 3,000.00 and stands at 2,940.00.
// Capacity: 8 transactions, 8 distributions, 8 memos, 6 batches.
extern const std::string kHouseholdBook;

// The household book with `records` allocated in one of its [capacity]
// lines (transactions, distributions, memos) instead of 8.
std::string HouseholdWithRoomFor(int records, std::string_view file = "transactions");

class EntryMachine : public HeadlessSession {
 public:
  explicit EntryMachine(std::string_view toml = kHouseholdBook);
  // Start-up, Transactions, then Enter (B) or Review/Change (C), Checking.
  static std::string ToChecking(char action);
  // The whole run from start-up; returns its exit status (the script runs
  // out: ScriptEnded's status).
  int Run(std::string_view keys);
  books::Books Books();
  bool ScreenHas(std::string_view text) const;
  // The first presented screen that shows `text` on a row (nullptr none).
  const platform::TextScreen* FrameWith(std::string_view text) const;
};

}  // namespace tw::test
