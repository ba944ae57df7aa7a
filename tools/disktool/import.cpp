// tallywick-disk import.
#include "tools/disktool/import.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "framework/change/change.h"
#include "framework/files/files.h"
#include "framework/import/plan.h"
#include "framework/report/format.h"
#include "framework/text/text.h"
#include "tools/disktool/session.h"

namespace tw::disktool {

namespace {

// Turns an import request into a posted change on the diskette, a listing on `out` and an exit
// status. Run first recovers an interrupted change, then reads the statement, loads the books,
// plans every line, lists the plan and only then posts it. The session's shared state carries the
// month names and indexes from LoadDisketteState to the account lookup and the planning. Failures
// travel as exceptions, Refusal for those found here, and Import turns them into one message on
// `err` and status 1.
struct Refusal {
  std::string text;
};

// What the import reads from the diskette besides the books: the data
// year's months, the indexes and the batch-index header.
void LoadDisketteState(Session& s) {
  const files::UserRecord user = files::ReadUserRecord(s);
  s.state.MonthNames = user.month_names;
  // An active month outside 1..12 falls back to 1; a stored 0 or 13 both give 1.
  s.state.ActiveMonth = static_cast<Int>(user.active_month >= 1 && user.active_month <= 12 ? user.active_month : 1);
  files::LoadAccountList(s);
  files::LoadPayeeList(s);
  files::ReadBatchHeader(s, true);
}

std::string DateOf(const import::StatementLine& l) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", l.year, l.month, l.day);
  return text;
}

std::string Name(const books::Books& b, int index) { return text::TrimRight(b.Account(index).name); }

void List(std::ostream& out, const books::Books& b, const SharedState& st, const import::ImportItem& item) {
  const import::StatementLine& l = item.line;
  out << "line " << l.line << "  " << DateOf(l) << " " << report::MoneyCommas(l.amount) << "  ";
  // The payee record's name is preferred; without a record the name read from the statement is
  // shown.
  const files::PayeeRecord* p = b.Payee(item.draft.payee, st.PayeeFlagOffset);
  out << (p ? text::TrimRight(p->name) : l.name);
  if (item.draft.reference > 0) out << "  check " << item.draft.reference;
  out << "  " << import::StateText(item.state);
  switch (item.state) {
    case import::ItemState::kPost:
      // Taking the front line relies on a kPost item having at least one draft line.
      out << " to " << Name(b, item.draft.lines.front().account) << " (account by " << item.account_from
          << (item.payee_from.empty() ? "" : ", payee by " + item.payee_from) << ")";
      break;
    case import::ItemState::kDuplicate:
      if (item.duplicate_of) out << " of transaction " << item.duplicate_of;
      else out << " of an earlier line";
      break;
    case import::ItemState::kRefused:
      out << ": " << item.problem;
      break;
    default:
      break;
  }
  out << "\n";
}

int Run(const ImportRequest& r, std::ostream& out) {
  DisketteSession ds(r.dir);
  Session& s = ds.session();
  // Recovery comes before any load, so the books are read from the files as an undo leaves them.
  switch (change::Recover(s, 'B')) {
    case change::Outcome::kInUse:
      throw Refusal{"the data diskette " + r.dir + " is in use by another run"};
    case change::Outcome::kDamaged:
      throw Refusal{"the data diskette " + r.dir + " has a damaged journal of an interrupted change"};
    case change::Outcome::kUndone:
      out << "an interrupted change to " << r.dir << " was undone first\n";
      break;
    case change::Outcome::kClean:
      break;
  }
  const import::Statement statement = import::ReadStatement(r.file, r.rules);
  LoadDisketteState(s);
  const books::Books b = import::LoadImportBooks(s);
  const std::optional<int> account = import::AccountNamed(b, s.state, r.account);
  if (!account) throw Refusal{"no account is named " + r.account};
  import::ImportOptions options;
  if (!r.unmatched.empty()) {
    options.unmatched = import::AccountNamed(b, s.state, r.unmatched);
    if (!options.unmatched) throw Refusal{"no account is named " + r.unmatched};
  }
  const std::vector<import::ImportItem> items = import::PlanImport(b, s.state, *account, statement, options);
  // The listing goes out before the posting, so it stands on `out` even when PostImport then
  // throws.
  for (const import::ImportItem& item : items) List(out, b, s.state, item);
  const int posted = import::PostImport(s, items);
  const auto count = [&](import::ItemState st) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const auto& i) { return i.state == st; }));
  };
  const int skipped = count(import::ItemState::kUnmatched);
  out << "imported " << posted << " of " << items.size() << " transactions into " << Name(b, *account) << ": "
      << count(import::ItemState::kDuplicate) << " duplicates, " << count(import::ItemState::kOutsideYear)
      << " outside the data year, " << skipped << " without an account skipped";
  if (statement.closing_balance) out << "; the statement's closing balance " << report::MoneyCommas(*statement.closing_balance);
  out << "\n";
  // Three skipped lines give 13 and 250 give 110, which still fits the 8 bits of a process exit
  // status.
  return skipped == 0 ? 0 : 10 + std::min(skipped, 100);
}

}  // namespace

int Import(const ImportRequest& request, std::ostream& out, std::ostream& err) {
  const std::string nothing = "; nothing was imported\n";
  try {
    return Run(request, out);
  } catch (const Refusal& e) {
    // Refusal does not derive from std::exception; without its own handler it would pass the last
    // one and leave Import.
    err << "tallywick-disk: " << e.text << nothing;
  } catch (const import::StatementError& e) {
    const std::string what = e.what();
    // A message that already starts with the statement's or the rules file's path is not given the
    // path again. The test for empty rules is needed because every string starts with the empty
    // string.
    const bool named = what.rfind(request.file, 0) == 0 || (!request.rules.empty() && what.rfind(request.rules, 0) == 0);
    err << "tallywick-disk: " << (named ? "" : request.file + ": ") << what << nothing;
  } catch (const books::PostingRefused& e) {
    err << "tallywick-disk: " << request.file << ": " << e.what() << nothing;
  } catch (const platform::FileError& e) {
    err << "tallywick-disk: " << request.dir << ": " << e.what() << nothing;
  } catch (const std::exception& e) {
    err << "tallywick-disk: " << e.what() << nothing;
  }
  return 1;
}

}  // namespace tw::disktool
