// tallywick-disk: random consistent books for tests and benchmarks.
#include "tools/disktool/generate.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tw::disktool {

namespace {

// SplitMix64: small, fast and the same everywhere.
class Random {
 public:
  // The seed is the whole state, so equal seeds replay the same draws. Adding, removing or
  // reordering a single draw anywhere in the generator changes everything made after it for that
  // seed.
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // For n of zero or less this returns 0 without taking a draw; Below(1) also returns 0 but does
  // advance the state.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  // Both ends are included: Between(1, 12) is 1 + Below(12), so 1 to 12. If hi is below lo, the
  // result is lo.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  // The vector must not be empty, because Below(0) yields index 0, which would not exist.
  template <class T>
  const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Below(static_cast<int>(v.size())))]; }

 private:
  uint64_t state_;
};

// Sizes and odds for one run. PlanFor fills it by position, so the fields must keep this order;
// swapping two ints would still compile.
struct Plan {
  int groups_per_class;
  int categories_per_group;
  int accounts;      // besides the equity account
  int payees;
  int transactions;
  int bank_registers;
  int card_registers;
  int max_amount;    // cents
  int split_percent;
  int memo_percent;
  bool fill;         // use every distribution and memo record
  Capacity capacity;
};

// The two large sizes differ only in their record counts and capacities. With full at 32767, half
// is 32768 / 2 = 16384, which gives 16383 transactions against 32766 for the full size.
Plan PlanFor(GenerateSize size) {
  if (size == GenerateSize::kSmall) return Plan{2, 2, 24, 30, 300, 2, 1, 200000, 15, 20, false, Capacity{}};
  const int full = files::kMaxRecords;  // 32767 allocated, 32766 usable
  if (size == GenerateSize::kHalf) {
    const int half = (full + 1) / 2;  // files of 16384 records
    return Plan{5, 5, 254, 999, half - 1, 8, 4, 50000, 45, 80, true,
                Capacity{half, half, half, full, files::kMaxPayees, files::kMaxAccounts}};
  }
  return Plan{5, 5, 254, 999, full - 1, 8, 4, 50000, 45, 80, true,
              Capacity{full, full, full, full, files::kMaxPayees, files::kMaxAccounts}};
}

// Pads with zeros on the left and never cuts: ("CARD", 3) gives "CARD 003", while a number longer
// than the width keeps all its digits.
std::string Numbered(std::string_view word, int n, int width = 3) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return std::string(word) + " " + digits;
}

