// Benchmark support: a full diskette, its ledger journal and a headless
// session over it, and the side-by-side timing with `ledger balance`.
#include "bench/bench_support.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/dates/dates.h"
#include "framework/report/output.h"
#include "outside/block.h"
#include "outside/settings.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/generate.h"

namespace tw::bench {

namespace fs = std::filesystem;

// Times callables and sets up the data that the benchmarks measure. The BenchDiskette constructor
// generates one description and writes it out twice, as a diskette and through WriteLedgerJournal
// as a journal, so both sides of a comparison read the same transactions; then it fills the state
// and builds the session. LedgerBalanceMs goes through LedgerMs to MedianMs, which sorts the times
// and takes the middle one, so a single slow run hardly moves the result.
double MedianMs(int repetitions, const std::function<void()>& f) {
  std::vector<double> ms;
  for (int i = 0; i < Odd(repetitions); ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

namespace {

// A journal account for an account index: its index and its name with single
// blanks (two blanks end an account name in a journal).
std::string JournalAccount(const disktool::Description& d, int index) {
  const size_t k = static_cast<size_t>(std::max(index - 1, 0));
  // An index past the list gets the name "unknown"; the number in front still keeps such accounts
  // apart.
  const std::string name = k < d.accounts.size() ? d.accounts[k].name : std::string("unknown");
  std::string out = "Acct" + std::to_string(index) + ":";
  for (char c : name) {
    if (c == ';' || c == '\t') c = ' ';
    // Drops leading blanks and runs of blanks: "A ; B" becomes "A B", since the semicolon has just
    // turned into a blank.
    if (c == ' ' && (out.back() == ' ' || out.back() == ':')) continue;
    out += c;
  }
  while (out.back() == ' ') out.pop_back();
  return out;
}

// Amounts are held in cents: 12345 gives "123.45".
std::string Dollars(double cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", cents / 100.0);
  return buf;
}

}  // namespace

void WriteLedgerJournal(const disktool::Description& d, const fs::path& path) {
  std::ofstream out(path);
  for (const auto& batch : d.batches)
    for (const auto& t : batch.transactions) {
      if (t.status == 0) continue;
      char date[16];
      std::snprintf(date, sizeof date, "%04d/%02d/%02d", t.date.year, t.date.month, t.date.day);
      out << date << " entry\n";
      const double side = t.reference < 0 ? 1.0 : -1.0;  // a deposit adds to the register account
      out << "    " << JournalAccount(d, batch.register_account) << "  " << Dollars(side * t.amount) << "\n";
      // Without split lines the whole amount goes to the one account. For an amount of 5000 with
      // reference 101, the register gets -50.00 and this posting 50.00, so the entry sums to zero.
      if (t.split.empty())
        out << "    " << JournalAccount(d, t.account) << "  " << Dollars(-side * t.amount) << "\n";
      for (const auto& line : t.split)
        out << "    " << JournalAccount(d, line.account) << "  " << Dollars(-side * line.amount) << "\n";
    }
}

std::optional<double> LedgerBalanceMs(const fs::path& journal, int repetitions) {
  return LedgerMs(journal, "balance", repetitions);
}

std::optional<double> LedgerMs(const fs::path& journal, std::string_view report, int repetitions) {
  // Probed once, before the timing, so the lookup adds nothing to the median.
  if (std::system("command -v ledger >/dev/null 2>&1") != 0) return std::nullopt;
  const std::string command = "ledger -f '" + journal.string() + "' " + std::string(report) + " >/dev/null";
  // Each time includes starting a shell as well as ledger itself.
  return MedianMs(repetitions, [&] {
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "ledger failed\n");
  });
}

// The process id in the folder name keeps benchmarks running at once apart. The other paths are
// built from root_, so it must stay declared before them.
BenchDiskette::BenchDiskette(const char* name)
    : root_(fs::temp_directory_path() / (std::string("tallywick-") + name + "-" + std::to_string(::getpid()))),
      disk_(root_ / "disk"),
      journal_(root_ / "books.ledger"),
      d_(disktool::GenerateDescription(disktool::GenerateSize::kMax, 1)) {
  fs::create_directories(root_);
  disktool::WriteDiskette(disktool::BuildDiskette(d_), disk_, true);
  WriteLedgerJournal(d_, journal_);

  // Fills the whole state first, so the assignments below must come after it.
  outside::FillBlock(outside::DefaultSettings(), state_);
  state_.TestMode = 1;
  const std::string months = std::string(dates::kCalendarNames) + std::string(dates::kCalendarNames);
  // Two years of names in a row let a 36-character window start at any month: first_month 4 skips
  // 9 characters and runs from April to March.
  state_.MonthNames = months.substr(static_cast<size_t>(3 * (d_.first_month - 1)), 36) + std::to_string(d_.year);
  state_.HandoverText = dates::BuildFullMonthNames(state_.MonthNames);
  state_.UserName = "BENCHMARK";
  state_.TodayDate = "Mar 15 88";
  state_.ActiveMonth = 12;
  SetStatusLine(state_, StatusLine::kQuiet);
  state_.OutputDevice = report::device::kDisk;
  state_.DiskReportFile = "B:BENCH.";

  platform::MachineConfig config;
  config.drives['A'] = root_;
  // Drive B is the diskette folder, so a report to B: lands where ReportFile() looks.
  config.drives['B'] = disk_;
  machine_ = std::make_unique<platform::HeadlessMachine>(config);
  session_ = std::make_unique<Session>(Session{state_, machine_->platform});
}

BenchDiskette::~BenchDiskette() {
  // The session uses the machine's platform, so it goes first, and the folder only after both.
  session_.reset();
  machine_.reset();
  std::error_code ec;
  // The error code form keeps a failed removal from throwing out of the destructor.
  fs::remove_all(root_, ec);
}

}  // namespace tw::bench
