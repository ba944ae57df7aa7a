// tallywick-disk: the description of a data diskette.
// What `create` reads from a TOML file and `generate` makes at random: the
// owner, the data year, the file capacities, the chart of accounts, the
// payees and payors, and the transactions in batches. Names are resolved
// to account indexes and payee numbers when the description is read, so
// the builder works on numbers only. Text is held as code page 437.
#pragma once

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/files/records.h"

namespace tw::disktool {

// A faulty description; the message names the entry.
class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Capacity {
  int transactions = 10000;
  int distributions = 8000;
  int memos = 1500;
  int batches = 1016;
  int payees = 999;
  int accounts = 255;
};

// A class, group or category line of the outline.
struct Heading {
  std::string where;  // for messages
  int number = 0;
  std::string name;
  int tax = 0;
};

struct AccountEntry {
  std::string where;
  std::string name;
  int number = 0;    // the category's number (the equity account: its own)
  int tax = 0;
  files::AccountDetail detail;            // balance-sheet accounts only
  double start = 0;                       // cents, as shown (liabilities owed positive)
  std::array<double, 13> budget{};        // monthly budget in cents as shown, months 1..12
};

struct SplitLine {
  int account = 0;   // account index
  double amount = 0; // cents, in the direction of the transaction
  std::vector<std::string> memo;
};

struct TransactionEntry {
  std::string where;
  files::CalendarDate date;
  int reference = 0;
  int status = 2;
  int payee = 0;       // payee number, 0 = none
  double amount = 0;   // cents, as stored
  int account = 0;     // single distribution (when `split` is empty)
  std::vector<SplitLine> split;
  std::vector<std::string> memo;
};

struct BatchEntry {
  std::string where;
  int month = 1;              // month of the data year
  int register_account = 0;   // account index
  std::vector<TransactionEntry> transactions;
};

struct PayeeEntry {
  std::string where;
  files::PayeeRecord record;  // name, for/from, flags, periodic data
  files::AutoEntries entries{};
};

struct HelpItem {
  int row = 1, column = 1, colour = 1;
  std::string text;
};
struct HelpPage {
  std::string where;
  int page = 2;
  std::vector<HelpItem> items;
};

struct Description {
  std::string owner;
  int first_month = 1;  // calendar month the data year starts with
  int year = 1986;      // calendar year it starts in
  int active_month = 0; // 0: the last month with a batch (1 when none)
  Int last_used = 0;    // packed; 0: the latest transaction date
  double prior_net_income = 0;  // cents, a profit positive
  Capacity capacity;
  std::array<std::string, 4> class_names{"ASSETS", "LIABILITIES", "INCOME", "EXPENSES"};
  std::vector<Heading> groups;
  std::vector<Heading> categories;
  // Element 0 is the equity account (account index 1); element k is account
  // index k + 1.
  std::vector<AccountEntry> accounts;
  // Element k is payee number k + 1.
  std::vector<PayeeEntry> payees;
  std::vector<BatchEntry> batches;
  std::vector<HelpPage> help;
  // What the reader let pass but the user should know (names and texts with
  // characters that code page 437 cannot store, stored as "?").
  std::vector<std::string> warnings;
};

// Account numbers of the two totals records on a new diskette. The
// net-income record reads as stored (below 10000), the net-worth record
// with the liability sign like the equity account.
inline constexpr int kNetIncomeNumber = 9999;
inline constexpr int kNetWorthNumber = 19999;
inline constexpr int kDefaultEquityNumber = 19998;

// Throws DescriptionError (a TOML syntax error included) naming the entry.
Description ParseDescription(std::string_view toml_text, const std::string& source_name);
Description LoadDescription(const std::filesystem::path& file);

// Names of the account kinds 1..42 and of the automatic-entry actions.
std::string_view KindName(int kind);
int KindByName(std::string_view name);          // 0 when unknown
int ActionByName(std::string_view name);        // -1 when unknown

}  // namespace tw::disktool
