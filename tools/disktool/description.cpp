// tallywick-disk: reading the TOML description of a data diskette.
#include "tools/disktool/description.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "platform/cp437.h"

namespace tw::disktool {

namespace {

using files::CalendarDate;

// Turns a TOML description into a Description, the input from which the diskette is built.
// ParseDescription parses the text and reads the sections in a fixed order: headings, accounts,
// payees, batches and help. Accounts need the category numbers, and payees and batches refer to
// account and payee names already entered in the maps of the shared Reader. Reader also converts
// the values, text to code page 437 and money to whole cents, and checks their ranges. The first
// fault ends the reading with a DescriptionError that names its place in the source, while
// unstorable characters only add a warning.
constexpr std::array<std::string_view, 43> kKindNames = {
    "",
    "Miscellaneous", "Bank Accounts", "Certificate of Deposit", "Life Insurance", "Company Savings Plan",
    "Other Current Assets", "Common Stocks", "Bonds", "Traded Options/Warrant", "Futures",
    "Marketable Investments", "Long Term Investment", "Sold Asset", "Annuities", "Security Deposits",
    "Investment Receivables", "Interest-Free Loan", "Stock Purchase Plan", "Executive Stock Option",
    "Collectibles", "Precious Metals", "Mineral Royalty", "IRA/Keogh/Retire Plan", "IRA/Keogh-Securities",
    "Deferred Compensation", "Trust/Estates Assets", "Personal Property", "Depreciable Property",
    "Accounts Receivable", "Business Assets", "Business Inventory", "Land", "Long Term Loans", "O",
    "Credit Cards", "Accounts Payable", "Bank Credit Line", "Margin Acct Liability", "Life Insurance Loan",
    "Taxes Payable", "Pre-Paid Orders", "Employment Taxes"};

struct Action {
  int code;
  std::string_view name;
};
// The codes have gaps, so the table is searched by name and never indexed by code. The array size
// must equal the number of entries, because a spare element would be zero-filled and match an
// empty action name with code 0.
constexpr std::array<Action, 39> kActions = {{
    {0, "End Entries"}, {1, "Skip Entry"}, {2, "Net Distribution"}, {16, "Enter Amount"},
    {17, "Amt from Next Account"}, {18, "Balance x (Rate/Cycle)"}, {19, "(Rate x Qty) - Balance"},
    {20, "Payment w/Budget Limit"}, {32, "Remaining Amount"}, {33, "Account Balance"}, {34, "Monthly Budget"},
    {35, "Payment Amount"}, {36, "Cost Basis"}, {37, "Proceeds"}, {38, "Rate"}, {39, "Qty"}, {40, "Rate x Qty"},
    {41, "Payment x Qty"}, {42, "Acct Balance - Cost Basis"}, {64, "Remaining Amount x Factor"},
    {65, "Account Balance x Factor"}, {66, "Monthly Budget x Factor"}, {67, "Payment Amount x Factor"},
    {68, "Cost Basis x Factor"}, {69, "Proceeds x Factor"}, {70, "Rate x Factor"}, {71, "Qty x Factor"},
    {72, "Rate x Qty x Factor"}, {73, "Payment X Qty x Factor"}, {74, "(Bal-Cost Basis) x Factor"},
    {96, "Sales Tax"}, {104, "Constant Amount"}, {113, "Enter Memo"}, {114, "Memo=Month"},
    {115, "Memo=Month & Enter"}, {116, "Memo=For"}, {117, "Memo=For & Enter"}, {118, "Memo=Month & For"},
    {119, "Memo=Month & For & Enter"},
}};

// The position is the stored code, irregular 0 to year 7, so the order must not change.
constexpr std::array<std::string_view, 8> kFrequencies = {"irregular", "day", "week", "1st/15th",
                                                          "15th/EOM", "month", "EOM", "year"};
// The position of a letter is its status code: X is 0, V 1, C 2, O 4, T 6, and so on to F at 14. A
// star fills a code that has no letter and can be given only as a number.
constexpr std::string_view kStatusLetters = "XVC*O*T*R*E*P*F*";

// Folds case byte by byte for comparing names; the cast is needed because tolower is undefined for
// negative values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Puts stored text into a message, converted back to UTF-8 so that it shows what the diskette will
// hold.
std::string Quoted(std::string_view cp437) {
  // Built in place: GCC 12 at -O3 takes "\"" + std::string&& for an
  // overlapping copy (-Wrestrict) once the TOML parser is compiled in.
  std::string out = "\"";
  out += platform::Cp437ToUtf8(cp437);
  out += '"';
  return out;
}

// Everything the reader needs: the source name for messages and the names
// resolved so far.
class Reader {
 public:
  explicit Reader(std::string source) : source_(std::move(source)) {}

  std::string At(const toml::node& n, const std::string& what) const {
    const auto& b = n.source().begin;
    std::string out = source_;
    if (b.line > 0) out += ":" + std::to_string(b.line);
    return out + ": " + what;
  }

  // Marked noreturn, so callers may use a value right after testing it, without an else branch.
  [[noreturn]] void Fail(const toml::node& n, const std::string& what, const std::string& message) const {
    throw DescriptionError(At(n, what) + ": " + message);
  }

  // A text whose characters code page 437 cannot all store is kept (with
  // "?" for those) and named in a warning.
  void WarnUnstorable(const toml::node& n, const std::string& what, std::string_view key, std::string_view utf8,
                      std::string_view cp437) const {
    // Converting back and comparing finds any loss: a text that survives the round trip needs no
    // warning.
    if (platform::Cp437ToUtf8(cp437) == utf8) return;
    warnings_.push_back(At(n, what) + ": \"" + std::string(key) + "\" \"" + std::string(utf8) +
                        "\" holds characters that code page 437 cannot store; stored as " + Quoted(cp437));
  }
  // Empties the list while handing it over, so it is called once, after the last section is read.
  std::vector<std::string> TakeWarnings() const { return std::exchange(warnings_, {}); }

