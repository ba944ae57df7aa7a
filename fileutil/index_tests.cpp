// fileutil: the tests of the payee, account and chart-of-accounts indexes.
#include "fileutil/index_tests.h"

#include <string>
#include <utility>
#include <vector>

#include "fileutil/frame.h"
#include "fileutil/writes.h"
#include "framework/files/accounts.h"
#include "framework/files/encoding.h"
#include "framework/files/indexes.h"
#include "framework/files/outline.h"
#include "framework/files/payees.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"

namespace tw::fileutil {

namespace {

// Tests the payee, account and chart-of-accounts indexes against the data files and corrects them.
// Each test loads its index into memory, walks the entries from 1 to n with a TestFrame and
// repairs the copy in memory: the payee and account tests move entries into order, the chart test
// inserts missing account lines. Saving waits until the walk is complete, so Last Menu returns
// false and drops the corrections made so far.
constexpr std::string_view kIsCorrect = " was tested and is correct";
constexpr std::string_view kWasCorrected = " was tested and was corrected!";

// The checking line of the index tests is on the menu screen, row 20.
constexpr int kCheckingRow = 20;
constexpr int kErrorRow = 21;

// The index is ordered by name and then by for_text. The number takes no part in the order; it
// serves the message about doubles.
struct PayeeKey {
  std::string name, for_text;
  int number = 0;
};

PayeeKey KeyOf(files::PayeeFile& payees, int entry) {
  const files::Payee p = payees.Read(entry);
  return PayeeKey{p.record.name, p.record.for_text, p.number};
}

Int& At(std::vector<Int>& list, int k) { return list[static_cast<size_t>(k)]; }

// All messages share one row, so a later one replaces an earlier one.
void ErrorLine(Session& s, const std::string& text) {
  ClearRow(s, kErrorRow);
  screen::PrintAt(s, kErrorRow, 3, text);
}

}  // namespace

bool PayeeIndexTest(Session& s, std::string_view caption) {
  s.files().CloseAll();
  files::PayeeFile payees(s);
  payees.Open();
  std::vector<Int> list = files::LoadIndexList(s, entry::kPayeeIndex, files::kMaxPayees);
  const int offset = s.state.PayeeFlagOffset;
  TestFrame frame(s, caption, kCheckingRow);
  bool corrected = false;
  PayeeKey previous;
  const int n = files::ListCount(list);
  for (int k = 1; k <= n; ++k) {
    if (!frame.Step(k, n)) {
      payees.Close();
      return false;
    }
    // A marked entry is the unmarked one plus the offset. If the offset were 1000, entry 12 of a
    // payee with a due date would become 1012, and 1012 without a due date would become 12.
    const int e = At(list, k);
    const files::Payee p = payees.Read(e);
    // The mark of a periodic transaction follows the payee's due date.
    if (p.record.due_date == 0 && e > offset) {
      At(list, k) = static_cast<Int>(e - offset);
      corrected = true;
    } else if (p.record.due_date != 0 && e < offset) {
      At(list, k) = static_cast<Int>(e + offset);
      corrected = true;
    }
    PayeeKey current{p.record.name, p.record.for_text, p.number};
    if (k >= 2) {
      const bool in_order = current.name > previous.name ||
                            (current.name == previous.name && current.for_text > previous.for_text);
      // Two equal keys have no right order, so the pair is reported with both numbers and left in
      // place, and it does not count as a correction.
      if (!in_order && current.name == previous.name && current.for_text == previous.for_text) {
        ErrorLine(s, "ERROR: " + current.name + "/" + current.for_text + " exist twice! ( " +
                         std::to_string(current.number) + " & " + std::to_string(previous.number) + " )");
      } else if (!in_order) {
        corrected = true;
        // The entries before k are already in order, so the new one moves down until a smaller key
        // stands before it. With A, C, D, B and k = 4, B changes places with D and then C, and
        // stops behind A.
        for (int j = k - 1; j >= 1; --j) {
          const PayeeKey other = KeyOf(payees, At(list, j));
          if (other.name < current.name || (other.name == current.name && other.for_text < current.for_text)) break;
          std::swap(At(list, j), At(list, j + 1));
        }
        // Slot k now holds the largest key so far, D in that example. The next entry must be
        // compared with D; compared with B, a following C would wrongly pass as in order.
        current = KeyOf(payees, At(list, k));
      }
    }
    previous = current;
  }
  payees.Close();
  frame.Result(corrected, corrected ? kWasCorrected : kIsCorrect);
  if (corrected) {
    SaveIndex(s, entry::kPayeeIndex, list);
    s.state.PayeeList = list;
  }
  return true;
}

bool AccountIndexTest(Session& s, std::string_view caption) {
  s.files().CloseAll();
  files::AccountFile accounts(s);
  accounts.Open();
  std::vector<Int> list = files::LoadIndexList(s, entry::kAccountIndex, files::kMaxAccounts);
  TestFrame frame(s, caption, kCheckingRow);
  // The list holds account indexes, not names, so each comparison reads the account file, which
  // has to stay open until the walk ends.
  const auto name_of = [&](int index) { return accounts.Read(index, 1).name; };
  bool corrected = false;
  std::string previous;
  const int n = files::ListCount(list);
  for (int k = 1; k <= n; ++k) {
    if (!frame.Step(k, n)) {
      accounts.Close();
      return false;
    }
    std::string current = name_of(At(list, k));
    if (k >= 2 && current <= previous) {
      corrected = true;
      // Moves the entry down as in the payee test, but by name alone; the name in slot k is then
      // read again for the next comparison.
      for (int j = k - 1; j >= 1; --j) {
        if (name_of(At(list, j)) < current) break;
        std::swap(At(list, j), At(list, j + 1));
      }
      current = name_of(At(list, k));
    }
    previous = current;
  }
  accounts.Close();
  frame.Result(corrected, corrected ? kWasCorrected : kIsCorrect);
  if (corrected) {
    SaveIndex(s, entry::kAccountIndex, list);
    s.state.AccountList = list;
  }
  return true;
}

bool ChartIndexTest(Session& s, std::string_view caption) {
  s.files().CloseAll();
  const std::vector<Int> list = files::LoadIndexList(s, entry::kAccountIndex, files::kMaxAccounts);
  files::Outline outline = files::LoadOutline(s);
  files::AccountFile accounts(s);
  accounts.Open();
  TestFrame frame(s, caption, kCheckingRow);
  bool corrected = false;
  // Where a missing account line goes: after the category line of its
  // number, or, when its number has none, after the line the previous
  // account got; never over the header.
  int insert_at = 1;
  const int n = files::ListCount(list);
  for (int k = 1; k <= n; ++k) {
    if (!frame.Step(k, n)) {
      accounts.Close();
      return false;
    }
    const int a = list[static_cast<size_t>(k)];
    if (a == files::kEquityIndex) continue;
    // An entry that cannot name an account slot has no line to get.
    if (a < 2 || a > files::kMaxAccounts) {
      ErrorLine(s, "ERROR: " + std::to_string(a) + " in the account index is not an account!");
      continue;
    }
    const files::AccountFigures account = accounts.Read(a, 1);
    // Taken anew for each account, because an insertion makes the outline one line longer.
    const int m = outline.Count();
    bool found = false;
    for (int j = 1; j <= m && !found; ++j) {
      if (outline.number[static_cast<size_t>(j)] != account.number) continue;
      // A category line and account lines can share a number, so the level decides what a match
      // means. An account line counts only if it refers to this very account; a category line just
      // moves the insertion point behind it, and the search goes on.
      const int level = outline.Level(j);
      if (level == files::kAccountLevel) found = outline.reference[static_cast<size_t>(j)] == a;
      else if (level == files::kCategoryLevel) insert_at = j + 1;
    }
    if (found) continue;
    // A multiple of 100 is a class or group number: no line of it can be an
    // account line.
    if (files::OutlineLevel(account.number, 1) < files::kCategoryLevel) {
      ErrorLine(s, "ERROR: " + text::TrimRight(account.name) + " (" + std::to_string(account.number) +
                       ") has the number of a class or group!");
      continue;
    }
    if (m >= files::kMaxOutlineLines) {
      ErrorLine(s, "ERROR: " + text::TrimRight(account.name) + " (" + std::to_string(account.number) +
                       ") - no room left in the chart of accounts!");
      continue;
    }
    // Slot 0 holds the line count, so 1 is the lowest place; m + 1 appends behind the last line.
    insert_at = std::clamp(insert_at, 1, m + 1);
    const auto at = static_cast<std::ptrdiff_t>(insert_at);
    // The new line takes the tax code of the line above it, or 0 when it becomes the first.
    const int tax = insert_at > 1 ? outline.TaxCode(insert_at - 1) : 0;
    // Cutting the three lists to slots 0 to m gives them equal length, so the insertions stay in
    // step and m + 1 is exactly the end. With m = 3 each list has 4 slots, and inserting at 4
    // appends.
    outline.reference.resize(static_cast<size_t>(m) + 1);
    outline.number.resize(static_cast<size_t>(m) + 1);
    outline.code.resize(static_cast<size_t>(m) + 1);
    outline.reference.insert(outline.reference.begin() + at, static_cast<Int>(a));
    outline.number.insert(outline.number.begin() + at, static_cast<Int>(account.number));
    // The level is stored times 256 with the tax code added, so a tax code of 5 gives the account
    // level times 256 plus 5.
    outline.code.insert(outline.code.begin() + at, static_cast<Int>(files::kAccountLevel * 256 + tax));
    outline.number[0] = static_cast<Int>(m + 1);
    ++insert_at;  // the next account without a category line follows this one
    corrected = true;
  }
  accounts.Close();
  frame.Result(corrected, corrected ? kWasCorrected : kIsCorrect);
  // The account index itself was only read here, so the chart is all there is to save.
  if (corrected) SaveChart(s, outline);
  return true;
}

}  // namespace tw::fileutil
