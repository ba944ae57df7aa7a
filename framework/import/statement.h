// Tallywick framework: a bank statement as the readers hand it to the
// import: its lines in the file's order, each with the bank's own facts.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw::import {

// One transaction of a statement.
struct StatementLine {
  int line = 0;                    // the file's line it starts on
  int year = 0, month = 0, day = 0;
  double amount = 0;               // cents; above 0 money into the account, below 0 money out
  std::string name;                // the bank's payee or description
  std::string memo;                // the bank's memo
  std::string fitid;               // the bank's transaction id (OFX FITID), empty when none
  long check = 0;                  // check number, 0 none
  // What the rules of a CSV statement set (empty when nothing).
  std::string rule_payee, rule_account, rule_memo;
};

struct Statement {
  std::vector<StatementLine> lines;
  std::optional<double> closing_balance;  // cents, when the statement gives one
};

// A statement that cannot be read: the file's line it failed on (0 when
// the fault is the whole file) and why.
struct StatementError : std::runtime_error {
  StatementError(int line_number, const std::string& what)
      : std::runtime_error(line_number > 0 ? "line " + std::to_string(line_number) + ": " + what : what),
        line(line_number) {}
  int line;
};

// Reads a file whole; a file that cannot be read is a StatementError.
std::string ReadStatementFile(const std::string& path);

}  // namespace tw::import
