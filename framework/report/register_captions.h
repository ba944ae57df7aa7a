// Tallywick framework: the caption string of a register account.
// The column headings, the reference markers and the total labels of the
// transaction listings depend on the register account: a checking account
// has checks, charges and deposits, a credit card payments and charges,
// other accounts increases and decreases. All of it comes from one
// 79-character string built from the account number.
#pragma once

#include <string>
#include <string_view>

namespace tw::report {

// A checking account: a register whose payments are numbered checks (its
// reference column is " CHK # ", its entry form numbers the next check, its
// master-menu entry is "Checking"). The one place that says which numbers.
inline constexpr bool IsCheckingAccount(int account_number) { return account_number == 102 || account_number == 2504; }

class RegisterCaptions {
 public:
  explicit RegisterCaptions(int account_number);

  const std::string& Text() const { return text_; }
  // Reference markers (4 characters) of a charge and a deposit without number.
  std::string ChargeMarker() const { return Part(37, 4); }
  std::string DepositMarker() const { return Part(41, 4); }
  // Heading of the reference column (6 characters).
  std::string ReferenceHeading() const { return Part(49, 6); }
  // Headings of the money columns (8 characters each).
  std::string MoneyInHeading() const { return Part(64, 8); }
  std::string MoneyOutHeading() const { return Part(56, 8); }
  // Lower-case markers of the distribution lines (4 characters).
  std::string MoneyOutMarker() const { return Part(72, 4); }
  std::string MoneyInMarker() const { return Part(76, 4); }
  // Plural total labels, right-justified in 9: " DEPOSITS", "  CHARGES".
  std::string MoneyInTotalLabel() const { return Plural(20); }
  std::string MoneyOutTotalLabel() const { return Plural(11); }

  // The reference column of a transaction (4 characters): a check number,
  // the charge or deposit marker, a deposit number; blank for the code -1,
  // which names nothing.
  std::string Reference(int reference) const;

 private:
  std::string Part(int position, size_t length) const { return text_.substr(static_cast<size_t>(position - 1), length); }
  std::string Plural(int position) const;
  std::string text_;
};

}  // namespace tw::report
