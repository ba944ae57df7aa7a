// Damaged books: data files from old media can hold any bytes. With the demo
// books damaged at random (bytes changed, files cut short), start-up, the
// master menu and the reports of the statement, asset and trial-balance modules must
// end normally: no crash, no hang, no error escaping to the top.
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "outside/programs.h"
#include "outside/unattended.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"ACT0.DAT", "IAC0.IDX", "PAY0.DAT", "IPA0.IDX", "TRN0.DAT", "DIS0.DAT",
                                  "MEM0.DAT", "BAT0.IDX", "GRP0.DAT", "IGR0.IDX", "USR0.DAT"};

// From light damage to heavy: about one byte in 500 changed, down to one in 5.
constexpr int kRates[] = {500, 50, 20, 5};

// Changes about one byte in `rate` of every file, and cuts some files short.
void Damage(const fs::path& dir, unsigned seed, int rate) {
  std::mt19937 rng(seed);
  for (const char* name : kFiles) {
    const fs::path path = dir / name;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    if (bytes.empty()) continue;
    for (size_t i = 0; i < bytes.size(); ++i)
      if (static_cast<int>(rng() % static_cast<unsigned>(rate)) == 0) bytes[i] = static_cast<char>(rng() & 0xFF);
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
}

report::QueueEntry Entry(int module, int menu, int number, int month, int first, int last) {
  report::QueueEntry e;
  e.module = module;
  e.menu_code = menu;
  e.report = number;
  e.device = 3;
  e.month = month;
  e.range_first = first;
  e.range_last = last;
  return e;
}

class DamagedBooks : public ::testing::TestWithParam<unsigned> {};

TEST_P(DamagedBooks, ReportsAndStartUpEndNormally) {
  const unsigned seed = GetParam();
  const auto books = disktool::LoadDescription(fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml");
  const auto image = disktool::BuildDiskette(books);

  // Every report of the report modules over the whole year, unattended.
  {
    test::HeadlessSession m;
    m.InstallAllPrograms();
    disktool::WriteDiskette(image, m.DataDir(), true);
    Damage(m.DataDir(), seed, kRates[seed % 4]);
    platform::MachineConfig machine = m.UnattendedMachine();
    std::vector<report::QueueEntry> list = {
        Entry(1, 2, 13, 12, 1, 12), Entry(1, 2, 8, 12, 1, 12),  Entry(1, 1, 4, 6, 1, 12),
        Entry(1, 1, 15, 12, 1, 12), Entry(1, 2, 5, 12, 1, 12),  Entry(4, 9, 1, 12, 1, 12),
        Entry(4, 9, 2, 12, 1, 12),  Entry(4, 9, 3, 6, 1, 12),   Entry(5, 7, 9, 1, 1, 12),
        Entry(5, 12, 10, 1, 1, 12), Entry(5, 7, 9, 1, 3, 3),    Entry(1, 11, 16, 12, 1, 12),
        Entry(2, 10, 1, 1, 1, 12),  Entry(2, 10, 2, 1, 1, 12),  Entry(2, 10, 9, 1, 1, 12),
        Entry(2, 6, 10, 1, 1, 12),  Entry(2, 8, 3, 1, 1, 12),   Entry(2, 8, 4, 1, 1, 12),
    };
    list[list.size() - 3].status = 3;  // by status: cleared
    list[list.size() - 3].account = 2;
    list[list.size() - 2].payee = 1;
    list[list.size() - 1].payee = 2;
    std::string message;
    int status = -1;
    try {
      status = outside::RunUnattended(m.state(), machine, list, message);
    } catch (const std::exception& e) {
      FAIL() << "seed " << seed << ": " << e.what();
    }
    EXPECT_TRUE(status == 0 || status == 1 || status == 3) << "seed " << seed << ": " << status << " " << message;
    if (status == 0) {
      // The reports ran and finished their pages in the report file. Its name
      // comes from the user record, which may be damaged too, so every file
      // that is not one of the diskette's own counts.
      std::string text;
      for (const fs::path& dir : {m.DataDir(), m.SystemDir()})
        for (const auto& f : fs::directory_iterator(dir)) {
          const std::string name = f.path().filename().string();
          if (name.size() == 8 && name[3] == '0' && name[4] == '.') continue;  // ACT0.DAT and the like
          std::ifstream in(f.path(), std::ios::binary);
          text.append((std::istreambuf_iterator<char>(in)), {});
        }
      // (Damaged names may hold line ends of their own, so lines are not
      // counted; the page-number lines show the pages were finished.)
      EXPECT_NE(text.find("Page 1\r\n"), std::string::npos) << "seed " << seed;
    }
  }

  // Start-up and the menus with the same damage, answering every dialogue.
  {
    test::HeadlessSession m;
    m.InstallAllPrograms();
    disktool::WriteDiskette(image, m.DataDir(), true);
    Damage(m.DataDir(), seed, kRates[seed % 4]);
    m.keys().Type("{Enter}{Enter}{Enter}OP{Enter}{Enter}D{Enter}C{Enter}E{Enter}{Esc}{Esc}G{Enter}{Enter}{Enter}");
    try {
      RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
    } catch (const platform::ScriptEnded&) {
      // A dialogue asked for more than the script had: the run stops cleanly.
    } catch (const std::exception& e) {
      FAIL() << "seed " << seed << ": " << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedBooks, ::testing::Range(1u, 41u));

}  // namespace
}  // namespace tw
