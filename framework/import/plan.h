// Tallywick framework: the plan of an import. Each statement line becomes
// one item: a draft for the register account (its payee and distribution
// account matched, its month the one of its date in the data year), or a
// line that is not to be posted (a duplicate of a transaction already in
// the books, a date outside the data year, nothing that places it). The
// preview changes items; PostImport posts every item to be posted as one
// all-or-nothing change through the posting writer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "framework/import/statement.h"
#include "framework/state/session.h"

namespace tw::import {

enum class ItemState {
  kPost,         // to be posted
  kDuplicate,    // already in the books (or earlier in the statement)
  kOutsideYear,  // dated outside the data year
  kUnmatched,    // no rule, payee or earlier transaction gives its account
  kDropped,      // left out by the user
  kRefused,      // a rule names an account or payee that is not there
};

struct ImportItem {
  StatementLine line;
  ItemState state = ItemState::kPost;
  books::Draft draft;       // complete for kPost; payee, memos and reference also otherwise
  std::string payee_from;   // how the payee was found: "rule", "name", "you", ""
  std::string account_from; // how the account was found: "rule", "auto entry", "last transaction", "unmatched", "you"
  long duplicate_of = 0;    // the transaction record a duplicate matches (0: earlier in the statement)
  std::string problem;      // why a kRefused item cannot be posted
};

struct ImportOptions {
  int status = 10;                 // the status code of imported transactions: E, electronic
  std::optional<int> unmatched;    // account index for lines nothing places
};

// The memo line that keeps a bank's transaction id: "ID " and the id, or
// for an id too long for a memo line "ID#" and 16 hex digits of its hash.
std::string IdMemo(const std::string& fitid);

// The account index of an account in use named `name` (blanks and case
// aside); nullopt when none.
std::optional<int> AccountNamed(const books::Books& books, const SharedState& state, const std::string& name);
// The payee number of a payee named `name` (blanks and case aside); 0 when none.
int PayeeNamed(const books::Books& books, const SharedState& state, const std::string& name);

// The month (1..12) of the data year a date falls in; 0 outside it.
int MonthOfDate(const SharedState& state, int year, int month);

// Plans the import of `statement` into register account `register_account`.
// `books` must hold the payee records (LoadOptions::payees).
std::vector<ImportItem> PlanImport(const books::Books& books, const SharedState& state, int register_account,
                                   const Statement& statement, const ImportOptions& options = {});

// Sets (or changes) the distribution account of an item and makes it one to
// post; the account from the user.
void PlaceItem(ImportItem& item, int account, const std::string& how);

// Places an item by its payee: the account of the payee's automatic
// entries, else of the payee's last transaction on the same side (a payment
// to it, a deposit from it); unchanged when neither.
void PlaceByPayee(const books::Books& books, const SharedState& state, ImportItem& item);

// The payee chosen by the user (0 none); an item that had no account, or
// only the unmatched one, is placed by the payee when it can be. The memo
// line that held the bank's text for want of a payee goes.
void SetPayee(const books::Books& books, const SharedState& state, ImportItem& item, int payee);

// Posts every kPost item, in the statement's order, as one change: all or
// nothing. A refusal (books::PostingRefused) names the file's line of the
// item refused; nothing is posted then. An item in state kRefused refuses
// the whole import the same way. Returns the number posted.
int PostImport(Session& s, const std::vector<ImportItem>& items);

// Loads what a plan needs: the books with their payees.
books::Books LoadImportBooks(Session& s);

// Reads a statement file: OFX or QFX when its text says so (the rules'
// if blocks then apply to its lines), else CSV by the rules file, or
// without one by DefaultRules. An empty `rules_path` means no rules file.
Statement ReadStatement(const std::string& path, const std::string& rules_path);

// What the preview and the tool say of an item: "post", "duplicate",
// "outside the data year", "no account", "dropped", "refused".
std::string StateText(ItemState state);

}  // namespace tw::import
