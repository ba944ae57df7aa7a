// fileutil: every writing operation of the module stopped after each disk
// step in turn (a crash, with and without a power cut), then the start-up
// recovery: the diskette is always exactly as before the operation or
// exactly as after it.
#include <filesystem>
#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "framework/change/change.h"
#include "framework/files/encoding.h"
#include "tests/fileutil/fixture.h"

namespace tw::fileutil::test {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// One writing operation: the diskette it starts from and its keys.
struct Operation {
  // Also becomes the test's name, with spaces turned into underscores, so no two operations may
  // share one.
  const char* name;
  // Runs again for each crash point and must build the same files each time, or the comparison
  // with before and after means nothing.
  std::function<void(Machine&)> diskette;
  std::string keys;
};

// GoogleTest finds this by its name and prints the operation's name in messages instead of the
// struct's bytes.
void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

// The number in front and the z at the end show a record that was moved, cut or half written.
// Marked(14, 5) is the word 5, eleven zero bytes and z; a length under 3 would let the z overwrite
// the number.
std::string Marked(int length, int k) {
  std::string r(static_cast<size_t>(length), '\0');
  files::PutWord(r, 0, k);
  r[static_cast<size_t>(length - 1)] = 'z';
  return r;
}

void Books(Machine& m) {
  AccountBook b;
  // The totals get no figures although the accounts below have some, so the net worth entry has
  // something to write.
  b.net_income = Account(kNetIncomeNumber, "NET INCOME");
  b.net_worth = Account(kNetWorthNumber, "NET WORTH");
  auto salary = Account(20101, "SALARY");
  auto checking = Account(101, "CHECKING");
  for (size_t j = 0; j <= 12; ++j) {
    checking.balance[j] = 1000.0 * static_cast<double>(j + 1);
    if (j > 0) salary.balance[j] = -500.0 * static_cast<double>(j);
  }
  b.accounts = {{1, Account(19000, "EQUITY")}, {2, checking}, {3, salary}, {4, Account(30101, "FOOD")}};
  m.WriteAccounts(b);
  m.WriteAccountIndex({4, 3, 2, 1});  // out of name order
  files::PayeeRecord p1, p2;
  p1.name = "ZED" + std::string(23, ' ');
  p2.name = "ABLE" + std::string(22, ' ');
  m.WritePayees({{1, p1}, {2, p2}}, 30);
  // ZED before ABLE is out of name order, which gives the payee index entry work to do.
  m.WritePayeeIndex({1, 2});
  files::Outline o;
  for (const files::OutlineLine& l : std::vector<files::OutlineLine>{
           {0, 1, 1, 0}, {100, 2, 2, 0}, {101, 3, 3, 0}, {20000, 4, 1, 0}, {20101, 5, 3, 2}, {30000, 6, 1, 0}})
    o.Append(l);
  m.WriteOutline(o);
  files::BatchHeader h;
  h.SetWord(1, 6);
  h.SetWord(2, 1);
  h.SetWord(3, 1);
  h.SetWord(4, 3);
  h.SetWord(5, 26);
  h.SetWord(6, 1);
  h.SetWord(7, 1);
  h.SetWord(8, 8);
  // Some words repeat sizes used below: word 9 the 40 transactions, words 10 and 11 the 10 records
  // each of DIS0.DAT and MEM0.DAT.
  h.SetWord(9, 40);
  h.SetWord(10, 10);
  h.SetWord(11, 10);
  h.SetWord(12, 12);
  h.SetWord(13, 30);
  h.SetWord(14, 20);
  m.WriteRecords("TRN0.DAT", 40, [](int k) { return Marked(14, k); });
  m.WriteRecords("DIS0.DAT", 10, [](int k) { return Marked(7, k); });
  m.WriteRecords("MEM0.DAT", 10, [](int k) { return Marked(28, k); });
  // The first 8 records of 4 bytes are the 32 header bytes, left zero here.
  m.WriteRecords("BAT0.IDX", 20, [](int k) { return k <= 8 ? std::string(4, '\0') : Marked(4, k); });
  // Comes last, since making BAT0.IDX above would put zeros over the header.
  m.WriteHeader(h);
}

// The keys must carry each entry through to its writes; one that stops at a question fails the
// check that the operation writes.
const Operation kOperations[] = {
    {"net worth", Books, "D{Enter}A{Enter}"},
    {"payee index", Books, "D{Enter}B{Enter}"},
    {"account index", Books, "D{Enter}C{Enter}"},
    {"chart of accounts", Books, "D{Enter}D{Enter}"},
    {"lengthen", Books, "B{Enter}YY{Enter}15{Enter}{Enter}16{Enter}25{Enter}{Enter}Y"},
    {"shorten", Books, "B{Enter}YY30{Enter}{Enter}{Enter}{Enter}{Enter}10{Enter}Y"},
    {"last year", Books, "C{Enter}YY"},
};

// The books of a finished run: a redo log there is the live run's.
Files WithoutJournal(Files files) {
  // Works on a copy, and erasing a name that is not there does nothing.
  files.erase(std::string(platform::kJournalName));
  files.erase(std::string(platform::kRedoLogName));
  return files;
}

class Crash : public ::testing::TestWithParam<Operation> {};

TEST_P(Crash, EveryStopLeavesTheBooksBeforeOrAfter) {
  {
    const Operation& op = GetParam();
    Machine clean;
    op.diskette(clean);
    const Files before = clean.Snapshot();
    clean.Start(op.keys);
    const Files after = WithoutJournal(clean.Snapshot());
    // If both were equal, the before-or-after check would pass without proving anything.
    ASSERT_NE(after, before) << "the operation writes";
    ASSERT_EQ(clean.Snapshot().count(std::string(platform::kJournalName)), 0u) << "a completed change leaves no journal";

    for (bool power_cut : {false, true}) {
      bool finished = false;
      long steps = 0;
      // The crash point moves on by one step until a run gets through; the limit ends the loop if
      // none does, and the check on finished then fails.
      for (long n = 0; !finished && n < 2000; ++n) {
        SCOPED_TRACE("crash after disk step " + std::to_string(n) + (power_cut ? " with a power cut" : ""));
        Machine m;
        op.diskette(m);
        // Armed once the diskette is built, so the stop falls in the operation and not in its
        // preparation.
        m.m.files().CrashAfter(n, power_cut);
        const int status = m.Start(op.keys);
        if (status != kCrashed) {
          finished = true;
          // The first n that no longer stops the run: if 0 to 6 crash and 7 gets through, steps is
          // 7.
          steps = n;
          EXPECT_EQ(WithoutJournal(m.Snapshot()), after);
          continue;
        }
        // The next start-up on what the crash left.
        Machine next;
        for (const auto& [name, bytes] : m.Snapshot()) next.Write(name, bytes);
        const change::Outcome outcome = change::Recover(next.m.session(), 'B');
        EXPECT_NE(outcome, change::Outcome::kDamaged);
        const Files recovered = next.Snapshot();
        EXPECT_EQ(recovered.count(std::string(platform::kJournalName)), 0u);
        // Whole diskettes are compared, so one old file among new ones fails. Nothing is stripped
        // from recovered, so a redo log left by the recovery fails too.
        EXPECT_TRUE(recovered == before || recovered == after) << "neither the old nor the new books";
      }
      EXPECT_TRUE(finished);
      EXPECT_GT(steps, 2) << "the operation was stopped at several points";
      RecordProperty(power_cut ? "disk_steps_power_cut" : "disk_steps", static_cast<int>(steps));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWritingOperation, Crash, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           std::string name = info.param.name;
                           // GoogleTest allows only letters, digits and underscores in these
                           // names.
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace tw::fileutil::test
