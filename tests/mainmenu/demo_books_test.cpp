// The demo books as the master menu finds them: every account kind has its
// accounts where the menus say, and the help pages of the screens are on the
// diskette.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/files/accounts.h"
#include "framework/files/indexes.h"
#include "framework/state/session.h"
#include "framework/text/text.h"
#include "mainmenu/choosers.h"
#include "outside/programs.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::mainmenu::test {
namespace {

namespace fs = std::filesystem;

class DemoBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto books = disktool::LoadDescription(fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml");
    disktool::WriteDiskette(disktool::BuildDiskette(books), m.DataDir(), true);
    m.InstallAllPrograms();
  }
  // Runs mainmenu from start-up with `keys`; the run ends when they do.
  void Run(const std::string& keys) {
    m.keys().Type(keys);
    try {
      RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
    } catch (const platform::ScriptEnded&) {
      m.files().CloseAll();
    }
  }
  tw::test::HeadlessSession m{
      tw::test::HeadlessSession::Options{.fill_block = tw::test::FillLauncherBlock, .record_frames = true}};
};

// The accounts of each account kind of the master menu, by the numbers of
// the demo chart, in name order.
TEST_F(DemoBooks, EveryAccountKindFindsItsAccounts) {
  struct Case {
    int kind;
    const char* caption;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {25, "Cash on Hand", {"CASH ON HAND"}},                                       // 101
      {26, "Checking", {"FIRST NATIONAL CHECKING"}},                                // 102
      {28, "Credit Cards", {"VISA CARD"}},                                          // 10101
      {30, "Money Market/Savings", {"CD - FIRST NATIONAL", "FIRST NATIONAL SAVINGS"}},  // 130, 120
      {31, "Retirement/Deferred Assets", {"IRA - PAT"}},                            // 401
      {32, "Escrow Accounts", {"MORTGAGE ESCROW"}},                                 // 170
      {36, "Other Asset Accounts",
       {"1984 SEDAN", "ACME CORP SHARES", "CASH ON HAND", "CD - FIRST NATIONAL", "FIRST NATIONAL CHECKING",
        "FIRST NATIONAL SAVINGS", "HOME - 12 ELM STREET", "IRA - PAT", "LOAN TO JAMIE HENDERSON", "MORTGAGE ESCROW",
        "XYZ CORP SHARES"}},
      {37, "Accounts Payable", {"DR. LOPEZ - DENTAL BILL"}},  // 10110
      {38, "Other Liability Accounts",
       {"CAR LOAN - MOTOR CREDIT", "DR. LOPEZ - DENTAL BILL", "MORTGAGE - HOME SAVINGS", "VISA CARD"}},
      {40, "Accounts Receivable", {"LOAN TO JAMIE HENDERSON"}},         // 180
      {41, "Marketable Investments", {"ACME CORP SHARES", "XYZ CORP SHARES"}},  // 201, 202
  };
  Session& s = m.session();
  files::LoadAccountList(s);
  files::AccountFile accounts(s);
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const Candidate& found : AccountCandidates(s, c.kind))
      names.push_back(text::TrimRight(accounts.Read(found.index, 1).name));
    EXPECT_EQ(names, c.names) << c.caption;
  }
}

// Transactions, Enter ... Transactions, Checking: the chooser offers the
// checking account and nothing else.
TEST_F(DemoBooks, TheCheckingEntryChoosesTheCheckingAccount) {
  Run("{Enter}{Enter}{Enter}{Enter}A{Enter}B{Enter}B{Enter}");
  std::string screen;
  for (int row = 19; row <= 21; ++row) screen += m.Row(row) + "\n";
  EXPECT_NE(screen.find("FIRST NATIONAL CHECKING"), std::string::npos) << m.ScreenDump();
  EXPECT_NE(screen.find("** One Found **"), std::string::npos) << m.ScreenDump();
}

// Help in the status chooser (Transactions, Enter ... Transactions, Select
// Transaction Status) shows the diskette's page of topic 18.
TEST_F(DemoBooks, TheStatusChoosersHelpPage) {
  Run("{Enter}{Enter}{Enter}{Enter}A{Enter}B{Enter}G{Enter}{F1}");
  ASSERT_FALSE(m.frames().empty());
  const platform::TextScreen& shown = m.frames().back();  // the viewer waits for the Help key
  const int page = shown.DisplayedPage();
  auto row = [&](int r) { return shown.RowText(r); };
  EXPECT_EQ(row(1).substr(30, 21), " ===== H E L P ===== ");
  EXPECT_NE(row(3).find("Selecting the Transaction Status"), std::string::npos) << shown.DumpUtf8();
  EXPECT_NE(row(8).find("C  Cleared"), std::string::npos) << shown.DumpUtf8();
  // The key labels in the key-label colours, the words after them in the
  // normal ones.
  EXPECT_EQ(row(16).substr(9, 5), "(\xc4\xc4\x10)") << shown.DumpUtf8();
  EXPECT_EQ(shown.At(page, 16, 10).attr, shown.At(page, 18, 10).attr);
  EXPECT_NE(shown.At(page, 16, 10).attr, shown.At(page, 16, 16).attr);
  EXPECT_EQ(row(16).substr(15, 23), "Move to the next letter");
  EXPECT_NE(row(25).find("to exit from HELP"), std::string::npos);
}

}  // namespace
}  // namespace tw::mainmenu::test
