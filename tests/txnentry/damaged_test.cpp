// txnentry: the Enter and Review/Change screens over randomly damaged
// transaction, account and payee files: every run ends in a dialogue or
// back in the menus, never with an uncaught error, and a refused save
// writes nothing.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/txnentry/fixture.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"TRN0.DAT", "DIS0.DAT", "MEM0.DAT", "BAT0.IDX", "ACT0.DAT", "PAY0.DAT", "IAC0.IDX", "IPA0.IDX"};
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

TEST(DamagedEntry, EnterAndReviewEndNormally) {
  // A check with a split and a memo, saved; and on the same damage the
  // review: a change saved, a void and a delete, each answered Y.
  const std::string enter = EntryMachine::ToChecking('B') +
                            "{Enter}{Enter}{Enter}{Enter}{Enter}150{Enter}FOOD{Enter}100{Enter}BREAD{Enter}HOUSE{Enter}"
                            "{Enter}{Enter}{Enter}{Enter}{Esc}{Esc}{Esc}";
  const std::string review = EntryMachine::ToChecking('C') + "{Enter}C{PgDn}Y{Enter}C" +
                             "{Enter}{Enter}{Enter}{Enter}{Enter}99{PgDn}Y{Up}{Enter}VY{Up}{Enter}DY{Esc}";
  int forms = 0, reviews = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (const std::string& keys : {enter, review}) {
      EntryMachine m;
      Damage(m.DataDir(), seed, kRates[seed % 4]);
      try {
        m.Run(keys);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
      }
      forms += m.FrameWith("New Transaction") != nullptr;
      reviews += m.FrameWith("Review/Change March Transactions - ") != nullptr;
    }
  }
  // The damaged diskettes reach the screens (their damage is in the
  // transaction, account and payee files, not in what start-up needs).
  EXPECT_GT(forms, 30);
  EXPECT_GT(reviews, 30);
}

}  // namespace
}  // namespace tw::test
