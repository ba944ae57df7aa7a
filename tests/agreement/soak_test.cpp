// A randomized soak of the writers on generated books: appends of every
// kind, changes, voids, deletes and status changes, with fixed seeds. After
// every operation the month-end balances and the two totals records must be
// what the operations so far make of the starting books by the posting
// rule, worked out here on its own; an operation is refused, with nothing
// written, exactly when an account would leave the four-byte range (or a
// totals record its multipliers). At the end fileutil's test, the trial
// balances and the export agree, and so does the new year's trial balance.
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "tests/agreement/agreement.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/cli.h"
#include "tools/disktool/generate.h"

namespace tw::agreement {
namespace {

namespace fs = std::filesystem;
using books::Draft;

// splitmix64: the same numbers on every machine.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Between(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1)); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& v) { return v[static_cast<size_t>(Between(0, static_cast<int>(v.size()) - 1))]; }

 private:
  uint64_t state_;
};

// What a draft posts by the rule, stored signs: a payment takes its amount
// off the register and puts it on the distribution account, a deposit the
// other way round; the lines of a split each go to their own account with
// the sign of the distribution side.
std::map<int, long long> Posts(const Draft& d) {
  std::map<int, long long> out;
  const long long side = d.reference < 0 ? 1 : -1;
  out[d.register_account] += side * std::llround(d.amount);
  if (d.lines.size() == 1) {
    if (d.lines[0].account != d.register_account) out[d.lines[0].account] -= side * std::llround(d.amount);
  } else {
    for (const books::DraftLine& l : d.lines) out[l.account] -= side * std::llround(l.amount);
  }
  return out;
}

struct Model {
  std::map<int, Months> balance;  // by account index, the totals records too (-1, 0)
};

struct SoakCase {
  uint64_t seed;
  bool large;  // amounts up to 15,000,000.00: balances near the four-byte limit, totals beyond it
};
void PrintTo(const SoakCase& c, std::ostream* os) { *os << "seed " << c.seed << (c.large ? ", large amounts" : ""); }

class Soak {
 public:
  explicit Soak(const SoakCase& c)
      : rng_(c.seed ^ 0x5eed), large_(c.large),
        description_(disktool::GenerateDescription(disktool::GenerateSize::kSmall, c.seed)) {
    disktool::WriteDiskette(disktool::BuildDiskette(description_), m_.DataDir(), true);
    m_.state().MonthNames = test::ReadBytes(m_.DataDir() / "USR0.DAT").substr(51, 40);
    const books::Books b = books::LoadBooks(m_.session());
    m_.files().CloseAll();
    for (size_t k = 0; k < description_.accounts.size(); ++k) {
      const int index = static_cast<int>(k) + 1;
      accounts_.push_back(index);
      if (index != 1 && description_.accounts[k].number < 20000) registers_.push_back(index);
    }
    for (int index : accounts_) model_.balance[index] = Read(b, index);
    model_.balance[-1] = Read(b, -1);
    model_.balance[0] = Read(b, 0);
    // The generated transactions take part too: each as a draft.
    for (const books::Batch& batch : b.batches)
      for (long r = batch.first; r < batch.first + batch.count; ++r)
        if (b.Transaction(r).Status().status != 0) live_[r] = books::DraftOf(b, r);
  }

  // Runs `n` operations; stops at the first whose result differs from the rule.
  void Run(int n) {
    for (int k = 0; k < n; ++k) {
      const std::string op = Step();
      if (op.empty()) continue;
      ++done_;
      std::string why;
      if (!Agrees(why)) {
        ADD_FAILURE() << "operation " << k + 1 << " (" << op << "): " << why;
        return;
      }
    }
  }

  int done() const { return done_; }
  int refused() const { return refused_; }
  // A totals record figure of the model beyond four bytes (stored with a
  // multiplier).
  bool TotalsBeyondFourBytes() const {
    for (int index : {-1, 0})
      for (long long v : model_.balance.at(index))
        if (v < -2147483648LL || v > 2147483647LL) return true;
    return false;
  }
  fs::path dir() const { return m_.DataDir(); }
  void Close() { m_.files().CloseAll(); }

 private:
  static Months Read(const books::Books& b, int index) {
    Months out{};
    for (int j = 0; j <= 12; ++j) out[static_cast<size_t>(j)] = std::llround(b.Account(index).balance[static_cast<size_t>(j)]);
    return out;
  }

  bool BalanceSheet(int index) const { return index >= 1 && description_.accounts[static_cast<size_t>(index - 1)].number < 20000; }

  // The draft's postings into `model`, from its month on, times `sign`.
  void Apply(Model& model, const Draft& d, long long sign) const {
    for (const auto& [index, cents] : Posts(d)) {
      for (int j = d.month; j <= 12; ++j) {
        const size_t m = static_cast<size_t>(j);
        model.balance[index][m] += sign * cents;
        // Net income is minus the income-statement accounts; the net-worth
        // record with the liability sign, plus the equity account, is the
        // other balance-sheet accounts: stored, it moves against both.
        if (!BalanceSheet(index)) model.balance[-1][m] -= sign * cents;
        else model.balance[0][m] -= sign * cents;
      }
    }
  }