  // Rejects a misspelled key that would otherwise be ignored silently and leave its default in
  // force. A new key must be added to the caller's list before it can be used.
  void CheckKeys(const toml::table& t, std::initializer_list<std::string_view> allowed, const std::string& what) const {
    for (auto&& [key, node] : t) {
      if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end())
        Fail(node, what, "unknown key \"" + std::string(key.str()) + "\"");
    }
  }

  // The reference points into the parsed document, so the root table must outlive it.
  const toml::table& Table(const toml::node& n, const std::string& what) const {
    const toml::table* t = n.as_table();
    if (!t) Fail(n, what, "must be a table");
    return *t;
  }

  // An array of tables (also an array of inline tables), or none.
  std::vector<const toml::table*> Tables(const toml::table& t, std::string_view key, const std::string& what) const {
    // Holds pointers into the document. A missing key and an empty array both give an empty list;
    // a caller that must tell them apart looks the key up itself, as ReadBatches does for "split".
    std::vector<const toml::table*> out;
    const toml::node* n = t.get(key);
    if (!n) return out;
    const toml::array* a = n->as_array();
    if (!a) Fail(*n, what, "\"" + std::string(key) + "\" must be an array of tables");
    for (const toml::node& e : *a) out.push_back(&Table(e, what + " " + std::string(key)));
    return out;
  }

  // A text in UTF-8, held as code page 437, at most `max` characters.
  std::string Text(const toml::table& t, std::string_view key, const std::string& what, size_t max, bool required,
                   std::string fallback = {}) const {
    const toml::node* n = t.get(key);
    if (!n) {
      if (required) Fail(t, what, "\"" + std::string(key) + "\" is missing");
      return fallback;
    }
    const auto s = n->value<std::string>();
    if (!s) Fail(*n, what, "\"" + std::string(key) + "\" must be a string");
    // Converted before measuring, because one byte of code page 437 is one character: é takes two
    // bytes in UTF-8 and one here.
    std::string text = platform::Utf8ToCp437(*s);
    WarnUnstorable(*n, what, key, *s, text);
    if (text.size() > max)
      Fail(*n, what,
           "\"" + std::string(key) + "\" " + Quoted(text) + " is longer than " + std::to_string(max) + " characters");
    return text;
  }

  long Integer(const toml::table& t, std::string_view key, const std::string& what, long fallback, long lo,
               long hi) const {
    const toml::node* n = t.get(key);
    // The fallback skips the range check, so a caller can pass one outside lo..hi to recognise a
    // missing key.
    if (!n) return fallback;
    // The exact form refuses 3.0 and "3" rather than converting them.
    const auto v = n->value_exact<int64_t>();
    if (!v) Fail(*n, what, "\"" + std::string(key) + "\" must be a whole number");
    if (*v < lo || *v > hi)
      Fail(*n, what,
           "\"" + std::string(key) + "\" = " + std::to_string(*v) + " is outside " + std::to_string(lo) + ".." +
               std::to_string(hi));
    return static_cast<long>(*v);
  }

  bool Bool(const toml::table& t, std::string_view key, const std::string& what, bool fallback) const {
    const toml::node* n = t.get(key);
    if (!n) return fallback;
    const auto v = n->value_exact<bool>();
    if (!v) Fail(*n, what, "\"" + std::string(key) + "\" must be true or false");
    return *v;
  }

  // Dollars (a number, or a text such as "-1234.56") to whole cents.
  double Money(const toml::node& n, const std::string& what, std::string_view key) const {
    double cents = 0;
    if (auto i = n.value_exact<int64_t>()) {
      cents = static_cast<double>(*i) * 100.0;
    } else if (auto f = n.value_exact<double>()) {
      // Binary fractions are rarely exact, so the product is rounded and only a real remainder is
      // refused: 0.29 gives 28.999999999999996 and becomes 29 cents, 1.005 gives about 100.5 and
      // fails.
      cents = std::round(*f * 100.0);
      if (!std::isfinite(*f) || std::fabs(*f * 100.0 - cents) > 1e-6 * std::max(1.0, std::fabs(cents)))
        Fail(n, what, "\"" + std::string(key) + "\" has fractions of a cent");
    } else if (auto s = n.value<std::string>()) {
      cents = ParseDollars(n, what, key, *s);
    } else {
      Fail(n, what, "\"" + std::string(key) + "\" must be an amount of dollars");
    }
    // The three input forms meet here, so the limits apply to each of them. A cent amount stays a
    // whole number in a double, which is exact at this size.
    if (cents < files::kAmountMin || cents > files::kAmountMax)
      Fail(n, what, "amount \"" + std::string(key) + "\" is out of range (at most 21,474,836.47 either way)");
    return cents;
  }

  double Money(const toml::table& t, std::string_view key, const std::string& what, double fallback) const {
    const toml::node* n = t.get(key);
    return n ? Money(*n, what, key) : fallback;
  }

