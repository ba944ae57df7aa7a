// The cost of one saved transaction on the small, half and full generated
// diskettes, in process: the journal bytes and syncs of the change, the
// time of the save (books::Append, which reads the books it checks against),
// of the save with the books read again for the register, as the entry
// screen did, and of the save that hands back the books the entry screen
// holds, brought up to it (what the entry screen does now). Each diskette leaves out its last transactions (at least 40,
// and enough for 80 distributions and 40 memos) so that saves have room. For each size also the bytes a
// journal of whole files would have copied (the five files the save names),
// from their sizes. The session holds the diskette, as a run does, so a
// save goes through the redo log: the syncs of the first save of a run, of
// each one after it, and of the run letting go of the diskette (the files
// the saves wrote synced, the log removed).
//
//   save_bench [--runs 21] [--keep DIR]   (--keep writes the three diskettes there)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "outside/block.h"
#include "outside/settings.h"
#include "platform/headless_machine.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/generate.h"

namespace {

namespace fs = std::filesystem;
using namespace tw;

struct Figures {
  long journal_bytes = 0, syncs = 0, later_syncs = 0, end_syncs = 0;
  double save_ms = 0, save_and_read_ms = 0, save_handing_back_ms = 0;
};

disktool::Description WithRoom(disktool::GenerateSize size) {
  disktool::Description d = disktool::GenerateDescription(size, 1);
  size_t left_out = 0, lines = 0, memos = 0;
  while (left_out < 40 || lines < 80 || memos < 40) {
    const disktool::TransactionEntry& t = d.batches.back().transactions.back();
    lines += t.split.size();
    memos += t.memo.size();
    for (const auto& l : t.split) memos += l.memo.size();
    ++left_out;
    d.batches.back().transactions.pop_back();
    if (d.batches.back().transactions.empty()) d.batches.pop_back();
  }
  return d;
}

struct Machine {
  explicit Machine(const fs::path& disk) {
    outside::FillBlock(outside::DefaultSettings(), state);
    state.TestMode = 1;
    state.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
    state.TodayDate = "Mar 15 88";
    platform::MachineConfig config;
    config.drives['A'] = disk.parent_path();
    config.drives['B'] = disk;
    machine = std::make_unique<platform::HeadlessMachine>(config);
    session = std::make_unique<Session>(Session{state, machine->platform});
    if (machine->files.LockDrive('B') != platform::DosFiles::Lock::kHeld) std::exit(1);
  }
  SharedState state;
  std::unique_ptr<platform::HeadlessMachine> machine;
  std::unique_ptr<Session> session;
};

// The last transaction of the wanted kind, as a draft to enter again.
books::Draft Sample(Session& s, bool split) {
  const books::Books b = books::LoadBooks(s);
  for (long r = static_cast<long>(b.transactions.size()) - 1; r >= 1; --r) {
    books::Draft d = books::DraftOf(b, r);
    if (d.IsSplit() == split && d.status != 0) return d;
  }
  std::fprintf(stderr, "no sample transaction\n");
  std::exit(1);
}

Figures Measure(const fs::path& made, const fs::path& scratch, bool split, int runs) {
  Figures f;
  std::vector<double> save, both, handing_back;
  for (int k = 0; k < runs; ++k) {
    fs::remove_all(scratch);
    fs::copy(made, scratch);
    Machine m(scratch);
    Session& s = *m.session;
    const books::Draft d = Sample(s, split);
    const long bytes = s.files().JournalBytes(), syncs = s.files().SyncCount();
    const auto t0 = std::chrono::steady_clock::now();
    books::Append(s, d);
    const auto t1 = std::chrono::steady_clock::now();
    const books::Books again = books::LoadBooks(s, {.payees = true});
    const auto t2 = std::chrono::steady_clock::now();
    if (again.transactions.empty()) std::exit(1);
    f.journal_bytes = s.files().JournalBytes() - bytes;
    f.syncs = s.files().SyncCount() - syncs;
    // A second save in the same run, then the end of the run.
    const long before_later = s.files().SyncCount();
    books::Append(s, d);
    f.later_syncs = s.files().SyncCount() - before_later;
    const long before_end = s.files().SyncCount();
    s.files().ReleaseLocksExcept();
    f.end_syncs = s.files().SyncCount() - before_end;
    save.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    both.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());

    // The same save on a fresh copy, into the books as the entry screen reads them.
    fs::remove_all(scratch);
    fs::copy(made, scratch);
    Machine h(scratch);
    books::Books held = books::LoadBooks(*h.session, {.payees = true, .memo_texts_when_walked = true});
    const auto t3 = std::chrono::steady_clock::now();
    books::Append(*h.session, d, held);
    const auto t4 = std::chrono::steady_clock::now();
    if (held.transactions.size() != again.transactions.size()) std::exit(1);
    handing_back.push_back(std::chrono::duration<double, std::milli>(t4 - t3).count());
  }
  std::sort(save.begin(), save.end());
  std::sort(both.begin(), both.end());
  std::sort(handing_back.begin(), handing_back.end());
  f.save_ms = save[save.size() / 2];
  f.save_and_read_ms = both[both.size() / 2];
  f.save_handing_back_ms = handing_back[handing_back.size() / 2];
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 21;
  fs::path keep;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = bench::Odd(std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc) keep = argv[++i];
  }
  const fs::path root = fs::temp_directory_path() / ("tallywick-save-" + std::to_string(::getpid()));
  fs::create_directories(root);
  std::printf("| diskette | save | journal bytes | whole-file journal | syncs, first save of a run | syncs, a later save "
              "| syncs, end of the run | save ms | save + books read ms | save handing back the books ms |\n");
  std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  const std::pair<const char*, disktool::GenerateSize> sizes[] = {
      {"small", disktool::GenerateSize::kSmall}, {"half", disktool::GenerateSize::kHalf}, {"full", disktool::GenerateSize::kMax}};
  for (const auto& [name, size] : sizes) {
    const fs::path made = (keep.empty() ? root : keep) / name;
    fs::create_directories(made.parent_path());
    fs::remove_all(made);
    disktool::WriteDiskette(disktool::BuildDiskette(WithRoom(size)), made, true);
    long whole = 512;
    for (const char* file : {"ACT0.DAT", "TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX"})
      whole += static_cast<long>(fs::file_size(made / file)) + 21 + static_cast<long>(std::strlen(file));
    for (bool split : {false, true}) {
      const Figures f = Measure(made, root / "scratch", split, runs);
      std::printf("| %s | %s | %ld | %ld | %ld | %ld | %ld | %.2f | %.2f | %.2f |\n", name, split ? "split" : "single",
                  f.journal_bytes, whole, f.syncs, f.later_syncs, f.end_syncs, f.save_ms, f.save_and_read_ms,
                  f.save_handing_back_ms);
    }
  }
  fs::remove_all(root);
  return 0;
}
