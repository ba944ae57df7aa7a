// Tallywick framework: the CSV rules and the statement read by them.
#include "framework/import/rules.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "framework/import/csv.h"
#include "framework/text/text.h"

namespace tw::import {

namespace {

// Turns a rules text into CsvRules, and a CSV download into a Statement by those rules.
// ReadCsvStatement first checks that the rules name a date and an amount column, then has ParseCsv
// split the text, and reads each record's columns through ParseDate and ParseMoney.
// ApplyRuleBlocks then adds the payee, account and memo of the matching if blocks. The two value
// readers only return false on bad input; their caller turns that into a StatementError with the
// record's line. Nothing is kept between calls.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The first word of a line and the rest, trimmed.
std::pair<std::string, std::string> Split(std::string_view line) {
  const std::string t = text::Trim(line);
  const size_t blank = t.find_first_of(" \t");
  if (blank == std::string::npos) return {t, ""};
  return {t.substr(0, blank), text::Trim(std::string_view(t).substr(blank + 1))};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month is tested first because it indexes kDays. 29 February 2024 passes as 28 + 1, 29
// February 2023 does not.
bool RealDate(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  return d <= kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
}

// Up to `most` digits at `at`; false when none.
bool Digits(std::string_view s, size_t& at, size_t most, int& value) {
  value = 0;
  size_t n = 0;
  // Stopping at `most` lets fields stand without separators: under %Y%m%d, 20260131 splits into
  // 2026, 01 and 31. The callers' limits of five digits or fewer keep `value` within an int.
  while (at < s.size() && n < most && std::isdigit(static_cast<unsigned char>(s[at]))) {
    value = value * 10 + (s[at++] - '0');
    ++n;
  }
  return n > 0;
}

}  // namespace

// Example: "(1,234.5)" loses its parentheses, gives whole 1234 and fraction 5, widened to 50, and
// so sets cents to -123450. `cents` is left untouched when the text does not read.
bool ParseMoney(std::string_view text, double& cents) {
  std::string t = text::Trim(text);
  bool negative = false;
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    negative = true;
    t = t.substr(1, t.size() - 2);
  }
  size_t i = 0;
  // A minus flips the sign instead of setting it, so "(-5.00)" is 500, not -500.
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = negative != (t[i++] == '-');
  const bool signed_before = i > 0;
  if (i < t.size() && t[i] == '$') {
    ++i;
    // A sign after the "$" counts only when none stood before it: "$-5" reads, "-$-5" stops at the
    // second minus and fails below.
    if (!signed_before && i < t.size() && (t[i] == '-' || t[i] == '+')) negative = negative != (t[i++] == '-');
  }
  long long whole = 0;
  int digits = 0;
  for (; i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == ','); ++i) {
    if (t[i] == ',') continue;
    // Twelve digits at most, leading zeros included, keep whole * 100 far inside a long long and
    // exact in a double.
    if (++digits > 12) return false;
    whole = whole * 10 + (t[i] - '0');
  }
  long long fraction = 0;
  int decimals = 0;
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
      if (++decimals > 2) return false;
      fraction = fraction * 10 + (t[i] - '0');
    }
  }
  // Refuses leftover characters, and text without a digit such as "", "$" or ".".
  if (i != t.size() || digits + decimals == 0) return false;
  if (decimals == 1) fraction *= 10;
  const double value = static_cast<double>(whole * 100 + fraction);
  // Zero is never negated, so "-0.00" does not give a negative zero.
  cents = negative && value != 0 ? -value : value;
  return true;
}