  // Collects the digits without the point and pads them to two decimals, so the digit string is
  // the amount in cents. -1,234.5 gives 12345 with one decimal, one zero is added, and the result
  // is -123450.
  double ParseDollars(const toml::node& n, const std::string& what, std::string_view key, std::string_view s) const {
    std::string digits;
    bool negative = false, point = false;
    int decimals = 0;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c == ',' && !point) continue;
      if (c == '.' && !point) {
        point = true;
        continue;
      }
      // Thirteen digits at most, so that even with two zeros added the number fits a double
      // exactly; the real limit is tested in Money.
      if (c < '0' || c > '9' || (point && ++decimals > 2) || digits.size() > 12)
        Fail(n, what, "\"" + std::string(key) + "\" = \"" + std::string(s) + "\" is not an amount of dollars");
      digits += c;
    }
    // Reached for an empty text and also for a lone sign or point.
    if (digits.empty()) Fail(n, what, "\"" + std::string(key) + "\" is empty");
    while (decimals++ < 2) digits += '0';
    const double v = std::stod(digits);
    return negative ? -v : v;
  }

  CalendarDate Date(const toml::node& n, const std::string& what, std::string_view key) const {
    CalendarDate d;
    if (auto td = n.value<toml::date>()) {
      d = CalendarDate{td->year, td->month, td->day};
    } else if (auto s = n.value<std::string>()) {
      d = ParseDate(n, what, key, *s);
    } else {
      Fail(n, what, "\"" + std::string(key) + "\" must be a date such as 1986-01-31");
    }
    if (d.year < 1980 || d.year > 2079 || d.year == 2044)
      Fail(n, what, "date \"" + std::string(key) + "\": the year " + std::to_string(d.year) +
                        " cannot be stored (1980..2079, not 2044)");
    // The month is tested first, so DaysInCalendarMonth is asked only about months 1 to 12.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > files::DaysInCalendarMonth(d.year, d.month))
      Fail(n, what, "date \"" + std::string(key) + "\" is not a date of the calendar");
    return d;
  }

  CalendarDate Date(const toml::table& t, std::string_view key, const std::string& what) const {
    const toml::node* n = t.get(key);
    if (!n) Fail(t, what, "\"" + std::string(key) + "\" is missing");
    return Date(*n, what, key);
  }

  // Only takes the text apart; Date checks the result against the calendar. The form is recognised
  // by length and separators.
  CalendarDate ParseDate(const toml::node& n, const std::string& what, std::string_view key, std::string_view s) const {
    // 1986-01-31, or the nine-character form "Jan 31 86".
    auto number = [&](std::string_view part) {
      int v = 0;
      for (char c : part) {
        // Blanks are skipped because the nine-character form may pad a day, as in "Jan  5 86".
        if (c == ' ') continue;
        if (c < '0' || c > '9') Fail(n, what, "\"" + std::string(key) + "\" = \"" + std::string(s) + "\" is not a date");
        v = v * 10 + (c - '0');
      }
      return v;
    };
    if (s.size() == 10 && s[4] == '-' && s[7] == '-') return {number(s.substr(0, 4)), number(s.substr(5, 2)), number(s.substr(8, 2))};
    if (s.size() == 9 && s[3] == ' ' && s[6] == ' ') {
      // The abbreviations stand end to end, three letters each, so a month starts at a multiple of
      // 3: Feb at 3 gives month 2. A match elsewhere spans two names. Case matters.
      const auto pos = files::kMonthAbbreviations.find(s.substr(0, 3));
      if (pos == std::string_view::npos || pos % 3 != 0)
        Fail(n, what, "\"" + std::string(key) + "\" = \"" + std::string(s) + "\" is not a date");
      const int yy = number(s.substr(7, 2));
      // Two-digit years from 80 to 99 belong to the 1900s, 00 to 79 to the 2000s: 85 is 1985 and
      // 05 is 2005.
      return {yy >= 80 ? 1900 + yy : 2000 + yy, static_cast<int>(pos / 3) + 1, number(s.substr(4, 2))};
    }
    Fail(n, what, "\"" + std::string(key) + "\" = \"" + std::string(s) + "\" is not a date such as 1986-01-31");
  }

  // Account and payee names resolved so far.
  std::map<std::string, int> accounts;                 // name -> account index
  std::map<std::string, int> payee_keys;               // key -> payee number
  // Keyed by the name padded to 26 characters. Payees may share a name when their for/from texts
  // differ, hence a list of numbers.
  std::map<std::string, std::vector<int>> payee_names; // name -> payee numbers

  // Resolves an account name to its index. The names must have been entered by ReadAccounts, and
  // they are compared exactly, case and trailing blanks included.
  int Account(const toml::table& t, std::string_view key, const std::string& what) const {
    const std::string name = Text(t, key, what, 26, true);
    auto it = accounts.find(name);
    if (it == accounts.end()) Fail(*t.get(key), what, "unknown account " + Quoted(name));
    return it->second;
  }

 private:
  std::string source_;
  // Mutable because the reading methods are const and still have to record warnings.
  mutable std::vector<std::string> warnings_;
};

// Reads groups before categories, since each category must find its group among the numbers
// already seen.
void ReadHeadings(const Reader& r, const toml::table& root, Description& d) {
  std::set<int> numbers;
  for (const toml::table* g : r.Tables(root, "group", "group")) {
    Heading h;
    // The -1 only keeps a missing number from looking valid; the missing key is reported below,
    // after the check for unknown keys.
    h.number = static_cast<int>(r.Integer(*g, "number", "group", -1, 0, 32767));
    h.where = r.At(*g, "group " + std::to_string(h.number));
    r.CheckKeys(*g, {"number", "name", "tax"}, h.where);
    if (!g->get("number")) r.Fail(*g, "group", "\"number\" is missing");
    // Within the accepted range this refuses 0, 10000, 20000 and 30000 besides numbers that are
    // not whole hundreds.
    if (h.number % 100 != 0 || h.number % 10000 == 0)
      r.Fail(*g, "group " + std::to_string(h.number), "a group number is a multiple of 100 and not of 10000");
    if (!numbers.insert(h.number).second) r.Fail(*g, "group " + std::to_string(h.number), "duplicate number");
    h.name = r.Text(*g, "name", h.where, 26, true);
    h.tax = static_cast<int>(r.Integer(*g, "tax", h.where, 0, 0, 127));
    d.groups.push_back(h);
  }
  for (const toml::table* c : r.Tables(root, "category", "category")) {
    Heading h;
    h.number = static_cast<int>(r.Integer(*c, "number", "category", -1, 0, 32767));
    const std::string what = "category " + std::to_string(h.number);
    h.where = r.At(*c, what);
    r.CheckKeys(*c, {"number", "name", "tax"}, what);
    if (!c->get("number")) r.Fail(*c, "category", "\"number\" is missing");
    if (h.number % 100 == 0) r.Fail(*c, what, "a category number is not a multiple of 100");
    if (!numbers.insert(h.number).second) r.Fail(*c, what, "duplicate number");
    // Integer division drops the last two digits: category 1234 belongs to group 1200.
    if (!numbers.count(h.number / 100 * 100))
      r.Fail(*c, what, "its group " + std::to_string(h.number / 100 * 100) + " is not in the description");
    h.name = r.Text(*c, "name", what, 26, true);
    h.tax = static_cast<int>(r.Integer(*c, "tax", what, 0, 0, 127));
    d.categories.push_back(h);
  }
}

