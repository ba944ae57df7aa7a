// Tallywick framework: the caption string of a register account.
#include "framework/report/register_captions.h"

namespace tw::report {

namespace {

// Columns count from 1 to 79. The overwrites below aim at fixed columns, so a word shifted here
// would no longer lie under its replacement.
constexpr std::string_view kDefaultCaptions =
    " CHECK    CHARGE   DEPOSIT  MEMO     Chg DepCDM CHANGE  Charge Deposit  chg dep";

// Swaps equal lengths, so the string stays 79 long while `text` ends by column 79: the 24
// characters put at 56 end exactly there. `position` must be at least 1.
void Overwrite(std::string& captions, int position, std::string_view text) {
  captions.replace(static_cast<size_t>(position - 1), text.size(), text);
}

bool IsLiability(int number) { return number >= 10000 && number <= 19999; }
// The bank accounts: the checking accounts and the others of 102..130.
bool IsBankAccount(int number) { return IsCheckingAccount(number) || (number >= 102 && number <= 130); }

// Liabilities grow with a charge.
void Liability(std::string& c) {
  Overwrite(c, 10, " INCREASE DECREASE");
  Overwrite(c, 37, "IncrDecrID");
  Overwrite(c, 56, "IncreaseDecreaseincrdecr");
}
// Everything else but the bank accounts shrinks with a charge.
void Other(std::string& c, int number) {
  // ByClass sends bank accounts here too; they keep CHARGE and DEPOSIT.
  if (IsBankAccount(number)) return;
  Overwrite(c, 10, " DECREASE INCREASE");
  Overwrite(c, 37, "DecrIncrDI");
  Overwrite(c, 56, "DecreaseIncreasedecrincr");
}
void ByClass(std::string& c, int number) {
  if (IsLiability(number)) Liability(c);
  else Other(c, number);
}

}  // namespace

RegisterCaptions::RegisterCaptions(int n) : text_(kDefaultCaptions) {
  std::string& c = text_;
  if (IsCheckingAccount(n)) {
    Overwrite(c, 48, " CHK # ");
    return;
  }
  if (n == 180 || n == 2515) {
    Overwrite(c, 48, " INV # ");
    Overwrite(c, 2, "DECREASE");
    Overwrite(c, 64, "Decrease");
    Other(c, n);
    return;
  }
  if (n == 10110 || n == 12502 || n == 12510) {
    Overwrite(c, 48, " REF # ");
    Overwrite(c, 2, "INCREASE");
    Overwrite(c, 64, "Increase");
    ByClass(c, n);
    return;
  }
  if (n == 10101 || IsBankAccount(n)) Overwrite(c, 48, "  ID   ");
  // 10101 is also in the liability range: without this return ByClass would write DECREASE over
  // PAYMENT.
  if (n == 10101) {
    Overwrite(c, 19, " PAYMENT ");
    Overwrite(c, 41, "PymtCP");
    Overwrite(c, 56, "  Charge");
    Overwrite(c, 64, "Payment ");
    Overwrite(c, 76, "pymt");
    return;
  }
  ByClass(c, n);
}

// Cuts the word at its first blank, adds the S and right-aligns it in nine: "CHARGE  " gives "
// CHARGES", while "INCREASE" fills all nine as "INCREASES".
std::string RegisterCaptions::Plural(int position) const {
  std::string word = Part(position, 8);
  if (const size_t blank = word.find(' '); blank != std::string::npos) word.resize(blank);
  word += 'S';
  return word.size() < 9 ? std::string(9 - word.size(), ' ') + word : word;
}

std::string RegisterCaptions::Reference(int reference) const {
  // The last four digits of a number (above 0), right-aligned in four.
  auto right4 = [](int v) {
    std::string t(4, ' ');
    // Digits fill from the right until none remain: 7 gives "   7", 12345 gives "2345".
    for (size_t i = 4; i-- > 0;) {
      t[i] = static_cast<char>('0' + v % 10);
      v /= 10;
      if (v == 0) break;
    }
    return t;
  };
  if (reference > 0) return right4(reference);
  if (reference == 0) return ChargeMarker();
  if (reference == -2) return DepositMarker();
  // Numbers below -2 count on from 1: -3 gives 1, -12 gives 10. Adding 2 before negating keeps
  // even the lowest int from overflowing.
  if (reference <= -3) return right4(-(reference + 2));
  return std::string(4, ' ');  // -1 names nothing
}

}  // namespace tw::report