bool ParseDate(std::string_view text, std::string_view format, int& year, int& month, int& day) {
  static constexpr std::string_view kMonths = "janfebmaraprmayjunjulaugsepoctnovdec";
  const std::string t = text::Trim(text);
  // Parts the format does not name stay 0, so a format without a month or day fails in RealDate.
  // After a false return the outputs may be partly filled.
  year = month = day = 0;
  size_t at = 0;
  for (size_t f = 0; f < format.size(); ++f) {
    // A "%" that ends the format is taken literally, which also keeps the read of the next
    // character in range.
    if (format[f] != '%' || f + 1 == format.size()) {
      if (at >= t.size() || t[at] != format[f]) return false;
      ++at;
      continue;
    }
    char spec = format[++f];
    if (spec == '-' && f + 1 < format.size()) spec = format[++f];  // %-m: no leading zero, read the same
    int v = 0;
    switch (spec) {
      case 'Y':
        if (!Digits(t, at, 4, v)) return false;
        year = v;
        break;
      case 'y':
        if (!Digits(t, at, 2, v)) return false;
        // 79 reads as 2079, 80 as 1980.
        year = v < 80 ? 2000 + v : 1900 + v;
        break;
      case 'm':
        if (!Digits(t, at, 2, v)) return false;
        month = v;
        break;
      case 'd':
        if (!Digits(t, at, 2, v)) return false;
        day = v;
        break;
      case 'b': {
        if (at + 3 > t.size()) return false;
        // The names are three letters each, so only a hit at a multiple of 3 is a month: "mar" is
        // found at 6 and gives 6 / 3 + 1 = 3, while "anf" at 1 is refused.
        const size_t p = kMonths.find(Lower(std::string_view(t).substr(at, 3)));
        if (p == std::string_view::npos || p % 3 != 0) return false;
        month = static_cast<int>(p / 3) + 1;
        at += 3;
        break;
      }
      default:
        return false;
    }
  }
  return at == t.size() && RealDate(year, month, day);
}

CsvRules DefaultRules() {
  CsvRules r;
  r.skip = 1;
  r.fields = {"date", "description", "amount"};
  return r;
}

CsvRules ParseRules(std::string_view text) {
  CsvRules rules;
  std::istringstream in{std::string(text)};
  std::string raw;
  int line = 0;
  // The if block still open for indented lines, or null. It points into rules.blocks, which may
  // move its elements when it grows, so it is cleared before a new block is added and taken afresh
  // afterwards.
  RuleBlock* block = nullptr;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string t = text::Trim(raw);
    // Skipped before `block` is cleared, so blank and comment lines do not end an if block.
    if (t.empty() || t[0] == '#' || t[0] == ';') continue;
    const bool indented = raw[0] == ' ' || raw[0] == '\t';
    auto [word, rest] = Split(t);
    word = Lower(word);
    // An indented line with no open block falls through and is read as an ordinary rule.
    if (indented && block) {
      if (rest.empty()) throw StatementError(line, "\"" + word + "\" wants a value");
      if (word == "payee" || word == "description") {
        block->payee = rest;
      } else if (word == "account" || word == "account2") {
        block->account = rest;
      } else if (word == "memo" || word == "comment") {
        block->memo = rest;
      } else {
        throw StatementError(line, "an if block sets payee, account or memo, not \"" + word + "\"");
      }
      continue;
    }
    block = nullptr;
    if (word == "skip") {
      int n = 0;
      size_t at = 0;
      if (rest.empty()) n = 1;
      else if (!Digits(rest, at, 4, n) || at != rest.size()) throw StatementError(line, "skip wants a number of lines");
      rules.skip = n;
    } else if (word == "separator") {
      if (rest == "TAB" || rest == "\\t") rules.separator = '\t';
      else if (rest.size() == 1) rules.separator = rest[0];
      else throw StatementError(line, "the separator is one character");
    } else if (word == "fields") {
      // A later fields line replaces the earlier one. Empty names between commas are kept, since a
      // name's position is its column: "date,,amount" puts the amount in the third.
      rules.fields.clear();
      std::string name;
      std::istringstream names(rest);
      while (std::getline(names, name, ',')) rules.fields.push_back(Lower(text::Trim(name)));
    } else if (word == "date-format") {
      if (rest.empty()) throw StatementError(line, "date-format wants a format");
      rules.date_format = rest;
    } else if (word == "if") {
      if (rest.empty()) throw StatementError(line, "if wants a pattern");
      RuleBlock b;
      b.line = line;
      b.pattern = rest;
      try {
        // Compiled once here, so a bad pattern is reported with its line in the rules file before
        // any record is read.
        b.regex = std::regex(rest, std::regex::ECMAScript | std::regex::icase);
      } catch (const std::regex_error&) {
        throw StatementError(line, "the pattern \"" + rest + "\" is no regular expression");
      }
      rules.blocks.push_back(std::move(b));
      block = &rules.blocks.back();
    } else {
      throw StatementError(line, "\"" + word + "\" is no rule");
    }
  }
  return rules;
}

