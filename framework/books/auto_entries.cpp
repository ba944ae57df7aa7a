// Tallywick framework: the automatic-entry actions, their previews and the
// lines they propose to transaction entry.
#include "framework/books/auto_entries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "framework/dates/dates.h"
#include "framework/report/format.h"

namespace tw::books {

namespace {

// Turns a payee's stored action codes into two things: the preview texts the lists show and the
// distribution and memo lines proposed to transaction entry. The prefix of an action's stored name
// decides how its amount is worked out, either as one figure of its account or by a four-letter
// formula. Both uses read the account through AccountMonthOf, so signs are already as shown.
// Formulas are tried in exact integers first and in doubles when a step does not fit.
// ProposeEntries walks the actions in order, then passes amounts back to the lines that copy their
// successor, and last fills the remaining-amount lines, which depend on the lines before them.
struct Stored {
  int code;
  std::string_view name;
};
// The first character of an entry decides how NameOf splits it, so a new name needs a prefix even
// when it has no preview (Z). "ACDKRate x Qty" reads as operator A over operands C, D and K, that
// is rate 1 x rate 2 x 1. The bare numbers hold a place and end up with no shown name.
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

// Spreads the sparse list over an array indexed by code, so a lookup needs no search. Codes
// missing from the list keep an empty view, which callers take as "no name". Every code listed
// must be below kNamedActions.
constexpr std::array<std::string_view, kNamedActions> BuildNames() {
  std::array<std::string_view, kNamedActions> names{};
  for (const Stored& s : kStoredNames) names[static_cast<size_t>(s.code)] = s.name;
  return names;
}
constexpr std::array<std::string_view, kNamedActions> kNames = BuildNames();

// The actions that carry a text have no stored name; they show this one and
// preview their text.
constexpr std::string_view kTextActionName = "Memo Text";

// Three digits for each of the frequency codes 1 to 7: 365, 52, 24, 24, 12, 12 and 1. The leading
// zeros keep the entries the same width, which the lookup by position relies on.
constexpr std::string_view kPeriods = "365052024024012012001";

// Operators and operands share the letters A to E; the position in the formula tells them apart,
// the first letter being the operator.
bool IsOperand(char c) { return c >= 'A' && c <= 'N'; }
bool IsOperator(char c) { return c >= 'A' && c <= 'E'; }
// Operands A..I are figures of the action's account.
bool FromAccount(char c) { return c >= 'A' && c <= 'I'; }

std::string Money(double cents) { return report::Money(cents, 8); }

}  // namespace

// Takes the code without its sign. A magnitude outside the table gives an empty view rather than
// an index past its end.
std::string_view StoredActionName(int magnitude) {
  if (magnitude < 0 || magnitude >= kNamedActions) return {};
  return kNames[static_cast<size_t>(magnitude)];
}

ActionName NameOf(int magnitude) {
  if (magnitude >= 120 && magnitude <= 127) return {kTextActionName, {}};
  const std::string_view stored = StoredActionName(magnitude);
  if (stored.empty()) return {};
  // One-letter prefixes start at M and formula operators stop at E, so this comparison separates
  // the two forms. Letters after V, such as Z, are dropped from the name but give no preview.
  if (stored[0] >= 'M') {
    const std::string_view letter = stored.substr(0, 1);
    return {stored.substr(1), letter[0] <= 'V' ? letter : std::string_view()};
  }
  // A placeholder such as "31" also comes here, because digits sort before M. It is too short to
  // have a name after four characters, so its shown name is empty and its preview "31" is later
  // rejected as a formula.
  return {stored.size() > 4 ? stored.substr(4) : std::string_view(), stored.substr(0, std::min<size_t>(4, stored.size()))};
}

// Code 2 reads the three characters at offset 3, "052", and gives 52. Code 0 and codes out of
// range give 0, so callers must check before dividing.
int PeriodsPerYear(int frequency) {
  if (frequency < 1 || frequency > 7) return 0;
  const std::string_view p = kPeriods.substr(static_cast<size_t>(3 * (frequency - 1)), 3);
  return (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
}

AccountMonth AccountMonthOf(const files::AccountRecord& account, int month) {
  AccountMonth a;
  a.detail = files::DetailOf(account.detail, files::AccountNumberOf(account.number));
  // A month outside 1 to 12 is pulled to the nearest end, so both indexes below stay within 0 to
  // 12.
  const int m = std::clamp(month, 1, 12);
  const size_t now = static_cast<size_t>(m), before = static_cast<size_t>(m - 1);
  const double sign = files::IsSignAdjusted(files::AccountNumberOf(account.number)) ? -1 : 1;
  a.balance = sign * account.balance[now];
  a.previous_balance = sign * account.balance[before];
  a.budget = sign * account.budget[now];
  // Budgets are cumulative within the year, so the first month has nothing before it and its own
  // budget is the whole cumulative figure. Balances differ: element 0 is read as the balance
  // before month 1.
  a.previous_budget = before == 0 ? 0 : sign * account.budget[before];
  return a;
}

namespace {

// kNone covers a malformed formula, missing account figures and a result that is not finite.
// kNoQuotient is kept apart because the preview shows a zero divisor as a filled field instead of
// a blank.
enum class Formula { kValue, kNone, kNoQuotient };
struct FormulaResult {
  Formula kind = Formula::kNone;
  double cents = 0;
};

// A figure of a formula held exactly: n x 2^twos / 100^hundredths dollars.
// Amounts are whole cents (hundredths 1), the reals of the detail area and
// the factor their binary values (hundredths 0), so sums and products of
// them are exact and the one rounding to the cent sees the true result: a
// product on exactly half a cent goes away from zero. Nothing here rounds;
// a step that would not fit 127 bits gives up (nullopt).
struct Exact {
  // 12.34 dollars is held as n 1234 with hundredths 1, and the real 0.75 as n 3 with twos -2.
  __int128 n = 0;
  int twos = 0;
  int hundredths = 0;
};

// The limit lies well below the range of the type, so one subtraction or addition of two values
// that pass Fits cannot overflow before its result is checked.
constexpr __int128 kExactLimit = (static_cast<__int128>(1) << 120);

bool Fits(__int128 v) { return v < kExactLimit && v > -kExactLimit; }

std::optional<__int128> Times(__int128 a, __int128 b) {
  __int128 r = 0;
  if (__builtin_mul_overflow(a, b, &r) || !Fits(r)) return std::nullopt;
  return r;
}

// Multiplies by a power of two, giving up when the result would reach the limit. Zero passes
// whatever the distance, since scaling leaves it zero.
std::optional<__int128> Shifted(__int128 v, int bits) {
  if (v == 0) return v;
  if (bits < 0 || bits > 119) return std::nullopt;
  const __int128 m = v < 0 ? -v : v;
  if (m >= (kExactLimit >> bits)) return std::nullopt;
  return v * (static_cast<__int128>(1) << bits);
}

std::optional<Exact> Cents(double cents) {
  // Below 9e15 a double holds every whole number exactly, so the conversion loses nothing. An
  // amount with a fraction of a cent is refused and sends the formula to the double calculation.
  if (!std::isfinite(cents) || std::fabs(cents) >= 9e15 || cents != std::trunc(cents)) return std::nullopt;
  return Exact{static_cast<__int128>(static_cast<long long>(cents)), 0, 1};
}

std::optional<Exact> Real(double r) {
  if (!std::isfinite(r)) return std::nullopt;
  // Zero has to leave here: the loop that strips factors of two would not end on a zero mantissa.
  if (r == 0) return Exact{};
  int exponent = 0;
  const double fraction = std::frexp(r, &exponent);  // r = fraction x 2^exponent, 0.5 <= |fraction| < 1
  // A double has 53 significant bits, so scaling the fraction by 2^53 gives a whole number and the
  // cast drops nothing.
  long long mantissa = static_cast<long long>(std::ldexp(fraction, 53));
  int twos = exponent - 53;
  // Stripping trailing zero bits keeps n small and leaves room for later products. Three full
  // 53-bit mantissas could need 159 bits, which would not fit.
  while (mantissa % 2 == 0) {
    mantissa /= 2;
    ++twos;
  }
  return Exact{mantissa, twos, 0};
}

// The integers multiply and the exponents add, so nothing is rounded. An empty operand gives an
// empty result, which lets calls be nested without checks in between.
std::optional<Exact> Product(const std::optional<Exact>& a, const std::optional<Exact>& b) {
  if (!a || !b) return std::nullopt;
  const auto n = Times(a->n, b->n);
  if (!n) return std::nullopt;
  return Exact{*n, a->twos + b->twos, a->hundredths + b->hundredths};
}

// a and b over the same powers of 2 and 100.
bool Align(Exact& a, Exact& b) {
  // Raising hundredths while multiplying n by 100 keeps the value: 5 with hundredths 0 becomes 500
  // with hundredths 1. A failure can leave the operands partly rescaled, so callers pass copies.
  while (a.hundredths < b.hundredths) {
    const auto n = Times(a.n, 100);
    if (!n) return false;
    a.n = *n, ++a.hundredths;
  }
  while (b.hundredths < a.hundredths) {
    const auto n = Times(b.n, 100);
    if (!n) return false;
    b.n = *n, ++b.hundredths;
  }
  // The operand with the larger exponent is brought down to the smaller one, because scaling the
  // other way could need a fraction: 3 x 2^2 becomes 12 x 2^0.
  Exact& high = a.twos > b.twos ? a : b;
  const int low = std::min(a.twos, b.twos);
  const auto n = Shifted(high.n, high.twos - low);
  if (!n) return false;
  high.n = *n, high.twos = low;
  return true;
}

std::optional<Exact> Difference(const std::optional<Exact>& a, const std::optional<Exact>& b) {
  if (!a || !b) return std::nullopt;
  Exact x = *a, y = *b;
  if (!Align(x, y)) return std::nullopt;
  x.n -= y.n;
  if (!Fits(x.n)) return std::nullopt;
  return x;
}

// The value in cents as a fraction num / den, den > 0.
struct Fraction {
  __int128 num = 0, den = 1;
};
std::optional<Fraction> CentsOf(const Exact& v) {
  Fraction f{v.n, 1};
  // A plain amount has hundredths 1 and needs no scaling, a real is multiplied by 100, and a
  // product of two amounts puts 100 in the denominator.
  int hundredths = v.hundredths - 1;  // dollars to cents
  for (; hundredths < 0; ++hundredths) {
    const auto n = Times(f.num, 100);
    if (!n) return std::nullopt;
    f.num = *n;
  }
  for (; hundredths > 0; --hundredths) {
    const auto d = Times(f.den, 100);
    if (!d) return std::nullopt;
    f.den = *d;
  }
  // A negative power of two goes to the denominator instead of dividing the numerator, so no bits
  // are lost. The real 0.75 (n 3, twos -2) becomes 300 / 4, which is 75 cents.
  const auto scaled = v.twos >= 0 ? Shifted(f.num, v.twos) : Shifted(f.den, -v.twos);
  if (!scaled) return std::nullopt;
  (v.twos >= 0 ? f.num : f.den) = *scaled;
  return f;
}

// num / den to the whole cent, halves away from zero: the one rounding.
std::optional<double> Rounded(const Fraction& f) {
  if (f.den == 0) return std::nullopt;
  __int128 num = f.num, den = f.den;
  // The denominator can be negative when operator B divides by a negative figure; moving the sign
  // to the numerator lets the rounding work on magnitudes.
  if (den < 0) num = -num, den = -den;
  const __int128 magnitude = num < 0 ? -num : num;
  const auto twice = Times(magnitude, 2), twice_den = Times(den, 2);
  if (!twice || !twice_den) return std::nullopt;
  // Adds half a denominator before the truncating division, with everything doubled to stay in
  // integers. For 5 / 2 this is (10 + 2) / 4 = 3, and for -5 / 2 the sign put back gives -3.
  const __int128 whole = (*twice + den) / *twice_den;
  return static_cast<double>(num < 0 ? -whole : whole);
}

// The exact result of a formula over its three operands, in cents; nullopt
// when a step does not fit (the caller then works in doubles).
std::optional<double> ExactCents(char op, const std::optional<Exact>& a, const std::optional<Exact>& b,
                                 const std::optional<Exact>& c) {
  switch (op) {
    case 'A': {
      const auto r = Product(Product(a, b), c);
      if (!r) return std::nullopt;
      const auto f = CentsOf(*r);
      return f ? Rounded(*f) : std::nullopt;
    }
    case 'B': {
      const auto top = Product(a, b);
      if (!top || !c) return std::nullopt;
      const auto t = CentsOf(*top), d = CentsOf(*c);
      if (!t || !d) return std::nullopt;
      // (t.num / t.den) / (d.num / d.den) cents of cents: the quotient of the
      // two values in dollars, times 100.
      const auto num = Times(t->num, d->den), den = Times(t->den, d->num);
      if (!num || !den) return std::nullopt;
      // For 10 dollars x 3 / 4 dollars, the values in cents are 3000 and 400. Their quotient 7.5
      // is in dollars, and this factor makes it 750 cents.
      const auto cents = Times(*num, 100);
      if (!cents) return std::nullopt;
      return Rounded(Fraction{*cents, *den});
    }
    case 'C': {
      // The difference is taken before the product and nothing is rounded in between, so a tiny
      // difference times a large factor keeps its true value.
      const auto r = Product(Difference(a, b), c);
      if (!r) return std::nullopt;
      const auto f = CentsOf(*r);
      return f ? Rounded(*f) : std::nullopt;
    }
    case 'D': {
      const auto r = Difference(Difference(a, b), c);
      if (!r) return std::nullopt;
      const auto f = CentsOf(*r);
      return f ? Rounded(*f) : std::nullopt;
    }
    default: {  // E: the second minus the third, at most the first, at least 0
      const auto diff = Difference(b, c);
      const auto over = Difference(diff, a);
      if (!diff || !over || !a) return std::nullopt;
      // A positive `over` means the difference exceeds the first operand, which then acts as the
      // cap. With operands 50, 200 and 170 dollars the difference is 30 and stays; with a cap of
      // 20 the result is 20. A cap at or below zero gives 0.
      const Exact& pick = over->n > 0 ? *a : *diff;
      if (pick.n <= 0) return 0.0;
      const auto f = CentsOf(pick);
      return f ? Rounded(*f) : std::nullopt;
    }
  }
}

FormulaResult Evaluate(std::string_view p, const files::AutoEntry& action, int frequency,
                       const AccountMonth* account) {
  // Rejects anything but an operator and three operands, which also catches the numbered
  // placeholders that reach this point as previews.
  if (p.size() != 4 || !IsOperator(p[0]) || !IsOperand(p[1]) || !IsOperand(p[2]) || !IsOperand(p[3])) return {};
  if (account == nullptr && (FromAccount(p[1]) || FromAccount(p[2]) || FromAccount(p[3]))) return {};
  // Money operands in cents, the others as the reals and whole numbers
  // they are.
  auto operand = [&](char letter) -> std::optional<Exact> {
    switch (letter) {
      case 'A': return Cents(account->detail.Amount(1));
      case 'B': return Cents(account->detail.Amount(2));
      case 'C': return Real(account->detail.Rate(1));
      case 'D': return Real(account->detail.Rate(2));
      case 'E': return Cents(account->balance);
      case 'F': return Cents(account->previous_balance);
      // The difference of two cumulative budgets is the budget of the month alone.
      case 'G': return Cents(account->budget - account->previous_budget);
      case 'H': return Cents(account->previous_budget);
      case 'I': return Cents(account->detail.Amount(3));
      case 'J': return Real(action.factor);
      case 'K': return Real(1);
      case 'L': return Real(PeriodsPerYear(frequency));
      case 'M': return Real(100);
      default: return Real(0);  // N
    }
  };
  const auto a = operand(p[1]), b = operand(p[2]), c = operand(p[3]);
  // Tested before the exact calculation, which would otherwise return empty for a zero denominator
  // just as it does for a step that does not fit. An irregular frequency makes operand L zero and
  // can lead here.
  if (p[0] == 'B' && c && c->n == 0) return {Formula::kNoQuotient, 0};
  if (const auto cents = ExactCents(p[0], a, b, c)) return {Formula::kValue, *cents};

  // Beyond what the exact figures hold (reals far from 1, amounts beyond
  // any account): the formula in doubles, dollars to cents.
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
  const double x = value(p[1]), y = value(p[2]), z = value(p[3]);
  double result = 0;
  switch (p[0]) {
    case 'A': result = x * y * z; break;
    case 'B':
      if (z == 0) return {Formula::kNoQuotient, 0};
      result = x * y / z;
      break;
    case 'C': result = (x - y) * z; break;
    case 'D': result = (x - y) - z; break;
    default: result = std::max(std::min(y - z, x), 0.0); break;  // E
  }
  // Overflow or a stored real that is not a number ends as "no value", so it reaches neither the
  // money field nor a proposed line.
  if (!std::isfinite(result)) return {};
  return {Formula::kValue, std::round(result * 100)};
}

}  // namespace

// A zero divisor and an unusable formula both become empty here, and a proposed line then stays to
// be entered by the user.
std::optional<double> FormulaValue(std::string_view p, const files::AutoEntry& action, int frequency,
                                   const AccountMonth* account) {
  const FormulaResult r = Evaluate(p, action, frequency, account);
  if (r.kind != Formula::kValue) return std::nullopt;
  return r.cents;
}

std::string FormulaPreview(std::string_view p, const files::AutoEntry& action, int frequency,
                           const AccountMonth* account) {
  const FormulaResult r = Evaluate(p, action, frequency, account);
  switch (r.kind) {
    case Formula::kValue: return Money(r.cents);
    case Formula::kNoQuotient: return std::string(kNoQuotient);
    default: return {};
  }
}

std::string Preview(const files::AutoEntry& action, int frequency, const AccountMonth* account) {
  // The sign of a code says charge or deposit and has no effect on the previewed amount.
  const int magnitude = std::abs(action.code);
  if (magnitude >= 120 && magnitude <= 127) return action.text;
  const std::string_view p = NameOf(magnitude).preview;
  if (p.empty()) return {};

  if (p.size() == 1) {
    const char letter = p[0];
    // Letters N to T read the account. M, U and V use the action's own factor and can be previewed
    // without one.
    if (letter >= 'N' && letter <= 'T' && account == nullptr) return {};
    switch (letter) {
      case 'M': return report::Figure(action.factor / 100);  // the amount, stored in cents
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

  // Prefixes longer than one letter arrive here; one that is not four valid letters comes back as
  // an empty text.
  return FormulaPreview(p, action, frequency, account);
}

// --- Proposals -------------------------------------------------------------------------

namespace {

constexpr int kMemoLength = 26;

std::string Trimmed(std::string_view t) {
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return std::string(t);
}

std::string Cut(std::string t) {
  if (t.size() > static_cast<size_t>(kMemoLength)) t.resize(static_cast<size_t>(kMemoLength));
  return t;
}

// The memo text of codes 113..119: bit 0 "& Enter", bit 1 the month, bit 2
// the for/from text (113 Enter Memo, 114 Month, 116 For, 118 Month & For).
ProposedMemo MemoOf(int magnitude, const SharedState& state, const files::PayeeRecord& payee, int month) {
  // 117 leaves 5, binary 101: the for/from text, with the user typing on. 119 leaves 7 and adds
  // the month.
  const int bits = magnitude - 112;
  ProposedMemo m;
  m.enter = (bits & 1) != 0;
  std::string text;
  if (bits & 2) text = MonthMemo(state, month);
  if (bits & 4) {
    const std::string for_text = Trimmed(payee.for_text);
    // The blank goes in when both parts are present, so a payee without a for/from text gets no
    // trailing blank after the month.
    if (!text.empty() && !for_text.empty()) text += ' ';
    text += for_text;
  }
  // Cutting after the parts are joined keeps the month at the front whole as far as the field
  // allows and shortens the for/from text.
  m.text = Cut(text);
  return m;
}

// The cents of a figure of the action's account: amounts as they are,
// rates and quantities as dollars.
std::optional<double> LetterFigure(char letter, const AccountMonth& a) {
  switch (letter) {
    case 'N': return a.balance;
    case 'O': return a.budget - a.previous_budget;
    case 'P': return a.detail.Amount(3);
    case 'Q': return a.detail.Amount(1);
    case 'R': return a.detail.Amount(2);
    // A rate of 8.5 is read as 8.50 dollars and gives 850 cents.
    case 'S': return std::round(a.detail.Rate(1) * 100);
    case 'T': return std::round(a.detail.Rate(2) * 100);
    default: return std::nullopt;
  }
}

}  // namespace

std::string MonthMemo(const SharedState& state, int m) {
  if (m < 1 || m > 12) return {};
  return Trimmed(dates::FullMonthName(state.MonthNames, m)) + " " + std::to_string(dates::YearOf(state, m));
}

Proposal ProposeEntries(const Books& books, const SharedState& state, const files::PayeeRecord& payee,
                        const EntryFacts& facts) {
  Proposal p;
  const int frequency = payee.flags.frequency;
  const files::AutoEntries actions = files::UnpackAutoEntries(payee.action_codes, payee.action_params,
                                                              payee.flags.multiple, facts.register_account);
  std::vector<size_t> from_next;  // lines that take the next line's amount
  for (size_t i = 0; i < actions.size(); ++i) {
    const files::AutoEntry& a = actions[i];
    // The first zero code ends the run, so actions stored after it are ignored even when they are
    // filled in.
    if (a.code == 0) break;
    const int magnitude = std::abs(a.code);
    const int position = static_cast<int>(i);

    if (magnitude >= 113 && magnitude <= 119) {
      ProposedMemo m = MemoOf(magnitude, state, payee, facts.month);
      m.position = position;
      // Records how many lines were proposed so far, which ties the memo to the line just before
      // it. Actions that propose no line do not shift this count.
      m.after_lines = static_cast<int>(p.lines.size());
      p.memos.push_back(std::move(m));
      continue;
    }
    if (magnitude >= 120 && magnitude <= 127) {
      p.memos.push_back({position, static_cast<int>(p.lines.size()), Cut(a.text), false});
      continue;
    }
    // Sets the flag without leaving the iteration; the range check that follows then skips the
    // action, so it proposes no line.
    if (magnitude == 2) p.net_distribution = true;
    if (magnitude < 16 || magnitude >= 112) continue;  // Skip Entry, Net Distribution and unnamed codes
    const ActionName name = NameOf(magnitude);
    if (name.shown.empty()) continue;  // codes without a name, the numbered placeholders

    ProposedLine line;
    line.position = position;
    line.code = a.code;
    line.account = a.account;
    line.deposit = a.code < 0;
    const AccountMonth figures = AccountMonthOf(books.Account(a.account), facts.month);
    // Sets rule and amount together. With an empty value the line keeps its defaults, kEnter and
    // no amount, so a figure that cannot be worked out is left to the user.
    auto figure = [&](std::optional<double> cents) {
      if (cents) {
        line.rule = LineRule::kFigure;
        line.amount = *cents;
      }
    };
    switch (magnitude) {
      case 16: break;  // Enter Amount
      case 17:         // Amt from Next Account
        from_next.push_back(p.lines.size());
        break;
      case 18: {       // Balance x (Rate/Cycle)
        const int periods = PeriodsPerYear(frequency);
        // Rate 1 is a yearly percentage: a balance of 10,000,000 cents at 12 with 12 periods gives
        // 100,000 cents. Without periods the line stays to be entered, which avoids a division by
        // zero.
        if (periods > 0) figure(std::round(figures.balance * figures.detail.Rate(1) / 100 / periods));
        break;
      }
      case 19:         // (Rate x Qty) - Balance
        // The value is rounded to cents before the balance, already in cents, is taken off: 25.5 x
        // 10 is 25,500 cents, less a balance of 20,000 leaves 5,500.
        figure(std::round(figures.detail.Rate(1) * figures.detail.Rate(2) * 100) - figures.balance);
        break;
      case 20: {       // Payment w/Budget Limit
        const double payment = figures.detail.Amount(3);
        const double budget = figures.budget - figures.previous_budget;
        // A month budget of zero or below counts as no limit, so the full payment is proposed. A
        // payment of 50,000 cents against a budget of 30,000 gives 30,000.
        figure(budget > 0 ? std::min(payment, budget) : payment);
        break;
      }
      case 32:         // Remaining Amount
        line.rule = LineRule::kRemaining;
        break;
      case 64:         // Remaining Amount x Factor
        line.rule = LineRule::kRemaining;
        line.factor = a.factor;
        break;
      case 96:         // Sales Tax: the tax held in the remaining amount
        line.rule = LineRule::kRemaining;
        // The remaining amount already includes the tax, so the share is rate / (100 + rate): at 5
        // percent, 10,500 cents hold 500 of tax. A rate of -100 would divide by zero and gives a
        // share of 0.
        line.factor = a.factor + 100 == 0 ? 0 : a.factor / (100 + a.factor);
        break;
      case 104:        // Constant Amount
        // The factor of this action holds cents, not dollars, so it is not multiplied by 100.
        figure(std::round(a.factor));
        break;
      default:
        if (name.preview.size() == 1) figure(LetterFigure(name.preview[0], figures));
        else figure(FormulaValue(name.preview, a, frequency, &figures));
        break;
    }
    p.lines.push_back(line);
  }
  // Last to first, so a chain of them passes one amount back.
  for (auto it = from_next.rbegin(); it != from_next.rend(); ++it) {
    const size_t i = *it;
    // The last line has no successor and stays to be entered. So does one followed by a
    // remaining-amount line, which has no amount yet at this point. The amount is copied as it
    // stands, whichever side each line is on.
    if (i + 1 < p.lines.size() && p.lines[i + 1].amount) {
      p.lines[i].rule = LineRule::kFigure;
      p.lines[i].amount = p.lines[i + 1].amount;
    }
  }
  // Has to come after the amounts are passed back, because each remaining-amount line subtracts
  // the lines before it.
  if (facts.amount) FillRemaining(p, facts.deposit, *facts.amount);
  return p;
}

// Recomputes each remaining-amount line from the start and leaves the other lines alone, so it can
// be called again when the transaction's amount changes.
void FillRemaining(Proposal& p, bool deposit, double amount) {
  double before = 0;
  for (ProposedLine& line : p.lines) {
    if (line.rule == LineRule::kRemaining) {
      const double side = std::round((amount - before) * line.factor);
      // A line on the opposite side stores the negated amount, so SideAmount turns it back: for a
      // 10,000 charge with 3,000 before it, a deposit line holds -7,000 and still counts as 7,000.
      line.amount = line.deposit == deposit ? side : -side;
    }
    // Includes the amount just set, so a later remaining-amount line takes what is left. With a
    // factor of 0.5 on 10,000, the first takes 5,000 and the next starts from 5,000.
    before += line.SideAmount(deposit);
  }
}

std::optional<double> NetOf(const Proposal& p, int register_account) {
  double net = 0;
  for (const ProposedLine& line : p.lines) {
    // Skipped before the amount is looked at, so a register account line still to be entered does
    // not make the net unknown.
    if (line.account == register_account) continue;
    if (!line.amount) return std::nullopt;
    net += line.deposit ? *line.amount : -*line.amount;
  }
  return net;
}

}  // namespace tw::books
