// The trial balance and "Transactions for All Accounts" of a full diskette
// (tallywick-disk generate --size max --seed 1) to a disk file, timed side
// by side with `ledger balance` over the same transactions written as a
// ledger journal. The ledger half is skipped when ledger is not installed.
//
//   build/bin/trialrpt_bench [repetitions]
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

#include "framework/report/output.h"
#include "outside/block.h"
#include "outside/settings.h"
#include "platform/headless.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/generate.h"
#include "trialrpt/account_reports.h"
#include "trialrpt/books.h"
#include "trialrpt/trial_balance.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double TimeIt(int repetitions, const std::function<void()>& f) {
  std::vector<double> ms;
  for (int i = 0; i < repetitions; ++i) {
    const auto t0 = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return Median(ms);
}

std::string Name(const tw::disktool::Description& d, int index) {
  const std::string& n = index == 1 ? d.accounts[0].name : d.accounts[static_cast<size_t>(index - 1)].name;
  std::string out;
  for (char c : n) out += (c == ';' || c == '\t') ? ' ' : c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // Two blanks end an account name in a journal; keep single ones.
  std::string single;
  for (char c : out)
    if (!(c == ' ' && !single.empty() && single.back() == ' ')) single += c;
  return "A" + std::to_string(index) + ":" + single;
}

std::string Cents(double cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", cents / 100.0);
  return buf;
}

// Every transaction that is not deleted, as one ledger entry.
void WriteJournal(const tw::disktool::Description& d, const fs::path& path) {
  std::ofstream out(path);
  for (const auto& b : d.batches)
    for (const auto& t : b.transactions) {
      if (t.status == 0) continue;
      char date[16];
      std::snprintf(date, sizeof date, "%04d/%02d/%02d", t.date.year, t.date.month, t.date.day);
      out << date << " T\n";
      const double sign = t.reference < 0 ? 1.0 : -1.0;  // a deposit adds to the register account
      out << "    " << Name(d, b.register_account) << "  " << Cents(sign * t.amount) << "\n";
      if (t.split.empty()) {
        out << "    " << Name(d, t.account) << "  " << Cents(-sign * t.amount) << "\n";
      } else {
        for (const auto& line : t.split) out << "    " << Name(d, line.account) << "  " << Cents(-sign * line.amount) << "\n";
      }
    }
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const fs::path root = fs::temp_directory_path() / ("tallywick-trialrpt-bench-" + std::to_string(::getpid()));
  const fs::path disk = root / "disk";
  fs::create_directories(root);

  const tw::disktool::Description d = tw::disktool::GenerateDescription(tw::disktool::GenerateSize::kMax, 1);
  tw::disktool::WriteDiskette(tw::disktool::BuildDiskette(d), disk, true);
  const fs::path journal = root / "books.ledger";
  WriteJournal(d, journal);

  tw::SharedState state;
  tw::outside::FillBlock(tw::outside::DefaultSettings(), state);
  state.TestMode = 1;
  state.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1986";
  state.UserName = "BENCHMARK";
  state.TodayDate = "Mar 15 88";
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

  tw::report::Report r(s, tw::report::ReportOptions{false, tw::report::PageLinePlace::kColumn37, false});
  r.PrepareDevice();
  r.AutoReport = 1;
  const int first = 1, last = 12;
  long transactions = 0;

  const double trial_ms = TimeIt(repetitions, [&] {
    fs::remove(disk / "BENCH.PRN");
    const tw::trialrpt::Books books = tw::trialrpt::LoadBooks(s);
    transactions = static_cast<long>(books.transactions.size()) - 1;
    tw::trialrpt::BuildTrialHeadings(s, r, first, last);
    tw::report::RunReport(r, 80, [&] {
      const tw::trialrpt::Activity a = tw::trialrpt::ScanActivity(books, first, last);
      tw::trialrpt::PrintTrialBalance(s, r, books, a, first, last);
    });
  });
  const double all_ms = TimeIt(std::max(1, repetitions / 5), [&] {
    fs::remove(disk / "BENCH.PRN");
    const tw::trialrpt::Books books = tw::trialrpt::LoadBooks(s, tw::trialrpt::LoadOptions{true});
    tw::trialrpt::BuildListingHeadings(s, r, first, last, "Transactions for All Accounts");
    const auto accounts = tw::trialrpt::SetAccounts(state, books, tw::trialrpt::entry_no::kEverything, false);
    tw::report::RunReport(r, 80, [&] { tw::trialrpt::PrintSetReport(s, r, books, accounts, first, last); });
  });

  std::printf("diskette: %ld transactions, %zu accounts\n", transactions, d.accounts.size() + 1);
  std::printf("trial balance to disk:                 %9.2f ms (median of %d)\n", trial_ms, repetitions);
  std::printf("transactions for all accounts to disk: %9.2f ms (median of %d)\n", all_ms, std::max(1, repetitions / 5));
  if (std::system("command -v ledger >/dev/null 2>&1") == 0) {
    const std::string command = "ledger -f '" + journal.string() + "' balance >/dev/null";
    const double ledger_ms = TimeIt(std::max(1, repetitions / 2), [&] {
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "ledger failed\n");
    });
    std::printf("ledger balance (same transactions):    %9.2f ms (median of %d)\n", ledger_ms,
                std::max(1, repetitions / 2));
    std::printf("trial balance / ledger balance:        %9.4f (target below 0.1)\n", trial_ms / ledger_ms);
  } else {
    std::printf("ledger not installed: the ledger half is skipped\n");
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
