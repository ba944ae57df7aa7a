// Tallywick framework: the account file ACT0.DAT.
#include "framework/files/accounts.h"

#include <algorithm>
#include <cstdlib>

#include "framework/diskerr/diskerr.h"

namespace tw::files {

namespace {

// The shared read settings brought into range, and the mapping from a month to its place in the
// figure arrays. Extract and Write both use it, so a read and a write with the same settings agree
// on positions.
struct Months {
  int mode;   // absolute ReadMode; 0 counts as 4
  int first;  // 0..12
  int last;   // 0..12
  bool shifted;

  // The size of read_mode picks the areas and its sign the placing: -2 is area A shifted, 0 counts
  // as 4, and 7 is cut to 4.
  Months(int read_mode, int first_month, int last_month)
      : mode(std::abs(read_mode) == 0 ? 4 : std::min(std::abs(read_mode), 4)),
        first(std::clamp(first_month, 0, 12)),
        last(std::clamp(last_month, 0, 12)),
        shifted(read_mode < 0) {}

  bool AreaA() const { return mode == 2 || mode == 4; }
  bool AreaB() const { return mode == 3 || mode == 4; }
  // Shifted figures start at position 0: with first 4 and last 6, months 4 to 6 go to 0 to 2. A
  // month before first would wrap to a huge index, so callers loop from first or later.
  size_t Position(int m) const { return static_cast<size_t>(shifted ? m - first : m); }
};

double Unit(const SharedState& st) { return st.OverflowUnit > 0 ? st.OverflowUnit : kOverflowUnit; }

// Decodes only the areas the mode asks for; the other figures keep the defaults of AccountFigures.
AccountFigures Extract(std::string_view rec, long record_number, int index, const Months& months, double unit) {
  AccountFigures f;
  const Int stored = GetWord(rec, 0);
  f.index = index;
  f.number = AccountNumberOf(stored);
  // The sign of the stored number word carries the new-year mark, apart from the account number
  // itself.
  f.new_year_mark = stored < 0;
  f.name = GetText(rec, 2, 26);
  const bool budget_area = HasBudgetArea(record_number, stored);
  // The kind is taken even when area A is not asked for, because Read publishes it in AccountKind.
  if (!budget_area) f.detail.kind = GetByte(rec, 75);
  if (months.AreaA()) {
    if (budget_area) {
      // Budgets have no month 0. In a shifted read from month 0, month 1 still goes to position 1
      // and position 0 is left untouched.
      for (int m = std::max(months.first, 1); m <= months.last; ++m)
        f.budget[months.Position(m)] = GetAccountAmount(rec, record_number, Area::kA, m, unit);
    } else {
      f.detail = GetAccountDetail(rec);
    }
  }
  if (months.AreaB()) {
    const bool income = IsIncomeStatement(f.number);
    for (int m = months.first; m <= months.last; ++m)
      f.balance[months.Position(m)] = income && m == 0 ? 0.0 : GetAccountAmount(rec, record_number, Area::kB, m, unit);
  }
  return f;
}

}  // namespace

// Negation is its own inverse, so a second call restores the stored signs. The detail is not
// touched.
void SignAdjust(AccountFigures& f) {
  if (!IsSignAdjusted(f.number)) return;
  for (double& v : f.budget) v = -v;
  for (double& v : f.balance) v = -v;
}

AccountFile::AccountFile(Session& s) : DataFile(s, entry::kAccounts, channel::kAccounts, kAccountLength, BlankAccount(), 2) {}

// Index, mode and months come from the shared state block, which must be set before the call.
// Number, name and kind are published there only after the routine has succeeded, so a retried
// read does not leave them half updated.
AccountFigures AccountFile::Read() {
  SharedState& st = session().state;
  const int index = st.AccountIndex;
  const Months months(st.ReadMode, st.FirstMonth, st.LastMonth);
  const double unit = Unit(st);
  EnsureOpen();
  AccountFigures f = diskerr::Run(session(), entry::kAccounts, diskerr::op::kRead, [&] {
    const long record = AccountRecordNumber(index);
    return Extract(ReadInside(record), record, index, months, unit);
  });
  // The number is capped before it is narrowed to Int.
  st.AccountNumber = static_cast<Int>(std::min(f.number, 32767));
  st.AccountName = f.name;
  st.AccountKind = static_cast<Int>(f.detail.kind);
  return f;
}

// The arguments stay behind in the shared state, so a later Read() or Write(f) without them uses
// the same account and months.
AccountFigures AccountFile::Read(int index, int mode, int first_month, int last_month) {
  SharedState& st = session().state;
  st.AccountIndex = static_cast<Int>(index);
  st.ReadMode = static_cast<Int>(mode);
  st.FirstMonth = static_cast<Int>(first_month);
  st.LastMonth = static_cast<Int>(last_month);
  return Read();
}

// Reads the stored record, changes the number, name and selected months, and writes it back, so
// areas and months outside the settings keep their contents. A retry starts again from a fresh
// read.
void AccountFile::Write(const AccountFigures& f) {
  SharedState& st = session().state;
  const int index = st.AccountIndex;
  const Months months(st.ReadMode, st.FirstMonth, st.LastMonth);
  const double unit = Unit(st);
  const long record = AccountRecordNumber(index);
  RunWrite([&] {
    // The check comes before the read, so an index outside the file throws with nothing changed.
    if (record < 1 || record > RecordCount())
      throw RecordRangeError(Name(), "account index " + std::to_string(index) + " is beyond the end of " + Name());
    std::string rec = ReadInside(record);
    const Int stored = GetWord(rec, 0);
    const int number = std::min(std::abs(f.number), 32767);
    // With -1200 stored and 1300 in f, the word becomes -1300. The mark comes from the record;
    // f.new_year_mark is not consulted.
    PutWord(rec, 0, stored < 0 ? -number : number);  // the new-year mark stays
    PutText(rec, 2, 26, f.name);
    // The new number, not the stored one, decides whether area A is written as budgets or as
    // detail.
    const bool budget_area = HasBudgetArea(record, static_cast<Int>(number));
    if (months.AreaA()) {
      if (budget_area) {
        for (int m = std::max(months.first, 1); m <= months.last; ++m)
          PutAccountAmount(rec, record, Area::kA, m, f.budget[months.Position(m)], unit);
      } else {
        PutAccountDetail(rec, f.detail);
      }
    }
    if (months.AreaB()) {
      const bool income = IsIncomeStatement(number);
      for (int m = months.first; m <= months.last; ++m) {
        // Extract reports 0.0 for this month whatever is stored, so writing the figure back would
        // overwrite the stored bytes.
        if (income && m == 0) continue;  // its four bytes stay as they are
        PutAccountAmount(rec, record, Area::kB, m, f.balance[months.Position(m)], unit);
      }
    }
    WriteInside(record, rec, false);
  });
}

void AccountFile::Write(int index, const AccountFigures& f, int mode, int first_month, int last_month) {
  SharedState& st = session().state;
  st.AccountIndex = static_cast<Int>(index);
  st.ReadMode = static_cast<Int>(mode);
  st.FirstMonth = static_cast<Int>(first_month);
  st.LastMonth = static_cast<Int>(last_month);
  Write(f);
}

// Decodes the whole record whatever ReadMode and the month range say, and does not publish the
// account in the shared state as Read does.
AccountRecord AccountFile::ReadRecord(int index) {
  const double unit = Unit(session().state);
  EnsureOpen();
  return diskerr::Run(session(), entry::kAccounts, diskerr::op::kRead, [&] {
    const long record = AccountRecordNumber(index);
    return DecodeAccount(ReadInside(record), record, unit);
  });
}

void AccountFile::WriteRecord(int index, const AccountRecord& a) {
  const double unit = Unit(session().state);
  const long record = AccountRecordNumber(index);
  // Encoding is handed over as a callable, so it runs under WriteEncoded's control and not before
  // the call.
  WriteEncoded(record, [&] { return EncodeAccount(a, record, unit); });
}

}  // namespace tw::files
