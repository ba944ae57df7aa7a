// The trial balance and "Transactions for All Accounts" of a full diskette
// (tallywick-disk generate --size max --seed 1) to a disk file, timed side
// by side with `ledger balance` over the same transactions written as a
// ledger journal. The ledger half is skipped when ledger is not installed.
//
//   build/bin/trialrpt_bench [repetitions]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_support.h"
#include "framework/report/output.h"
#include "trialrpt/account_reports.h"
#include "framework/books/walk.h"
#include "trialrpt/trial_balance.h"

namespace fs = std::filesystem;
using tw::bench::MedianMs;

// Times two reports over one generated diskette, then ledger over the journal of the same books.
// One report object serves both reports; its device is prepared once, outside the timing. Each
// timed run removes the old report file, loads the books afresh, builds the headings and prints,
// so the times cover the whole path from diskette to file.
int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? tw::bench::Odd(std::atoi(argv[1])) : 11;
  tw::bench::BenchDiskette bench("trialrpt-bench");
  const tw::disktool::Description& d = bench.description();
  tw::Session& s = bench.session();
  tw::SharedState& state = s.state;


  tw::report::Report r(s, tw::report::ReportOptions{false, tw::report::PageLinePlace::kColumn37, false});
  r.PrepareDevice();
  // Set before the first run, so that no prompt for readiness stops a timed report.
  r.AutoReport = tw::report::AutoRun::kRunning;
  const int first = 1, last = 12;
  long transactions = 0;

  const double trial_ms = MedianMs(repetitions, [&] {
    fs::remove(bench.ReportFile());
    const tw::books::Books books = tw::books::LoadBooks(s);
    transactions = static_cast<long>(books.transactions.size()) - 1;
    tw::trialrpt::BuildTrialHeadings(s, r, first, last);
    tw::report::RunReport(r, 80, [&] {
      // The scan runs inside the report callback, so gathering the activity counts towards the
      // time as well.
      const tw::books::Activity a = tw::books::ScanActivity(books, {first, last});
      tw::trialrpt::PrintTrialBalance(s, r, books, a, first, last);
    });
  });
  // The longer listing gets about a fifth of the runs: 11 / 5 = 2, which Odd raises to 3. The
  // printed run count repeats this expression and must change with it.
  const double all_ms = MedianMs(tw::bench::Odd(repetitions / 5), [&] {
    fs::remove(bench.ReportFile());
    // Payees are loaded for this listing only; the trial balance above does without them.
    const tw::books::Books books = tw::books::LoadBooks(s, tw::books::LoadOptions{.payees = true});
    tw::trialrpt::BuildListingHeadings(s, r, first, last, "Transactions for All Accounts");
    const auto accounts = tw::trialrpt::SetAccounts(state, books, tw::trialrpt::entry_no::kEverything, false);
    tw::report::RunReport(r, 80, [&] { tw::trialrpt::PrintSetReport(s, r, books, accounts, first, last); });
  });

  std::printf("diskette: %ld transactions, %zu accounts\n", transactions, d.accounts.size() + 1);
  std::printf("trial balance to disk:                 %9.2f ms (median of %d)\n", trial_ms, repetitions);
  std::printf("transactions for all accounts to disk: %9.2f ms (median of %d)\n", all_ms, tw::bench::Odd(repetitions / 5));
  if (const auto ledger_ms = tw::bench::LedgerBalanceMs(bench.journal(), tw::bench::Odd(repetitions / 2))) {
    std::printf("ledger balance (same transactions):    %9.2f ms (median of %d)\n", *ledger_ms,
                tw::bench::Odd(repetitions / 2));
    std::printf("trial balance / ledger balance:        %9.4f (target below 0.1)\n", trial_ms / *ledger_ms);
  } else {
    std::printf("ledger not installed: the ledger half is skipped\n");
  }
  return 0;
}