// Reads the optional detail fields; what is absent becomes 0 or blank. The account kind is not set
// here, ReadAccount supplies it.
files::AccountDetail ReadDetail(const Reader& r, const toml::table& t, const std::string& what) {
  r.CheckKeys(t, {"word1", "date2", "date3", "date4", "amount1", "amount2", "amount3", "rate1", "rate2", "text"},
              what + " detail");
  files::AccountDetail dt;
  dt.word1 = static_cast<Int>(r.Integer(t, "word1", what, 0, -32768, 32767));
  auto date = [&](std::string_view key) -> Int {
    if (!t.get(key)) return 0;
    const CalendarDate c = r.Date(t, key, what);
    return files::PackDate(c.year, c.month, c.day);
  };
  dt.date2 = date("date2");
  dt.date3 = date("date3");
  dt.date4 = date("date4");
  dt.amount1 = r.Money(t, "amount1", what, 0);
  dt.amount2 = r.Money(t, "amount2", what, 0);
  dt.amount3 = r.Money(t, "amount3", what, 0);
  auto rate = [&](std::string_view key) {
    const toml::node* n = t.get(key);
    if (!n) return 0.0;
    const auto v = n->value<double>();
    if (!v) r.Fail(*n, what, "\"" + std::string(key) + "\" must be a number");
    // This first conversion is a test only: it throws when the rate does not fit the stored
    // format. Returning the decoded value gives the description the precision the diskette will
    // have.
    try {
      files::DoubleToMbf(*v);
    } catch (const files::EncodingError& e) {
      r.Fail(*n, what, e.what());
    }
    return files::MbfToDouble(files::DoubleToMbf(*v));
  };
  dt.rate1 = rate("rate1");
  dt.rate2 = rate("rate2");
  const std::string text = r.Text(t, "text", what, 19, false);
  // Text has limited the length to 19, so the count of blanks cannot fall below zero.
  dt.text = text + std::string(19 - text.size(), ' ');
  return dt;
}

// Reads the rest of an account, for the equity account and ordinary ones alike. The caller must
// have set name and number first, because the number decides between the balance-sheet and
// income-statement rules.
void ReadAccount(const Reader& r, const toml::table& t, const std::string& what, AccountEntry& a, bool equity) {
  a.where = r.At(t, what);
  if (equity) {
    r.CheckKeys(t, {"name", "number", "start"}, what);
  } else {
    r.CheckKeys(t, {"name", "category", "tax", "kind", "start", "budget", "detail"}, what);
  }
  if (!a.name.empty() && a.name[0] == '~') r.Fail(t, what, "an account name must not begin with \"~\" (a free slot)");
  const bool income = files::IsIncomeStatement(a.number);
  if (const toml::node* k = t.get("kind")) {
    if (income) r.Fail(*k, what, "only asset and liability accounts have an account kind");
    if (auto s = k->value<std::string>()) {
      a.detail.kind = KindByName(*s);
      if (a.detail.kind == 0) r.Fail(*k, what, "unknown account kind \"" + *s + "\"");
    } else {
      a.detail.kind = static_cast<int>(r.Integer(t, "kind", what, 0, 0, 42));
    }
  }
  if (const toml::node* dn = t.get("detail")) {
    if (income) r.Fail(*dn, what, "only asset and liability accounts have a detail area");
    // ReadDetail returns a whole new detail, so the kind read above is saved and put back.
    const int kind = a.detail.kind;
    a.detail = ReadDetail(r, r.Table(*dn, what + " detail"), what);
    a.detail.kind = kind;
  }
  if (const toml::node* sn = t.get("start")) {
    if (income) r.Fail(*sn, what, "income and expense accounts have no starting balance");
    a.start = r.Money(*sn, what, "start");
  }
  if (const toml::node* bn = t.get("budget")) {
    if (!income) r.Fail(*bn, what, "only income and expense accounts have a budget");
    if (const toml::array* arr = bn->as_array()) {
      if (arr->size() != 12) r.Fail(*bn, what, "\"budget\" needs twelve monthly amounts");
      // Months are counted from 1, so the array's first amount goes to budget[1] and budget[0] is
      // left alone.
      for (size_t m = 0; m < 12; ++m) a.budget[m + 1] = r.Money(*arr->get(m), what, "budget");
    } else {
      // A single amount is the budget of each month, not of the year: 100 means 1200 over twelve
      // months.
      const double each = r.Money(*bn, what, "budget");
      for (size_t m = 1; m <= 12; ++m) a.budget[m] = each;
    }
  }
}

