// The balance sheet analysis and the twelve-month income statement of a full
// diskette (tallywick-disk generate --size max --seed 1) to a disk file,
// timed side by side with `ledger balance` over the same transactions
// written as a ledger journal. The ledger half is skipped when ledger is not
// installed.
//
//   build/bin/stmtrpt_bench [repetitions]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "stmtrpt/stmtrpt.h"

namespace fs = std::filesystem;
using tw::bench::MedianMs;

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? tw::bench::Odd(std::atoi(argv[1])) : 21;
  tw::bench::BenchDiskette bench("stmtrpt-bench");
  const tw::disktool::Description& d = bench.description();
  tw::Session& s = bench.session();

  // Each run as the module does it: the walk list and the gathered totals
  // from the diskette, then the report to the .PRN file.
  const auto run = [&](tw::stmtrpt::Group group, int number) {
    fs::remove(bench.ReportFile());
    tw::stmtrpt::Statements st(s);
    st.group = group;
    st.output().AutoReport = tw::report::AutoRun::kRunning;  // no readiness prompt
    st.Run(number);
  };
  const double analysis_ms =
      MedianMs(repetitions, [&] { run(tw::stmtrpt::Group::kBalance, tw::stmtrpt::rpt::kAnalysis); });
  const double twelve_ms =
      MedianMs(repetitions, [&] { run(tw::stmtrpt::Group::kIncome, tw::stmtrpt::rpt::kTwelveMonth); });
  long report_lines = 0;
  {
    std::ifstream in(bench.ReportFile());
    std::string line;
    while (std::getline(in, line)) ++report_lines;
  }
  std::printf("diskette: %zu accounts, %zu batches\n", d.accounts.size(), d.batches.size());
  std::printf("balance sheet analysis to disk:         %9.3f ms (median of %d)\n", analysis_ms, repetitions);
  std::printf("twelve month income statement to disk:  %9.3f ms (median of %d, %ld lines)\n", twelve_ms,
              repetitions, report_lines);

  if (const auto ledger_ms = tw::bench::LedgerBalanceMs(bench.journal(), tw::bench::Odd(std::max(3, repetitions / 4)))) {
    std::printf("ledger balance (same transactions):     %9.3f ms\n", *ledger_ms);
    std::printf("analysis / ledger balance:              %9.4f (target below 0.1)\n", analysis_ms / *ledger_ms);
    std::printf("twelve month / ledger balance:          %9.4f (target below 0.1)\n", twelve_ms / *ledger_ms);
  } else {
    std::printf("ledger not installed: the ledger half is skipped\n");
  }
  return 0;
}
