// tallywick-disk: building a new data diskette from its description.
#include "framework/state/version.h"
#include "tools/disktool/builder.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numeric>
#include <system_error>
#include <tuple>

#include "framework/books/posting.h"
#include "framework/files/help_pages.h"
#include "framework/files/outline.h"
#include "framework/report/destination.h"
#include "framework/state/state.h"
#include "platform/cp437.h"
#include "tools/disktool/help_pages.h"

namespace tw::disktool {

namespace fs = std::filesystem;
using namespace tw::files;

// Searches by name in the order the builder added the files and returns a reference into the
// image, so it is valid only while the image lives and its file list is left alone. An unknown
// name throws std::out_of_range instead of returning an empty file.
const std::string& DisketteImage::File(std::string_view name) const {
  for (const auto& [n, bytes] : files)
    if (n == name) return bytes;
  throw std::out_of_range("no file " + std::string(name) + " in the diskette image");
}

namespace {

// Fits text to a fixed-width record field: longer text is cut to n bytes, shorter text is filled
// with blanks, so "CASH" with n = 6 becomes "CASH" and two blanks. The index sorts use it too, so
// that names are compared just as they are stored.
std::string Padded(std::string_view text, size_t n) {
  std::string out(text.substr(0, std::min(text.size(), n)));
  out.resize(n, ' ');
  return out;
}

// Turns an amount as a person reads it into the sign the books store. Start balances and budgets
// pass through here; posted amounts do not, because they are already in the stored sign.
double Stored(int number, double shown) { return IsSignAdjusted(number) ? -shown : shown; }

// Formats an amount held in cents for messages. The clamp keeps llround within the range of long
// long however large the balance is. The sign is taken off first, so -5 gives a = 5, frac "05" and
// the text "-0.05".
std::string CentsText(double cents) {
  const long long c = std::llround(std::clamp(cents, -9e17, 9e17));
  const long long a = c < 0 ? -c : c;
  std::string frac = std::to_string(a % 100);
  if (frac.size() < 2) frac = "0" + frac;
  return std::string(c < 0 ? "-" : "") + std::to_string(a / 100) + "." + frac;
}

// The next record of a counted file, or a clear message when it is full.
int Take(BatchHeader& h, Counted c, const std::string& where, const char* what) {
  // Allocate yields no value when the file is full, and that becomes an error naming the place in
  // the description. On success the result is a 1-based record number, and the header has counted
  // the record as used.
  const auto r = Allocate(h, c);
  if (!r) {
    const int cap = h.Word(AllocatedWord(c));
    throw DescriptionError(where + ": the " + what + " file is full (capacity " + std::to_string(cap) +
                           (cap >= kMaxRecords ? ", at most 32766 records in use" : "") + ")");
  }
  return *r;
}

// One record of a transaction's chain before its links are known.
struct ChainPart {
  // Selects which of the other fields count: account and amount for a distribution, text for a
  // memo.
  bool memo;
  int account = 0;
  double amount = 0;
  std::string text;
};

// Carries the state shared by the building steps. It keeps a reference to the description, which
// must outlive it, and several steps move their buffers into the image, so one Builder serves for
// one diskette.
struct Builder {
  const Description& d;
  DisketteImage image;
  int account_count = 0;
  // Running totals, not single months: slot m holds what was posted in months 1 to m. Account
  // numbers here are 1-based, so element 0 of the vector is unused.
  std::vector<std::array<double, 13>> delta;  // per account index: posted amount per month (stored sign)
  std::string trn, dis, mem, bat;
  BatchHeader header;
  // Latest transaction date in packed form, with 0 meaning none seen yet; `latest` is the same
  // date unpacked, kept for comparing.
  Int latest_date = 0;
  CalendarDate latest{};

  explicit Builder(const Description& desc) : d(desc) {}

  const AccountEntry& Account(int index) const { return d.accounts[static_cast<size_t>(index - 1)]; }

  // Adds the amount to the given month and all later ones, which makes delta cumulative. An amount
  // of 100 in month 3 goes into slots 3 to 12, so the balance at the end of month m is the start
  // plus slot m.
  void Post(int index, int month, double amount) {
    for (int m = month; m <= 12; ++m) delta[static_cast<size_t>(index)][static_cast<size_t>(m)] += amount;
  }