// Enters the equity account first and then the others in the order of the description. That order
// gives the indexes which payees and batches refer to.
void ReadAccounts(Reader& r, const toml::table& root, Description& d) {
  std::set<int> categories;
  for (const Heading& c : d.categories) categories.insert(c.number);
  // The equity account is account index 1.
  AccountEntry equity;
  equity.name = "OWNERS EQUITY";
  equity.number = kDefaultEquityNumber;
  if (const toml::node* en = root.get("equity")) {
    const toml::table& et = r.Table(*en, "equity");
    equity.name = r.Text(et, "name", "equity", 26, false, equity.name);
    equity.number = static_cast<int>(r.Integer(et, "number", "equity", kDefaultEquityNumber, 10000, 19999));
    ReadAccount(r, et, "equity account " + Quoted(equity.name), equity, true);
  } else {
    equity.where = r.At(root, "equity account");
  }
  // Entered before the other accounts are read, so one that repeats the equity name is reported as
  // a duplicate.
  r.accounts[equity.name] = 1;
  d.accounts.push_back(equity);

  for (const toml::table* t : r.Tables(root, "account", "account")) {
    AccountEntry a;
    a.name = r.Text(*t, "name", "account", 26, true);
    const std::string what = "account " + Quoted(a.name);
    if (a.name.find_first_not_of(' ') == std::string::npos) r.Fail(*t, what, "the name is blank");
    if (r.accounts.count(a.name)) r.Fail(*t, what, "duplicate account name");
    if (!t->get("category")) r.Fail(*t, what, "\"category\" is missing");
    a.number = static_cast<int>(r.Integer(*t, "category", what, 0, 0, 32767));
    if (!categories.count(a.number))
      r.Fail(*t->get("category"), what, "unknown category " + std::to_string(a.number));
    a.tax = static_cast<int>(r.Integer(*t, "tax", what, 0, 0, 127));
    ReadAccount(r, *t, what, a, false);
    // The place the account will take, counted from 1: with only the equity account present the
    // first one gets 2. Nothing may be added to the list between here and push_back.
    const int index = static_cast<int>(d.accounts.size()) + 1;
    if (index > files::kMaxAccounts) r.Fail(*t, what, "more than 255 accounts (the equity account included)");
    r.accounts[a.name] = index;
    d.accounts.push_back(a);
  }
}

// Reads payees, their periodic data and automatic entries, and enters each under its name and
// optional key. ReadAccounts must have run, since the entries name accounts.
void ReadPayees(Reader& r, const toml::table& root, Description& d) {
  std::set<std::pair<std::string, std::string>> keys;
  for (const toml::table* t : r.Tables(root, "payee", "payee")) {
    PayeeEntry p;
    files::PayeeRecord& rec = p.record;
    const std::string name = r.Text(*t, "name", "payee", 26, true);
    const std::string what = "payee " + Quoted(name);
    p.where = r.At(*t, what);
    if (name.find_first_not_of(' ') == std::string::npos) r.Fail(*t, what, "the name is blank");
    r.CheckKeys(*t, {"name", "for", "key", "kind", "multiple", "bit6", "periodic", "entries"}, what);
    const std::string for_text = r.Text(*t, "for", what, 13, false);
    rec.name = name + std::string(26 - name.size(), ' ');
    rec.for_text = for_text + std::string(13 - for_text.size(), ' ');
    // Name and for/from text together identify a payee; both are padded first, so trailing blanks
    // make no difference.
    if (!keys.insert({rec.name, rec.for_text}).second)
      r.Fail(*t, what, "another payee has the same name and for/from text");
    rec.flags = files::PayeeFlags{};
    const std::string kind = Lower(r.Text(*t, "kind", what, 10, false, "payee"));
    static const std::map<std::string, int> kKinds = {{"payee", 1}, {"payor", 2}, {"both", 3}};
    auto k = kKinds.find(kind);
    if (k == kKinds.end()) r.Fail(*t->get("kind"), what, "kind is \"payee\", \"payor\" or \"both\"");
    rec.flags.kind = k->second;
    rec.flags.multiple = r.Bool(*t, "multiple", what, false);
    rec.flags.bit6 = r.Bool(*t, "bit6", what, false);
    if (const toml::node* pn = t->get("periodic")) {
      const toml::table& pt = r.Table(*pn, what + " periodic");
      r.CheckKeys(pt, {"due", "frequency", "every", "set"}, what + " periodic");
      const CalendarDate due = r.Date(pt, "due", what);
      rec.due_date = files::PackDate(due.year, due.month, due.day);
      if (const toml::node* fn = pt.get("frequency")) {
        if (auto s = fn->value<std::string>()) {
          auto it = std::find_if(kFrequencies.begin(), kFrequencies.end(),
                                 [&](std::string_view f) { return Lower(f) == Lower(*s); });
          if (it == kFrequencies.end())
            r.Fail(*fn, what, "unknown frequency \"" + *s + "\" (irregular, day, week, 1st/15th, 15th/EOM, month, EOM, year)");
          // The position in the table is the frequency code: "month" becomes 5.
          rec.flags.frequency = static_cast<int>(it - kFrequencies.begin());
        } else {
          rec.flags.frequency = static_cast<int>(r.Integer(pt, "frequency", what, 0, 0, 7));
        }
      }
      rec.frequency_count = static_cast<int>(r.Integer(pt, "every", what, 1, 0, 255));
      rec.set_number = static_cast<int>(r.Integer(pt, "set", what, 0, 0, 255));
    }
    std::vector<const toml::table*> entries = r.Tables(*t, "entries", what);
    // The limit must hold before the loop, which writes p.entries[i] by index without adding
    // elements.
    if (entries.size() > 10) r.Fail(*t, what, "at most ten automatic entries");
    for (size_t i = 0; i < entries.size(); ++i) {
      const toml::table& et = *entries[i];
      const std::string ew = what + ", automatic entry " + std::to_string(i + 1);
      r.CheckKeys(et, {"code", "action", "deposit", "account", "factor", "amount", "text"}, ew);
      files::AutoEntry& e = p.entries[i];
      if (const toml::node* an = et.get("action")) {
        const std::string action = r.Text(et, "action", ew, 40, true);
        e.code = ActionByName(action);
        if (e.code < 0) r.Fail(*an, ew, "unknown action \"" + action + "\"");
      } else {
        if (!et.get("code")) r.Fail(et, ew, "needs \"code\" or \"action\"");
        e.code = static_cast<int>(r.Integer(et, "code", ew, 0, -127, 127));
      }
      // A negative code marks the deposit side. Taking abs first keeps a code that is already
      // negative from turning positive.
      if (r.Bool(et, "deposit", ew, false)) e.code = -std::abs(e.code);
      // The operand class of the code decides which keys are required; a key that the code does
      // not use is an error rather than ignored.
      const files::Operands ops = files::OperandsOf(std::abs(e.code));
      const bool takes_account = ops == files::Operands::kAccount || ops == files::Operands::kAccountFactor ||
                                 ops == files::Operands::kAccountAmount;
      if (takes_account) {
        if (i == 0 && rec.flags.multiple) {
          if (et.get("account")) r.Fail(et, ew, "the first entry of a multiple-distribution payee uses the register account");
          // The entry has no fixed account and therefore takes no account byte in the count below.
          e.current_account = true;
        } else {
          if (!et.get("account")) r.Fail(et, ew, "code " + std::to_string(e.code) + " needs an account");
          e.account = r.Account(et, "account", ew);
        }
      } else if (et.get("account")) {
        r.Fail(et, ew, "code " + std::to_string(e.code) + " takes no account");
      }
      if (ops == files::Operands::kAccountFactor) {
        const toml::node* fn = et.get("factor");
        if (!fn || !fn->value<double>()) r.Fail(et, ew, "code " + std::to_string(e.code) + " needs a \"factor\"");
        e.factor = *fn->value<double>();
        try {
          // Encoded and decoded once, so the description holds the factor the diskette can store.
          e.factor = files::MbfToDouble(files::DoubleToMbf(e.factor));
        } catch (const files::EncodingError& err) {
          r.Fail(*fn, ew, err.what());
        }
      } else if (et.get("factor")) {
        r.Fail(et, ew, "code " + std::to_string(e.code) + " takes no factor");
      }
      if (ops == files::Operands::kAccountAmount) {
        if (!et.get("amount")) r.Fail(et, ew, "code " + std::to_string(e.code) + " needs an \"amount\"");
        // An amount, in cents, shares the factor field; the code tells which of the two it is.
        e.factor = r.Money(et, "amount", ew, 0);
      } else if (et.get("amount")) {
        r.Fail(et, ew, "code " + std::to_string(e.code) + " takes no amount");
      }
      if (ops == files::Operands::kText) {
        e.text = r.Text(et, "text", ew, 255, true);
      } else if (et.get("text")) {
        r.Fail(et, ew, "code " + std::to_string(e.code) + " takes no text");
      }
    }
    // The operands share ten parameter bytes; the record would cut the rest off.
    size_t bytes = 0;
    // An account takes one byte, a factor or amount four, a text its length plus one.
    for (const files::AutoEntry& e : p.entries) {
      const files::Operands ops = files::OperandsOf(std::abs(e.code));
      if ((ops == files::Operands::kAccount || ops == files::Operands::kAccountFactor ||
           ops == files::Operands::kAccountAmount) && !e.current_account)
        ++bytes;
      if (ops == files::Operands::kAccountFactor || ops == files::Operands::kAccountAmount) bytes += 4;
      if (ops == files::Operands::kText) bytes += 1 + e.text.size();
    }
    // Two entries with account and factor use 5 + 5 = 10 bytes and just fit; adding the text
    // "RENT" brings 1 + 4 more, 15 in all, and is refused.
    if (bytes > 10)
      r.Fail(*t, what, "the automatic entries need " + std::to_string(bytes) + " parameter bytes, and a payee has 10");
    // Payees are numbered from 1 in the order read; ReadBatches subtracts 1 to index the list.
    const int number = static_cast<int>(d.payees.size()) + 1;
    if (number > files::kMaxPayees) r.Fail(*t, what, "more than 999 payees and payors");
    if (t->get("key")) {
      const std::string key = r.Text(*t, "key", what, 64, true);
      if (!r.payee_keys.emplace(key, number).second) r.Fail(*t->get("key"), what, "duplicate key \"" + key + "\"");
    }
    r.payee_names[rec.name].push_back(number);
    d.payees.push_back(p);
  }
}

