// Chart of Accounts and Start Again With New Accounts as the user reaches
// them: whole sessions from start-up through the master menu, the keys of
// the screens, the records they leave worked out by hand (the same bytes as
// the writers' own tests), refusals shown and nothing written, and the
// set-up stage moved on by each module at its stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/files/encoding.h"
#include "framework/files/user_record.h"
#include "outside/programs.h"
#include "selection/selection.h"
#include "tailoring/tailoring.h"
#include "tests/chart/fixture.h"
#include "tests/support/records.h"

namespace tw::test::chart {
namespace {

// The date, the operator and the start-up screen, to the master menu.
constexpr std::string_view kToMasterMenu = "{Enter}{Enter}{Enter}OP{Enter}{Enter}";

class Session : public Machine {
 public:
  explicit Session(std::string_view book = kBook) : Machine(book) { InstallAllPrograms(); }
  // Types `keys` from start-up on; the run ends when the script does.
  void Run(const std::string& keys) {
    this->keys().Type(std::string(kToMasterMenu) + keys);
    try {
      RunInProcess(s(), outside::AllPrograms(), entry::kMainMenu);
      ADD_FAILURE() << "the run ended before its keys";
    } catch (const platform::ScriptEnded&) {
    }
    files().CloseAll();
  }
  bool ScreenHas(std::string_view text) const {
    for (int row = 1; row <= 25; ++row)
      if (Row(row).find(text) != std::string::npos) return true;
    return false;
  }
};

// Transactions, Enter January Transactions, Checking, its one account: the
// date, check 102 and no payee taken as offered.
constexpr std::string_view kNewCheck = "A{Enter}B{Enter}B{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

std::string AreaB(const std::string& four) {
  std::string s;
  for (int j = 0; j <= 12; ++j) s += four;
  return s;
}

// Master Menu E: Chart of Accounts. A new account SAVINGS in category 103,
// kind 2 (Bank Accounts), 250.00 to start, no tax line; the same record,
// net worth and index as the writer's test works out.
TEST(ChartScreen, AddsAnAccountFromTheMasterMenu) {
  Session m;
  const Files before = m.Snapshot();
  m.Run("E{Enter}AY103{Enter}SAVINGS{Enter}{Enter}2{Enter}250{PgDn}");
  EXPECT_TRUE(m.ScreenHas("Chart of Accounts")) << m.ScreenDump();
  EXPECT_TRUE(m.ScreenHas("SAVINGS (7)")) << m.ScreenDump();
  // The row from screen column 2: the number in columns 1-5, the name of an
  // account from column 13, "Kind 2" from 54, 250.00 ending at column 77.
  const std::string row = "  103" + std::string(7, ' ') + "SAVINGS (7)" + std::string(30, ' ') + "Kind 2" +
                          std::string(12, ' ') + "250.00";
  // The seventh row, after the equity account, 0, 100, 102, CHECKING, 103.
  EXPECT_EQ(m.TextAt(14, 2, row.size()), row) << m.ScreenDump();
  EXPECT_FALSE(m.ScreenHas("not part of this installation"));
  std::string rec = Bytes({0x67, 0x00}) + Name26("SAVINGS") + std::string(47, '\0') + Bytes({2});
  rec += AreaB(Bytes({0x00, 0x00, 0xA8, 0x61}));
  EXPECT_EQ(m.Record("ACT0.DAT", 9, 128), rec);
  EXPECT_EQ(m.Record("ACT0.DAT", 2, 128).substr(76), AreaB(Bytes({0xFE, 0xFF, 0xD8, 0x65})));
  EXPECT_EQ(m.Index(), (std::vector<int>{2, 1, 5, 4, 7, 3, 6}));
  for (const std::string& name : Changed(before, m.Snapshot()))
    EXPECT_TRUE(name == "ACT0.DAT" || name == "IAC0.IDX" || name == "IGR0.IDX" || name == "USR0.DAT" ||
                name == "TIMELOG.CSV")
        << name;
  ExpectSound(m, "SAVINGS from the screen");
}

// The new account takes the last slot of ACT0.DAT (index 7 of 7), and a
// check of 100.00 from CHECKING to it posts: SAVINGS 250.00 + 100.00 and
// CHECKING 1,000.00 - 100.00 from January on; net worth unchanged.
TEST(ChartScreen, TheNewAccountTakesATransaction) {
  Session m;
  m.Run("E{Enter}AY103{Enter}SAVINGS{Enter}{Enter}2{Enter}250{PgDn}{Esc}" + std::string(kNewCheck) +
        "100{Enter}SAVINGS{Enter}{Enter}{Enter}{Enter}{Esc}");
  EXPECT_FALSE(m.ScreenHas("not on file")) << m.ScreenDump();
  for (size_t j = 1; j <= 12; ++j) {
    EXPECT_EQ(m.Account(kFreeSlot).balance[j], 35000) << j;
    EXPECT_EQ(m.Account(kChecking).balance[j], 90000) << j;
    EXPECT_EQ(m.Account(0).balance[j], -105000) << j;  // -(90000 + 35000 - 20000)
  }
  ExpectSound(m, "a check to SAVINGS");
}

// A new account numbered 102 is a checking account for the master menu:
// Transactions, Enter January Transactions, Checking offers two now.
TEST(ChartScreen, ANewCheckingAccountIsOfferedUnderChecking) {
  Session m;
  m.Run("E{Enter}AY102{Enter}SECOND CHECKING{Enter}{Enter}2{Enter}{PgDn}{Esc}A{Enter}B{Enter}B{Enter}");
  EXPECT_EQ(m.TextAt(19, 32, 9), "  1 of  2") << m.ScreenDump();
}

// Find by name puts the bar on VISA CARD; S sets what it owes; a delete of
// CHECKING is refused on the screen and writes nothing.
TEST(ChartScreen, FindsSetsAStartingBalanceAndShowsARefusal) {
  Session m;
  m.Run("E{Enter}FVISA{Enter}S350{Enter}");
  EXPECT_EQ(m.Account(kVisa).balance[0], -35000);
  EXPECT_EQ(m.Account(0).balance[12], -65000);
  ExpectSound(m, "VISA CARD owes 350.00");

  Session r;
  const std::string act0 = r.File("ACT0.DAT");
  r.Run("E{Enter}F102{Enter}{Down}DY");
  EXPECT_TRUE(r.ScreenHas("Its balance is not zero: it cannot be deleted")) << r.ScreenDump();
  EXPECT_EQ(r.File("ACT0.DAT"), act0);
}

// A category and a group added by their numbers, an account moved into
// the new category, and the keys that mean nothing here.
TEST(ChartScreen, AddsHeadingsAndMovesAnAccount) {
  Session m;
  m.Run("E{Enter}AN104{Enter}Money Market{Enter}{PgDn}F102{Enter}{Down}M104{Enter}");
  EXPECT_EQ(m.Account(kChecking).number, 104);
  const files::Outline o = m.Outline();
  ASSERT_EQ(o.Count(), 19);
  // CHECKING's line left category 102 (line 4): 103 on line 4, the new
  // category on line 5 (GRP0 record 14), CHECKING after it.
  EXPECT_EQ(o.Line(5), (files::OutlineLine{104, 14, files::kCategoryLevel, 0}));
  EXPECT_EQ(o.Line(6), (files::OutlineLine{104, kChecking, files::kAccountLevel, 0}));
  ExpectSound(m, "CHECKING in Money Market");

  Session k;
  k.Run("E{Enter}");
  const size_t beeps = k.Beeps();
  k.keys().Type("Z{Home}");
  try {
    RunInProcess(k.s(), outside::AllPrograms(), entry::kTailoring);
  } catch (const platform::ScriptEnded&) {
  }
  EXPECT_EQ(k.Beeps(), beeps + 2) << "Z and Home mean nothing here";
}

// The book with 40 account slots, room for the household chart.
std::string WithRoom() {
  std::string book(kBook);
  book.replace(book.find("accounts = 7"), 12, "accounts = 40");
  return book;
}

// Utilities D: Start Again With New Accounts. The household chart looked
// at, chosen, the year started over: its 27 accounts in name order.
TEST(SelectionScreen, PutsTheHouseholdChartInPlace) {
  Session m(WithRoom());
  m.Run("C{Enter}D{Enter}A");
  EXPECT_TRUE(m.ScreenHas("Household Chart of Accounts")) << m.ScreenDump();
  EXPECT_FALSE(m.ScreenHas("not part of this installation"));
  EXPECT_TRUE(m.ScreenHas("CASH ON HAND (2)")) << m.ScreenDump();
  EXPECT_EQ(m.Index(), (std::vector<int>{2, 1, 5, 4, 3, 6})) << "nothing is written by looking";

  Session n(WithRoom());
  n.Run("C{Enter}D{Enter}A{Enter}YY{Enter}");
  EXPECT_EQ(n.Index(), (std::vector<int>{8, 11, 2, 27, 3, 21, 9, 14, 18, 22, 25, 23, 20, 7, 13, 5, 6, 24, 16, 10, 15,
                                         1, 17, 12, 4, 26, 19}));
  EXPECT_EQ(n.Record("TRN0.DAT", 1, 14), std::string(14, '\0'));
  ExpectSound(n, "the household chart from the screen");

  // N to starting the year over writes nothing.
  Session o(WithRoom());
  const Files before = o.Snapshot();
  o.Run("C{Enter}D{Enter}A{Enter}N{Esc}{Esc}");
  for (const std::string& name : Changed(before, o.Snapshot()))
    EXPECT_TRUE(name == "USR0.DAT" || name == "TIMELOG.CSV") << name;
}

// Each module moves the set-up stage on from its own stage when it is left.
TEST(SetupStages, EachModuleMovesItsStageOn) {
  for (const auto& [stage, module] : std::vector<std::pair<int, int>>{{1, entry::kAccountSelection}, {2, entry::kTailoring}}) {
    Machine m;
    files::UserRecord u = files::ReadUserRecord(m.s());
    u.setup_stage = stage;
    files::WriteUserRecord(m.s(), u);
    m.state().SetupStage = static_cast<Int>(stage);
    ModuleRegistry r;
    const auto& table = m.state().ModuleTable;
    r.Add(table[entry::kAccountSelection], &selection::SelTwick);
    r.Add(table[entry::kTailoring], &tailoring::TlrTwick);
    r.Add(table[entry::kReturn], &MenuReached);
    for (int e : {entry::kAccountSelection, entry::kTailoring, entry::kReturn}) m.InstallProgram(e);
    m.keys().Type("{Esc}");
    EXPECT_EQ(RunInProcess(m.s(), r, module), kMenuReached) << stage;
    m.files().CloseAll();
    EXPECT_EQ(static_cast<uint8_t>(m.File("USR0.DAT")[0]), 128 + stage + 1) << stage;
    EXPECT_EQ(m.state().SetupStage, stage + 1);
    // At normal use nothing moves.
    m.keys().Type("{Esc}");
    EXPECT_EQ(RunInProcess(m.s(), r, module), kMenuReached) << stage;
    m.files().CloseAll();
    EXPECT_EQ(static_cast<uint8_t>(m.File("USR0.DAT")[0]), 128 + stage + 1) << stage;
  }
}

}  // namespace
}  // namespace tw::test::chart
