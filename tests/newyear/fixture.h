// Tests of newyear: a headless machine with a small hand-made diskette.
// The files are written with the framework's record encoders; the expected
// records after the preparation are worked out in each test.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/files/records.h"
#include "tests/support/headless_session.h"
#include "tests/support/records.h"

namespace tw::newyear::test {

// A run of the module that reached mainmenu ends with kMenuReached.
using tw::test::kMenuReached;

inline constexpr int kNetIncomeNumber = 9999;
inline constexpr int kNetWorthNumber = 19999;

// Lengths of the months of 1987, calendar order.
inline constexpr std::array<int, 12> k1987Days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

using tw::test::Account;
// Area B amounts: `start` at 0, then start + step * m (cumulative month-ends).
void Balances(files::AccountRecord& a, double start, double step);

struct Book {
  files::AccountRecord net_income, net_worth;
  std::map<int, files::AccountRecord> accounts;  // by account index
  int allocated = 10;
  std::vector<int> account_index;                // IAC0.IDX entries
  std::map<int, files::PayeeRecord> payees;       // by payee number
  int payees_allocated = 6;
  std::vector<int> payee_index;                   // IPA0.IDX entries
  std::vector<files::TransactionRecord> transactions;  // record 1..
  int transactions_allocated = 20;
  std::vector<files::BatchRecord> batches;             // batch 1..
  int batches_allocated = 10;
  files::BatchHeader header;                      // words 9-14 filled by Write when 0
  files::UserRecord user;
};

// Last year's books of the tests: 1987, January to December.
Book LastYear();

class Machine {
 public:
  Machine();

  // Writes every file of `book`.
  void Write(const Book& book);
  void WriteFile(const std::string& name, std::string_view bytes);
  std::string Read(const std::string& name) const;
  std::map<std::string, std::string> Snapshot() const;
  // Record n (from 1) of a file of records of `length` bytes.
  std::string Record(const std::string& name, int length, long n) const;

  // Types `keys` and runs the module until it loads mainmenu (kMenuReached)
  // or waits for a key after the script (ScriptEnded::kExitStatus).
  int Start(const std::string& keys);

  bool ScreenHas(std::string_view text) const;
  std::string Row(int row) const { return m.Row(row); }

  tw::test::HeadlessSession m;
  ModuleRegistry registry;
};

class NewYearTest : public ::testing::Test, public Machine {};

}  // namespace tw::newyear::test
