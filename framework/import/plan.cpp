// Tallywick framework: matching, duplicates and the posting of an import.
#include "framework/import/plan.h"

#include "framework/import/ofx.h"
#include "framework/import/rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "framework/books/auto_entries.h"
#include "framework/books/walk.h"
#include "framework/calendar/calendar.h"
#include "framework/change/change.h"
#include "framework/files/encoding.h"
#include "framework/state/state.h"
#include "framework/text/text.h"

namespace tw::import {

namespace {

constexpr size_t kMemoWidth = 26;

// A name compared without blanks at its ends and without case.
std::string Key(std::string_view name) { return text::Upper(text::Trim(name)); }

// A bank's text as a memo line: printable ASCII only, cut to a line.
std::string MemoText(std::string_view s) {
  std::string out;
  for (char c : text::Trim(s)) {
    const auto u = static_cast<unsigned char>(c);
    if (out.size() == kMemoWidth) break;
    out += u >= 32 && u < 127 ? c : '?';
  }
  return out;
}

int PayeeNumberOf(int entry, int flag_offset) { return entry >= flag_offset ? entry - flag_offset : entry; }

// The payee whose name the bank's text is, or begins with as a whole word
// (the longest such name); 0 when none.
int PayeeByText(const books::Books& books, const SharedState& state, const std::string& bank) {
  const std::string wanted = Key(bank);
  if (wanted.empty()) return 0;
  int best = 0;
  size_t best_length = 0;
  for (size_t k = 1; k < state.PayeeList.size(); ++k) {
    const int number = PayeeNumberOf(state.PayeeList[k], state.PayeeFlagOffset);
    const files::PayeeRecord* p = books.Payee(number, state.PayeeFlagOffset);
    if (!p) continue;
    const std::string name = Key(p->name);
    if (name.empty()) continue;
    if (wanted == name) return number;
    const bool prefix = wanted.size() > name.size() && wanted.compare(0, name.size(), name) == 0 &&
                        !std::isalnum(static_cast<unsigned char>(wanted[name.size()]));
    if (prefix && name.size() > best_length) {
      best = number;
      best_length = name.size();
    }
  }
  return best;
}

// The account of the payee's automatic entries: the first line on the
// transaction's side to an account other than the register's.
int AccountByAutoEntries(const books::Books& books, const SharedState& state, int payee, int register_account,
                         int month, bool deposit, double amount) {
  const files::PayeeRecord* p = books.Payee(payee, state.PayeeFlagOffset);
  if (!p) return 0;
  books::EntryFacts facts{register_account, month, deposit, amount};
  const books::Proposal proposal = books::ProposeEntries(books, state, *p, facts);
  for (const books::ProposedLine& line : proposal.lines)
    if (line.account > 0 && line.account != register_account && line.deposit == deposit) return line.account;
  return 0;
}

// The account of the last transaction with the payee on the same side (a
// payment to it, a deposit from it; not deleted): its single distribution,
// or a split's first line, when it is not the register.
int AccountByLastTransaction(const books::Books& books, int payee, int register_account, bool deposit) {
  for (long r = static_cast<long>(books.transactions.size()) - 1; r >= 1; --r) {
    const files::TransactionRecord& t = books.transactions[static_cast<size_t>(r)];
    const files::StatusPayee sp = t.Status();
    if (sp.status == 0 || sp.payee != payee || t.IsDeposit() != deposit) continue;
    int account = 0;
    bool split = false;
    books::ForEachDistribution(books, t, [&](const files::DistributionRecord& d) {
      if (!split && d.account != register_account) account = d.account;
      split = true;
    });
    if (!split && t.account != t.register_account) account = t.account;
    if (account > 0 && account != register_account) return account;
  }
  return 0;
}

// A transaction of the register already in the books, as the duplicate
// test sees it.
struct Booked {
  long record = 0;
  Int date = 0;
  Int reference = 0;
  double amount = 0;
  std::set<std::string> memos;
  bool has_id = false;
};

std::vector<Booked> BookedIn(const books::Books& books, int register_account) {
  std::vector<Booked> out;
  for (size_t r = 1; r < books.transactions.size(); ++r) {
    const files::TransactionRecord& t = books.transactions[r];
    if (t.register_account != register_account || t.Status().status == 0) continue;
    Booked b{static_cast<long>(r), t.date, t.reference, t.amount, {}, false};
    books::ForEachMemo(books, t, [&](const files::MemoRecord& m) {
      const std::string memo = text::TrimRight(m.text);
      b.has_id = b.has_id || memo.rfind("ID ", 0) == 0 || memo.rfind("ID#", 0) == 0;
      b.memos.insert(memo);
    });
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace

std::string IdMemo(const std::string& fitid) {
  const std::string id = MemoText(fitid);
  if (fitid.size() <= kMemoWidth - 3 && id == text::Trim(fitid)) return "ID " + id;
  uint64_t h = 14695981039346656037ull;  // FNV-1a 64
  for (unsigned char c : fitid) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(h));
  return std::string("ID#") + hex;
}

std::optional<int> AccountNamed(const books::Books& books, const SharedState& state, const std::string& name) {
  const std::string wanted = Key(name);
  if (wanted.empty()) return std::nullopt;
  for (size_t k = 1; k < state.AccountList.size(); ++k) {
    const int index = state.AccountList[k];
    if (Key(books.Account(index).name) == wanted) return index;
  }
  return std::nullopt;
}

int PayeeNamed(const books::Books& books, const SharedState& state, const std::string& name) {
  const std::string wanted = Key(name);
  if (wanted.empty()) return 0;
  for (size_t k = 1; k < state.PayeeList.size(); ++k) {
    const int number = PayeeNumberOf(state.PayeeList[k], state.PayeeFlagOffset);
    const files::PayeeRecord* p = books.Payee(number, state.PayeeFlagOffset);
    if (p && Key(p->name) == wanted) return number;
  }
  return 0;
}

int MonthOfDate(const SharedState& state, int year, int month) {
  for (int m = 1; m <= 12; ++m)
    if (dates::CalendarMonth(dates::MonthName(state.MonthNames, m)) == month && dates::YearOf(state, m) == year)
      return m;
  return 0;
}

void PlaceByPayee(const books::Books& books, const SharedState& state, ImportItem& item) {
  const books::Draft& d = item.draft;
  if (!d.payee) return;
  int account = AccountByAutoEntries(books, state, d.payee, d.register_account, d.month, d.IsDeposit(), d.amount);
  if (account) {
    PlaceItem(item, account, "auto entry");
    return;
  }
  account = AccountByLastTransaction(books, d.payee, d.register_account, d.IsDeposit());
  if (account) PlaceItem(item, account, "last transaction");
}

void SetPayee(const books::Books& books, const SharedState& state, ImportItem& item, int payee) {
  // The bank's text stood on the first memo line for want of a payee.
  const std::string who = MemoText(item.line.rule_payee.empty() ? item.line.name : item.line.rule_payee);
  std::vector<std::string>& memos = item.draft.memos;
  if (payee && !item.draft.payee && !memos.empty() && memos.front() == who) memos.erase(memos.begin());
  item.draft.payee = payee;
  item.payee_from = payee ? "you" : "";
  if (item.state == ItemState::kUnmatched || item.account_from == "unmatched") PlaceByPayee(books, state, item);
}

void PlaceItem(ImportItem& item, int account, const std::string& how) {
  item.draft.lines = {books::DraftLine{account, item.draft.amount, {}}};
  item.account_from = how;
  item.state = ItemState::kPost;
  item.problem.clear();
}

std::vector<ImportItem> PlanImport(const books::Books& books, const SharedState& state, int register_account,
                                   const Statement& statement, const ImportOptions& options) {
  std::vector<Booked> booked = BookedIn(books, register_account);
  std::set<long> matched;        // book transactions already taken as a line's duplicate
  std::set<std::string> ids;     // the ids of the statement's lines so far
  std::vector<ImportItem> items;
  for (const StatementLine& line : statement.lines) {
    ImportItem item;
    item.line = line;
    books::Draft& d = item.draft;
    d.register_account = register_account;
    d.status = options.status;
    d.amount = std::fabs(line.amount);
    const bool deposit = line.amount > 0;
    d.reference = deposit ? -2 : line.check > 0 && line.check <= 32767 ? static_cast<Int>(line.check) : 0;
    d.month = MonthOfDate(state, line.year, line.month);
    if (d.month == 0) {
      item.state = ItemState::kOutsideYear;
      items.push_back(std::move(item));
      continue;
    }
    d.date = files::PackDate(line.year, line.month, line.day);

    // The payee: the rules', else the one the bank's text names.
    if (!line.rule_payee.empty()) {
      d.payee = PayeeNamed(books, state, line.rule_payee);
      if (d.payee) item.payee_from = "rule";
    }
    if (!d.payee) {
      d.payee = PayeeByText(books, state, line.name);
      if (d.payee) item.payee_from = "name";
    }
    // Memo lines: the bank's text when no payee stands for it, the rules'
    // memo, and the id that finds the line again on the next import.
    if (!d.payee) {
      const std::string who = MemoText(line.rule_payee.empty() ? line.name : line.rule_payee);
      if (!who.empty()) d.memos.push_back(who);
    }
    if (!line.rule_memo.empty()) d.memos.push_back(MemoText(line.rule_memo));
    const std::string id = line.fitid.empty() ? std::string() : IdMemo(line.fitid);
    if (!id.empty()) d.memos.push_back(id);

    // The account: the rules', else the payee's (automatic entries, last
    // transaction), else the account for what nothing places.
    if (!line.rule_account.empty()) {
      const std::optional<int> a = AccountNamed(books, state, line.rule_account);
      if (a) {
        PlaceItem(item, *a, "rule");
      } else {
        item.state = ItemState::kRefused;
        item.problem = "the account " + line.rule_account + " is not in the chart of accounts";
      }
    } else {
      item.state = ItemState::kUnmatched;
      PlaceByPayee(books, state, item);
      if (item.state == ItemState::kUnmatched && options.unmatched) PlaceItem(item, *options.unmatched, "unmatched");
    }

    // A duplicate: the id already in the books or earlier in the
    // statement; else a transaction of the same date, amount and reference
    // (one that carries no other bank id), each taken once. A duplicate is
    // not posted unless the user accepts it.
    bool duplicate = false;
    if (!id.empty()) {
      for (const Booked& b : booked)
        if (b.memos.count(id)) {
          duplicate = true;
          item.duplicate_of = b.record;
          matched.insert(b.record);
          break;
        }
      if (!duplicate && ids.count(id)) duplicate = true;
      ids.insert(id);
    }
    if (!duplicate)
      for (const Booked& b : booked) {
        if (matched.count(b.record) || (b.has_id && !id.empty())) continue;
        if (b.date == d.date && b.amount == d.amount && b.reference == d.reference) {
          duplicate = true;
          item.duplicate_of = b.record;
          matched.insert(b.record);
          break;
        }
      }
    if (duplicate) item.state = ItemState::kDuplicate;
    items.push_back(std::move(item));
  }
  return items;
}

int PostImport(Session& s, const std::vector<ImportItem>& items) {
  for (const ImportItem& item : items)
    if (item.state == ItemState::kRefused)
      throw books::PostingRefused("line " + std::to_string(item.line.line) + ": " + item.problem);
  // Nothing to post writes nothing, not even a journal.
  if (std::none_of(items.begin(), items.end(), [](const ImportItem& i) { return i.state == ItemState::kPost; }))
    return 0;
  change::Change change(s, {entry::kAccounts, entry::kTransactions, entry::kDistributions, entry::kMemos,
                            entry::kBatchIndex});
  int posted = 0;
  for (const ImportItem& item : items) {
    if (item.state != ItemState::kPost) continue;
    try {
      books::Append(s, item.draft);
    } catch (const books::PostingRefused& e) {
      throw books::PostingRefused("line " + std::to_string(item.line.line) + ": " + e.what());
    }
    ++posted;
  }
  change.Commit();
  return posted;
}

books::Books LoadImportBooks(Session& s) {
  books::LoadOptions options;
  options.payees = true;
  return books::LoadBooks(s, options);
}

Statement ReadStatement(const std::string& path, const std::string& rules_path) {
  const std::string text = ReadStatementFile(path);
  CsvRules rules = DefaultRules();
  if (!rules_path.empty()) {
    try {
      rules = ParseRules(ReadStatementFile(rules_path));
    } catch (const StatementError& e) {
      throw StatementError(0, rules_path + ": " + e.what());
    }
  }
  if (LooksLikeOfx(text)) {
    Statement st = ReadOfxStatement(path);
    ApplyRuleBlocks(rules, st);
    return st;
  }
  return ReadCsvStatement(text, rules);
}

std::string StateText(ItemState state) {
  switch (state) {
    case ItemState::kPost: return "post";
    case ItemState::kDuplicate: return "duplicate";
    case ItemState::kOutsideYear: return "outside the data year";
    case ItemState::kUnmatched: return "no account";
    case ItemState::kDropped: return "dropped";
    case ItemState::kRefused: return "refused";
  }
  return "";
}

}  // namespace tw::import
