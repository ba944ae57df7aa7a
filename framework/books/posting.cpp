// Tallywick framework: the posting rules and the transaction writers.
#include "framework/books/posting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "framework/books/kinds.h"
#include "framework/books/walk.h"
#include "framework/change/change.h"
#include "framework/files/accounts.h"
#include "framework/files/encoding.h"
#include "framework/files/indexes.h"
#include "framework/files/transactions.h"
#include "framework/text/text.h"

namespace tw::books {

namespace {

using files::Counted;

constexpr size_t kMonths = 13;
constexpr int kMaxBatchRecords = 255;  // the batch record counts its transactions in one byte
constexpr int kMaxPayee = 999;

bool Fits(double v) { return std::isfinite(v) && v >= files::kAmountMin && v <= files::kAmountMax; }
bool WholeCents(double v) { return std::isfinite(v) && std::nearbyint(v) == v; }

double Unit(const Session& s) { return s.state.OverflowUnit > 0 ? s.state.OverflowUnit : files::kOverflowUnit; }

// A totals figure fits when its multiplier fits the sign-magnitude byte.
bool TotalFits(double v, double unit) { return std::isfinite(v) && std::trunc(std::fabs(v) / unit) <= 127; }

// Liabilities and income are read sign-adjusted by the file test.
double SignOf(int number) { return files::IsSignAdjusted(number) ? -1.0 : 1.0; }

std::string FullMessage(const char* file) {
  return std::string(file) + " is full - use Change File Sizes to make room";
}

bool Listed(const std::vector<Int>& list, int index) {
  return index >= files::kEquityIndex && files::AccountPosition(list, index) > 0;
}

// Everything a writer will write, worked out in memory first.
struct Plan {
  Session& s;
  Books books;
  std::vector<Int> list;      // IAC0.IDX
  files::BatchHeader header;  // as it will be written
  long transaction_records = 0, distribution_records = 0, memo_records = 0;
  int batch_records = 0;      // the records the files hold
  std::map<long, files::TransactionRecord> transactions;
  std::map<long, files::DistributionRecord> distributions;
  std::map<long, files::MemoRecord> memos;
  std::map<int, files::BatchRecord> batches;
  std::map<int, std::array<double, kMonths>> delta;  // account index -> change per month (stored signs)
  std::map<int, int> first_month;                    // account index -> first month changed
  std::map<int, Int> check_numbers;                  // account index -> new detail word 1
  std::map<int, Int> entry_dates;                    // account index -> new detail word 2 (last entry date)

  // `new_only`: the plan of a new transaction, which reads no transaction,
  // distribution or memo record, only how many each file holds.
  explicit Plan(Session& session, bool new_only = false) : s(session) {
    LoadOptions options;
    options.earlier_batches = true;
    options.batches_only = new_only;
    // Memo texts are decoded only where a chain is walked (a changed
    // transaction's old draft): a save reads the memo file without a string
    // per record.
    options.memo_texts_when_walked = true;
    books = LoadBooks(s, options);
    header = books.header;
    list = files::LoadIndexList(s, entry::kAccountIndex, files::kMaxAccounts);
    {
      files::TransactionFile f(s);
      transaction_records = f.OpenRecordCount();
      f.Close();
    }
    if (new_only) {
      distribution_records = std::min<long>(files::kMaxRecords, RecordsOf<files::DistributionFile>());
      memo_records = std::min<long>(files::kMaxRecords, RecordsOf<files::MemoFile>());
    } else {
      distribution_records = static_cast<long>(books.distributions.size()) - 1;
      memo_records = static_cast<long>(books.memos.empty() ? books.memo_links.size() : books.memos.size()) - 1;
    }
    {
      files::BatchFile f(s);
      f.OpenRecordCount();
      batch_records = f.Allocated();
      f.Close();
    }
  }

  template <class File>
  long RecordsOf() {
    File f(s);
    const long n = f.OpenRecordCount();
    f.Close();
    return n;
  }

  int Allocated() const { return static_cast<int>(books.accounts.size()) - 2; }
  bool InFile(int index) const { return index >= files::kEquityIndex && index <= Allocated(); }

  // The next record of a counted file; refused when the file is full.
  long Take(Counted c, long file_records, const char* name) {
    const std::optional<int> r = files::Allocate(header, c);
    if (!r || *r > file_records) throw PostingRefused(FullMessage(name));
    return *r;
  }

