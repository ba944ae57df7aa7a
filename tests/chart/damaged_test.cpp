// Chart of Accounts and Start Again With New Accounts over randomly damaged
// chart files (ACT0.DAT, GRP0.DAT, IGR0.IDX, IAC0.IDX) and transaction
// files: every run ends in a dialogue or back in the menus, never with an
// uncaught error.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "outside/programs.h"
#include "tests/chart/fixture.h"

namespace tw::test::chart {
namespace {

namespace fs = std::filesystem;

// Overwrites random bytes in a fresh book's files, then drives whole sessions with scripted keys
// and checks how they end. Each run builds its own Machine, damages it from a seed, types one of
// two scripts and searches the recorded frames for screen titles. One generator passes over the
// files in this order, so reordering the list changes what a seed damages.
constexpr const char* kFiles[] = {"ACT0.DAT", "GRP0.DAT", "IGR0.IDX", "IAC0.IDX", "TRN0.DAT", "BAT0.IDX"};
constexpr int kRates[] = {200, 50, 20, 5};

void Damage(const fs::path& dir, unsigned seed, int rate) {
  std::mt19937 rng(seed);
  for (const char* name : kFiles) {
    std::string bytes = ReadBytes(dir / name);
    if (bytes.empty()) continue;
    for (char& b : bytes)
      if (static_cast<int>(rng() % static_cast<unsigned>(rate)) == 0) b = static_cast<char>(rng() & 0xFF);
    // About one file in four is also cut to a random shorter length, possibly zero; the empty
    // check above keeps this modulo from dividing by zero.
    if (rng() % 4 == 0) bytes.resize(rng() % bytes.size());
    WriteBytes(dir / name, bytes);
  }
}

bool Shown(const HeadlessSession& m, std::string_view text) {
  for (const platform::TextScreen& f : m.frames())
    for (int row = 1; row <= 25; ++row)
      if (f.RowText(row).find(text) != std::string::npos) return true;
  return false;
}

TEST(DamagedChart, TheScreensEndNormally) {
  const std::string start = "{Enter}{Enter}{Enter}OP{Enter}{Enter}";
  const std::string chart = start + "E{Enter}AY103{Enter}SAVINGS{Enter}{Enter}2{Enter}250{PgDn}" +
                            "AN104{Enter}Money Market{Enter}{PgDn}F102{Enter}{Down}M104{Enter}" +
                            "{Down}{Down}CNEW NAME{PgDn}S12{Enter}{PgDn}DY{Up}DY{PgUp}M30150{Enter}{Esc}";
  const std::string selection = start + "C{Enter}D{Enter}A{Enter}YY{Enter}{Esc}";
  int charts = 0, selections = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const std::string& keys : {chart, selection}) {
      Machine m(kBook, true);
      m.InstallAllPrograms();
      // Seeds 1 to 4 take rates 50, 20, 5 and 200; a rate of 5 redraws about one byte in five.
      Damage(m.DataDir(), seed, kRates[seed % 4]);
      m.keys().Type(keys);
      try {
        RunInProcess(m.s(), outside::AllPrograms(), entry::kMainMenu);
      } catch (const platform::ScriptEnded&) {
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      charts += Shown(m, "Class, Group, Category and Account");
      selections += Shown(m, "Start with one of these charts");
    }
  }
  // Each title must appear in more than 15 of the 60 runs; otherwise sessions that stop early
  // could pass without reaching these screens.
  EXPECT_GT(charts, 15);
  EXPECT_GT(selections, 15);
}

}  // namespace
}  // namespace tw::test::chart
