// acctinfo: the screens over randomly damaged account, index and chart
// files: every run ends in a dialogue or back in the menus, never with an
// uncaught error.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/acctinfo/fixture.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"ACT0.DAT", "IAC0.IDX", "IGR0.IDX", "GRP0.DAT"};
// From light damage to heavy: about one byte in 200 changed, down to one in 5.
constexpr int kRates[] = {200, 50, 20, 5};

void Damage(const fs::path& dir, unsigned seed, int rate) {
  std::mt19937 rng(seed);
  for (const char* name : kFiles) {
    std::string bytes = ReadBytes(dir / name);
    if (bytes.empty()) continue;
    for (char& b : bytes)
      if (static_cast<int>(rng() % static_cast<unsigned>(rate)) == 0) b = static_cast<char>(rng() & 0xFF);
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    WriteBytes(dir / name, bytes);
  }
}

TEST(DamagedInfo, EveryScreenEndsNormally) {
  // A budget spread and saved, a detail form typed and saved, a price,
  // a tax code; each from the module's menu.
  const std::string scripts[] = {
      "A{Enter}SALARY{Enter}A1000{Enter}{PgDn}{Enter}{Esc}{Esc}",
      "A{Enter}ACME{Enter}COMMON{Enter}ACME{Enter}1000{Enter}JAN 15 88{Enter}{PgDn}{Enter}{Esc}{Esc}",
      "A{Enter}VISA{Enter}{Enter}1234{Enter}200{Enter}{PgDn}{Enter}{Esc}{Esc}",
      "B{Enter}125{Enter}MAR 15 88{PgDn}{Enter}{Esc}",
      "C{Enter}STATE{Enter}STATE &{Enter}{Enter}{Esc}{Esc}",
  };
  int menus = 0;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const std::string& keys : scripts) {
      InfoMachine m(kInfoBook, true);
      Damage(m.DataDir(), seed, kRates[seed % 4]);
      try {
        m.RunInfo(keys);
      } catch (const std::exception& e) {
        ADD_FAILURE() << keys << ": " << e.what();
      }
      menus += m.FrameWith("Budgets and Account Details") != nullptr;
    }
  }
  EXPECT_GT(menus, 60);  // the damaged diskettes reach the module's menu
}

}  // namespace
}  // namespace tw::test