  void Change(int account, int month, double amount) {
    auto& d = delta[account];
    for (int m = month; m <= 12; ++m) d[static_cast<size_t>(m)] += amount;
    auto [it, fresh] = first_month.emplace(account, month);
    if (!fresh) it->second = std::min(it->second, month);
  }

  // Posts (factor 1) or takes back (factor -1) the effects of a transaction
  // of `month`: the accounts' month-end balances and the two totals records.
  void Post(const std::vector<Effect>& effects, int month, double factor) {
    const int ni_number = books.AccountNumber(files::kNetIncomeIndex);
    const int nw_number = books.AccountNumber(files::kNetWorthIndex);
    const int equity_number = books.AccountNumber(files::kEquityIndex);
    for (const Effect& e : effects) {
      if (!InFile(e.account)) continue;
      const double amount = factor * e.amount;
      Change(e.account, month, amount);
      const int number = books.AccountNumber(e.account);
      if (e.account == files::kEquityIndex) {
        // The equity account and the net-worth record together make net
        // worth: what one gains the other gives up.
        Change(files::kNetWorthIndex, month, -SignOf(nw_number) * SignOf(equity_number) * amount);
      } else if (!Listed(list, e.account)) {
        continue;  // the totals sum the listed accounts only
      } else if (files::IsIncomeStatement(number)) {
        // Net income read sign-adjusted is minus the income-statement sum.
        Change(files::kNetIncomeIndex, month, -SignOf(ni_number) * amount);
      } else {
        Change(files::kNetWorthIndex, month, SignOf(nw_number) * amount);
      }
    }
  }

  // Every new balance and total fits its field.
  void CheckFigures() const {
    const double unit = Unit(s);
    for (const auto& [index, d] : delta) {
      const files::AccountRecord& a = books.Account(index);
      const bool totals = index <= files::kNetWorthIndex;
      for (int m = first_month.at(index); m <= 12; ++m) {
        const double v = a.balance[static_cast<size_t>(m)] + d[static_cast<size_t>(m)];
        if (totals ? !TotalFits(v, unit) : !Fits(v)) {
          const std::string name = totals ? (index == files::kNetWorthIndex ? "net worth" : "net income")
                                          : "the balance of " + text::TrimRight(a.name);
          throw PostingRefused("Amount does not fit: " + name + " would be too large");
        }
      }
    }
  }

  // The batch a transaction record belongs to.
  const Batch* BatchOf(long record) const {
    for (const Batch& b : books.batches)
      if (record >= b.first && record < b.first + b.record.count) return &b;
    return nullptr;
  }

  files::TransactionRecord Stored(long record) const {
    auto it = transactions.find(record);
    return it != transactions.end() ? it->second : books.Transaction(record);
  }

  // A transaction of the current year that is in use, with its batch.
  const Batch& Existing(long record) const {
    const long in_use = files::InUse(books.header, Counted::kTransactions);
    const Batch* b = record >= 1 && record <= in_use ? BatchOf(record) : nullptr;
    const int first_batch = books.header.Word(files::FirstOfYearWord(Counted::kBatches));
    if (!b || b->number < first_batch || b->record.month < 1 || b->record.month > 12)
      throw PostingRefused("Transaction " + std::to_string(record) + " is not a transaction of this year");
    return *b;
  }

  // A transaction of last year kept by the new-year preparation: in a kept
  // batch and before the first transaction record of the year. Its posting
  // is in last year's books, so only its status may change.
  bool Kept(long record) const {
    const long in_use = files::InUse(books.header, Counted::kTransactions);
    const Batch* b = record >= 1 && record <= in_use ? BatchOf(record) : nullptr;
    return b && books.IsKept(*b) && record < books.header.Word(files::FirstOfYearWord(Counted::kTransactions));
  }