  // Must run first: it sets account_count, which sizes the later tables, and the header words that
  // Take allocates from. Accounts, payees and batches are counted here in advance; transactions,
  // distributions and memos are checked one by one as Take hands them out.
  void CheckCapacities() {
    const Capacity& c = d.capacity;
    account_count = static_cast<int>(d.accounts.size());
    if (account_count > c.accounts)
      throw DescriptionError("capacity exceeded: " + std::to_string(account_count) +
                             " accounts (the equity account included) and room for " + std::to_string(c.accounts));
    if (static_cast<int>(d.payees.size()) > c.payees)
      throw DescriptionError("capacity exceeded: " + std::to_string(d.payees.size()) + " payees and payors and room for " +
                             std::to_string(c.payees));
    if (static_cast<int>(d.batches.size()) >= kMaxRecords || static_cast<int>(d.batches.size()) > c.batches)
      throw DescriptionError("capacity exceeded: " + std::to_string(d.batches.size()) + " batches and room for " +
                             std::to_string(std::min(c.batches, kMaxRecords - 1)));
    header = BatchHeader{};
    // An empty file has both its first record of the year and its next free record at 1.
    for (Counted k : {Counted::kTransactions, Counted::kDistributions, Counted::kMemos, Counted::kBatches}) {
      header.SetWord(FirstOfYearWord(k), 1);
      header.SetWord(NextFreeWord(k), 1);
    }
    header.SetWord(AllocatedWord(Counted::kTransactions), static_cast<Int>(c.transactions));
    header.SetWord(AllocatedWord(Counted::kDistributions), static_cast<Int>(c.distributions));
    header.SetWord(AllocatedWord(Counted::kMemos), static_cast<Int>(c.memos));
    header.SetWord(AllocatedWord(Counted::kBatches), static_cast<Int>(c.batches));
    header.SetWord(kAllocatedPayeesWord, static_cast<Int>(c.payees));
    header.SetWord(kAllocatedAccountsWord, static_cast<Int>(c.accounts));
  }

