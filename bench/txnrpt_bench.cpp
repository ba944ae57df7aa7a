// "Transactions Register" of all accounts and "Transactions with
// Distributions" of the busiest register account over the whole year of a
// full diskette (tallywick-disk generate --size max --seed 1) to a disk
// file, each a whole run (books loaded, gathered, printed), timed side by
// side with `ledger register` over the same transactions written as a
// ledger journal. The ledger half is skipped when ledger is not installed.
//
//   build/bin/txnrpt_bench [repetitions]
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/bench_support.h"
#include "framework/books/books.h"
#include "framework/files/indexes.h"
#include "framework/report/output.h"
#include "txnrpt/listing.h"

namespace fs = std::filesystem;
using tw::bench::MedianMs;
namespace txnrpt = tw::txnrpt;

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? tw::bench::Odd(std::atoi(argv[1])) : 5;
  tw::bench::BenchDiskette bench("txnrpt-bench");
  tw::Session& s = bench.session();
  if (tw::files::ListCount(s.state.AccountList) == 0) tw::files::LoadAccountList(s);

  tw::report::Report r(s, tw::report::ReportOptions{false, tw::report::PageLinePlace::kColumn37, false});
  r.PrepareDevice();
  r.AutoReport = tw::report::AutoRun::kRunning;

  // The register account with the most transactions.
  int busiest = 0;
  long transactions = 0;
  {
    const tw::books::Books books = tw::books::LoadBooks(s);
    transactions = static_cast<long>(books.transactions.size()) - 1;
    std::array<long, 256> count{};
    for (const tw::books::Batch& b : books.batches) count[static_cast<size_t>(b.record.register_account & 255)] += b.count;
    busiest = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  }

  auto run = [&](txnrpt::Mode mode, int listing, const char* title) {
    fs::remove(bench.ReportFile());
    txnrpt::Selection sel;
    sel.mode = mode;
    sel.listing = listing;
    sel.first = 1;
    sel.last = 12;
    sel.account = busiest;
    sel.title = title;
    const tw::books::Books books = tw::books::LoadBooks(s, tw::books::LoadOptions{.payees = true});
    const txnrpt::Gathered g = txnrpt::Gather(s, books, sel);
    txnrpt::BuildHeadings(s, r, sel);
    tw::report::RunReport(r, 80, [&] { txnrpt::PrintListing(s, r, books, sel, g); });
  };
  const double register_ms =
      MedianMs(repetitions, [&] { run(txnrpt::Mode::kAllAccounts, txnrpt::listing::kRegister, "Transactions Register"); });
  const long register_bytes = static_cast<long>(fs::file_size(bench.ReportFile()));
  const double distributions_ms = MedianMs(repetitions, [&] {
    run(txnrpt::Mode::kCurrentAccount, txnrpt::listing::kDistributions, "Transactions with Distributions");
  });

  std::printf("diskette: %ld transactions; busiest register account index %d\n", transactions, busiest);
  std::printf("register of all accounts to disk:          %9.2f ms (median of %d, %ld bytes)\n", register_ms,
              repetitions, register_bytes);
  std::printf("distributions of the busiest account:      %9.2f ms (median of %d)\n", distributions_ms, repetitions);
  if (const auto ledger_ms = tw::bench::LedgerMs(bench.journal(), "register", tw::bench::Odd(repetitions / 2))) {
    std::printf("ledger register (same transactions):       %9.2f ms (median of %d)\n", *ledger_ms,
                tw::bench::Odd(repetitions / 2));
    std::printf("register of all accounts / ledger register: %8.4f (target at most 0.05)\n", register_ms / *ledger_ms);
    std::printf("distributions / ledger register:            %8.4f (target at most 0.05)\n", distributions_ms / *ledger_ms);
  } else {
    std::printf("ledger not installed: the ledger half is skipped\n");
  }
  return 0;
}