// Looks for a key first and then for a name, so a key wins over another payee's equal name. A name
// shared by several payees is refused, because only a key can tell them apart.
int PayeeOf(const Reader& r, const toml::table& t, const std::string& what) {
  const std::string name = r.Text(t, "payee", what, 64, true);
  if (auto k = r.payee_keys.find(name); k != r.payee_keys.end()) return k->second;
  // The names are held padded to 26; a longer text cannot be a name and is simply not found.
  const std::string padded = name.size() < 26 ? name + std::string(26 - name.size(), ' ') : name;
  auto it = r.payee_names.find(padded);
  if (it == r.payee_names.end()) r.Fail(*t.get("payee"), what, "unknown payee " + Quoted(name));
  if (it->second.size() > 1)
    r.Fail(*t.get("payee"), what, "payee name " + Quoted(name) + " is not unique: refer to it by its key");
  return it->second.front();
}

// Accepts one string or an array of strings and returns the lines in code page 437; no memo gives
// an empty list.
std::vector<std::string> Memo(const Reader& r, const toml::table& t, const std::string& what) {
  std::vector<std::string> lines;
  const toml::node* n = t.get("memo");
  if (!n) return lines;
  auto add = [&](const toml::node& e) {
    const auto s = e.value<std::string>();
    if (!s) r.Fail(e, what, "a memo line must be a string");
    const std::string line = platform::Utf8ToCp437(*s);
    r.WarnUnstorable(e, what, "memo", *s, line);
    if (line.size() > 26) r.Fail(e, what, "memo line " + Quoted(line) + " is longer than 26 characters");
    lines.push_back(line);
  };
  if (const toml::array* a = n->as_array()) {
    for (const toml::node& e : *a) add(e);
  } else {
    add(*n);
  }
  return lines;
}