  // Encodes the transactions and their chains, and on the way gathers what later steps need: the
  // posted totals for Accounts, the header counts for Batches and the latest date for User.
  void Transactions() {
    delta.assign(static_cast<size_t>(account_count) + 1, {});
    trn.reserve(static_cast<size_t>(d.capacity.transactions) * kTransactionLength);
    // Chain records wait here with their record numbers until all transactions are done; the files
    // are then filled with blank records and these are written over them in place.
    std::vector<std::pair<int, DistributionRecord>> dist;  // record, contents
    std::vector<std::pair<int, MemoRecord>> memos;
    int batch_number = 0;
    for (const BatchEntry& b : d.batches) {
      // The call matters for its effect on the header: it counts the batch and stops when the file
      // is full. The record itself is appended to bat further down, in the same order.
      batch_number = Take(header, Counted::kBatches, b.where, "batch");
      for (const TransactionEntry& t : b.transactions) {
        // The number is not needed, because transactions are appended to trn in the order they are
        // taken and so land at that very position.
        const int record = Take(header, Counted::kTransactions, t.where, "transaction");
        (void)record;
        TransactionRecord tr;
        tr.register_account = b.register_account;
        tr.date = PackDate(t.date.year, t.date.month, t.date.day);
        tr.reference = static_cast<Int>(t.reference);
        tr.status_payee = JoinStatusPayee(t.status, t.payee);
        tr.amount = t.amount;
        // A negative reference marks a deposit, and its split lines are stored with the opposite
        // sign. Lines of 60.00 and 40.00 stay positive for a payment and become -60.00 and -40.00
        // for a deposit.
        const bool deposit = t.reference < 0;
        const double sign = deposit ? -1.0 : 1.0;  // the distribution side of a payment is a debit

        // The chain: split lines with their memo lines, then the memo lines
        // of the transaction.
        std::vector<ChainPart> parts;
        for (const SplitLine& line : t.split) {
          parts.push_back({false, line.account, sign * line.amount, {}});
          for (const std::string& m : line.memo) parts.push_back({true, 0, 0, m});
        }
        for (const std::string& m : t.memo) parts.push_back({true, 0, 0, m});
        std::vector<int> records;
        // Numbers are taken for the whole chain before any record is made, since each record has
        // to hold the number of the one after it.
        for (const ChainPart& p : parts)
          records.push_back(p.memo ? Take(header, Counted::kMemos, t.where, "memo")
                                   : Take(header, Counted::kDistributions, t.where, "distribution"));
        for (size_t i = 0; i < parts.size(); ++i) {
          // The sign of a link tells the file it points into: positive for a distribution,
          // negative for a memo, and 0 ends the chain. With distribution 5, memo 3 and
          // distribution 6 in a row, the transaction links to 5 and the records hold -3, 6 and 0.
          const Int next = i + 1 < parts.size() ? static_cast<Int>(parts[i + 1].memo ? -records[i + 1] : records[i + 1]) : 0;
          if (parts[i].memo)
            memos.push_back({records[i], MemoRecord{next, Padded(parts[i].text, 26)}});
          else
            dist.push_back({records[i], DistributionRecord{next, parts[i].account, parts[i].amount}});
        }
        // Without split lines the chain can hold memos only, so the transaction names its account
        // directly and its link is negative or 0. With split lines the first part is a
        // distribution, hence the positive link, and the account field repeats the register's own
        // account while the real ones stand in the chain.
        if (t.split.empty()) {
          tr.account = t.account;
          tr.link = records.empty() ? 0 : static_cast<Int>(-records[0]);
        } else {
          tr.account = b.register_account;
          tr.link = static_cast<Int>(records[0]);
        }
        trn += EncodeTransaction(tr);

        // What the records post, by the one rule the reports follow.
        std::vector<tw::books::Effect> split;
        for (const ChainPart& p : parts)
          if (!p.memo) split.push_back({p.account, p.amount});
        // The month comes from the batch, not from the transaction's date, so a transaction dated
        // in another month still counts in its batch's month.
        for (const tw::books::Effect& e : tw::books::EffectsOf(tr, split)) Post(e.account, b.month, e.amount);
        const auto date = UnpackDate(tr.date);
        // Dates are compared as year, month and day rather than by their packed value. A date that
        // cannot be unpacked is passed over.
        if (date && (latest_date == 0 || std::tie(date->year, date->month, date->day) >
                                             std::tie(latest.year, latest.month, latest.day))) {
          latest = *date;
          latest_date = tr.date;
        }
      }
      bat += EncodeBatch(BatchRecord{b.month, b.register_account, static_cast<int>(b.transactions.size()),
                                     static_cast<int>(b.transactions.size())});
    }
    (void)batch_number;
    image.transactions = InUse(header, Counted::kTransactions);
    image.distributions = InUse(header, Counted::kDistributions);
    image.memos = InUse(header, Counted::kMemos);
    image.batches = InUse(header, Counted::kBatches);

    // The data files are written at full capacity from the start, with zero bytes after the last
    // transaction in use.
    trn.resize(static_cast<size_t>(d.capacity.transactions) * kTransactionLength, '\0');
    dis.assign(static_cast<size_t>(d.capacity.distributions) * kDistributionLength, '\0');
    // Record numbers start at 1, so record r begins at (r - 1) times the record length. The
    // replacement has to be exactly one record long or all later records would shift.
    for (const auto& [r, rec] : dist) dis.replace(static_cast<size_t>(r - 1) * kDistributionLength, kDistributionLength, EncodeDistribution(rec));
    mem.clear();
    const std::string blank_memo = BlankMemo();
    mem.reserve(static_cast<size_t>(d.capacity.memos) * kMemoLength);
    // Unused memo records have a blank form of their own, so this file is filled with copies of it
    // instead of zero bytes.
    for (int r = 0; r < d.capacity.memos; ++r) mem += blank_memo;
    for (const auto& [r, rec] : memos) mem.replace(static_cast<size_t>(r - 1) * kMemoLength, kMemoLength, EncodeMemo(rec));
    bat.resize(static_cast<size_t>(d.capacity.batches) * kBatchLength, '\0');
  }