  // Writes the draft's chain; returns the transaction's link and the
  // single-distribution account byte.
  std::pair<Int, int> Chain(const Draft& d) {
    struct Part {
      bool memo;
      int account;
      double amount;
      std::string text;
    };
    std::vector<Part> parts;
    const double side = d.IsDeposit() ? -1.0 : 1.0;
    if (d.IsSplit()) {
      // A split's chain starts with its first distribution (a positive
      // link); each line's memo lines follow it, the transaction's own
      // come last.
      for (const DraftLine& line : d.lines) {
        parts.push_back({false, line.account, side * line.amount, {}});
        for (const std::string& m : line.memos) parts.push_back({true, 0, 0, m});
      }
      for (const std::string& m : d.memos) parts.push_back({true, 0, 0, m});
    } else {
      for (const std::string& m : d.lines.front().memos) parts.push_back({true, 0, 0, m});
      for (const std::string& m : d.memos) parts.push_back({true, 0, 0, m});
    }
    std::vector<long> records;
    for (const Part& p : parts)
      records.push_back(p.memo ? Take(Counted::kMemos, memo_records, "MEM0.DAT")
                               : Take(Counted::kDistributions, distribution_records, "DIS0.DAT"));
    auto link_to = [&](size_t i) -> Int {
      if (i >= parts.size()) return 0;
      return static_cast<Int>(parts[i].memo ? -records[i] : records[i]);
    };
    for (size_t i = 0; i < parts.size(); ++i) {
      if (parts[i].memo)
        memos[records[i]] = files::MemoRecord{link_to(i + 1), parts[i].text};  // filled with blanks when encoded
      else
        distributions[records[i]] = files::DistributionRecord{link_to(i + 1), parts[i].account, parts[i].amount};
    }
    return {link_to(0), d.IsSplit() ? d.register_account : d.lines.front().account};
  }

  files::TransactionRecord Record(const Draft& d) {
    files::TransactionRecord t;
    t.register_account = d.register_account;
    t.date = d.date;
    t.reference = d.reference;
    t.status_payee = files::JoinStatusPayee(d.status, d.payee);
    t.amount = d.amount;
    std::tie(t.link, t.account) = Chain(d);
    return t;
  }

  // A check raises the register account's last check number.
  void CheckNumber(const Draft& d) {
    if (d.reference <= 0) return;
    const files::AccountRecord& a = books.Account(d.register_account);
    if (files::IsIncomeStatement(files::AccountNumberOf(a.number))) return;
    auto it = check_numbers.find(d.register_account);
    const Int current = it != check_numbers.end() ? it->second : a.detail.word1;
    if (d.reference > current) check_numbers[d.register_account] = d.reference;
  }

  // A transaction later than its register account's last entry date
  // moves that date on, where the account's type keeps one.
  void EntryDate(const Draft& d) {
    const files::AccountRecord& a = books.Account(d.register_account);
    if (files::IsIncomeStatement(files::AccountNumberOf(a.number))) return;
    if (!KeepsLastEntryDate(a.detail.kind)) return;
    const std::optional<files::CalendarDate> date = files::UnpackDate(d.date);
    if (!date) return;
    auto it = entry_dates.find(d.register_account);
    const std::optional<files::CalendarDate> last =
        files::UnpackDate(it != entry_dates.end() ? it->second : a.detail.date2);
    auto key = [](const files::CalendarDate& c) { return std::make_tuple(c.year, c.month, c.day); };
    if (!last || key(*date) > key(*last)) entry_dates[d.register_account] = d.date;
  }

  // Appends the draft at the next free transaction record, in the last
  // batch when it is the same register and month and has room.
  long Append(const Draft& d) {
    const int first_batch = books.header.Word(files::FirstOfYearWord(Counted::kBatches));
    const int last = header.Word(files::NextFreeWord(Counted::kBatches)) - 1;
    // The batches must account for exactly the transactions in use, or a
    // new record would land outside every batch.
    long counted = 0;
    for (const Batch& b : books.batches) counted += b.record.count;
    for (const auto& [number, b] : batches) {
      const Batch* old = nullptr;
      for (const Batch& x : books.batches)
        if (x.number == number) old = &x;
      counted += b.count - (old ? old->record.count : 0);
    }
    const long next = header.Word(files::NextFreeWord(Counted::kTransactions));
    if (counted != next - 1 || static_cast<long>(books.batches.size()) != std::max(0, last))
      throw PostingRefused("BAT0.IDX does not match TRN0.DAT - nothing was written");

    const long record = Take(Counted::kTransactions, transaction_records, "TRN0.DAT");
    std::optional<files::BatchRecord> current;
    if (last >= std::max(1, first_batch)) {
      auto it = batches.find(last);
      current = it != batches.end() ? it->second : books.batches.back().record;
    }
    if (current && current->register_account == d.register_account && current->month == d.month &&
        current->count < kMaxBatchRecords) {
      current->count += 1;
      current->second_count = current->count;
      batches[last] = *current;
    } else {
      const long batch = Take(Counted::kBatches, batch_records, "BAT0.IDX");
      batches[static_cast<int>(batch)] = files::BatchRecord{d.month, d.register_account, 1, 1};
    }
    transactions[record] = Record(d);
    CheckNumber(d);
    EntryDate(d);
    Post(EffectsOf(d), d.month, 1.0);
    return record;
  }

