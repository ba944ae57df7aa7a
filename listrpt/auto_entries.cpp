// Tallywick listrpt: the automatic-entry actions and their previews.
#include "listrpt/auto_entries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "framework/report/format.h"

namespace tw::listrpt {

namespace {

// A stored name begins with its preview prefix, which NameOf splits off. BuildNames turns the code
// and name pairs into a table indexed by code.
struct Stored {
  int code;
  std::string_view name;
};
// The codes have gaps: 3 to 15, for example, have no entry and end up as empty names. Each code
// must lie below kNamedActions, since BuildNames uses it as an array index.
constexpr Stored kStoredNames[] = {
    {0, "ZEnd Entries"},
    {1, "ZSkip Entry"},
    {2, "ZNet Distribution"},
    {16, "ZEnter Amount"},
    {17, "ZAmt from Next Account"},
    {18, "ZBalance x (Rate/Cycle)"},
    {19, "Z(Rate x Qty) - Balance"},
    {20, "ZPayment w/Budget Limit"},
    {31, "31"},
    {32, "ZRemaining Amount"},
    {33, "NAccount Balance"},
    {34, "OMonthly Budget"},
    {35, "PPayment Amount"},
    {36, "QCost Basis"},
    {37, "RProceeds"},
    {38, "SRate"},
    {39, "TQty"},
    {40, "ACDKRate x Qty"},
    {41, "AIDKPayment x Qty"},
    {42, "CEAKAcct Balance - Cost Basis"},
    {63, "63"},
    {64, "VRemaining Amount x Factor"},
    {65, "AEJKAccount Balance x Factor"},
    {66, "AGJKMonthly Budget x Factor"},
    {67, "AIJKPayment Amount x Factor"},
    {68, "AAJKCost Basis x Factor"},
    {69, "ABJKProceeds x Factor"},
    {70, "ACJKRate x Factor"},
    {71, "ADJKQty x Factor"},
    {72, "ACDJRate x Qty x Factor"},
    {73, "AIDJPayment X Qty x Factor"},
    {74, "CEAJ(Bal-Cost Basis) x Factor"},
    {88, "88"},
    {96, "USales Tax"},
    {104, "MConstant Amount"},
    {106, "106"},
    {113, "ZEnter Memo"},
    {114, "ZMemo=Month"},
    {115, "ZMemo=Month & Enter"},
    {116, "ZMemo=For"},
    {117, "ZMemo=For & Enter"},
    {118, "ZMemo=Month & For"},
    {119, "ZMemo=Month & For & Enter"},
};

// This is evaluated while compiling, because kNames is constexpr, so a code outside the array
// stops the build.
constexpr std::array<std::string_view, kNamedActions> BuildNames() {
  std::array<std::string_view, kNamedActions> names{};
  for (const Stored& s : kStoredNames) names[static_cast<size_t>(s.code)] = s.name;
  return names;
}
constexpr std::array<std::string_view, kNamedActions> kNames = BuildNames();

// The actions that carry a text have no stored name; they show this one and
// preview their text.
constexpr std::string_view kTextActionName = "Memo Text";

// Seven fields of three digits, one for each frequency 1 to 7. PeriodsPerYear cuts them out by
// position, so the leading zeros must stay.
constexpr std::string_view kPeriods = "365052024024012012001";

bool IsOperand(char c) { return c >= 'A' && c <= 'N'; }
// FormulaPreview computes E in its default branch, so a letter added here without a case of its
// own would be worked out as E.
bool IsOperator(char c) { return c >= 'A' && c <= 'E'; }
// Operands A..I are figures of the action's account.
bool FromAccount(char c) { return c >= 'A' && c <= 'I'; }

std::string Money(double cents) { return report::Money(cents, 8); }

}  // namespace

std::string_view StoredActionName(int magnitude) {
  if (magnitude < 0 || magnitude >= kNamedActions) return {};
  return kNames[static_cast<size_t>(magnitude)];
}

// Text codes are tested first because the name table ends at 119. For the rest the first letter
// decides: code 72, "ACDJRate x Qty x Factor", gives the preview "ACDJ" and the shown name "Rate x
// Qty x Factor", while a "Z" prefix is dropped and leaves no preview.
ActionName NameOf(int magnitude) {
  if (magnitude >= 120 && magnitude <= 127) return {kTextActionName, {}};
  const std::string_view stored = StoredActionName(magnitude);
  if (stored.empty()) return {};
  if (stored[0] >= 'M') {
    const std::string_view letter = stored.substr(0, 1);
    return {stored.substr(1), letter[0] <= 'V' ? letter : std::string_view()};
  }
  // A name of four characters or fewer, such as "31", becomes all preview with nothing shown;
  // FormulaPreview then refuses it because its length is not four.
  return {stored.size() > 4 ? stored.substr(4) : std::string_view(), stored.substr(0, std::min<size_t>(4, stored.size()))};
}

int PeriodsPerYear(int frequency) {
  if (frequency < 1 || frequency > 7) return 0;
  // Frequency 2 starts at offset 3 and reads "052", which gives 0 + 50 + 2 = 52.
  const std::string_view p = kPeriods.substr(static_cast<size_t>(3 * (frequency - 1)), 3);
  return (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
}

AccountMonth AccountMonthOf(const files::AccountRecord& account, int month) {
  AccountMonth a;
  a.detail = files::DetailOf(account.detail);
  const int m = std::clamp(month, 1, 12);
  // In January the month before is slot 0, so the arrays need 13 slots.
  const size_t now = static_cast<size_t>(m), before = static_cast<size_t>(m - 1);
  const double sign = files::IsSignAdjusted(files::AccountNumberOf(account.number)) ? -1 : 1;
  a.balance = sign * account.balance[now];
  a.previous_balance = sign * account.balance[before];
  a.budget = sign * account.budget[now];
  // Budgets are cumulative, so January has nothing before it and its monthly budget is the whole
  // of budget[1].
  a.previous_budget = before == 0 ? 0 : sign * account.budget[before];
  return a;
}

std::string FormulaPreview(std::string_view p, const files::AutoEntry& action, int frequency,
                           const AccountMonth* account) {
  if (p.size() != 4 || !IsOperator(p[0]) || !IsOperand(p[1]) || !IsOperand(p[2]) || !IsOperand(p[3])) return {};
  // The lambda below dereferences the account for operands A to I, so this test has to come first.
  // Formulas over J to N alone work without an account.
  if (account == nullptr && (FromAccount(p[1]) || FromAccount(p[2]) || FromAccount(p[3]))) return {};
  // Amounts, balances and budgets are divided from cents into dollars; rates, the factor and the
  // constants are used as they stand. K is the neutral third operand, as in "CEAK", (balance -
  // first amount) x 1.
  auto value = [&](char operand) -> double {
    switch (operand) {
      case 'A': return account->detail.Amount(1) / 100;
      case 'B': return account->detail.Amount(2) / 100;
      case 'C': return account->detail.Rate(1);
      case 'D': return account->detail.Rate(2);
      case 'E': return account->balance / 100;
      case 'F': return account->previous_balance / 100;
      case 'G': return (account->budget - account->previous_budget) / 100;
      case 'H': return account->previous_budget / 100;
      case 'I': return account->detail.Amount(3) / 100;
      case 'J': return action.factor;
      case 'K': return 1;
      case 'L': return PeriodsPerYear(frequency);
      case 'M': return 100;
      default: return 0;  // N
    }
  };
  const double a = value(p[1]), b = value(p[2]), c = value(p[3]);
  double result = 0;
  switch (p[0]) {
    case 'A': result = a * b * c; break;
    case 'B':
      if (c == 0) return std::string(kNoQuotient);
      result = a * b / c;
      break;
    case 'C': result = (a - b) * c; break;
    case 'D': result = (a - b) - c; break;
    // With a = 100 and c = 200, b = 250 gives 50, b = 400 is held to 100 and b = 150 gives 0.
    default: result = std::max(std::min(b - c, a), 0.0); break;  // E
  }
  // Rounding to whole cents comes last: 1.5 x 10.25 = 15.375 dollars is 1537.5 cents and shows as
  // 1538 cents.
  return Money(std::round(result * 100));
}

std::string Preview(const files::AutoEntry& action, int frequency, const AccountMonth* account) {
  // The sign is dropped, so a code and its negative have the same preview.
  const int magnitude = std::abs(action.code);
  if (magnitude >= 120 && magnitude <= 127) return action.text;
  const std::string_view p = NameOf(magnitude).preview;
  if (p.empty()) return {};

  if (p.size() == 1) {
    const char letter = p[0];
    // N to T read the account; M, U and V need just the action's factor and work without one.
    if (letter >= 'N' && letter <= 'T' && account == nullptr) return {};
    switch (letter) {
      case 'M': return report::Figure(action.factor / 100);  // the amount, stored in cents
      // Balances and budgets are already in cents here, so they go to Money without the division
      // that FormulaPreview makes.
      case 'N': return Money(account->balance);
      case 'O': return Money(account->budget - account->previous_budget);
      case 'P': return Money(account->detail.Amount(3));
      case 'Q': return Money(account->detail.Amount(1));
      case 'R': return Money(account->detail.Amount(2));
      case 'S': return report::Figure(account->detail.Rate(1)) + "%";
      case 'T': return report::Figure(account->detail.Rate(2));
      case 'U': return report::Figure(action.factor) + "%";
      case 'V': return report::Figure(action.factor);
      default: return {};
    }
  }

  return FormulaPreview(p, action, frequency, account);
}

}  // namespace tw::listrpt