  // Area B of every account and the two totals records.
  void Accounts() {
    // Turns start balances, budgets and the totals from Transactions into account records, then
    // writes the account file and its name index. Accounts come after the two totals records,
    // hence the + 1 wherever an index is used below.
    std::vector<AccountRecord> records(static_cast<size_t>(account_count) + 2);  // [0] net income, [1] net worth, [k+1] index k
    AccountRecord& ni = records[0];
    AccountRecord& nw = records[1];
    ni.number = kNetIncomeNumber;
    ni.name = Padded("NET INCOME", 26);
    nw.number = kNetWorthNumber;
    nw.name = Padded("NET WORTH", 26);
    nw.detail.text = std::string(19, '\0');
    ni.balance[0] = d.prior_net_income;
    for (int index = 1; index <= account_count; ++index) {
      const AccountEntry& a = Account(index);
      AccountRecord& rec = records[static_cast<size_t>(index) + 1];
      rec.number = static_cast<Int>(a.number);
      rec.name = Padded(a.name, 26);
      const bool income = IsIncomeStatement(a.number);
      const auto& dl = delta[static_cast<size_t>(index)];
      // Income accounts start the year at zero, so their balance is the posted total alone. The
      // description gives budgets month by month but the record holds them cumulatively: 100, 100
      // and 50 become 100, 200 and 250. Both are subtracted from the net income record, which
      // therefore carries the opposite sign.
      if (income) {
        double cumulative = 0;
        for (int m = 1; m <= 12; ++m) {
          cumulative += Stored(a.number, a.budget[static_cast<size_t>(m)]);
          rec.budget[static_cast<size_t>(m)] = cumulative;
          rec.balance[static_cast<size_t>(m)] = dl[static_cast<size_t>(m)];
          ni.budget[static_cast<size_t>(m)] -= cumulative;
          ni.balance[static_cast<size_t>(m)] -= dl[static_cast<size_t>(m)];
        }
      } else {
        rec.detail = a.detail;
        const double start = Stored(a.number, a.start);
        // Balance-sheet accounts carry their start balance through all 13 slots. Slot 0 is the
        // start of the year, to which nothing has been posted.
        for (int j = 0; j <= 12; ++j) {
          rec.balance[static_cast<size_t>(j)] = start + dl[static_cast<size_t>(j)];
          if (index != kEquityIndex) nw.balance[static_cast<size_t>(j)] -= rec.balance[static_cast<size_t>(j)];
        }
      }
      for (int j = 0; j <= 12; ++j) {
        const double v = rec.balance[static_cast<size_t>(j)];
        // Checked before encoding so that the message can name the account and the month;
        // EncodeAccount would be reached too late for that.
        if (v < kAmountMin || v > kAmountMax)
          throw DescriptionError(a.where + ": the balance " +
                                 (j == 0 ? std::string("at the start of the year") : "at the end of month " + std::to_string(j)) +
                                 " (" + CentsText(v) + ") is out of range for an amount");
        if (j >= 1 && income && (rec.budget[static_cast<size_t>(j)] < kAmountMin || rec.budget[static_cast<size_t>(j)] > kAmountMax))
          throw DescriptionError(a.where + ": the budget through month " + std::to_string(j) + " is out of range for an amount");
      }
    }
    // Net worth record + equity (both read with the liability sign) = the
    // balance-sheet accounts: stored, record 2 = -(sum) - equity.
    const AccountRecord& equity = records[static_cast<size_t>(kEquityIndex) + 1];
    // With one bank account stored as 1,000.00 and equity as -200.00, the loop above leaves
    // -1,000.00 and this step makes it -800.00. Net worth and equity then add up to -1,000.00, the
    // accounts' sum with its sign turned.
    for (int j = 0; j <= 12; ++j) nw.balance[static_cast<size_t>(j)] -= equity.balance[static_cast<size_t>(j)];

    std::string act;
    act.reserve(static_cast<size_t>(d.capacity.accounts + 2) * kAccountLength);
    // The totals records belong to no single entry of the description, so their encoding errors
    // get a message about the books as a whole.
    try {
      act += EncodeAccount(ni, 1);
      act += EncodeAccount(nw, 2);
    } catch (const EncodingError& e) {
      throw DescriptionError(std::string("the totals of the books are too large: ") + e.what());
    }
    for (int index = 1; index <= account_count; ++index) {
      try {
        act += EncodeAccount(records[static_cast<size_t>(index) + 1], AccountRecordNumber(index));
      } catch (const EncodingError& e) {
        throw DescriptionError(Account(index).where + ": " + e.what());
      }
    }
    const std::string blank = BlankAccount();
    // Fills the file up to its capacity, which with the two totals records makes capacity + 2
    // records.
    for (int index = account_count + 1; index <= d.capacity.accounts; ++index) act += blank;
    image.files.push_back({"ACT0.DAT", std::move(act)});

    // The account index in name order (the stored 26 characters, byte by byte).
    std::vector<int> order(static_cast<size_t>(account_count));
    std::iota(order.begin(), order.end(), 1);
    // The stable sort keeps accounts whose stored names are equal in index order, so the same
    // description gives the same file.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return Padded(Account(a).name, 26) < Padded(Account(b).name, 26);
    });
    std::string iac(2, '\0');
    // The index is a count word followed by one account index per word, in name order.
    PutWord(iac, 0, account_count);
    for (int index : order) {
      std::string w(2, '\0');
      PutWord(w, 0, index);
      iac += w;
    }
    image.files.push_back({"IAC0.IDX", std::move(iac)});
    image.accounts = account_count;
  }

