// The balance sheet analysis and the twelve-month income statement of a full
// diskette (tallywick-disk generate --size max --seed 1) to a disk file,
// timed side by side with `ledger balance` over the same transactions
// written as a ledger journal. The ledger half is skipped when ledger is not
// installed.
//
//   build/bin/stmtrpt_bench [repetitions]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/dates/dates.h"
#include "framework/report/output.h"
#include "outside/block.h"
#include "outside/settings.h"
#include "platform/headless.h"
#include "stmtrpt/stmtrpt.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/generate.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double MedianMs(int repetitions, const std::function<void()>& f) {
  std::vector<double> ms;
  for (int i = 0; i < repetitions; ++i) {
    const auto t0 = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// A journal account for an account index: its index and its name with single
// blanks (two blanks would end the name in a journal).
std::string JournalAccount(const tw::disktool::Description& d, int index) {
  const size_t k = static_cast<size_t>(std::max(index - 1, 0));
  const std::string name = k < d.accounts.size() ? d.accounts[k].name : std::string("unknown");
  std::string out = "Acct" + std::to_string(index) + ":";
  for (char c : name) {
    if (c == ';' || c == '\t') c = ' ';
    if (c == ' ' && (out.back() == ' ' || out.back() == ':')) continue;
    out += c;
  }
  while (out.back() == ' ') out.pop_back();
  return out;
}

std::string Dollars(double cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", cents / 100.0);
  return buf;
}

// Every transaction that is not deleted: the register side and the
// distribution side (each split line a posting) of the same amount.
void WriteJournal(const tw::disktool::Description& d, const fs::path& path) {
  std::ofstream out(path);
  for (const auto& batch : d.batches)
    for (const auto& t : batch.transactions) {
      if (t.status == 0) continue;
      char date[16];
      std::snprintf(date, sizeof date, "%04d/%02d/%02d", t.date.year, t.date.month, t.date.day);
      out << date << " entry\n";
      const double side = t.reference < 0 ? 1.0 : -1.0;
      out << "    " << JournalAccount(d, batch.register_account) << "  " << Dollars(side * t.amount) << "\n";
      if (t.split.empty())
        out << "    " << JournalAccount(d, t.account) << "  " << Dollars(-side * t.amount) << "\n";
      for (const auto& line : t.split)
        out << "    " << JournalAccount(d, line.account) << "  " << Dollars(-side * line.amount) << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const fs::path root = fs::temp_directory_path() / ("tallywick-stmtrpt-bench-" + std::to_string(::getpid()));
  const fs::path disk = root / "disk";
  fs::create_directories(root);

  const tw::disktool::Description d = tw::disktool::GenerateDescription(tw::disktool::GenerateSize::kMax, 1);
  tw::disktool::WriteDiskette(tw::disktool::BuildDiskette(d), disk, true);
  const fs::path journal = root / "books.ledger";
  WriteJournal(d, journal);

  tw::SharedState state;
  tw::outside::FillBlock(tw::outside::DefaultSettings(), state);
  state.TestMode = 1;
  char names[48];
  std::snprintf(names, sizeof names, "%.36s%04d",
                std::string("JanFebMarAprMayJunJulAugSepOctNovDecJanFebMarAprMayJunJulAugSepOctNovDec")
                    .substr(static_cast<size_t>(3 * (d.first_month - 1)), 36)
                    .c_str(),
                d.year);
  state.MonthNames = names;
  state.HandoverText = tw::dates::BuildFullMonthNames(state.MonthNames);
  state.UserName = "BENCHMARK";
  state.TodayDate = "Mar 15 88";
  state.ActiveMonth = 12;
  state.StatusLineMode = 4;
  state.OutputDevice = tw::report::device::kDisk;
  state.DiskReportFile = "B:BENCH.";
  tw::platform::ScriptKeyboard keys;
  tw::platform::NullDisplay display;
  tw::platform::SoundRecorder sound;
  tw::platform::Console console(display, keys, sound);
  tw::platform::DosFiles files;
  files.SetDrive('A', root);
  files.SetDrive('B', disk);
  files.SetCurrentDrive('A');
  files.AttachScreen(&console.Screen());
  tw::platform::Clock clock;
  tw::platform::Platform platform{console, files, clock};
  tw::Session s{state, platform};

  // Each run as the module does it: the walk list and the gathered totals
  // from the diskette, then the report to the .PRN file.
  const auto run = [&](tw::stmtrpt::Group group, int number) {
    fs::remove(disk / "BENCH.PRN");
    tw::stmtrpt::Statements st(s);
    st.group = group;
    st.output().AutoReport = 1;  // no readiness prompt
    st.Run(number);
  };
  const double analysis_ms =
      MedianMs(repetitions, [&] { run(tw::stmtrpt::Group::kBalance, tw::stmtrpt::rpt::kAnalysis); });
  const double twelve_ms =
      MedianMs(repetitions, [&] { run(tw::stmtrpt::Group::kIncome, tw::stmtrpt::rpt::kTwelveMonth); });
  long report_lines = 0;
  {
    std::ifstream in(disk / "BENCH.PRN");
    std::string line;
    while (std::getline(in, line)) ++report_lines;
  }
  std::printf("diskette: %zu accounts, %zu batches\n", d.accounts.size(), d.batches.size());
  std::printf("balance sheet analysis to disk:         %9.3f ms (median of %d)\n", analysis_ms, repetitions);
  std::printf("twelve month income statement to disk:  %9.3f ms (median of %d, %ld lines)\n", twelve_ms,
              repetitions, report_lines);

  if (std::system("command -v ledger >/dev/null 2>&1") == 0) {
    const std::string command = "ledger -f '" + journal.string() + "' balance >/dev/null";
    const double ledger_ms = MedianMs(std::max(3, repetitions / 4), [&] {
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "ledger failed\n");
    });
    std::printf("ledger balance (same transactions):     %9.3f ms\n", ledger_ms);
    std::printf("analysis / ledger balance:              %9.4f (target below 0.1)\n", analysis_ms / ledger_ms);
    std::printf("twelve month / ledger balance:          %9.4f (target below 0.1)\n", twelve_ms / ledger_ms);
  } else {
    std::printf("ledger not installed: the ledger half is skipped\n");
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