  // The changed records of one file, in record order, then the file closed.
  template <class File, class Records>
  void WriteEach(const Records& records) {
    File f(s);
    for (const auto& [number, record] : records) f.Write(number, record);
    f.Close();
  }

  void Write() {
    CheckFigures();
    change::Change change(s, {entry::kAccounts, entry::kTransactions, entry::kDistributions, entry::kMemos,
                              entry::kBatchIndex});
    WriteEach<files::TransactionFile>(transactions);
    WriteEach<files::DistributionFile>(distributions);
    WriteEach<files::MemoFile>(memos);
    WriteEach<files::BatchFile>(batches);
    {
      files::AccountFile f(s);
      for (const auto& [index, d] : delta) {
        const int first = first_month.at(index);
        files::AccountFigures figures = f.Read(index, 3, 0, 12);
        for (int m = first; m <= 12; ++m) figures.balance[static_cast<size_t>(m)] += d[static_cast<size_t>(m)];
        f.Write(index, figures, 3, first, 12);
      }
      for (const auto& [index, number] : check_numbers) {
        const long record = files::AccountRecordNumber(index);
        std::string rec = f.ReadRaw(record);
        files::PutWord(rec, 28, number);
        f.WriteRaw(record, rec);
      }
      for (const auto& [index, date] : entry_dates) {
        const long record = files::AccountRecordNumber(index);
        std::string rec = f.ReadRaw(record);
        files::PutWord(rec, 30, date);
        f.WriteRaw(record, rec);
      }
      f.Close();
    }
    if (header != books.header) files::WriteBatchHeader(s, header);
    change.Commit();
    for (int n = 1; n <= 14; ++n) s.state.BatchHeader[static_cast<size_t>(n)] = header.Word(n);
  }

