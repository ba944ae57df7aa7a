// export_bench: `tallywick-disk export` of a max-size diskette, timed side
// by side with `ledger balance` reading the exported journal. The ledger
// half is skipped when ledger is not installed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_support.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/export_books.h"
#include "tools/disktool/export_formats.h"
#include "tools/disktool/generate.h"

namespace fs = std::filesystem;
using tw::bench::MedianMs;

// Builds one generated diskette in a scratch folder, times its whole export to a journal file,
// then lets ledger read the file that the last run left. The export must therefore come before the
// ledger timing, and the folder is removed only after both.
int main(int argc, char** argv) {
  // Text that is not a number counts as 0 and gives one run; 10 gives 11.
  const int repetitions = argc > 1 ? tw::bench::Odd(std::atoi(argv[1])) : 11;
  const fs::path root = fs::temp_directory_path() / ("tallywick-export-bench-" + std::to_string(::getpid()));
  fs::create_directories(root);
  const fs::path disk = root / "books", journal = root / "books.journal";
  tw::disktool::WriteDiskette(
      tw::disktool::BuildDiskette(tw::disktool::GenerateDescription(tw::disktool::GenerateSize::kMax, 1)), disk, false);

  size_t entries = 0;
  const double export_ms = MedianMs(repetitions, [&] {
    std::vector<std::string> warnings;
    const tw::disktool::ExportBooks books = tw::disktool::ReadExportBooks(disk, "", "", warnings);
    // The temporary stream closes at the end of this statement, so writing the file out is timed
    // and the journal is complete for ledger.
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << tw::disktool::WriteJournal(books, true);
    entries = books.entries.size();
  });
  std::printf("export of a max-size diskette (%zu entries): %9.2f ms (median of %d)\n", entries, export_ms,
              repetitions);
  // Half the runs, made odd again: 11 gives 5, and 1 gives 1.
  if (const auto ledger_ms = tw::bench::LedgerBalanceMs(journal, tw::bench::Odd(repetitions / 2))) {
    std::printf("ledger balance over the export:             %9.2f ms\n", *ledger_ms);
    std::printf("export / ledger balance:                    %9.4f (target below 1)\n", export_ms / *ledger_ms);
  } else {
    std::printf("ledger not installed: the ledger half is skipped\n");
  }
  fs::remove_all(root);
  return 0;
}
