// Reading a full transaction file record by record through the DOS file
// model: the first read loads the file, later reads cost no system call.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dos_files.h"

namespace {

namespace fs = std::filesystem;

// Measures opening, reading and closing a file of 32767 records of 14 bytes, 458,738 bytes in all.
// The fixture writes the file to a scratch folder before timing starts and removes it afterwards;
// the folder serves as drive B. The record length in Open must match the one written here.
struct Diskette {
  Diskette() {
    dir = fs::temp_directory_path() / ("tallywick-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream out(dir / "TRN0.DAT", std::ios::binary);
    std::string record(14, '\0');
    for (int i = 1; i <= kRecords; ++i) {
      record[0] = static_cast<char>(i % 255);
      out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
  }
  ~Diskette() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static constexpr int kRecords = 32767;
  fs::path dir;
};

void BM_ReadWholeTransactionFile(benchmark::State& state) {
  Diskette disk;
  tw::platform::DosFiles files;
  files.SetDrive('B', disk.dir);
  for (auto _ : state) {
    files.Open(5, "B:TRN0.DAT", tw::platform::DosFiles::Mode::kRandom, 14);
    long sum = 0;
    // Summing the first byte of each record, with DoNotOptimize below, keeps the compiler from
    // dropping the reads as unused.
    for (int r = 1; r <= Diskette::kRecords; ++r) sum += static_cast<unsigned char>(files.Get(5, r)[0]);
    files.Close(5);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * Diskette::kRecords);
}
BENCHMARK(BM_ReadWholeTransactionFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