// Makes the text exactly n characters long: shorter text gets trailing blanks, longer text is cut.
std::string Pad(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// The position here is the class number used throughout: 0 asset, 1 liability, 2 income, 3
// expense. kClasses in Outline, categories_, by_class_ and the counts in Accounts follow the same
// order.
constexpr std::array<std::string_view, 4> kClassWords = {"ASSET", "LIABILITY", "INCOME", "EXPENSE"};
constexpr std::array<std::string_view, 6> kAssetWords = {"SAVINGS", "MONEY MARKET", "SHARES", "BONDS", "HOUSE", "CAR"};
constexpr std::array<std::string_view, 3> kLiabilityWords = {"MORTGAGE", "LOAN", "TAXES DUE"};
constexpr std::array<std::string_view, 5> kIncomeWords = {"SALARY", "INTEREST", "DIVIDENDS", "RENT", "OTHER INCOME"};
constexpr std::array<std::string_view, 8> kExpenseWords = {"GROCERIES", "UTILITIES", "MEDICAL", "TAXES",
                                                           "INTEREST PAID", "GIFTS", "TRAVEL", "HOUSEHOLD"};
// The tax codes are drawn with a literal Below(5) and Below(8), so resizing either table means
// changing those calls in Outline and AddAccount too. The draw is separate from the one that picks
// an account's name.
constexpr std::array<int, 5> kIncomeTax = {1, 91, 95, 115, 0};
constexpr std::array<int, 8> kExpenseTax = {0, 0, 52, 54, 61, 68, 0, 55};

class Generator {
 public:
  Generator(GenerateSize size, uint64_t seed) : plan_(PlanFor(size)), rng_(seed) {}

  // The order matters: AddAccount dates shares by d_.year and picks from the categories Outline
  // made, while Payees and Transactions pick from the accounts. Fill works on finished batches.
  // The description is moved out at the end, so a Generator can run only once.
  Description Run() {
    d_.capacity = plan_.capacity;
    d_.owner = "GENERATED BOOKS " + std::to_string(seed_shown());
    d_.first_month = rng_.Between(1, 12);
    d_.year = rng_.Between(1984, 1995);
    Outline();
    Accounts();
    Payees();
    Transactions();
    if (plan_.fill) Fill();
    return std::move(d_);
  }

 private:
  // This is a fresh draw, not the seed passed in, and it is the first one taken, so it shifts all
  // later draws.
  int seed_shown() { return rng_.Between(1000, 9999); }

  void Outline() {
    constexpr std::array<int, 4> kClasses = {0, 10000, 20000, 30000};
    for (size_t c = 0; c < 4; ++c) {
      for (int g = 1; g <= plan_.groups_per_class; ++g) {
        // Groups lie 100 apart within a class and categories count up from their group: class 1,
        // group 2 is 10200, with categories 10201, 10202 and so on. More than 99 categories per
        // group would run into the next group's number.
        const int group = kClasses[c] + g * 100;
        d_.groups.push_back(Heading{"group " + std::to_string(group), group, Numbered(kClassWords[c], g, 2) + " GROUP", 0});
        for (int k = 1; k <= plan_.categories_per_group; ++k) {
          const int number = group + k;
          const int tax = c == 2 ? kIncomeTax[static_cast<size_t>(rng_.Below(5))]
                                 : (c == 3 ? kExpenseTax[static_cast<size_t>(rng_.Below(8))] : 0);
          d_.categories.push_back(Heading{"category " + std::to_string(number), number,
                                          Numbered(kClassWords[c], number % 10000, 4), tax});
          categories_[c].push_back(number);
        }
      }
    }
  }

  // Appends an account of class cls and returns its position counted from 1. Because the equity
  // account is pushed first and takes 1, the first account made here is 2. The draws depend on
  // class and kind.
  int AddAccount(size_t cls, std::string name, int kind) {
    AccountEntry a;
    a.name = std::move(name);
    a.where = "generated account \"" + a.name + "\"";
    a.number = rng_.Pick(categories_[cls]);
    a.detail.kind = kind;
    if (cls == 0) a.start = rng_.Between(0, 1000000);
    if (cls == 1) a.start = rng_.Between(0, 500000);
    if (cls >= 2) {
      a.tax = cls == 2 ? kIncomeTax[static_cast<size_t>(rng_.Below(5))] : kExpenseTax[static_cast<size_t>(rng_.Below(8))];
      const int budget = rng_.Between(1000, 50000);
      // Months count from 1, so budget[0] is left as it was; all twelve months get the same
      // figure.
      for (size_t m = 1; m <= 12; ++m) a.budget[m] = budget;
    }
    if (kind == 2) {
      a.detail.text = Pad("ACCT " + std::to_string(rng_.Between(10000, 99999)), 19);
      a.detail.word1 = static_cast<Int>(1000);
    } else if (kind == 7) {
      a.detail.text = Pad("SYM" + std::to_string(rng_.Between(10, 99)), 19);
      a.detail.amount1 = a.start;
      a.detail.rate2 = rng_.Between(1, 500);
      a.detail.rate1 = rng_.Between(100, 20000) / 8.0;  // eighths, as share prices were quoted
      a.detail.date3 = files::PackDate(d_.year - 1, rng_.Between(1, 12), rng_.Between(1, 28));
    } else if (kind == 33 || kind == 35) {
      a.detail.text = Pad("NO " + std::to_string(rng_.Between(100000, 999999)), 19);
      a.detail.amount3 = -rng_.Between(1000, 100000);  // a liability's: stored debit-positive
      a.detail.rate1 = rng_.Between(50, 220) / 10.0;
    }
    d_.accounts.push_back(std::move(a));
    const int index = static_cast<int>(d_.accounts.size());
    by_class_[cls].push_back(index);
    return index;
  }

  void Accounts() {
    AccountEntry equity;
    equity.name = "OWNER'S EQUITY";
    equity.where = "generated equity account";
    equity.number = kDefaultEquityNumber;
    equity.start = rng_.Between(0, 100000);
    // Equity is pushed directly and not through AddAccount, so it is missing from by_class_ and no
    // payee entry or transaction ever picks it.
    d_.accounts.push_back(equity);

    const int n = plan_.accounts;
    // Expenses take whatever the integer divisions leave, so the counts always add up to n. For
    // 254 accounts that is 76 assets, 38 liabilities, 50 income and 90 expense; equity brings the
    // total to 255.
    const int assets = n * 30 / 100, liabilities = n * 15 / 100, income = n * 20 / 100;
    const std::array<int, 4> counts = {assets, liabilities, income, n - assets - liabilities - income};
    // One sequence runs across all classes, so account names stay distinct even when the same word
    // is drawn twice.
    int seq = 0;
    // Bank registers go in before cards; Transactions tells a card register by its position alone.
    for (int k = 0; k < plan_.bank_registers; ++k) registers_.push_back(AddAccount(0, Numbered("CHECKING", ++seq), 2));
    for (int k = 0; k < plan_.card_registers; ++k) registers_.push_back(AddAccount(1, Numbered("CARD", ++seq), 35));
    // The registers already made count toward their class's share, so the loop below only adds the
    // remainder.
    const std::array<int, 4> made = {plan_.bank_registers, plan_.card_registers, 0, 0};
    for (size_t c = 0; c < 4; ++c) {
      for (int k = made[c]; k < counts[c]; ++k) {
        ++seq;
        if (c == 0) {
          const size_t w = static_cast<size_t>(rng_.Below(static_cast<int>(kAssetWords.size())));
          // Runs parallel to kAssetWords: the same index picks the name and the kind, so SHARES
          // gets kind 7 and its price fields in AddAccount.
          constexpr std::array<int, 6> kKinds = {2, 11, 7, 8, 27, 27};
          AddAccount(0, Numbered(kAssetWords[w], seq), kKinds[w]);
        } else if (c == 1) {
          const size_t w = static_cast<size_t>(rng_.Below(static_cast<int>(kLiabilityWords.size())));
          constexpr std::array<int, 3> kKinds = {33, 33, 40};
          AddAccount(1, Numbered(kLiabilityWords[w], seq), kKinds[w]);
        } else if (c == 2) {
          AddAccount(2, Numbered(kIncomeWords[static_cast<size_t>(rng_.Below(5))], seq), 0);
        } else {
          AddAccount(3, Numbered(kExpenseWords[static_cast<size_t>(rng_.Below(8))], seq), 0);
        }
      }
    }
  }

  void Payees() {
    for (int p = 1; p <= plan_.payees; ++p) {
      PayeeEntry s;
      const int roll = rng_.Below(100);
      // About 60 in 100 are payees, 25 payors and 15 both.
      s.record.flags.kind = roll < 60 ? files::kPayeeKind : (roll < 85 ? files::kPayorKind : files::kBothKinds);
      const char* word = s.record.flags.kind == files::kPayeeKind ? "PAYEE" : (s.record.flags.kind == files::kPayorKind ? "PAYOR" : "CLIENT");
      s.record.name = Pad(Numbered(word, p, 4), 26);
      s.record.for_text = Pad(rng_.Chance(50) ? "ACCT " + std::to_string(rng_.Between(100, 9999)) : "", 13);
      s.where = "generated payee " + std::to_string(p);
      if (rng_.Chance(20)) {
        // Days stop at 28 so that the date exists in every month.
        s.record.due_date = files::PackDate(d_.year, rng_.Between(1, 12), rng_.Between(1, 28));
        s.record.flags.frequency = rng_.Between(1, 7);
        s.record.frequency_count = rng_.Between(1, 3);
        s.record.set_number = rng_.Between(1, 50);
      }
      if (rng_.Chance(30)) {
        s.record.flags.multiple = rng_.Chance(25);
        const bool payor = s.record.flags.kind == files::kPayorKind;
        // Payors draw from income accounts; payees and those of both kinds draw from expense
        // accounts.
        const std::vector<int>& pool = payor ? by_class_[2] : by_class_[3];
        const int entries = rng_.Between(1, 4);
        size_t bytes = 0;  // the operands share ten parameter bytes
        for (int i = 0; i < entries; ++i) {
          files::AutoEntry& e = s.entries[static_cast<size_t>(i)];
          switch (rng_.Below(5)) {
            case 0: e.code = 104; e.factor = rng_.Between(100, 50000); break;   // constant amount
            case 1: e.code = 113; break;                                         // enter memo
            case 2: e.code = 65; e.factor = rng_.Between(1, 16) / 16.0; break;   // balance x factor
            case 3: e.code = 120; e.text = "GEN" + std::to_string(p % 100); break;
            default: e.code = 16; break;                                         // enter amount
          }
          // A payor's entries carry the negated code, which is why the operand lookup below takes
          // the absolute value.
          if (payor) e.code = -e.code;
          const files::Operands ops = files::OperandsOf(std::abs(e.code));
          if (ops == files::Operands::kAccount || ops == files::Operands::kAccountFactor ||
              ops == files::Operands::kAccountAmount) {
            // Only the first entry of a multiple set refers to the current account; it then needs
            // no account byte of its own.
            if (i == 0 && s.record.flags.multiple) e.current_account = true;
            else e.account = rng_.Pick(pool);
          }
          // An account costs one byte, a factor or amount four, a text its length plus one.
          // Account plus amount is 5, so two such entries fill the ten bytes exactly; "GEN42"
          // costs 6.
          const size_t need = (e.current_account || ops == files::Operands::kNone || ops == files::Operands::kText ? 0 : 1) +
                              (ops == files::Operands::kAccountFactor || ops == files::Operands::kAccountAmount ? 4 : 0) +
                              (ops == files::Operands::kText ? 1 + e.text.size() : 0);
          if (bytes + need > 10) {
            // The entry that does not fit is cleared and the loop ends, so the kept entries stay
            // contiguous from the first slot.
            e = files::AutoEntry{};
            break;
          }
          bytes += need;
        }
      }
      // Those of both kinds land in both lists. The numbers count from 1, matching the order in
      // d_.payees.
      if (s.record.flags.kind != files::kPayorKind) payees_for_payment_.push_back(p);
      if (s.record.flags.kind != files::kPayeeKind) payees_for_deposit_.push_back(p);
      d_.payees.push_back(std::move(s));
    }
  }

  // Any account other than the register.
  int Other(const std::vector<int>& pool, int register_account) {
    // Draws again until the account differs, so the pool must hold at least one account besides
    // the register or this never ends. Only the balance sheet pool can contain the register.
    for (;;) {
      const int a = rng_.Pick(pool);
      if (a != register_account) return a;
    }
  }

  void Transactions() {
    const int registers = static_cast<int>(registers_.size());
    const int batches = 12 * registers;
    // The remainder goes one each to the earliest batches: 300 transactions over 36 batches is 8
    // each with 12 left over, so twelve batches get 9.
    const int base = plan_.transactions / batches, extra = plan_.transactions % batches;
    std::vector<int> check(static_cast<size_t>(registers), 1001);
    std::vector<int> balance_sheet = by_class_[0];
    balance_sheet.insert(balance_sheet.end(), by_class_[1].begin(), by_class_[1].end());
    int made = 0, memo_seq = 0;
    for (int m = 1; m <= 12; ++m) {
      // Turns a book month into a calendar month and year. With first_month 11, book month 3 gives
      // (10 + 2) % 12 + 1 = 1, January, and 12 / 12 moves the year on by one.
      const int cm = (d_.first_month - 1 + m - 1) % 12 + 1;
      const int cy = d_.year + (d_.first_month - 1 + m - 1) / 12;
      for (int r = 0; r < registers; ++r) {
        const int batch_index = (m - 1) * registers + r;
        BatchEntry b;
        b.month = m;
        b.register_account = registers_[static_cast<size_t>(r)];
        b.where = "generated batch " + std::to_string(batch_index + 1);
        const bool card = r >= plan_.bank_registers;
        const int count = base + (batch_index < extra ? 1 : 0);
        for (int k = 0; k < count; ++k) {
          TransactionEntry t;
          t.where = "generated transaction " + std::to_string(++made);
          t.date = files::CalendarDate{cy, cm, rng_.Between(1, files::DaysInCalendarMonth(cy, cm))};
          const bool deposit = rng_.Chance(25);
          t.amount = rng_.Between(100, plan_.max_amount);
          // The amount is positive either way; a deposit shows in its negative reference, -2 or -3
          // to -101. Payments from a bank register take that register's next check number, held at
          // 32767, and card payments take 0.
          if (deposit) t.reference = rng_.Chance(50) ? -2 : -(rng_.Between(1, 99) + 2);
          else t.reference = card ? 0 : std::min(check[static_cast<size_t>(r)]++, 32767);
          const int s = rng_.Below(100);
          // The cumulative limits give status 0 in 5 of 100 cases, 1 in 3, 2 in 60, 4 in 20, 12 in
          // 5, 6 in 4 and 10 in 3.
          t.status = s < 5 ? 0 : s < 8 ? 1 : s < 68 ? 2 : s < 88 ? 4 : s < 93 ? 12 : s < 97 ? 6 : 10;
          if (rng_.Chance(80)) t.payee = rng_.Pick(deposit ? payees_for_deposit_ : payees_for_payment_);
          // The remaining 15 in 100 post to another asset or liability account, as transfers do.
          const std::vector<int>& pool = rng_.Chance(85) ? (deposit ? by_class_[2] : by_class_[3]) : balance_sheet;
          const int lines = rng_.Between(2, 4);
          // A split is made only if all its lines still fit; otherwise the transaction keeps a
          // single account, which is not counted in distributions_.
          if (rng_.Chance(plan_.split_percent) && distributions_ + lines <= Usable(plan_.capacity.distributions) &&
              t.amount >= lines) {
            double left = t.amount;
            for (int i = 0; i < lines; ++i) {
              SplitLine line;
              line.account = Other(pool, b.register_account);
              // Leaves at least one cent for each later line, and the last takes the rest, so the
              // lines sum to the amount. For 100 cents in three lines the first is at most 98;
              // then the second can only be 1 and the last 1.
              line.amount = i + 1 == lines ? left : rng_.Between(1, static_cast<int>(left) - (lines - i - 1));
              left -= line.amount;
              t.split.push_back(std::move(line));
            }
            distributions_ += lines;
          } else {
            t.account = Other(pool, b.register_account);
          }
          if (rng_.Chance(plan_.memo_percent)) {
            const int n = rng_.Between(1, 2);
            for (int i = 0; i < n && memos_ < Usable(plan_.capacity.memos); ++i, ++memos_) {
              std::string text = "MEMO " + std::to_string(++memo_seq);
              // About half the memos of a split transaction hang on its last line instead of on
              // the transaction.
              if (!t.split.empty() && rng_.Chance(50)) t.split.back().memo.push_back(text);
              else t.memo.push_back(text);
            }
          }
          b.transactions.push_back(std::move(t));
        }
        d_.batches.push_back(std::move(b));
      }
    }
  }

  // The last record number is never used, even at full capacity: 32767 gives 32766, while 16384
  // stays 16384.
  static int Usable(int capacity) { return std::min(capacity, files::kMaxRecords - 1); }

  // Tops up distributions and memos to the last usable record.
  void Fill() {
    // Random splits need two to four records at once, so with one record left none fits; this pass
    // adds them singly.
    const int dist_target = Usable(plan_.capacity.distributions), memo_target = Usable(plan_.capacity.memos);
    for (BatchEntry& b : d_.batches) {
      for (TransactionEntry& t : b.transactions) {
        if (distributions_ >= dist_target) break;
        if (t.split.empty()) {
          // A single distribution becomes a split of one line.
          t.split.push_back(SplitLine{t.account, t.amount, {}});
          ++distributions_;
        } else if (t.split.front().amount >= 2) {
          SplitLine& first = t.split.front();
          // Halves the first line in whole cents and keeps the sum: 101 becomes 51 and 50. A line
          // of one cent is left alone, since the new half would be zero.
          const double part = std::floor(first.amount / 2);
          first.amount -= part;
          t.split.push_back(SplitLine{first.account, part, {}});
          ++distributions_;
        }
      }
    }
    // Starts far above the numbers Transactions can reach, so the added memo texts do not repeat
    // earlier ones.
    int memo_seq = 900000;
    // Without transactions there is nothing to attach a memo to, and the loop below would never
    // end.
    if (plan_.transactions == 0) return;
    // Each round adds one memo per transaction, which spreads the extras evenly until the target
    // is met.
    while (memos_ < memo_target) {
      for (BatchEntry& b : d_.batches) {
        for (TransactionEntry& t : b.transactions) {
          if (memos_ >= memo_target) break;
          t.memo.push_back("MEMO " + std::to_string(++memo_seq));
          ++memos_;
        }
      }
    }
  }

  Plan plan_;
  Random rng_;
  Description d_;
  std::array<std::vector<int>, 4> categories_;
  std::array<std::vector<int>, 4> by_class_;  // account indexes per class
  std::vector<int> registers_;
  std::vector<int> payees_for_payment_, payees_for_deposit_;
  // Running totals of split lines and memos, checked against Usable. Code that adds either must
  // also count it here, or the books could outgrow their capacity.
  int distributions_ = 0, memos_ = 0;
};

}  // namespace

Description GenerateDescription(GenerateSize size, uint64_t seed) { return Generator(size, seed).Run(); }

}  // namespace tw::disktool
