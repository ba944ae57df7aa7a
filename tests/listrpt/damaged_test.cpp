// Damaged books: every list and worksheet of listrpt over the demo books
// with bytes changed at random and files cut short ends normally, with no
// crash, no hang and no error escaping to the top.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "framework/report/autoreport.h"
#include "outside/unattended.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// All files share one random sequence, so adding, removing or reordering names changes the damage
// that a given seed does.
constexpr const char* kFiles[] = {"ACT0.DAT", "IAC0.IDX", "PAY0.DAT", "IPA0.IDX", "GRP0.DAT", "IGR0.IDX",
                                  "TRN0.DAT", "BAT0.IDX", "USR0.DAT"};
constexpr int kRates[] = {500, 50, 20, 5};  // about one byte in `rate` changed

// The same books, seed and rate give the same damage, so a failing seed can be run again. The
// draws use rng() directly because the standard fixes the output of mt19937 but not that of its
// distributions.
void Damage(const fs::path& dir, unsigned seed, int rate) {
  std::mt19937 rng(seed);
  for (const char* name : kFiles) {
    const fs::path path = dir / name;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // A missing file also reads as empty. Skipping it avoids a remainder by zero in the cut below
    // and keeps the file from being created.
    if (bytes.empty()) continue;
    for (char& b : bytes)
      if (static_cast<int>(rng() % static_cast<unsigned>(rate)) == 0) b = static_cast<char>(rng() & 0xFF);
    // About one file in four is cut, to anything from 0 bytes to one less than its full length.
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
}

class DamagedLists : public ::testing::TestWithParam<unsigned> {};

TEST_P(DamagedLists, EveryListAndWorksheetEndsNormally) {
  const unsigned seed = GetParam();
  HeadlessSession m;
  m.InstallAllPrograms();
  MakeSampleBooks(m.DataDir());
  // The seed also picks the rate: seed 1 changes about one byte in 50, seed 4 about one in 500.
  Damage(m.DataDir(), seed, kRates[seed % 4]);
  platform::MachineConfig machine = m.UnattendedMachine();

  // Menu codes 4 (accounts), 5 (payees and payors), 3 (income tax).
  std::vector<report::QueueEntry> list;
  auto add = [&](int menu, std::initializer_list<int> reports) {
    for (int r : reports) {
      report::QueueEntry e;
      e.module = report::module_code::kListRpt;
      e.menu_code = menu;
      e.report = r;
      e.device = report::device::kDisk;
      e.month = static_cast<int>(seed % 12) + 1;
      list.push_back(e);
    }
  };
  add(4, {1, 2, 3, 4});
  add(5, {1, 2, 3, 4, 5, 6, 7, 8});
  add(3, {1, 2, 3, 4, 5, 12, 13, 7, 8, 6});
  std::string message;
  // -1 is not among the accepted statuses, so a run has to set a real one.
  int status = -1;
  try {
    status = outside::RunUnattended(m.state(), machine, list, message);
  } catch (const std::exception& e) {
    FAIL() << "seed " << seed << ": " << e.what();
  }
  RecordProperty("exit", status);
  EXPECT_TRUE(status == 0 || status == 1 || status == 3) << "seed " << seed << ": " << status << " " << message;
  if (status == 0) {
    std::string text;
    for (const fs::path& dir : {m.DataDir(), m.SystemDir()})
      for (const auto& f : fs::directory_iterator(dir)) {
        const std::string name = f.path().filename().string();
        // Names such as "ACT0.DAT" fit this pattern; skipping them keeps the books' own bytes out
        // of the search.
        if (name.size() == 8 && name[3] == '0' && name[4] == '.') continue;  // the diskette's own files
        std::ifstream in(f.path(), std::ios::binary);
        text.append((std::istreambuf_iterator<char>(in)), {});
      }
    EXPECT_NE(text.find("Page 1\r\n"), std::string::npos) << "seed " << seed;
  }
}

// The upper end is excluded: seeds 1 to 40 run, ten for each rate.
INSTANTIATE_TEST_SUITE_P(Seeds, DamagedLists, ::testing::Range(1u, 41u));

}  // namespace
}  // namespace tw::test
