// Benchmark support: a full diskette, its ledger journal and a headless
// session over it, and the side-by-side timing with `ledger balance`.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "framework/state/session.h"
#include "platform/headless_machine.h"
#include "tools/disktool/description.h"

namespace tw::bench {

// The median of `repetitions` runs of `f`, in milliseconds.
// The number of runs taken for `n` asked: at least one and odd, so that a
// median is the middle run.
inline int Odd(int n) { return n < 1 ? 1 : (n | 1); }
// Runs `f` Odd(repetitions) times; the middle time in ms.
double MedianMs(int repetitions, const std::function<void()>& f);

// Every transaction that is not deleted as one ledger entry: the register
// side and the distribution side (each split line a posting).
void WriteLedgerJournal(const disktool::Description& d, const std::filesystem::path& path);

// The median time of `ledger balance` over `journal`, or nothing when ledger
// is not installed.
std::optional<double> LedgerBalanceMs(const std::filesystem::path& journal, int repetitions);
// The same for another ledger report ("register", ...).
std::optional<double> LedgerMs(const std::filesystem::path& journal, std::string_view report, int repetitions);

// A max-size diskette (tallywick-disk generate --size max --seed 1) in a
// scratch folder with its journal, and a session on it whose reports go to
// B:BENCH.PRN without prompts. The folder goes when the object does.
class BenchDiskette {
 public:
  explicit BenchDiskette(const char* name);
  ~BenchDiskette();
  BenchDiskette(const BenchDiskette&) = delete;
  BenchDiskette& operator=(const BenchDiskette&) = delete;

  const disktool::Description& description() const { return d_; }
  const std::filesystem::path& journal() const { return journal_; }
  std::filesystem::path ReportFile() const { return disk_ / "BENCH.PRN"; }
  Session& session() { return *session_; }

 private:
  std::filesystem::path root_, disk_, journal_;
  disktool::Description d_;
  SharedState state_;
  std::unique_ptr<platform::HeadlessMachine> machine_;
  std::unique_ptr<Session> session_;
};

}  // namespace tw::bench