void ApplyRuleBlocks(const CsvRules& rules, std::string_view record, StatementLine& line) {
  const std::string text(record);
  for (const RuleBlock& b : rules.blocks) {
    // Searches anywhere in the text; a pattern needs ^ or $ to be tied to an end.
    if (!std::regex_search(text, b.regex)) continue;
    // Each value is settled on its own: if the first matching block gives only a payee and the
    // second a payee and an account, the line gets the first's payee and the second's account.
    if (line.rule_payee.empty()) line.rule_payee = b.payee;
    if (line.rule_account.empty()) line.rule_account = b.account;
    if (line.rule_memo.empty()) line.rule_memo = b.memo;
  }
}

void ApplyRuleBlocks(const CsvRules& rules, Statement& statement) {
  for (StatementLine& line : statement.lines)
    ApplyRuleBlocks(rules, line.memo.empty() ? line.name : line.name + " " + line.memo, line);
}

Statement ReadCsvStatement(std::string_view text, const CsvRules& rules) {
  bool has_date = false, has_amount = false;
  for (const std::string& f : rules.fields) {
    has_date = has_date || f == "date";
    has_amount = has_amount || f == "amount" || f == "amount-in" || f == "amount-out";
  }
  if (!has_date || !has_amount) throw StatementError(0, "the rules' fields name no date or no amount column");
  const std::vector<CsvRecord> records = ParseCsv(text, rules.separator);
  Statement st;
  // `skip` is compared with the line numbers of the records, not with a count of records.
  size_t first = 0;
  while (first < records.size() && records[first].line <= rules.skip) ++first;
  for (size_t k = first; k < records.size(); ++k) {
    const CsvRecord& r = records[k];
    // Guards the indexing of r.fields below; fields beyond the named columns are ignored.
    if (r.fields.size() < rules.fields.size())
      throw StatementError(r.line, "the record has " + std::to_string(r.fields.size()) + " fields, the rules name " +
                                       std::to_string(rules.fields.size()));
    StatementLine s;
    s.line = r.line;
    bool dated = false;
    for (size_t c = 0; c < rules.fields.size(); ++c) {
      const std::string& name = rules.fields[c];
      const std::string value = text::Trim(r.fields[c]);
      double cents = 0;
      if (name == "date") {
        if (!ParseDate(value, rules.date_format, s.year, s.month, s.day))
          throw StatementError(r.line, "the date \"" + value + "\" does not read as " + rules.date_format);
        dated = true;
      } else if (name == "amount" || name == "amount-in" || name == "amount-out") {
        if (value.empty() && name != "amount") continue;
        if (!ParseMoney(value, cents)) throw StatementError(r.line, "the amount \"" + value + "\" is no amount");
        // The in and out columns get their sign from the column, whatever sign is written, and all
        // amount columns add up: 100.00 in and 2.50 out give 10000 - 250 = 9750.
        s.amount += name == "amount-out" ? -std::abs(cents) : name == "amount-in" ? std::abs(cents) : cents;
      } else if (name == "description" || name == "payee" || name == "name") {
        s.name = value;
      } else if (name == "memo" || name == "comment") {
        s.memo = value;
      } else if (name == "id" || name == "fitid") {
        s.fitid = value;
      } else if (name == "code" || name == "check") {
        int n = 0;
        size_t at = 0;
        if (!value.empty() && (!Digits(value, at, 5, n) || at != value.size()))
          throw StatementError(r.line, "the check number \"" + value + "\" is no number");
        s.check = n;
      }
    }
    if (!dated) throw StatementError(r.line, "the record has no date");
    // Matches the whole record as written, so a pattern can also hit columns the rules do not
    // read.
    ApplyRuleBlocks(rules, r.text, s);
    st.lines.push_back(std::move(s));
  }
  return st;
}

std::string ReadStatementFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw StatementError(0, path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file is no error: inserting nothing marks `text` as failed, not `in`, and an empty
  // string is returned.
  if (in.bad()) throw StatementError(0, path + ": cannot be read");
  return text.str();
}

}  // namespace tw::import