  // Every account within four bytes, the totals records within 127
  // multipliers of 2,100,000,999 cents.
  static bool Fits(const Model& model) {
    for (const auto& [index, months] : model.balance)
      for (long long v : months) {
        if (index <= 0 ? std::llabs(v) / 2100000999LL > 127 : v < -2147483648LL || v > 2147483647LL) return false;
      }
    return true;
  }

  // The data files' bytes, to see that a refusal wrote nothing.
  std::string Files() const {
    std::string all;
    for (const char* f : {"ACT0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX"}) all += test::ReadBytes(m_.DataDir() / f);
    return all;
  }

  // Runs `writer` when `next` fits (and takes it as the model), else
  // expects the refusal and an untouched diskette. True when it ran.
  bool Write(const Model& next, const std::function<void()>& writer, std::ostringstream& op) {
    if (Fits(next)) {
      writer();
      model_ = next;
      return true;
    }
    const std::string before = Files();
    EXPECT_THROW(writer(), books::PostingRefused) << op.str() << ": an account would not fit its field";
    EXPECT_EQ(Files(), before) << op.str() << ": a refused change wrote something";
    op << " (refused: too large)";
    ++refused_;
    return false;
  }

  // A draft in `register_account` and `month` (0: any).
  Draft RandomDraft(int register_account = 0, int month = 0) {
    Draft d;
    d.register_account = register_account != 0 ? register_account : rng_.Pick(registers_);
    d.month = month != 0 ? month : rng_.Between(1, 12);
    const int calendar = (description_.first_month - 1 + d.month - 1) % 12 + 1;
    const int year = description_.year + (description_.first_month - 1 + d.month - 1) / 12;
    d.date = files::PackDate(year, calendar, rng_.Between(1, 28));
    switch (rng_.Between(0, 4)) {
      case 0: case 1: d.reference = static_cast<Int>(rng_.Between(1, 9999)); break;  // a check
      case 2: d.reference = 0; break;                                                   // a charge
      case 3: d.reference = -2; break;                                                  // a deposit
      default: d.reference = static_cast<Int>(-(rng_.Between(1, 500) + 2)); break;     // deposit n
    }
    static const std::vector<int> kStatuses = {2, 3, 4, 6, 8, 10, 12, 14, 15};
    d.status = rng_.Pick(kStatuses);
    d.payee = rng_.Chance(70) ? rng_.Between(1, static_cast<int>(description_.payees.size())) : 0;
    auto memos = [&] {
      std::vector<std::string> out;
      for (int i = rng_.Between(0, 3) - 1; i > 0; --i) out.push_back("MEMO " + std::to_string(rng_.Between(1, 999)));
      return out;
    };
    if (rng_.Chance(60)) {
      int account = rng_.Pick(accounts_);
      while (account == d.register_account) account = rng_.Pick(accounts_);
      d.amount = rng_.Chance(5) ? -rng_.Between(1, 5000) : rng_.Between(1, large_ ? 1500000000 : 150000);
      d.lines = {{account, d.amount, {}}};
    } else {
      const int n = rng_.Between(2, 4);
      d.amount = 0;
      for (int i = 0; i < n; ++i) {
        const double cents = rng_.Chance(15) ? -rng_.Between(1, 20000) : rng_.Between(1, large_ ? 500000000 : 80000);
        // Now and then a line back to the register account itself.
        const int account = rng_.Chance(5) ? d.register_account : rng_.Pick(accounts_);
        d.lines.push_back({account, cents, memos()});
        d.amount += cents;
      }
    }
    d.memos = memos();
    return d;
  }

  long RandomRecord() {
    auto it = live_.begin();
    std::advance(it, rng_.Between(0, static_cast<int>(live_.size()) - 1));
    return it->first;
  }

