// newyear: a stop at every disk step of the preparation. Whatever the step,
// the diskette after the next start's recovery is last year's books byte
// for byte, or (once the change is complete) the whole new year's.
#include <filesystem>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "tests/newyear/fixture.h"

namespace tw::newyear::test {
namespace {

namespace fs = std::filesystem;

// New year, keep the uncleared transactions, last year's actuals as the
// budget: every file of the preparation is written.
constexpr const char* kKeys = "YYYYY2Y{Enter}";

std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = tw::test::ReadBytes(e.path());
  return files;
}

// The diskette left by a run stopped after `steps` disk steps, as the next
// run finds it once it has recovered it: a copy of the directory opened on
// another machine (the stopped one still holds its lock).
struct Stopped {
  bool crashed = false;
  change::Outcome outcome = change::Outcome::kClean;
  std::map<std::string, std::string> files;
};

Stopped StopAfter(long steps, bool power_cut) {
  Stopped out;
  Machine next;
  {
    Machine run;
    run.Write(LastYear());
    run.m.files().CrashAfter(steps, power_cut);
    try {
      run.Start(kKeys);
    } catch (const platform::SimulatedCrash&) {
      out.crashed = true;
    }
    fs::remove_all(next.m.DataDir());
    fs::copy(run.m.DataDir(), next.m.DataDir(), fs::copy_options::recursive);
  }
  out.outcome = change::Recover(next.m.session(), 'B');
  out.files = Files(next.m.DataDir());
  return out;
}

TEST(CrashTest, AStopAtAnyDiskStepLeavesLastYearsBooksOrTheWholeNewYear) {
  std::map<std::string, std::string> before, after;
  long steps = 0;
  {
    Machine full;
    full.Write(LastYear());
    before = full.Snapshot();
    const long start = full.m.files().DiskSteps();
    ASSERT_EQ(full.Start(kKeys), kMenuReached) << full.m.ScreenDump();
    steps = full.m.files().DiskSteps() - start;
    after = full.Snapshot();
  }
  ASSERT_NE(before, after);
  ASSERT_GT(steps, 20) << "the preparation writes record by record";

  long old_books = 0;
  for (bool power_cut : {false, true}) {
    bool new_year_seen = false;
    for (long n = 0; n < steps; ++n) {
      SCOPED_TRACE(testing::Message() << "stopped after " << n << " disk steps" << (power_cut ? ", power cut" : ""));
      const Stopped s = StopAfter(n, power_cut);
      ASSERT_TRUE(s.crashed);
      EXPECT_NE(s.outcome, change::Outcome::kDamaged);
      EXPECT_EQ(s.files.count(std::string(platform::kJournalName)), 0u) << "recovery removes the journal";
      if (s.files == before) {
        EXPECT_FALSE(new_year_seen) << "once complete, a change stays complete";
        ++old_books;
      } else {
        EXPECT_EQ(s.files, after) << "neither last year's books nor the new year's";
        new_year_seen = true;
      }
    }
  }
  // Every stop before the change is complete gives last year's books back.
  EXPECT_GT(old_books, 2 * (steps - 5));
}

TEST(CrashTest, TheRecoveredBooksGoIntoTheNewYearAsIfNothingHadHappened) {
  std::map<std::string, std::string> after;
  {
    Machine full;
    full.Write(LastYear());
    ASSERT_EQ(full.Start(kKeys), kMenuReached);
    after = full.Snapshot();
  }
  // Stopped in the middle of the accounts; the next run recovers on entry.
  Machine run;
  run.Write(LastYear());
  run.m.files().CrashAfter(run.m.files().DiskSteps() + 12);
  EXPECT_THROW(run.Start(kKeys), platform::SimulatedCrash);
  Machine next;
  fs::remove_all(next.m.DataDir());
  fs::copy(run.m.DataDir(), next.m.DataDir(), fs::copy_options::recursive);
  ASSERT_EQ(Files(next.m.DataDir()).count(std::string(platform::kJournalName)), 1u);
  // The module's own start undoes the stopped change (a key goes on after
  // its message), then the preparation runs again.
  EXPECT_EQ(next.Start(std::string("{Enter}") + kKeys), kMenuReached) << next.m.ScreenDump();
  EXPECT_EQ(next.Snapshot(), after);
}

TEST(CrashTest, AFullDiskInTheMiddleIsRetriedAndTheResultIsTheSame) {
  const std::vector<std::string> names = {"ACT0.DAT", "PAY0.DAT", "TRN0.DAT", "BAT0.IDX", "USR0.DAT"};
  std::map<std::string, std::string> after;
  std::map<std::string, long> operations;
  {
    Machine full;
    full.Write(LastYear());
    ASSERT_EQ(full.Start(kKeys), kMenuReached);
    after = full.Snapshot();
    for (const std::string& n : names) operations[n] = full.m.files().OperationCount(n);
  }
  // The last operation on each file, well inside the preparation, fails
  // once with a full disk; the disk-error dialogue is answered Retry.
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    ASSERT_GT(operations[n], 1);
    Machine run;
    run.Write(LastYear());
    std::vector<int> errors;
    run.m.session().disk_error_handler = [&](Session&, const platform::FileError& e) {
      errors.push_back(e.code());
      return diskerr::Answer::kRetry;
    };
    run.m.files().InjectFault(n, operations[n], platform::dos_error::kDiskFull);
    ASSERT_EQ(run.Start(kKeys), kMenuReached) << run.m.ScreenDump();
    EXPECT_EQ(errors, std::vector<int>{platform::dos_error::kDiskFull});
    EXPECT_EQ(run.Snapshot(), after);
  }
}

}  // namespace
}  // namespace tw::newyear::test