  // Writes the payee file, which opens with a blank record before the first payee, and an index
  // sorted by name and then by the for/from text.
  void Payees() {
    const int offset = SharedState{}.PayeeFlagOffset;
    std::string pay = BlankPayee();
    for (const PayeeEntry& p : d.payees) {
      // Works on a copy, so packing the automatic entries leaves the description as it was.
      PayeeRecord rec = p.record;
      rec.flags.new_year = false;
      try {
        PackAutoEntries(p.entries, rec.flags.multiple, rec.action_codes, rec.action_params);
        pay += EncodePayee(rec);
      } catch (const EncodingError& e) {
        throw DescriptionError(p.where + ": " + e.what());
      }
    }
    const std::string blank = BlankPayee();
    for (int n = static_cast<int>(d.payees.size()) + 1; n <= d.capacity.payees; ++n) pay += blank;
    image.files.push_back({"PAY0.DAT", std::move(pay)});

    std::vector<int> order(d.payees.size());
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const PayeeRecord& x = d.payees[static_cast<size_t>(a - 1)].record;
      const PayeeRecord& y = d.payees[static_cast<size_t>(b - 1)].record;
      return std::make_pair(Padded(x.name, 26), Padded(x.for_text, 13)) <
             std::make_pair(Padded(y.name, 26), Padded(y.for_text, 13));
    });
    std::string ipa(2, '\0');
    PutWord(ipa, 0, static_cast<int>(order.size()));
    for (int n : order) {
      std::string w(2, '\0');
      // A payee with a due date is listed as its number plus the offset, so the index alone tells
      // the two kinds apart. A reader has to take the offset off again to get the payee's number.
      PutWord(w, 0, d.payees[static_cast<size_t>(n - 1)].record.due_date != 0 ? n + offset : n);
      ipa += w;
    }
    image.files.push_back({"IPA0.IDX", std::move(ipa)});
    image.payees = static_cast<int>(d.payees.size());
  }

  void Outline() {
    // Classes, then their groups, then each group's categories, each
    // category followed by its accounts; group records in the same order.
    files::Outline outline;
    std::string grp;
    constexpr std::array<int, 4> kClasses = {0, 10000, 20000, 30000};
    // Adds one heading to both files at once. Its record number is the count of group records so
    // far plus 1, so it has to be worked out before grp grows.
    auto heading = [&](int number, const std::string& name, int tax, int level, const std::string& where) {
      const int record = static_cast<int>(grp.size() / kGroupLength) + 1;
      if (record > 255)
        throw DescriptionError(where + ": more than 255 classes, groups and categories (the outline refers to them by one byte)");
      grp += EncodeGroup(GroupRecord{static_cast<Int>(number), Padded(name, 26), 0});
      outline.Append(OutlineLine{number, record, level, tax});
    };
    std::vector<Heading> groups = d.groups, categories = d.categories;
    auto by_number = [](const Heading& a, const Heading& b) { return a.number < b.number; };
    std::sort(groups.begin(), groups.end(), by_number);
    std::sort(categories.begin(), categories.end(), by_number);
    for (size_t c = 0; c < kClasses.size(); ++c) {
      // Each class covers the numbers from its own up to, but not including, the next one; the
      // last runs to the top of a 16-bit number. Group 10500 thus falls under class 10000.
      const int lo = kClasses[c], hi = c + 1 < kClasses.size() ? kClasses[c + 1] : 32768;
      heading(lo, d.class_names[c], 0, kClassLevel, "class " + std::to_string(lo));
      for (const Heading& g : groups) {
        if (g.number < lo || g.number >= hi) continue;
        heading(g.number, g.name, g.tax, kGroupLevel, g.where);
        for (const Heading& cat : categories) {
          // A category belongs to the group whose number it has when its last two digits are made
          // zero: 12345 / 100 * 100 gives 12300.
          if (cat.number / 100 * 100 != g.number) continue;
          heading(cat.number, cat.name, cat.tax, kCategoryLevel, cat.where);
          // Starts at 2, so account 1 gets no line in the outline. An account is placed under the
          // category with exactly its own number, and several with one number follow in index
          // order.
          for (int index = 2; index <= account_count; ++index) {
            const AccountEntry& a = Account(index);
            if (a.number != cat.number) continue;
            // For an account line the second field is the account index, while for headings it is
            // the record in the group file; the level tells which one is meant.
            outline.Append(OutlineLine{a.number, index, kAccountLevel, a.tax});
          }
        }
      }
    }
    if (outline.Count() > kMaxOutlineLines)
      throw DescriptionError("the chart of accounts has " + std::to_string(outline.Count()) +
                             " lines, more than the 512 the outline holds");
    image.files.push_back({"GRP0.DAT", std::move(grp)});
    image.files.push_back({"IGR0.IDX", EncodeOutline(outline)});
  }

  // The header is encoded this late because Transactions keeps changing its counts. It comes first
  // in the file, with the batch records right behind it.
  void Batches() {
    std::string file = EncodeBatchHeader(header);
    file += bat;
    image.files.push_back({"BAT0.IDX", std::move(file)});
    image.files.push_back({"TRN0.DAT", std::move(trn)});
    image.files.push_back({"DIS0.DAT", std::move(dis)});
    image.files.push_back({"MEM0.DAT", std::move(mem)});
  }

  void User() {
    UserRecord u = BlankUserRecord();
    u.setup_stage = 4;
    u.user_name = Padded(d.owner, 38);
    std::string names;
    for (int k = 0; k < 12; ++k) {
      // Counts months from 0 so that the year can wrap. With first_month 10, k = 3 gives (9 + 3) %
      // 12 + 1 = 1, January, and 12 / 12 adds one to the year.
      const int month = (d.first_month - 1 + k) % 12 + 1;
      const int year = d.year + (d.first_month - 1 + k) / 12;
      u.days[static_cast<size_t>(k)] = DaysInCalendarMonth(year, month);
      names += kMonthAbbreviations.substr(static_cast<size_t>(month - 1) * 3, 3);
    }
    u.month_names = names + std::to_string(d.year);
    int active = d.active_month;
    // An active month of 0 means none was given: the latest month with a batch is taken, or month
    // 1 if there are no batches.
    if (active == 0) {
      active = 1;
      for (const BatchEntry& b : d.batches) active = std::max(active, b.month);
    }
    // Falls back in steps: the date given, else the latest transaction date, else the first day of
    // the book's first month. Transactions must have run before this for the second step to work.
    Int last_used = d.last_used != 0 ? d.last_used : latest_date;
    if (last_used == 0) last_used = PackDate(d.year, d.first_month, 1);
    u.last_use_date = last_used;
    u.active_month = active;
    u.colour_flag = 1;
    u.expert_mode = 7;
    u.password = std::string(8, '_');
    u.cursor_control = 1;
    u.range_start = 1;
    u.range_end = active;
    u.disk_report_file = Padded("REPORT.", 11);
    u.output_device = report::device::kScreen;
    u.in_use = 129;
    u.version_text = std::string(kRecordVersionText);
    u.time_log_drive = "  ";
    u.operator_id = std::string(26, ' ');
    u.record2_number = std::string(12, ' ');
    image.files.push_back({"USR0.DAT", EncodeUserRecord(u).first});
  }

  void Help() {
    std::vector<HelpPageText> pages;
    for (const HelpPage& h : HelpPagesOf(d)) {
      HelpPageText page{h.page, {}};
      for (const HelpItem& item : h.items) page.items.push_back({item.row, item.column, item.colour, item.text});
      pages.push_back(std::move(page));
    }
    auto [idx, text] = EncodeHelpFiles(pages);
    image.files.push_back({"HLP0.IDX", std::move(idx)});
    image.files.push_back({"HLP0.DAT", std::move(text)});
    // The report file starts out empty but still has to be on the diskette.
    image.files.push_back({"RPT0.DAT", std::string()});
  }
};

}  // namespace