// Reads batches with their transactions, checking them against the accounts and payees read
// before. Batches and transactions are counted from 1 for the messages.
void ReadBatches(const Reader& r, const toml::table& root, Description& d) {
  int bi = 0;
  for (const toml::table* bt : r.Tables(root, "batch", "batch")) {
    ++bi;
    BatchEntry b;
    const std::string what = "batch " + std::to_string(bi);
    b.where = r.At(*bt, what);
    r.CheckKeys(*bt, {"month", "register", "transaction"}, what);
    if (!bt->get("month")) r.Fail(*bt, what, "\"month\" is missing");
    b.month = static_cast<int>(r.Integer(*bt, "month", what, 1, 1, 12));
    b.register_account = r.Account(*bt, "register", what);
    const std::vector<const toml::table*> ts = r.Tables(*bt, "transaction", what);
    if (ts.size() > 255) r.Fail(*bt, what, "a batch holds at most 255 transactions");
    int ti = 0;
    for (const toml::table* tt : ts) {
      ++ti;
      TransactionEntry t;
      std::string tw = what + ", transaction " + std::to_string(ti);
      r.CheckKeys(*tt, {"date", "check", "charge", "deposit", "ref", "status", "payee", "amount", "account", "split", "memo"}, tw);
      t.date = r.Date(*tt, "date", tw);
      // From here on messages carry the date as well, padded by hand to the form 1986-01-05.
      tw += " (" + std::to_string(t.date.year) + "-" + (t.date.month < 10 ? "0" : "") + std::to_string(t.date.month) +
            "-" + (t.date.day < 10 ? "0" : "") + std::to_string(t.date.day) + ")";
      t.where = r.At(*tt, tw);
      // Counts which of the four ways to give the reference are present; exactly one must be.
      int forms = 0;
      if (tt->get("check")) {
        ++forms;
        t.reference = static_cast<int>(r.Integer(*tt, "check", tw, 1, 1, 32767));
      }
      if (tt->get("charge")) {
        ++forms;
        if (!r.Bool(*tt, "charge", tw, true)) r.Fail(*tt, tw, "\"charge\" can only be true");
        t.reference = 0;
      }
      if (const toml::node* dn = tt->get("deposit")) {
        ++forms;
        if (dn->is_boolean()) {
          if (!r.Bool(*tt, "deposit", tw, true)) r.Fail(*dn, tw, "\"deposit\" is true or a deposit number");
          t.reference = -2;
        } else {
          // Deposits given here lie below -1: true and number 0 both give -2, number 5 gives -7
          // and the highest, 32765, gives -32767. The value -1 can be given only through "ref".
          t.reference = -(static_cast<int>(r.Integer(*tt, "deposit", tw, 0, 0, 32765)) + 2);
        }
      }
      if (tt->get("ref")) {
        ++forms;
        t.reference = static_cast<int>(r.Integer(*tt, "ref", tw, 0, -32768, 32767));
      }
      if (forms != 1) r.Fail(*tt, tw, "needs exactly one of \"check\", \"charge\", \"deposit\" or \"ref\"");
      if (const toml::node* sn = tt->get("status")) {
        if (auto s = sn->value<std::string>()) {
          // The star is excluded because in the table it only fills gaps; otherwise "*" would be
          // found as status 3.
          const auto pos = s->size() == 1 && (*s)[0] != '*' ? kStatusLetters.find((*s)[0]) : std::string_view::npos;
          if (pos == std::string_view::npos) r.Fail(*sn, tw, "unknown status \"" + *s + "\" (X V C O T R E P F)");
          t.status = static_cast<int>(pos);
        } else {
          t.status = static_cast<int>(r.Integer(*tt, "status", tw, 2, 0, 15));
        }
      }
      if (tt->get("payee")) {
        t.payee = PayeeOf(r, *tt, tw);
        const int kind = d.payees[static_cast<size_t>(t.payee - 1)].record.flags.kind;
        // Only the sign of the reference tells a deposit from a payment, so it must be settled
        // before the payee is checked. A payee of kind "both" passes either way.
        const bool deposit = t.reference < 0;
        if (deposit && kind == files::kPayeeKind)
          r.Fail(*tt->get("payee"), tw, "a deposit names a payor, and " + Quoted(r.Text(*tt, "payee", tw, 64, true)) + " is a payee");
        if (!deposit && kind == files::kPayorKind)
          r.Fail(*tt->get("payee"), tw, "a payment names a payee, and " + Quoted(r.Text(*tt, "payee", tw, 64, true)) + " is a payor");
      }
      if (!tt->get("amount")) r.Fail(*tt, tw, "\"amount\" is missing");
      t.amount = r.Money(*tt, "amount", tw, 0);
      t.memo = Memo(r, *tt, tw);
      const bool has_account = tt->get("account") != nullptr, has_split = tt->get("split") != nullptr;
      if (has_account == has_split) r.Fail(*tt, tw, "needs either \"account\" or \"split\"");
      if (has_account) {
        t.account = r.Account(*tt, "account", tw);
        if (t.account == b.register_account)
          r.Fail(*tt->get("account"), tw, "the distribution account is the register account itself");
      } else {
        const std::vector<const toml::table*> lines = r.Tables(*tt, "split", tw);
        if (lines.empty()) r.Fail(*tt->get("split"), tw, "a split needs at least one line");
        double sum = 0;
        int li = 0;
        for (const toml::table* lt : lines) {
          const std::string lw = tw + ", split line " + std::to_string(++li);
          r.CheckKeys(*lt, {"account", "amount", "memo"}, lw);
          SplitLine line;
          line.account = r.Account(*lt, "account", lw);
          if (!lt->get("amount")) r.Fail(*lt, lw, "\"amount\" is missing");
          line.amount = r.Money(*lt, "amount", lw, 0);
          line.memo = Memo(r, *lt, lw);
          sum += line.amount;
          t.split.push_back(line);
        }
        // Exact comparison works because the amounts are whole cents: 30.00 and 20.50 give 3000 +
        // 2050 = 5050, which matches 50.50.
        if (sum != t.amount)
          r.Fail(*tt, tw, "the split lines add up to " + std::to_string(static_cast<long long>(sum)) +
                              " cents, the transaction amount is " + std::to_string(static_cast<long long>(t.amount)));
      }
      b.transactions.push_back(std::move(t));
    }
    d.batches.push_back(std::move(b));
  }
}