  // The caller's books brought up to what this plan wrote, as LoadBooks with
  // their options would read them again: each record written as it reads
  // back (encoded, then decoded), the changed accounts read again from
  // ACT0.DAT (the totals records round to their unit), the header and the
  // batches with their runs of records. Called after Write; the accounts
  // are read before anything is changed, so a failed read leaves `b` as it
  // was.
  void Update(Books& b) {
    const LoadOptions& o = b.loaded;
    std::vector<std::pair<int, files::AccountRecord>> accounts;
    {
      std::vector<int> changed;
      for (const auto& entry : delta) changed.push_back(entry.first);
      for (const auto& entry : check_numbers) changed.push_back(entry.first);
      for (const auto& entry : entry_dates) changed.push_back(entry.first);
      std::sort(changed.begin(), changed.end());
      changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
      files::AccountFile f(s);
      for (int index : changed)
        if (index + 1L < static_cast<long>(b.accounts.size()))
          accounts.emplace_back(index, AsBooksHoldIt(f.ReadRecord(index), files::AccountRecordNumber(index)));
      f.Close();
    }
    for (auto& [index, a] : accounts) b.accounts[static_cast<size_t>(index + 1)] = std::move(a);
    b.header = header;
    if (!o.transactions) return;

    // The transactions in use, cut at the file's records as LoadBooks cuts them.
    const long used = std::min<long>(files::InUse(header, Counted::kTransactions), transaction_records);
    if (!o.batches_only) {
      b.transactions.resize(static_cast<size_t>(std::max(1L, used + 1)));
      for (const auto& [r, t] : transactions)
        if (r >= 1 && r <= used) b.transactions[static_cast<size_t>(r)] = files::DecodeTransaction(files::EncodeTransaction(t));
    }
    // Every batch of the plan (its books hold the earlier ones too) with the
    // records written, then the runs of records counted again.
    std::vector<Batch> all = books.batches;
    for (const auto& [number, record] : batches) {
      const files::BatchRecord read = files::DecodeBatch(files::EncodeBatch(record));
      auto it = std::find_if(all.begin(), all.end(), [&](const Batch& x) { return x.number == number; });
      if (it != all.end()) it->record = read;
      else all.push_back(Batch{number, read, 0, 0});
    }
    std::sort(all.begin(), all.end(), [](const Batch& x, const Batch& y) { return x.number < y.number; });
    const int first_of_year = std::max<int>(1, header.Word(files::FirstOfYearWord(Counted::kBatches)));
    b.batches.clear();
    long next = 1;
    for (Batch& x : all) {
      x.first = next;
      x.count = static_cast<int>(std::clamp<long>(used - next + 1, 0, x.record.count));
      next += x.record.count;
      if (o.earlier_batches || x.number >= first_of_year) b.batches.push_back(x);
    }

    if (!o.distributions || o.batches_only) return;
    auto place = [](auto& records, long r, auto value) {
      if (r < 1) return;
      if (static_cast<size_t>(r) >= records.size()) records.resize(static_cast<size_t>(r) + 1);
      records[static_cast<size_t>(r)] = std::move(value);
    };
    for (const auto& [r, d] : distributions)
      place(b.distributions, r, files::DecodeDistribution(files::EncodeDistribution(d)));
    for (const auto& [r, m] : memos) {
      const std::string bytes = files::EncodeMemo(m);
      if (o.memo_texts && !o.memo_texts_when_walked) {
        place(b.memos, r, files::DecodeMemo(bytes));
        continue;
      }
      place(b.memo_links, r, files::GetWord(bytes, 0));
      if (o.memo_texts) {
        const size_t at = static_cast<size_t>(r) * files::kMemoTextLength;
        if (b.memo_text_bytes.size() < at + files::kMemoTextLength)
          b.memo_text_bytes.resize(at + files::kMemoTextLength, ' ');
        std::string_view text = std::string_view(bytes).substr(2, files::kMemoTextLength);
        b.memo_text_bytes.replace(at, files::kMemoTextLength, std::string(text) + std::string(files::kMemoTextLength - text.size(), ' '));
      }
    }
  }
};

}  // namespace

std::vector<Effect> EffectsOf(const files::TransactionRecord& t, const std::vector<Effect>& split) {
  std::vector<Effect> effects;
  if (t.Status().status == 0) return effects;
  const int r = t.register_account;
  // A split posts its register side here and its lines below; a single
  // distribution to the register account itself changes that account only.
  const int d = split.empty() ? t.account : r;
  const double sign = t.IsDeposit() ? 1.0 : -1.0;
  effects.push_back({r, sign * t.amount});
  if (d != r) effects.push_back({d, -sign * t.amount});
  effects.insert(effects.end(), split.begin(), split.end());
  return effects;
}

std::vector<Effect> EffectsOf(const Books& books, const files::TransactionRecord& t) {
  std::vector<Effect> split;
  if (t.Status().status != 0 && IsSplit(books, t))
    ForEachDistribution(books, t, [&](const files::DistributionRecord& dist) {
      split.push_back({dist.account, dist.amount});
    });
  return EffectsOf(t, split);
}

void ForEachEffect(const Books& books, const files::TransactionRecord& t, const std::function<void(const Effect&)>& visit) {
  ForEachEffectOf(books, t, visit);
}

std::vector<Effect> EffectsOf(const Draft& d) {
  files::TransactionRecord t;
  t.register_account = d.register_account;
  t.reference = d.reference;
  t.status_payee = files::JoinStatusPayee(std::clamp(d.status, 0, 15), 0);
  t.amount = d.amount;
  std::vector<Effect> split;
  if (d.IsSplit()) {
    // Stored line amounts: a payment's lines are debits, a deposit's credits.
    const double side = d.IsDeposit() ? -1.0 : 1.0;
    for (const DraftLine& line : d.lines) split.push_back({line.account, side * line.amount});
  } else {
    t.account = d.lines.empty() ? d.register_account : d.lines.front().account;
  }
  return EffectsOf(t, split);
}

Draft DraftOf(const Books& books, long record) {
  const files::TransactionRecord& t = books.Transaction(record);
  Draft d;
  d.register_account = t.register_account;
  d.month = 0;
  for (const Batch& b : books.batches)
    if (record >= b.first && record < b.first + b.record.count) d.month = b.record.month;
  d.date = t.date;
  d.reference = t.reference;
  d.status = t.Status().status;
  d.payee = t.Status().payee;
  d.amount = t.amount;
  const bool split = IsSplit(books, t);
  const double side = t.IsDeposit() ? -1.0 : 1.0;
  if (!split) d.lines.push_back({t.account, t.amount, {}});
  ForEachInChain(books, t, [&](const files::ChainItem& item) {
    if (item.memo) {
      const std::string memo = text::TrimRight(item.memo_record.text);
      // A memo line after a distribution is that distribution's.
      if (split && !d.lines.empty()) d.lines.back().memos.push_back(memo);
      else d.memos.push_back(memo);
    } else if (split) {
      d.lines.push_back({item.distribution.account, side * item.distribution.amount, {}});
    }
    return true;
  });
  return d;
}

namespace {

// An account a transaction may name: a slot of the account file that is
// not free, in the chart of accounts (the trial balance lists the chart's
// accounts) and, when `list` is given, listed in IAC0.IDX (the file test
// sums the listed accounts). The equity account has lines of its own in
// both.
bool Postable(const Books& books, const std::vector<Int>* list, int index) {
  if (index < files::kEquityIndex || index + 1L >= static_cast<long>(books.accounts.size())) return false;
  const files::AccountRecord& a = books.Account(index);
  if (a.name.starts_with("~") || a.number == files::kBlankAccountNumber) return false;
  if (index == files::kEquityIndex) return true;  // in net worth whether listed or not
  if (list && !Listed(*list, index)) return false;
  const files::Outline& o = books.outline;
  for (int k = 1; k <= o.Count(); ++k)
    if (o.Level(k) == files::kAccountLevel && o.reference[static_cast<size_t>(k)] == index) return true;
  return false;
}

std::string Problem(const Books& books, const std::vector<Int>* list, const Draft& d) {
  auto exists = [&](int index) { return Postable(books, list, index); };
  if (d.month < 1 || d.month > 12) return "Month not in the data year";
  if (!files::UnpackDate(d.date)) return "Date not valid";
  if (d.reference == -1) return "Reference not valid";  // neither a deposit (-2) nor deposit n (-(n + 2))
  if (d.status < 1 || d.status > 15) return "Status must be a code from 1 to 15";
  if (d.payee < 0 || d.payee > kMaxPayee) return "Payee number must be 0 to 999";
  if (!exists(d.register_account)) return "Register account not on file";
  if (d.lines.empty()) return "No distribution account";
  if (!WholeCents(d.amount) || !Fits(d.amount)) return "Amount does not fit";
  for (const DraftLine& line : d.lines) {
    if (!exists(line.account)) return "Distribution account not on file";
    if (!WholeCents(line.amount) || !Fits(line.amount)) return "Amount does not fit";
    for (const std::string& m : line.memos)
      if (m.size() > 26) return "Memo longer than 26 characters";
  }
  for (const std::string& m : d.memos)
    if (m.size() > 26) return "Memo longer than 26 characters";
  if (d.IsSplit()) {
    double sum = 0;
    for (const DraftLine& line : d.lines) sum += line.amount;
    if (sum != d.amount) return "Split does not add up to the amount";
  } else {
    if (d.lines.front().account == d.register_account) return "Distribution to the register account itself";
    if (d.lines.front().amount != d.amount) return "Split does not add up to the amount";
  }
  return {};
}

void Require(const Books& books, const std::vector<Int>& list, const Draft& d) {
  const std::string problem = Problem(books, &list, d);
  if (!problem.empty()) throw PostingRefused(problem);
}

}  // namespace

std::string DraftProblem(const Books& books, const Draft& d) { return Problem(books, nullptr, d); }

namespace {

long AppendTo(Session& s, const Draft& d, Books* books) {
  Plan plan(s, true);
  Require(plan.books, plan.list, d);
  const long record = plan.Append(d);
  plan.Write();
  if (books) plan.Update(*books);
  return record;
}

long ReplaceIn(Session& s, long record, const Draft& d, Books* books) {
  Plan plan(s);
  const Batch& batch = plan.Existing(record);
  Require(plan.books, plan.list, d);
  const files::TransactionRecord old = plan.books.Transaction(record);
  plan.Post(EffectsOf(plan.books, old), batch.record.month, -1.0);
  if (batch.record.register_account == d.register_account && batch.record.month == d.month &&
      old.register_account == d.register_account) {
    // Same register and month: the record stays where it is. An unchanged
    // chain keeps its records; a changed one is written anew.
    // (A single distribution's chain holds only memo lines: its amount is
    // the transaction's, not the chain's.)
    auto chain_of = [](Draft x) {
      if (!x.IsSplit())
        for (DraftLine& line : x.lines) line.amount = 0;
      return std::make_tuple(x.lines, x.memos, x.IsDeposit());
    };
    files::TransactionRecord t;
    if (chain_of(DraftOf(plan.books, record)) == chain_of(d)) {
      t = old;
      t.date = d.date;
      t.reference = d.reference;
      t.status_payee = files::JoinStatusPayee(d.status, d.payee);
      t.amount = d.amount;
    } else {
      t = plan.Record(d);
    }
    plan.transactions[record] = t;
    plan.CheckNumber(d);
    plan.EntryDate(d);
    plan.Post(EffectsOf(d), d.month, 1.0);
    plan.Write();
    if (books) plan.Update(*books);
    return record;
  }
  files::TransactionRecord gone = old;
  gone.status_payee = files::JoinStatusPayee(0, old.Status().payee);
  plan.transactions[record] = gone;
  const long placed = plan.Append(d);
  plan.Write();
  if (books) plan.Update(*books);
  return placed;
}

}  // namespace

long Append(Session& s, const Draft& d) { return AppendTo(s, d, nullptr); }
long Append(Session& s, const Draft& d, Books& books) { return AppendTo(s, d, &books); }
long Replace(Session& s, long record, const Draft& d) { return ReplaceIn(s, record, d, nullptr); }
long Replace(Session& s, long record, const Draft& d, Books& books) { return ReplaceIn(s, record, d, &books); }

void Void(Session& s, long record) {
  Plan plan(s);
  const Batch& batch = plan.Existing(record);
  const files::TransactionRecord old = plan.books.Transaction(record);
  plan.Post(EffectsOf(plan.books, old), batch.record.month, -1.0);
  files::TransactionRecord t = old;
  t.status_payee = files::JoinStatusPayee(1, old.Status().payee);
  t.amount = 0;
  plan.transactions[record] = t;
  if (IsSplit(plan.books, old))
    ForEachInChain(plan.books, old, [&](const files::ChainItem& item) {
      if (!item.memo) {
        files::DistributionRecord dist = item.distribution;
        dist.amount = 0;
        plan.distributions[item.record] = dist;
      }
      return true;
    });
  plan.Write();
}

void Delete(Session& s, long record) {
  Plan plan(s);
  const Batch& batch = plan.Existing(record);
  const files::TransactionRecord old = plan.books.Transaction(record);
  plan.Post(EffectsOf(plan.books, old), batch.record.month, -1.0);
  files::TransactionRecord t = old;
  t.status_payee = files::JoinStatusPayee(0, old.Status().payee);
  plan.transactions[record] = t;
  plan.Write();
}

void SetStatuses(Session& s, const std::vector<std::pair<long, int>>& statuses) {
  Plan plan(s);
  for (const auto& [record, status] : statuses) {
    const bool kept = plan.Kept(record);
    if (!kept) plan.Existing(record);
    if (status < 1 || status > 15) throw PostingRefused("Status must be a code from 1 to 15");
    // A void takes its posting back, and last year's books are closed.
    if (kept && status == 1)
      throw PostingRefused("Transaction " + std::to_string(record) + " is last year's: it cannot be voided");
    files::TransactionRecord t = plan.Stored(record);
    if (t.Status().status == 0)
      throw PostingRefused("Transaction " + std::to_string(record) + " is deleted");
    t.status_payee = files::JoinStatusPayee(status, t.Status().payee);
    plan.transactions[record] = t;
  }
  plan.Write();
}

}  // namespace tw::books
