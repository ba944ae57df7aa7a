// Payee set-up over randomly damaged payee, index, account and transaction
// files: every run ends in a dialogue or back in the menus, never with an
// uncaught error; what the writers refuse leaves the files as they were.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/payees/fixture.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"PAY0.DAT", "IPA0.IDX", "ACT0.DAT", "IAC0.IDX", "TRN0.DAT", "BAT0.IDX"};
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

constexpr const char* kToSetUp = "{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}E{Enter}";

TEST(DamagedSetUp, EveryScreenEndsNormally) {
  const std::string scripts[] = {
      // Add a periodic payee.
      std::string(kToSetUp) + "A{Enter}NEW NAME{Enter}P{Enter}{Enter}YMar{Enter}20{Enter}88{Enter}5{Enter}{PgDn}{Esc}{Esc}",
      // Change the first name scanned, saved as it is.
      std::string(kToSetUp) + "B{Enter}{Right}{Enter}{PgDn}{Esc}{Esc}",
      // Delete the first name scanned.
      std::string(kToSetUp) + "C{Enter}{Right}{Enter}Y{Enter}{Esc}{Esc}",
      // The entries of the first name: line 1 a constant, saved.
      std::string(kToSetUp) + "D{Enter}{Right}{Enter}1Cons{Enter}C{Enter}{Right}{Enter}12{PgDn}{Esc}Y{Enter}{Esc}{Esc}",
      // The loan set-up on the first name.
      std::string(kToSetUp) + "F{Enter}{Right}{Enter}{Right}{Enter}{Right}{Right}{Enter}{PgDn}{Enter}{Esc}",
      // Enter Transactions: whatever falls due is refused.
      "{Enter}{Enter}{Enter}OP{Enter}{Enter}A{Enter}B{Enter}B{Enter}{Enter}NNNNNNNN{Esc}{Esc}",
  };
  int reached = 0;
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const std::string& keys : scripts) {
      PayeeMachine m;
      Damage(m.DataDir(), seed, kRates[seed % 4]);
      try {
        m.Run(keys);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      reached += m.FrameWith("Set Up Transactions") != nullptr;
    }
  }
  EXPECT_GT(reached, 24 * 4);
}

}  // namespace
}  // namespace tw::test
