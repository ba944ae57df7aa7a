// tallywick-disk: the books of a data diskette as journal entries.
#include "tools/disktool/export_books.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "framework/books/walk.h"
#include "framework/dates/dates.h"
#include "framework/files/files.h"
#include "framework/report/format.h"
#include "framework/text/text.h"
#include "platform/cp437.h"
#include "tools/disktool/session.h"

namespace tw::disktool {

namespace {

using namespace tw::files;

// Without leading and trailing blanks or zero bytes; a zero byte inside
// reads as a blank.
std::string Trimmed(std::string_view cp437) {
  std::string t = text::TrimRight(cp437, text::kBlankOrNul);
  // A text of blanks alone is already empty here, so find_first_not_of gives npos and the erase
  // does nothing.
  t.erase(0, t.find_first_not_of(text::kBlankOrNul));
  for (char& c : t)
    if (c == '\0') c = ' ';
  return t;
}

// Trims first, while the text is still in code page 437, then converts. Account names go through
// Trimmed alone, because the format writers replace characters byte by byte and convert last.
std::string Text(std::string_view cp437) { return platform::Cp437ToUtf8(Trimmed(cp437)); }

// Rounds to the nearest cent, so that later sums and comparisons with zero are exact integer
// arithmetic.
long long Cents(double v) { return std::llround(v); }

// Runs a reading; a file that cannot be read stops the export.
template <class F>
auto Reading(F&& f) {
  try {
    return f();
  } catch (const platform::FileError& e) {
    // Drops a drive prefix, so that "B:TRN0.DAT" is reported as "TRN0.DAT". Only FileError is
    // turned into ExportError; other exceptions pass through unchanged.
    std::string file = e.name();
    if (file.size() > 2 && file[1] == ':') file.erase(0, 2);
    throw ExportError(file + " cannot be read (DOS error " + std::to_string(e.code()) + "); the export stopped");
  }
}

// The equity account stands under Equity; the others go by their class.
AccountClass ExportClassOf(int index, int number) {
  // Must be tested before the account number, because the table below has no entry for equity.
  if (index == 1) return AccountClass::kEquity;
  static constexpr std::array<AccountClass, 4> kByClass = {AccountClass::kAssets, AccountClass::kLiabilities,
                                                           AccountClass::kIncome, AccountClass::kExpenses};
  return kByClass[static_cast<size_t>(files::ClassOf(number))];
}

bool operator<(const files::CalendarDate& a, const files::CalendarDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

// Collects the export in a fixed order: ReadYear, then the month range set by the caller, then
// Load, ReadAccounts and ReadTransactions. `position` and books.accounts grow together in
// ReadAccounts, and afterwards every posting refers to accounts by position, so the vector must
// not be reordered.
struct Reader {
  Session& s;
  std::vector<std::string>& warnings;
  ExportBooks books;
  std::map<int, int> position;  // account index -> position in books.accounts
  tw::books::Books disk;        // the files as read

  void Load() { disk = Reading([&] { return tw::books::LoadBooks(s, {.payees = true}); }); }

  void Warn(const std::string& text) { warnings.push_back(text); }

  void ReadYear() {
    const UserRecord u = Reading([&] { return ReadUserRecord(s); });
    books.owner = Text(u.user_name);
    const std::string names = u.month_names;
    // The first three characters of the month names tell which calendar month opens the data year.
    const int first = dates::CalendarMonth(names.substr(0, std::min<size_t>(3, names.size())));
    if (first == 0) Warn("USR0.DAT: the data year's first month cannot be read; January is taken");
    books.first_month = first == 0 ? 1 : first;
    const std::string year = names.size() >= 40 ? names.substr(36, 4) : std::string();
    // The digit test comes first so that std::stoi cannot throw on a damaged text.
    if (year.size() == 4 && std::all_of(year.begin(), year.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        std::stoi(year) >= 1980 && std::stoi(year) <= 2079) {
      books.first_year = std::stoi(year);
    } else {
      // Zero is only a marker. ReadTransactions must replace it before MonthStart or MonthEnd is
      // used, as both count from first_year.
      books.first_year = 0;  // taken from the transactions below
    }
  }

  void ReadAccounts() {
    const std::vector<AccountRecord>& records = disk.accounts;  // by index + 1
    const std::vector<Int> list = Reading([&] { return LoadIndexList(s, entry::kAccountIndex, kMaxAccounts); });
    const Outline& outline = disk.outline;
    std::map<int, std::string> groups;
    Reading([&] {
      GroupFile f(s);
      f.Open();
      for (int k = 1; k <= outline.Count(); ++k) {
        const int ref = outline.reference[static_cast<size_t>(k)];
        // Only lines above the account level refer to the group file. On an account line the
        // reference is an account index, which may equal the number of an unrelated group record.
        if (outline.Level(k) < kAccountLevel && !groups.contains(ref)) groups[ref] = Trimmed(f.Read(ref).name);
      }
      f.Close();
      return 0;
    });

    auto add = [&](int index, std::vector<std::string> parents, const char* where) {
      // The first mention wins. The outline is walked before the index list, so an account found
      // in both keeps its group and category.
      if (position.contains(index)) return;
      // Account index 1 is record 3, which is element 2 of the vector. With three records loaded,
      // index 1 is accepted and index 2 (record 4) is refused.
      const long record = index + 2L;
      if (index < 1 || record > static_cast<long>(records.size())) {
        Warn(std::string(where) + ": account index " + std::to_string(index) +
             " names no account record; skipped");
        return;
      }
      const AccountRecord& a = records[static_cast<size_t>(record - 1)];
      const std::string name = Trimmed(a.name);
      // Skipped without a warning, but the index gets no position, so a transaction that still
      // uses it is reported and skipped later.
      if (!name.empty() && name[0] == '~') return;  // a free slot
      ExportAccount x;
      x.index = index;
      x.number = AccountNumberOf(a.number);
      x.account_class = ExportClassOf(index, x.number);
      x.kind = IsIncomeStatement(x.number) ? 0 : a.detail.kind;
      // The equity account stands directly under Equity, even if the outline lists it below a
      // group.
      if (index == 1) parents.clear();
      x.path = std::move(parents);
      x.path.push_back(name.empty() ? "ACCOUNT " + std::to_string(x.number) : name);
      for (int m = 0; m <= 12; ++m) x.balance[static_cast<size_t>(m)] = Cents(a.balance[static_cast<size_t>(m)]);
      // Taken before the push_back, when the size is still the position the new account will get.
      position[index] = static_cast<int>(books.accounts.size());
      books.accounts.push_back(std::move(x));
    };

    // The headings in force at the current line. A class line clears both and a group line clears
    // the category, so an account never inherits a category from an earlier group.
    std::string group, category;
    for (int k = 1; k <= outline.Count(); ++k) {
      const int ref = outline.reference[static_cast<size_t>(k)];
      switch (outline.Level(k)) {
        case kClassLevel: group.clear(); category.clear(); break;
        case kGroupLevel: group = groups[ref]; category.clear(); break;
        case kCategoryLevel: category = groups[ref]; break;
        default: {
          std::vector<std::string> parents;
          if (!group.empty()) parents.push_back(group);
          if (!category.empty()) parents.push_back(category);
          add(ref, parents, ("IGR0.IDX line " + std::to_string(k)).c_str());
        }
      }
    }
    // Listed accounts the outline leaves out (the equity account among them).
    WalkList(list, [&](int index) { add(index, {}, "IAC0.IDX"); });
  }

  // The position of a transaction's account, or -1 with a warning.
  int Account(int index, long record, const char* what) {
    const auto it = position.find(index);
    if (it != position.end()) return it->second;
    Warn("TRN0.DAT record " + std::to_string(record) + ": " + what + " " + std::to_string(index) +
         " is not an account of the chart; the transaction is skipped");
    return -1;
  }

  // Builds the entries in three steps: transactions are gathered by batch month while `activity`
  // sums what they post, then the opening entry is written, then each month's transactions and
  // adjustments. A skipped transaction never reaches `activity`, so its effect on the balances
  // comes back as an adjustment.
  void ReadTransactions() {
    std::map<int, std::pair<std::string, std::string>> payee_names;
    // Looks each payee up once. A missing payee is kept as two empty texts, so the warning below
    // still appears for each transaction that names it.
    auto payee = [&](int link) -> const std::pair<std::string, std::string>& {
      auto it = payee_names.find(link);
      if (it == payee_names.end()) {
        const PayeeRecord* p = disk.Payee(link, s.state.PayeeFlagOffset);
        it = payee_names.emplace(link, p == nullptr ? std::make_pair(std::string(), std::string())
                                                    : std::make_pair(Text(p->name), Text(p->for_text)))
                 .first;
      }
      return it->second;
    };

    if (books.first_year == 0) {
      // The first readable transaction date settles the year. With a data year starting in July, a
      // date in September 1986 gives 1986, and one in February 1987 gives 1986 as well, since
      // February comes before the first month.
      for (const tw::books::Batch& b : disk.batches)
        for (int i = 0; i < b.count && books.first_year == 0; ++i)
          if (const auto d = UnpackDate(disk.Transaction(b.first + i).date))
            books.first_year = d->month >= books.first_month ? d->year : d->year - 1;
      if (books.first_year == 0) books.first_year = 1980;
      Warn("USR0.DAT: the data year's starting year cannot be read; " + std::to_string(books.first_year) +
           " is taken");
    }

    // activity[position][month]: what the exported entries post.
    std::vector<std::array<long long, 13>> activity(books.accounts.size());
    // Indexed by month 1 to 12; element 0 stays empty.
    std::vector<std::vector<ExportEntry>> by_month(13);

    for (const tw::books::Batch& b : disk.batches) {
      if (b.record.month == 0) continue;  // last year's
      const int month = b.record.month;
      if (month > 12) {
        Warn("BAT0.IDX batch " + std::to_string(b.number) + ": month " + std::to_string(month) +
             " is not a month of the data year; its " + std::to_string(b.count) + " transactions are skipped");
        continue;
      }
      if (month < books.from || month > books.to) continue;
      for (int i = 0; i < b.count; ++i) {
        const long record = b.first + i;
        const TransactionRecord& t = disk.Transaction(record);
        const StatusPayee sp = t.Status();
        if (sp.status == 0) continue;  // deleted
        std::optional<ExportEntry> e = Entry(t, record, b.number, month, disk.distributions, disk.memos);
        // Entry has already given any warning that is due.
        if (!e) continue;
        if (sp.payee > 0) {
          const auto& [name, for_text] = payee(sp.payee);
          if (name.empty())
            Warn("TRN0.DAT record " + std::to_string(record) + ": payee " + std::to_string(sp.payee) +
                 " has no name; the transaction is exported without a payee");
          e->payee = name;
          e->payee_for = name.empty() ? std::string() : for_text;
        }
        // The export's own Equity accounts have negative numbers and no stored balance to compare
        // with, so they are left out of the sums.
        for (const ExportPosting& p : e->postings)
          if (p.account >= 0) activity[static_cast<size_t>(p.account)][static_cast<size_t>(month)] += p.cents;
        by_month[static_cast<size_t>(month)].push_back(std::move(*e));
      }
    }

    // The opening entry: the balances at the end of the month before.
    ExportEntry opening;
    opening.kind = EntryKind::kOpening;
    opening.month = books.from;
    opening.date = books.MonthStart(books.from);
    long long sum = 0;
    for (size_t k = 0; k < books.accounts.size(); ++k) {
      // An export from month 3 opens with balance[2], the end of month 2; one from month 1 opens
      // with balance[0], the start of the year.
      const long long v = books.accounts[k].balance[static_cast<size_t>(books.from - 1)];
      if (v == 0) continue;
      opening.postings.push_back({static_cast<int>(k), v, {}});
      sum += v;
    }
    if (!opening.postings.empty()) {
      // Takes the opposite of the sum, so the entry balances even when the stored balances do not
      // add up to zero.
      opening.postings.push_back({kOpeningBalances, -sum, {}});
      books.entries.push_back(std::move(opening));
    }

    // Month by month: the transactions, then what they leave unexplained.
    for (int m = books.from; m <= books.to; ++m) {
      // In date order (checkers insist); entries of one date keep the order of entry.
      auto& month_entries = by_month[static_cast<size_t>(m)];
      // Entry has moved every date into its batch month, so sorting within the month is enough to
      // put all entries in date order. The adjustments follow, dated the last day.
      std::stable_sort(month_entries.begin(), month_entries.end(), [](const ExportEntry& a, const ExportEntry& b) {
        return std::tie(a.date.year, a.date.month, a.date.day) < std::tie(b.date.year, b.date.month, b.date.day);
      });
      for (ExportEntry& e : month_entries) books.entries.push_back(std::move(e));
      for (size_t k = 0; k < books.accounts.size(); ++k) {
        const ExportAccount& a = books.accounts[k];
        // Example: a balance going from 50000 to 62000 cents with 10000 posted leaves a gap of
        // 2000, which is posted to the account, with -2000 to Changes in Account Balances.
        const long long gap = a.balance[static_cast<size_t>(m)] - a.balance[static_cast<size_t>(m - 1)] -
                              activity[k][static_cast<size_t>(m)];
        if (gap == 0) continue;
        ExportEntry adj;
        adj.kind = EntryKind::kAdjustment;
        adj.month = m;
        adj.date = books.MonthEnd(m);
        adj.postings = {{static_cast<int>(k), gap, {}}, {kChangesInBalances, -gap, {}}};
        books.entries.push_back(std::move(adj));
      }
    }
  }

  // Turns one record into a balanced entry, or returns nothing when the record is deleted or
  // damaged. A damaged record is dropped whole, never exported in part. Payee names are filled in
  // by the caller.
  std::optional<ExportEntry> Entry(const TransactionRecord& t, long record, int batch, int month,
                                   const std::vector<DistributionRecord>& distributions,
                                   const std::vector<MemoRecord>& memos) {
    const std::string at = "TRN0.DAT record " + std::to_string(record) + ": ";
    ExportEntry e;
    e.kind = EntryKind::kTransaction;
    e.month = month;
    e.batch = batch;
    e.record = record;
    e.reference = t.reference;
    e.status = t.Status().status;
    const auto date = UnpackDate(t.date);
    if (!date) {
      Warn(at + "the date cannot be read; the transaction is skipped");
      return std::nullopt;
    }
    const files::CalendarDate start = books.MonthStart(month), end = books.MonthEnd(month);
    e.date = *date;
    // In a batch for March 1986, a transaction dated April 2 is entered on March 31 and keeps
    // April 2 in `dated`. Without this, it would count in a different month from the balance it
    // explains.
    if (*date < start || end < *date) {
      e.dated = *date;
      e.date = *date < start ? start : end;
    }
    const int reg = Account(t.register_account, record, "register account");
    if (reg < 0) return std::nullopt;
    e.register_account = reg;
    // What the transaction posts, by the posting rules: the register side,
    // then the single distribution or the split's distribution records in
    // chain order (split when the chain holds distribution records, even
    // behind memo records).
    const std::vector<tw::books::Effect> effects = tw::books::EffectsOf(disk, t);
    if (effects.empty()) return std::nullopt;  // deleted: posts nothing
    const bool split = tw::books::IsSplit(disk, t);
    e.postings.push_back({reg, Cents(effects.front().amount), {}});
    // effects[0] is the register side. In a split, the effects after it run parallel to the
    // distribution records of the chain, so this advances once per distribution and never for a
    // memo.
    size_t next_effect = 1;
    if (!split && effects.size() > 1) {
      const int d = Account(effects[1].account, record, "distribution account");
      if (d < 0) return std::nullopt;
      e.postings.push_back({d, Cents(effects[1].amount), {}});
    }
    bool damaged = false;
    // The chain is walked for a single distribution too, to collect its memo lines. The callback
    // returns false to stop the walk.
    const ChainEnd end_of_chain = WalkChain(distributions, memos, t.link, [&](const ChainItem& item) {
      if (item.memo) {
        const std::string line = Text(item.memo_record.text);
        if (line.empty()) return true;
        // A memo before the first distribution is the transaction's own.
        if (e.postings.size() > 1 && split) e.postings.back().memos.push_back(line);
        else e.memos.push_back(line);
        return true;
      }
      if (!split) return true;  // a single distribution's chain holds memo lines only
      const auto it = position.find(item.distribution.account);
      if (it == position.end()) {
        Warn(at + "DIS0.DAT record " + std::to_string(item.record) + " names account index " +
             std::to_string(item.distribution.account) + ", which is not in the chart; the transaction is skipped");
        damaged = true;
        return false;
      }
      e.postings.push_back({it->second, Cents(effects.at(next_effect++).amount), {}});
      return true;
    });
    // The callback has already given the warning, so this return adds none.
    if (damaged) return std::nullopt;
    if (end_of_chain == ChainEnd::kOutside || end_of_chain == ChainEnd::kLoop) {
      Warn(at + (end_of_chain == ChainEnd::kLoop ? "its distribution chain runs in a loop"
                                                 : "its distribution chain leads outside the files") +
           "; the transaction is skipped");
      return std::nullopt;
    }
    long long total = 0;
    for (const ExportPosting& p : e.postings) total += p.cents;
    // Example: 5000 on the register side and -4500 distributed leave a total of 500; a third
    // posting of -500 brings the entry to zero.
    if (total != 0) {
      Warn(at + "its postings differ by " + Dollars(-total) +
           "; the difference goes to Equity:Changes in Account Balances");
      e.postings.push_back({kChangesInBalances, -total, {}});
    }
    return e;
  }
};

}  // namespace

files::CalendarDate ExportBooks::MonthStart(int m) const {
  // Counts months from January of first_year. With first_month 7 and first_year 1986, month 8
  // gives k = 13, which is February 1987.
  const int k = first_month - 1 + m - 1;
  return {first_year + k / 12, k % 12 + 1, 1};
}

files::CalendarDate ExportBooks::MonthEnd(int m) const {
  files::CalendarDate d = MonthStart(m);
  d.day = files::DaysInCalendarMonth(d.year, d.month);
  return d;
}

int ParseExportMonth(const std::string& text, int first_calendar_month) {
  if (text.empty()) return 0;
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
    // A number is a month of the data year, not of the calendar: in a year starting in July, "1"
    // is July. Longer texts are refused before std::stoi could overflow.
    const int m = text.size() <= 2 ? std::stoi(text) : 0;
    return m >= 1 && m <= 12 ? m : 0;
  }
  if (text.size() < 3) return 0;
  std::string lower;
  for (unsigned char c : text) lower += static_cast<char>(std::tolower(c));
  for (int cal = 1; cal <= 12; ++cal) {
    std::string full = dates::FullMonthName(dates::kCalendarNames, cal);
    while (!full.empty() && full.back() == ' ') full.pop_back();
    for (char& c : full) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The text must be a prefix of the full name; three letters are enough to tell the months
    // apart. With a data year starting in July, "mar" gives (3 - 7 + 12) % 12 + 1 = 9.
    if (full.compare(0, lower.size(), lower) == 0) return (cal - first_calendar_month + 12) % 12 + 1;
  }
  return 0;
}

ExportBooks ReadExportBooks(const std::filesystem::path& dir, const std::string& from, const std::string& to,
                            std::vector<std::string>& warnings) {
  if (!std::filesystem::is_directory(dir)) throw ExportError(dir.string() + ": no such folder");
  DisketteSession ds(dir);
  Reader r{ds.session(), warnings, {}, {}, {}};
  r.ReadYear();
  // Month names depend on first_month, so the range can be read only after ReadYear, and it must
  // be set before ReadTransactions, which filters by it.
  r.books.from = from.empty() ? 1 : ParseExportMonth(from, r.books.first_month);
  r.books.to = to.empty() ? 12 : ParseExportMonth(to, r.books.first_month);
  if (r.books.from == 0) throw ExportError("--from " + from + ": not a month (1..12 or a month name)");
  if (r.books.to == 0) throw ExportError("--to " + to + ": not a month (1..12 or a month name)");
  if (r.books.to < r.books.from) throw ExportError("--to comes before --from in the data year");
  r.Load();
  r.ReadAccounts();
  r.ReadTransactions();
  ds.files().CloseAll();
  // `books` is a member of a local object, so without std::move it would be copied.
  return std::move(r.books);
}

std::string Dollars(long long cents) {
  // The money field with its blanks taken off; below a dollar it has no
  // digit in front of the point.
  std::string field = report::Money(static_cast<double>(cents), 14);
  field.erase(0, field.find_first_not_of(' '));
  // 5 cents arrive as ".05" and become "0.05"; -5 cents arrive as "-.05" and become "-0.05".
  if (field[0] == '.') field.insert(0, 1, '0');
  else if (field.compare(0, 2, "-.") == 0) field.insert(1, 1, '0');
  return field;
}

char StatusLetter(int status) {
  // The status code is the position in the string: 2 gives "C", 4 gives "O". Codes outside 0 to 15
  // read as "C".
  static constexpr std::string_view kLetters = "XVC*O*T*R*E*P*F*";
  return status >= 0 && status < 16 ? kLetters[static_cast<size_t>(status)] : 'C';
}

std::string ReferenceText(int reference) {
  if (reference > 0) return std::to_string(reference);
  if (reference == 0) return "CHG";
  // Deposit numbers are stored negated and shifted by two: -3 is "DEP 1" and -10 is "DEP 8". That
  // leaves -1 and -2 for a deposit without a number.
  if (reference <= -3) return "DEP " + std::to_string(-(reference + 2));
  return "DEP";
}

}  // namespace tw::disktool
