// Tallywick framework: the writers of the account information.
#include "framework/books/account_edit.h"

#include <algorithm>
#include <cmath>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/accounts.h"
#include "framework/files/data_file.h"
#include "framework/files/detail.h"
#include "framework/files/encoding.h"
#include "framework/files/indexes.h"
#include "framework/files/outline.h"
#include "framework/text/text.h"

namespace tw::books {

namespace {

constexpr int kMultiplierLimit = 127;  // a sign-magnitude byte

bool Fits(double v) { return std::isfinite(v) && v >= files::kAmountMin && v <= files::kAmountMax; }
bool WholeCents(double v) { return std::isfinite(v) && std::nearbyint(v) == v; }
double Unit(const Session& s) { return s.state.OverflowUnit > 0 ? s.state.OverflowUnit : files::kOverflowUnit; }
// A totals figure fits when its multiplier fits the sign-magnitude byte.
bool TotalFits(double v, double unit) {
  return std::isfinite(v) && std::trunc(std::fabs(v) / unit) <= kMultiplierLimit;
}
double SignOf(int number) { return files::IsSignAdjusted(number) ? -1.0 : 1.0; }

// The kind byte as the readers take it (a damaged one beyond 42 is 0) and
// the text with zero bytes shown as blanks.
int KindOf(const files::AccountDetail& d) { return d.kind >= 0 && d.kind <= files::kMaxAccountKind ? d.kind : 0; }
std::string ShownText(const files::AccountDetail& d) {
  std::string t = d.text;
  t.resize(static_cast<size_t>(files::kDetailTextLength), '\0');
  std::replace(t.begin(), t.end(), '\0', ' ');
  return t;
}

// An account slot in use: in the file, not free, not blank.
bool InUse(const Books& books, int index) {
  if (index < files::kEquityIndex || index + 2L >= static_cast<long>(books.accounts.size())) return false;
  const files::AccountRecord& a = books.Account(index);
  return !a.name.starts_with("~") && a.number != files::kBlankAccountNumber;
}

bool IsBudgetAccount(const Books& books, int index) {
  return InUse(books, index) && files::IsIncomeStatement(books.AccountNumber(index));
}

bool IsDetailAccount(const Books& books, int index) {
  return InUse(books, index) && !files::IsIncomeStatement(books.AccountNumber(index));
}

Books AccountBooks(Session& s) {
  LoadOptions options;
  options.transactions = false;
  return LoadBooks(s, options);
}

// What a budget write changes: the account's stored cumulative months and
// the net-income record's, worked out before anything is written.
struct BudgetPlan {
  MonthFigures account{};     // stored signs
  MonthFigures net_income{};  // full values, stored signs
  bool totals = false;        // the account is listed: the totals move with it
};

std::string PlanBudget(Session& s, const Books& books, int index, const MonthFigures& shown, BudgetPlan& plan) {
  if (!IsBudgetAccount(books, index)) return "Only income and expense accounts have a budget";
  const int number = books.AccountNumber(index);
  const files::AccountRecord& a = books.Account(index);
  const files::AccountRecord& ni = books.Account(files::kNetIncomeIndex);
  const std::vector<Int> list = files::LoadIndexList(s, entry::kAccountIndex, files::kMaxAccounts);
  plan.totals = files::AccountPosition(list, index) > 0;
  const double ni_sign = SignOf(files::AccountNumberOf(ni.number));
  const double unit = Unit(s);
  for (size_t m = 1; m <= 12; ++m) {
    const double v = SignOf(number) * shown[m];
    if (!WholeCents(v)) return "Budget amounts are whole cents";
    if (!Fits(v)) return "Budget too large: at most 21,474,836.47 through any month";
    plan.account[m] = v;
    // Net income read sign-adjusted is minus the income-statement sum.
    plan.net_income[m] = ni.budget[m] + (plan.totals ? -ni_sign * (v - a.budget[m]) : 0.0);
    if (!TotalFits(plan.net_income[m], unit)) return "Budgeted net income would be too large";
  }
  return {};
}

// The stored detail area of a shown one, checked field by field.
std::string PlanDetail(const Books& books, int index, const files::AccountDetail& shown, files::AccountDetail& stored) {
  if (!IsDetailAccount(books, index)) return "Only asset and liability accounts have a detail area";
  if (shown.kind < 0 || shown.kind > files::kMaxAccountKind) return "Account type must be 1 to 42";
  for (Int date : {shown.date2, shown.date3, shown.date4})
    if (date != 0 && !files::UnpackDate(date)) return "Date not valid";
  for (double amount : {shown.amount1, shown.amount2, shown.amount3})
    if (!WholeCents(amount) || !Fits(amount)) return "Amount too large: at most 21,474,836.47";
  for (double rate : {shown.rate1, shown.rate2}) {
    try {
      files::DoubleToMbf(rate);
    } catch (const files::EncodingError&) {
      return "Figure too large to be stored";
    }
  }
  std::string typed = shown.text;
  std::replace(typed.begin(), typed.end(), '\0', ' ');
  if (typed.size() > static_cast<size_t>(files::kDetailTextLength)) return "Text longer than 19 characters";
  const files::AccountRecord& a = books.Account(index);
  const double sign = SignOf(books.AccountNumber(index));
  stored = shown;
  stored.amount1 = sign * shown.amount1;
  stored.amount2 = sign * shown.amount2;
  stored.amount3 = sign * shown.amount3;
  typed.resize(static_cast<size_t>(files::kDetailTextLength), ' ');
  stored.text = typed == ShownText(a.detail) ? a.detail.text : typed;
  return {};
}

// Record `record` of an open account file, changed by `edit`.
template <class Edit>
void Rewrite(files::AccountFile& f, int index, Edit&& edit) {
  const long record = files::AccountRecordNumber(index);
  std::string rec = f.ReadRaw(record);
  edit(rec);
  f.WriteRaw(record, rec);
}

}  // namespace

// --- Budgets ---------------------------------------------------------------------------

MonthFigures Cumulate(const MonthFigures& monthly) {
  MonthFigures out{};
  double sum = 0;
  for (size_t m = 1; m <= 12; ++m) out[m] = sum += monthly[m];
  return out;
}

MonthFigures Monthly(const MonthFigures& cumulative) {
  MonthFigures out{};
  for (size_t m = 1; m <= 12; ++m) out[m] = cumulative[m] - (m > 1 ? cumulative[m - 1] : 0.0);
  return out;
}

MonthFigures SpreadAnnual(double annual) {
  MonthFigures out{};
  const double each = std::trunc(annual / 12);
  for (size_t m = 1; m <= 11; ++m) out[m] = each;
  out[12] = annual - 11 * each;
  return out;
}

MonthFigures SameEachMonth(double monthly) {
  MonthFigures out{};
  for (size_t m = 1; m <= 12; ++m) out[m] = monthly;
  return out;
}

MonthFigures ShownBudget(const Books& books, int index) {
  MonthFigures out{};
  const files::AccountRecord& a = books.Account(index);
  const double sign = SignOf(books.AccountNumber(index));
  for (size_t m = 1; m <= 12; ++m) out[m] = sign * a.budget[m];
  return out;
}

MonthFigures ShownActuals(const Books& books, int index) {
  MonthFigures out{};
  const files::AccountRecord& a = books.Account(index);
  const double sign = SignOf(books.AccountNumber(index));
  for (size_t m = 1; m <= 12; ++m) out[m] = sign * a.balance[m];
  return out;
}

std::string BudgetProblem(Session& s, int index, const MonthFigures& shown) {
  const Books books = AccountBooks(s);
  BudgetPlan plan;
  return PlanBudget(s, books, index, shown, plan);
}

void WriteBudget(Session& s, int index, const MonthFigures& shown) {
  const Books books = AccountBooks(s);
  BudgetPlan plan;
  if (std::string problem = PlanBudget(s, books, index, shown, plan); !problem.empty()) throw EditRefused(problem);
  const double unit = Unit(s);
  change::Change change(s, {entry::kAccounts});
  files::AccountFile f(s);
  Rewrite(f, index, [&](std::string& rec) {
    for (int m = 1; m <= 12; ++m)
      files::PutAccountAmount(rec, files::AccountRecordNumber(index), files::Area::kA, m,
                              plan.account[static_cast<size_t>(m)], unit);
  });
  if (plan.totals) {
    // The multipliers split off here; the name becomes "/" + zero bytes
    // when the record first needs one.
    // Only the months that move are written, so the others keep their
    // bytes (and their multipliers) as they are.
    const files::AccountRecord& ni = books.Account(files::kNetIncomeIndex);
    Rewrite(f, files::kNetIncomeIndex, [&](std::string& rec) {
      for (int m = 1; m <= 12; ++m)
        if (plan.net_income[static_cast<size_t>(m)] != ni.budget[static_cast<size_t>(m)])
          files::PutAccountAmount(rec, 1, files::Area::kA, m, plan.net_income[static_cast<size_t>(m)], unit);
    });
  }
  f.Close();
  change.Commit();
}

// --- Detail areas -------------------------------------------------------------------------

std::optional<Int> DetailDate(std::string_view text) {
  const std::string t = text::TrimRight(text);
  if (t.find_first_not_of(' ') == std::string::npos) return Int{0};
  if (t.size() != 9 || t[3] != ' ' || t[6] != ' ') return std::nullopt;
  int month = 0;
  for (int m = 1; m <= 12; ++m)
    if (text::Upper(t.substr(0, 3)) == text::Upper(files::kMonthAbbreviations.substr(3 * (m - 1), 3)))
      month = m;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (month == 0 || !(t[4] == ' ' || digit(t[4])) || !digit(t[5]) || !digit(t[7]) || !digit(t[8]))
    return std::nullopt;
  const int day = (t[4] == ' ' ? 0 : (t[4] - '0') * 10) + (t[5] - '0');
  const int yy = (t[7] - '0') * 10 + (t[8] - '0');
  const int year = yy >= 80 ? 1900 + yy : 2000 + yy;
  // 2044 packs like 1980: it has no word of its own.
  if (year == 2044 || day < 1 || day > files::DaysInCalendarMonth(year, month)) return std::nullopt;
  return files::PackDate(year, month, day);
}

files::AccountDetail ShownDetail(const Books& books, int index) {
  const files::AccountRecord& a = books.Account(index);
  files::AccountDetail d = a.detail;
  d.kind = KindOf(a.detail);
  d.text = ShownText(a.detail);
  const double sign = SignOf(books.AccountNumber(index));
  d.amount1 *= sign;
  d.amount2 *= sign;
  d.amount3 *= sign;
  return d;
}

std::string DetailProblem(Session& s, int index, const files::AccountDetail& shown) {
  const Books books = AccountBooks(s);
  files::AccountDetail stored;
  return PlanDetail(books, index, shown, stored);
}

void WriteDetail(Session& s, int index, const files::AccountDetail& shown) {
  const Books books = AccountBooks(s);
  files::AccountDetail stored;
  if (std::string problem = PlanDetail(books, index, shown, stored); !problem.empty()) throw EditRefused(problem);
  change::Change change(s, {entry::kAccounts});
  files::AccountFile f(s);
  Rewrite(f, index, [&](std::string& rec) { files::PutAccountDetail(rec, stored); });
  f.Close();
  change.Commit();
}

// --- Marketable securities ---------------------------------------------------------------------

bool IsSecurityKind(int kind) { return (kind >= 7 && kind <= 11) || kind == 24; }

std::vector<Holding> Holdings(const Books& books) {
  std::vector<Holding> out;
  const files::Outline& o = books.outline;
  for (int k = 1; k <= o.Count(); ++k) {
    if (o.Level(k) != files::kAccountLevel) continue;
    const int index = o.reference[static_cast<size_t>(k)];
    if (!IsDetailAccount(books, index)) continue;
    const files::AccountDetail& d = books.Account(index).detail;
    if (!IsSecurityKind(KindOf(d))) continue;
    // Liabilities hold price and quantity with their balances' stored sign.
    const double sign = files::IsSignAdjusted(books.AccountNumber(index)) ? -1.0 : 1.0;
    out.push_back({index, books.Account(index).name, sign * d.rate2, sign * d.rate1, d.date2});
  }
  return out;
}

void WritePrices(Session& s, const std::vector<PriceUpdate>& updates) {
  const Books books = AccountBooks(s);
  std::vector<std::pair<int, std::array<uint8_t, 4>>> reals;
  for (const PriceUpdate& u : updates) {
    if (!IsDetailAccount(books, u.index) || !IsSecurityKind(KindOf(books.Account(u.index).detail)))
      throw EditRefused("Not a marketable security");
    if (u.date != 0 && !files::UnpackDate(u.date)) throw EditRefused("Date not valid");
    // The analysis shows a liability's price negated; store it as it reads.
    const double price = files::IsSignAdjusted(books.AccountNumber(u.index)) ? -u.price : u.price;
    try {
      reals.emplace_back(u.index, files::DoubleToMbf(price));
    } catch (const files::EncodingError&) {
      throw EditRefused("Price too large to be stored");
    }
  }
  if (updates.empty()) return;
  change::Change change(s, {entry::kAccounts});
  files::AccountFile f(s);
  for (size_t i = 0; i < updates.size(); ++i) {
    Rewrite(f, updates[i].index, [&](std::string& rec) {
      for (size_t b = 0; b < 4; ++b) rec[48 + b] = static_cast<char>(reals[i].second[b]);
      files::PutWord(rec, 30, updates[i].date);
    });
  }
  f.Close();
  change.Commit();
}

// --- Tax codes --------------------------------------------------------------------------------

void WriteTaxCode(Session& s, int line, int code) {
  const files::Outline outline = files::LoadOutline(s);
  if (line < 1 || line > outline.Count()) throw EditRefused("No such line in the chart of accounts");
  const int level = outline.Level(line);
  if (level != files::kCategoryLevel && level != files::kAccountLevel)
    throw EditRefused("Only categories and accounts carry a tax code");
  if (code < 0 || code > 127) throw EditRefused("Tax code must be 0 to 127");
  change::Change change(s, {entry::kGroupIndex});
  diskerr::Run(s, entry::kGroupIndex, diskerr::op::kWrite, [&] {
    files::OpenRandom(s, entry::kGroupIndex, files::channel::kWholeFile, files::kOutlineLength);
    std::string rec = s.files().Get(files::channel::kWholeFile, line + 1L);
    // Bits 1-7 the code; bit 0 (the account flag) stays as it is.
    files::PutByte(rec, 3, code * 2 + (files::GetByte(rec, 3) & 1));
    s.files().Put(files::channel::kWholeFile, line + 1L, rec);
    s.files().Close(files::channel::kWholeFile);
    s.state.DataChanged = 1;
  });
  change.Commit();
}

}  // namespace tw::books