// Reads the help pages, each a list of placed texts. A missing page number counts as 2, so two
// such pages are reported as duplicates.
void ReadHelp(const Reader& r, const toml::table& root, Description& d) {
  std::set<int> pages;
  for (const toml::table* ht : r.Tables(root, "help", "help")) {
    HelpPage h;
    h.page = static_cast<int>(r.Integer(*ht, "page", "help page", 2, 2, 999));
    const std::string what = "help page " + std::to_string(h.page);
    h.where = r.At(*ht, what);
    r.CheckKeys(*ht, {"page", "text"}, what);
    if (!pages.insert(h.page).second) r.Fail(*ht, what, "duplicate page");
    const auto items = r.Tables(*ht, "text", what);
    if (items.size() > static_cast<size_t>(files::kHelpEntriesPerPage)) r.Fail(*ht, what, "at most 21 texts on a page");
    for (const toml::table* it : items) {
      r.CheckKeys(*it, {"row", "column", "colour", "text"}, what);
      HelpItem item;
      item.row = static_cast<int>(r.Integer(*it, "row", what, 1, 1, 25));
      item.column = static_cast<int>(r.Integer(*it, "column", what, 1, 1, 80));
      item.colour = static_cast<int>(r.Integer(*it, "colour", what, 1, 1, 7));
      item.text = r.Text(*it, "text", what, 80, true);
      h.items.push_back(item);
    }
    d.help.push_back(h);
  }
}

}  // namespace

// An empty result means that the number, such as 0, names no kind.
std::string_view KindName(int kind) {
  return kind >= 1 && kind <= 42 ? kKindNames[static_cast<size_t>(kind)] : std::string_view();
}

// Starts at 1 to pass over the blank entry, so an empty name is not taken for a kind; 0 means not
// found.
int KindByName(std::string_view name) {
  for (int k = 1; k <= 42; ++k)
    if (Lower(kKindNames[static_cast<size_t>(k)]) == Lower(name)) return k;
  return 0;
}

// Not found is -1, since 0 is the code of "End Entries".
int ActionByName(std::string_view name) {
  for (const Action& a : kActions)
    if (Lower(a.name) == Lower(name)) return a.code;
  return -1;
}

// Builds the whole description or throws; nothing partial is returned. The source name serves only
// for messages.
Description ParseDescription(std::string_view text, const std::string& source_name) {
  toml::table root;
  try {
    root = toml::parse(text, source_name);
  } catch (const toml::parse_error& e) {
    // A syntax error comes from the parser with line and column and is recast as a
    // DescriptionError, so callers handle one exception type.
    std::ostringstream msg;
    msg << source_name << ":" << e.source().begin.line << ":" << e.source().begin.column << ": " << e.description();
    throw DescriptionError(msg.str());
  }
  Reader r(source_name);
  r.CheckKeys(root,
              {"owner", "first_month", "year", "active_month", "last_used", "prior_net_income", "capacity", "classes",
               "equity", "group", "category", "account", "payee", "batch", "help"},
              "description");
  Description d;
  d.owner = r.Text(root, "owner", "description", 38, true);
  d.first_month = static_cast<int>(r.Integer(root, "first_month", "description", 1, 1, 12));
  d.year = static_cast<int>(r.Integer(root, "year", "description", 1986, 1980, 2078));
  // 0, outside the accepted range, marks that no active month was given.
  d.active_month = static_cast<int>(r.Integer(root, "active_month", "description", 0, 1, 12));
  if (root.get("last_used")) {
    const CalendarDate c = r.Date(root, "last_used", "description");
    d.last_used = files::PackDate(c.year, c.month, c.day);
  }
  d.prior_net_income = r.Money(root, "prior_net_income", "description", 0);

  if (const toml::node* cn = root.get("capacity")) {
    const toml::table& ct = r.Table(*cn, "capacity");
    r.CheckKeys(ct, {"transactions", "distributions", "memos", "batches", "payees", "accounts"}, "capacity");
    // The fallbacks are the defaults already in Capacity, so an absent key changes nothing.
    // Whether the entries fit is tested later by BuildDiskette.
    Capacity& c = d.capacity;
    c.transactions = static_cast<int>(r.Integer(ct, "transactions", "capacity", c.transactions, 1, files::kMaxRecords));
    c.distributions = static_cast<int>(r.Integer(ct, "distributions", "capacity", c.distributions, 1, files::kMaxRecords));
    c.memos = static_cast<int>(r.Integer(ct, "memos", "capacity", c.memos, 1, files::kMaxRecords));
    c.batches = static_cast<int>(r.Integer(ct, "batches", "capacity", c.batches, 1, files::kMaxRecords));
    c.payees = static_cast<int>(r.Integer(ct, "payees", "capacity", c.payees, 1, files::kMaxPayees));
    c.accounts = static_cast<int>(r.Integer(ct, "accounts", "capacity", c.accounts, 1, files::kMaxAccounts));
  }
  if (const toml::node* cn = root.get("classes")) {
    const toml::table& ct = r.Table(*cn, "classes");
    r.CheckKeys(ct, {"assets", "liabilities", "income", "expenses"}, "classes");
    constexpr std::array<std::string_view, 4> keys = {"assets", "liabilities", "income", "expenses"};
    for (size_t i = 0; i < 4; ++i) d.class_names[i] = r.Text(ct, keys[i], "classes", 26, false, d.class_names[i]);
  }
  ReadHeadings(r, root, d);
  ReadAccounts(r, root, d);
  ReadPayees(r, root, d);
  ReadBatches(r, root, d);
  ReadHelp(r, root, d);
  // Taken last, so that warnings from every section are included.
  d.warnings = r.TakeWarnings();
  return d;
}

Description LoadDescription(const std::filesystem::path& file) {
  // Binary mode passes the bytes to the parser unchanged. An empty file is read as an empty text
  // and then fails on the missing owner.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DescriptionError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseDescription(text.str(), file.string());
}

}  // namespace tw::disktool
