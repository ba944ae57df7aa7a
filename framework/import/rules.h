// Tallywick framework: the rules that read a bank's CSV download, in the
// manner of hledger's CSV rules files:
//
//   skip 1                              lines before the first transaction
//   separator ;                         the field separator (default ,)
//   fields date, description, amount    the columns, by name, in order
//   date-format %m/%d/%Y                %Y %y %m %d %b and literal characters
//   if GROCER|MARKET                    a regular expression (no case) over
//     payee CORNER MARKET               the record as written; the indented
//     account FOOD                      lines below it set the payee, the
//     memo GROCERIES                    account and the memo
//
// Column names: date, description (or payee, name), amount, amount-in and
// amount-out (money in and out, either may be empty), code (or check: a
// check number), memo (or comment), id (or fitid: the bank's transaction
// id); any other name, or an empty one, is a column not read. In an if
// block `description` and `account2` and `comment` are taken for payee,
// account and memo. The first matching block sets a value; later ones do
// not change it. Lines starting with # or ; are comments. Over an OFX
// statement only the if blocks count, matched against each transaction's
// name and memo.
#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/import/statement.h"

namespace tw::import {

struct RuleBlock {
  int line = 0;
  std::string pattern;
  std::regex regex;
  std::string payee, account, memo;
};

struct CsvRules {
  int skip = 0;
  char separator = ',';
  std::vector<std::string> fields;
  std::string date_format = "%Y-%m-%d";
  std::vector<RuleBlock> blocks;
};

// Reads a rules file's text; a line it does not understand is a
// StatementError naming the line (of the rules file).
CsvRules ParseRules(std::string_view text);

// The rules used without a rules file: a header line, then date,
// description, amount with dates as 2026-01-31.
CsvRules DefaultRules();

// Sets a line's payee, account and memo by the first if blocks whose
// patterns `record` matches (a value once set stays).
void ApplyRuleBlocks(const CsvRules& rules, std::string_view record, StatementLine& line);
// The if blocks over an OFX statement: each line's name and memo.
void ApplyRuleBlocks(const CsvRules& rules, Statement& statement);

// Reads a CSV statement by the rules; a record whose date or amount does
// not read, or that lacks a column, is a StatementError naming its line.
Statement ReadCsvStatement(std::string_view text, const CsvRules& rules);

// Reads an amount as written in a download: an optional sign or
// parentheses, an optional "$", thousands commas, up to two decimals.
// Whole cents; false when it does not read.
bool ParseMoney(std::string_view text, double& cents);

// Reads a date by a date format; false when it does not read or is no
// calendar date.
bool ParseDate(std::string_view text, std::string_view format, int& year, int& month, int& day);

}  // namespace tw::import