// The order matters: the capacities set up the header and account count, Transactions fills the
// totals that Accounts uses and the counts that Batches writes, and User needs the latest date.
// Any problem is thrown before a file is written, since all of this happens in memory.
DisketteImage BuildDiskette(const Description& d) {
  Builder b(d);
  b.CheckCapacities();
  b.Transactions();
  b.Accounts();
  b.Payees();
  b.Outline();
  b.Batches();
  b.User();
  b.Help();
  return std::move(b.image);
}

namespace {

// A path ending in a slash has an empty file name after normalizing. Taking its parent turns
// "/a/b/" into "/a/b", so that parent_path and filename in the callers give "/a" and "b".
fs::path Normal(const fs::path& dir) {
  fs::path p = fs::absolute(dir).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  return p;
}

// A folder that cannot be read counts as not empty, so it is not taken for one that may be filled
// without asking.
bool IsEmptyDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec) && fs::is_empty(p, ec);
}

}  // namespace

// The parent folder must exist, and anything there other than an empty folder needs `replace`.
// Even then a plain file is refused; replacing works on folders only.
void CheckTarget(const fs::path& dir, bool replace) {
  const fs::path p = Normal(dir);
  std::error_code ec;
  if (!fs::is_directory(p.parent_path(), ec))
    throw DescriptionError(dir.string() + ": the folder " + p.parent_path().string() + " does not exist");
  if (fs::exists(p, ec) && !replace && !IsEmptyDirectory(p))
    throw DescriptionError(dir.string() + ": exists and is not an empty folder (use --force to replace it)");
  if (fs::exists(p, ec) && !fs::is_directory(p, ec)) throw DescriptionError(dir.string() + ": exists and is not a folder");
}

