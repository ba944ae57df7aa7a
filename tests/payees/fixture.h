// Payee set-up tests: a small household's books with a car loan, and whole
// runs from start-up through the master menu into the set-up screens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/books/books.h"
#include "framework/books/payee_edit.h"
#include "tests/support/headless_session.h"

namespace tw::test {

// Account indexes and payee numbers of the book.
namespace book {
inline constexpr int kChecking = 2, kSavings = 3, kVisa = 4, kCarLoan = 5, kSalary = 6, kUtilities = 7,
                     kInterest = 8, kTaxes = 9;
inline constexpr int kCityPower = 1, kAcmePayroll = 2, kCornerMarket = 3;
}  // namespace book

// January to December 1988, March active, today Mar 15 88:
//   CHECKING (102) starts at 1,000.00; SAVINGS (103) 500.00; VISA CARD
//   (10101) owes 200.00; CAR LOAN (10102) owes 12,000.00 at rate 1 = 9
//   (rate 2 = 3, detail amount 1 5,000.00, amount 3 250.00);
//   SALARY (20101), UTILITIES (30103), INTEREST (30106), TAXES (30107).
//   Payees (10 slots): 1 CITY POWER ("METER 7"), 2 ACME PAYROLL (payor,
//   "PAT"), 3 CORNER MARKET; index ACME, CITY, CORNER.
//   Batch 1, Mar, CHECKING: check 1041 C CITY POWER 60.00 -> UTILITIES.
extern const std::string kPayeeBook;

// The book with `slots` payee slots instead of 10.
std::string PayeeBookWithSlots(int slots);

class PayeeMachine : public HeadlessSession {
 public:
  explicit PayeeMachine(std::string_view toml = kPayeeBook);
  // The whole run from start-up; returns its exit status.
  int Run(std::string_view keys);
  books::Books Books();
  std::string File(const std::string& name) const;
  // fileutil's payee index test over the diskette: true when it finds the
  // index correct (and so writes nothing).
  bool PayeeIndexCorrect();
  // A report of listrpt's payee/payor menu printed to a disk file, its
  // lines: "F" periodic transactions by date, "H" payees with automatic
  // entries.
  std::vector<std::string> PayeeReport(std::string_view letter);
  bool ScreenHas(std::string_view text) const;
  const platform::TextScreen* FrameWith(std::string_view text) const;
};

// A payee record as typed: name, for/from text, kind; blank otherwise.
files::PayeeRecord NewPayee(std::string_view name, std::string_view for_text, int kind = files::kPayeeKind);

}  // namespace tw::test
