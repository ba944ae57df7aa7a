// Tests of the chart-of-accounts writers and screens: a small book whose
// every record, outline line and index entry is worked out by hand in
// fixture.cpp, and the checks every changed diskette must pass.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "framework/files/outline.h"
#include "framework/files/records.h"
#include "tests/support/headless_session.h"

namespace tw::test::chart {

using Files = std::map<std::string, std::string>;

// Account indexes of the book (the equity account is 1); slot 7 is free.
inline constexpr int kEquity = 1, kChecking = 2, kVisa = 3, kSalary = 4, kPower = 5, kWater = 6, kFreeSlot = 7;

// The book: January to December 1988, seven account slots.
//   outline  1 class 0 ASSETS (GRP0 1)      10 class 20000 INCOME (8)
//            2 group 100 CASH (2)            11 group 20100 EARNED INCOME (9)
//            3 category 102 Checking (3)     12 category 20101 Salaries (10), tax 1
//            4   account 102 CHECKING (2)    13   account 20101 SALARY (4), tax 1
//            5 category 103 Savings (4)      14 class 30000 EXPENSES (11)
//            6 class 10000 LIABILITIES (5)   15 group 30100 HOUSING (12)
//            7 group 10100 CURRENT LIAB. (6) 16 category 30103 Utilities (13)
//            8 category 10101 Credit Cards (7) 17 account 30103 POWER (5)
//            9   account 10101 VISA CARD (3) 18   account 30103 WATER (6)
//   CHECKING starts at 1,000.00, VISA CARD owes 200.00 (stored -200.00);
//   POWER has a budget of 50.00 a month, WATER of 10.00. One check of 40.00
//   to POWER in January and a refund of 40.00 from it, so every balance is
//   its starting balance and POWER is used by transactions.
//   IAC0: CHECKING 2, OWNERS EQUITY 1, POWER 5, SALARY 4, VISA CARD 3, WATER 6.
//   Net-worth record 19999 (read negated): stored -(100000 - 20000) - 0 =
//   -80000 in every month; net-income record 9999: budget -6000 x m.
extern const std::string_view kBook;

class Machine : public HeadlessSession {
 public:
  // With `record_frames` every presented screen is kept (frames()).
  explicit Machine(std::string_view book = kBook, bool record_frames = false);
  Session& s() { return session(); }

  Files Snapshot() const;
  std::string File(const std::string& name) const;
  std::string Record(const std::string& file, long record, int length) const;
  files::AccountRecord Account(int index) const;
  files::Outline Outline() const;
  std::vector<int> Index() const;  // IAC0 entries 1..N
};

// Every check the books must pass after a change, each run on the diskette
// as it is: fileutil's net-worth test and its account and chart index
// tests find nothing to correct (and write nothing), the trial balance of
// several ranges has no out-of-balance mark, the chart lists of listrpt
// and the export run to their end.
void ExpectSound(Machine& m, const std::string& what);

// The files that differ between two snapshots (the journal left out).
std::vector<std::string> Changed(const Files& before, const Files& after);

// 26 characters.
std::string Name26(std::string_view name);

}  // namespace tw::test::chart