// Writes all files into a temporary folder beside the target and then renames it into place. The
// target is not touched until the last file is written, so a full disk while writing leaves the
// old diskette as it was.
void WriteDiskette(const DisketteImage& image, const fs::path& dir, bool replace) {
  CheckTarget(dir, replace);
  const fs::path target = Normal(dir);
  // The temporary folder shares the target's parent, which lets a rename put it in place without
  // copying. mkdtemp writes the final name into templ, so temp must be set after the call.
  std::string templ = (target.parent_path() / ("." + target.filename().string() + ".new-XXXXXX")).string();
  if (!::mkdtemp(templ.data())) throw DescriptionError(dir.string() + ": cannot make a temporary folder beside it");
  const fs::path temp = templ;
  std::error_code ec;
  try {
    for (const auto& [name, bytes] : image.files) {
      std::ofstream out(temp / name, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      // Closing flushes the stream, so a write error that shows up only then is still caught by
      // the test below.
      out.close();
      if (!out) throw DescriptionError((temp / name).string() + ": cannot be written");
      fs::permissions(temp / name, fs::perms::owner_read | fs::perms::owner_write);
    }
    // The books are the owner's alone: the folder keeps mkdtemp's 0700.
    fs::permissions(temp, fs::perms::owner_all);
    if (fs::exists(target, ec)) {
      if (IsEmptyDirectory(target)) {
        fs::remove(target);
        fs::rename(temp, target);
      } else {
        // mkdtemp serves here to find an unused name; the empty folder it makes is removed again
        // so that the old diskette can be renamed to it.
        std::string old = (target.parent_path() / ("." + target.filename().string() + ".old-XXXXXX")).string();
        if (!::mkdtemp(old.data())) throw DescriptionError(dir.string() + ": cannot make a temporary folder beside it");
        fs::remove(old);
        fs::rename(target, old);
        fs::rename(temp, target);
        // The new diskette is already in place, so a failure to delete the old one is ignored.
        fs::remove_all(old, ec);
      }
    } else {
      fs::rename(temp, target);
    }
  } catch (const fs::filesystem_error& e) {
    // Errors of the file system are reported as DescriptionError, like the other failures here,
    // after the temporary folder is cleared away. Its own clean-up errors are dropped so that they
    // do not hide the first one.
    fs::remove_all(temp, ec);
    throw DescriptionError(dir.string() + ": " + e.what());
  } catch (...) {
    fs::remove_all(temp, ec);
    throw;
  }
}

}  // namespace tw::disktool