  // One operation; its description, or empty when none was made.
  std::string Step() {
    const int what = live_.empty() ? 0 : rng_.Between(0, 99);
    std::ostringstream op;
    Model next = model_;
    try {
      if (what < 45) {
        const Draft d = RandomDraft();
        op << "append in month " << d.month;
        Apply(next, d, 1);
        long r = 0;
        if (Write(next, [&] { r = books::Append(m_.session(), d); }, op)) {
          op << " at record " << r;
          live_[r] = d;
        }
      } else if (what < 65) {
        const long r = RandomRecord();
        const Draft old = live_[r];
        // Half of them in the same register and month: the record stays.
        const bool same = rng_.Chance(50);
        const Draft d = same ? RandomDraft(old.register_account, old.month) : RandomDraft();
        op << "replace record " << r << " (month " << old.month << " -> " << d.month << ")";
        Apply(next, old, -1);
        Apply(next, d, 1);
        long placed = 0;
        if (Write(next, [&] { placed = books::Replace(m_.session(), r, d); }, op)) {
          op << " at " << placed;
          EXPECT_EQ(placed == r, d.register_account == old.register_account && d.month == old.month)
              << op.str() << ": the record stays exactly when the register and month stay";
          live_.erase(r);
          live_[placed] = d;
        }
      } else if (what < 75) {
        const long r = RandomRecord();
        op << "void record " << r;
        Apply(next, live_[r], -1);
        if (Write(next, [&] { books::Void(m_.session(), r); }, op)) {
          Draft& d = live_[r];
          d.status = 1;
          d.amount = 0;
          for (books::DraftLine& l : d.lines) l.amount = 0;
        }
      } else if (what < 85) {
        const long r = RandomRecord();
        op << "delete record " << r;
        Apply(next, live_[r], -1);
        if (Write(next, [&] { books::Delete(m_.session(), r); }, op)) live_.erase(r);
      } else {
        std::vector<std::pair<long, int>> statuses;
        for (int i = rng_.Between(1, 3); i > 0; --i) statuses.push_back({RandomRecord(), rng_.Between(2, 15)});
        op << "statuses of " << statuses.size() << " records";
        books::SetStatuses(m_.session(), statuses);
        for (const auto& [r, status] : statuses) live_[r].status = status;
      }
    } catch (const books::PostingRefused& e) {
      ADD_FAILURE() << "refused: " << e.what() << " (" << op.str() << ")";
      return "";
    }
    return op.str();
  }

  bool Agrees(std::string& why) {
    const books::Books b = books::LoadBooks(m_.session());
    m_.files().CloseAll();
    for (const auto& [index, months] : model_.balance) {
      const Months on_disk = Read(b, index);
      for (int j = 0; j <= 12; ++j)
        if (on_disk[static_cast<size_t>(j)] != months[static_cast<size_t>(j)]) {
          why = "account index " + std::to_string(index) + ", month " + std::to_string(j) + ": " +
                std::to_string(on_disk[static_cast<size_t>(j)]) + " on the diskette, " +
                std::to_string(months[static_cast<size_t>(j)]) + " by the rule";
          return false;
        }
    }
    return true;
  }

  test::HeadlessSession m_;
  Random rng_;
  bool large_;
  disktool::Description description_;
  std::vector<int> accounts_, registers_;
  Model model_;
  std::map<long, Draft> live_;  // records not deleted, as drafts
  int done_ = 0;
  int refused_ = 0;
};

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, EveryOperationPostsByTheRuleAndTheChecksAgree) {
  Soak soak(GetParam());
  constexpr int kOperations = 300;
  soak.Run(kOperations);
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(soak.done(), kOperations);
  if (GetParam().large) {
    EXPECT_GT(soak.refused(), 0) << "large amounts reach the limit of an account";
    EXPECT_LT(soak.refused(), kOperations / 2) << "most operations still fit";
    EXPECT_TRUE(soak.TotalsBeyondFourBytes()) << "the totals records needed multipliers";
  }
  soak.Close();

  test::TempDir t("tallywick-soak");
  const fs::path copy = t.path() / "disk";
  fs::create_directories(copy);
  for (const auto& f : fs::directory_iterator(soak.dir()))
    if (f.is_regular_file()) fs::copy_file(f.path(), copy / f.path().filename());
  std::string shown;
  EXPECT_TRUE(FileTestCorrect(copy, shown)) << shown;
  const std::vector<Range> ranges = {{1, 12}, {1, 1}, {12, 12}, {3, 7}, {6, 12}, {2, 11}};
  const auto reports = TrialBalances(copy, ranges);
  ASSERT_EQ(reports.size(), ranges.size());
  for (const auto& [range, lines] : reports) ExpectTrialBalanceInBalance(range, lines);

  // The export needs no adjusting entry: the transactions explain every
  // month-end balance.
  const fs::path journal = t.path() / "books.journal";
  std::ostringstream out, err;
  ASSERT_EQ(disktool::RunDiskTool({"export", copy.string(), "--format", "hledger", "-o", journal.string()}, out, err), 0)
      << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(test::ReadBytes(journal).find("\n    Equity:Changes in Account Balances"), std::string::npos);

  // The new year from these books is in balance too.
  const fs::path next = NewYearOf(copy);
  ASSERT_FALSE(next.empty());
  const auto year = TrialBalances(next, {{1, 12}});
  ASSERT_EQ(year.size(), 1u);
  ExpectTrialBalanceInBalance({1, 12}, year.begin()->second);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest,
                         ::testing::Values(SoakCase{1, false}, SoakCase{1986, false}, SoakCase{424242, false},
                                           SoakCase{77, true}),
                         [](const ::testing::TestParamInfo<SoakCase>& i) {
                           return "Seed" + std::to_string(i.param.seed) + (i.param.large ? "Large" : "");
                         });

}  // namespace
}  // namespace tw::agreement
