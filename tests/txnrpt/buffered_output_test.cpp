// Disk reports are written in blocks, not line by line: on a full diskette
// the report file holds the same bytes as when every line is written at
// once, and a disk that fills in the middle of a report still shows the
// report-error dialogue and keeps every byte printed before it.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/books/books.h"
#include "framework/dates/dates.h"
#include "framework/files/indexes.h"
#include "framework/report/output.h"
#include "outside/block.h"
#include "outside/settings.h"
#include "platform/headless_machine.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/generate.h"
#include "txnrpt/listing.h"

namespace tw::txnrpt {
namespace {

namespace fs = std::filesystem;

// A max-size generated diskette (32766 transactions) with a session whose
// reports go to B:BIG.PRN.
class FullDiskette {
 public:
  FullDiskette() : disk_(dir_.path() / "disk") {
    const auto d = disktool::GenerateDescription(disktool::GenerateSize::kMax, 1);
    disktool::WriteDiskette(disktool::BuildDiskette(d), disk_, true);
    outside::FillBlock(outside::DefaultSettings(), state_);
    state_.TestMode = 1;
    const std::string months = std::string(dates::kCalendarNames) + std::string(dates::kCalendarNames);
    state_.MonthNames = months.substr(static_cast<size_t>(3 * (d.first_month - 1)), 36) + std::to_string(d.year);
    state_.HandoverText = dates::BuildFullMonthNames(state_.MonthNames);
    state_.UserName = "TEST";
    state_.TodayDate = "Mar 15 88";
    state_.ActiveMonth = 12;
    state_.StatusLineMode = 4;
    state_.OutputDevice = report::device::kDisk;
    state_.DiskReportFile = "B:BIG.";
    platform::MachineConfig config;
    config.drives['A'] = dir_.path();
    config.drives['B'] = disk_;
    machine_ = std::make_unique<platform::HeadlessMachine>(config);
    session_ = std::make_unique<Session>(Session{state_, machine_->platform});
    files::LoadAccountList(*session_);
  }

  Session& session() { return *session_; }
  platform::HeadlessMachine& machine() { return *machine_; }
  fs::path ReportFile() const { return disk_ / "BIG.PRN"; }

  // "Transactions Register" of every account over the whole year to the
  // disk file, as the module runs it.
  report::ReportOutcome RegisterOfAllAccounts() {
    fs::remove(ReportFile());
    report::Report r(*session_, report::ReportOptions{false, report::PageLinePlace::kColumn37, false});
    r.PrepareDevice();
    r.AutoReport = report::AutoRun::kRunning;  // no readiness prompt
    Selection sel;
    sel.mode = Mode::kAllAccounts;
    sel.listing = listing::kRegister;
    sel.first = 1;
    sel.last = 12;
    sel.title = "Transactions Register";
    const books::Books books = books::LoadBooks(*session_, books::LoadOptions{.payees = true});
    const Gathered g = Gather(*session_, books, sel);
    BuildHeadings(*session_, r, sel);
    return report::RunReport(r, 80, [&] { PrintListing(*session_, r, books, sel, g); });
  }

 private:
  test::TempDir dir_{"tallywick-buffered"};
  fs::path disk_;
  SharedState state_;
  std::unique_ptr<platform::HeadlessMachine> machine_;
  std::unique_ptr<Session> session_;
};

// The largest file this process may write, for the length of one test: a
// write beyond it fails with EFBIG (a full disk, DOS error 61) after writing
// what fits, as a diskette that fills up does.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit now = old_;
    now.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &now);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
};

TEST(BufferedOutputTest, FullDisketteReportIsByteForByteTheSameAsLineByLine) {
  FullDiskette big;
  big.machine().files.SetOutputBlock(0);  // every line written as it is printed
  ASSERT_EQ(big.RegisterOfAllAccounts(), report::ReportOutcome::kEnded);
  const std::string line_by_line = test::ReadBytes(big.ReportFile());
  ASSERT_GT(line_by_line.size(), 40 * platform::DosFiles::kOutputBlock) << "the report spans many blocks";

  big.machine().files.SetOutputBlock(platform::DosFiles::kOutputBlock);
  ASSERT_EQ(big.RegisterOfAllAccounts(), report::ReportOutcome::kEnded);
  const std::string blocked = test::ReadBytes(big.ReportFile());
  EXPECT_EQ(blocked.size(), line_by_line.size());
  EXPECT_TRUE(blocked == line_by_line) << "the bytes differ";
  EXPECT_FALSE(big.machine().files.IsOpen(1));
}

TEST(BufferedOutputTest, DiskFullInTheMiddleShowsTheDialogueAndKeepsEveryEarlierByte) {
  FullDiskette big;
  ASSERT_EQ(big.RegisterOfAllAccounts(), report::ReportOutcome::kEnded);
  const std::string whole = test::ReadBytes(big.ReportFile());

  // Limits inside a block, on a block's end, and just past the first block.
  constexpr size_t kBlock = platform::DosFiles::kOutputBlock;
  for (const size_t limit : {size_t{1000}, 3 * kBlock, 5 * kBlock + 12345, kBlock + 1}) {
    ASSERT_LT(limit, whole.size());
    fs::remove(big.ReportFile());
    {
      FileSizeLimit full(limit);
      // No key: the run stops where the dialogue waits for one.
      EXPECT_THROW(big.RegisterOfAllAccounts(), platform::ScriptEnded) << "limit " << limit;
    }
    const std::string dialogue = big.machine().console.Screen().RowText(24);
    EXPECT_NE(dialogue.find(" Diskette Full Writing B:BIG.PRN "), std::string::npos)
        << "limit " << limit << ": " << dialogue;
    EXPECT_FALSE(big.machine().files.IsOpen(1)) << "the full diskette's file is closed at the dialogue";
    const std::string kept = test::ReadBytes(big.ReportFile());
    EXPECT_EQ(kept.size(), limit) << "every byte the disk could take was written";
    EXPECT_TRUE(kept == whole.substr(0, kept.size())) << "limit " << limit << ": what was kept differs";
  }

  // Menu in the dialogue leaves the report for the menu.
  fs::remove(big.ReportFile());
  big.machine().keyboard.Type("{Esc}");
  report::ReportOutcome outcome;
  {
    FileSizeLimit full(2 * kBlock + 7);
    outcome = big.RegisterOfAllAccounts();
  }
  EXPECT_EQ(outcome, report::ReportOutcome::kBackToMenu);
  EXPECT_EQ(big.machine().keyboard.Remaining(), 0u);
  EXPECT_EQ(test::ReadBytes(big.ReportFile()), whole.substr(0, 2 * kBlock + 7));
}

}  // namespace
}  // namespace tw::txnrpt
