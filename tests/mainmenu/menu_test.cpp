// mainmenu: the master menu tree, the dispatch to modules and the choosers.
#include <gtest/gtest.h>

#include "framework/dates/dates.h"
#include "mainmenu/menu_tree.h"
#include "tests/mainmenu/fixture.h"

namespace tw::mainmenu::test {
namespace {

// A machine past its start-up: every call shows the master menu first.
class MenuTest : public MainMenuTest {
 protected:
  // The start-up keys are used up here, and the call has to end waiting at the menu with
  // EntryState 0. If one of these checks fails, googletest skips the test body, so a broken
  // start-up is not reported as a menu error.
  void SetUp() override {
    WriteDiskette();
    WriteTimeLog();
    ASSERT_TRUE(Call(kStartKeys).script_ended);
    ASSERT_EQ(m.state().EntryState, 0);
  }
  // Whether some row shows "( X )   caption".
  bool Listed(char letter, const std::string& caption) const {
    // With an empty caption this asks only whether the letter is listed at all, which is how the
    // menu test makes sure that nothing follows the last entry.
    return ScreenHas(std::string("( ") + letter + " )   " + caption);
  }
};

// The position of a caption in the vector gives its letter, the first one being A.
struct MenuCase {
  const char* keys;  // from the master menu
  const char* title;
  std::vector<std::string> captions;
};

// March in the captions comes from the active month, and the (C) after Select Transaction Status
// is the default status letter. Other Accounts appears twice because only the way through Enter
// Transactions ends with the status entry.
TEST_F(MenuTest, EveryMenuShowsItsEntriesInOrder) {
  const std::vector<MenuCase> cases = {
      {"", "Master Menu",
       {"Transactions", "Account Information", "Utilities", "Reports", "Chart of Accounts", "Data Diskette Swap",
        "Exit"}},
      {"A{Enter}", "Transactions",
       {"Select Another Month", "Enter March Transactions", "Review/Change March Transactions",
        "Reconcile March Statement", "Set Up Transactions", "Print Checks"}},
      {"C{Enter}", "Utilities",
       {"Create DIF Files", "Reconfigure Your System", "Begin a New Year", "Start Again With New Accounts",
        "Choose Color or Monochrome Monitor", "Change Your Report Title", "Choose Another Printer Type",
        "Add or Update Your Password", "Change Cursor Control"}},
      {"D{Enter}", "Reports",
       {"Income Statement", "Income Tax Reports", "Balance Sheet", "Account Names", "Payee/Payor Names",
        "Transaction Entries", "Transactions by Account", "Transactions by Payee or Payor",
        "Asset/Liability Reports", "Automatic Reports"}},
      {"A{Enter}B{Enter}", "Enter March Transactions",
       {"Select Another Month", "Checking", "Money Market/Savings", "Credit Cards", "Cash on Hand",
        "Other Accounts", "Select Transaction Status (C)"}},
      {"A{Enter}C{Enter}", "Review/Change March Transactions",
       {"Select Another Month", "Checking", "Money Market/Savings", "Credit Cards", "Cash on Hand",
        "Other Accounts"}},
      {"A{Enter}D{Enter}", "Reconcile March Statement",
       {"Select Another Month", "Checking", "Money Market/Savings", "Credit Cards", "Other Accounts"}},
      {"A{Enter}C{Enter}F{Enter}", "Other Accounts",
       {"Select Another Month", "Accounts Receivable", "Escrow Accounts", "Marketable Investments",
        "Retirement/Deferred Assets", "Other Asset Accounts", "Accounts Payable", "Other Liability Accounts",
        "Net Gains/Losses"}},
      {"A{Enter}F{Enter}", "Print Checks", {"Select Another Month", "Checking", "Money Market/Savings", "Credit Cards"}},
      {"D{Enter}F{Enter}", "Transaction Entries",
       {"Select Another Month", "Checking", "Money Market/Savings", "Credit Cards", "Cash on Hand",
        "Other Accounts", "All Accounts"}},
      {"A{Enter}B{Enter}F{Enter}", "Other Accounts",
       {"Select Another Month", "Accounts Receivable", "Escrow Accounts", "Marketable Investments",
        "Retirement/Deferred Assets", "Other Asset Accounts", "Accounts Payable", "Other Liability Accounts",
        "Net Gains/Losses", "Select Transaction Status (C)"}},
  };
  // A call that stops waiting for a key has its menu path dropped by the fixture, so each case
  // starts from the Master Menu again and its keys have to give the whole way.
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(std::string("keys ") + c.keys);
    Call(c.keys);
    EXPECT_NE(m.Row(4).find(c.title), std::string::npos) << m.Row(4);
    for (size_t i = 0; i < c.captions.size(); ++i)
      EXPECT_TRUE(Listed(static_cast<char>('A' + i), c.captions[i])) << c.captions[i] << "\n" << m.ScreenDump();
    // The letter after the last caption must be free: a menu with seven captions ends at G, and H
    // may not be listed.
    EXPECT_FALSE(Listed(static_cast<char>('A' + c.captions.size()), "")) << "no more entries";
  }
}

// The launcher's default quick-access keys fit their slots on rows 24 and 25.
TEST_F(MenuTest, TheDefaultQuickAccessLabelsFitTheirSlots) {
  // F2 pressed inside a menu turns expert mode on, which the next line relies on before the labels
  // are read.
  ASSERT_TRUE(Call("A{Enter}{F2}").script_ended);
  ASSERT_EQ(m.state().ExpertMode, 1);
  // The expected texts are padded to the full slot. Slots start at columns 17, 35 and 53, so a
  // label in the first two has 18 characters before it would run into its neighbour.
  EXPECT_EQ(m.TextAt(25, 17, 18), "(A-M) Master Menu ");
  EXPECT_EQ(m.TextAt(24, 35, 18), "(A-S) Statements  ");
  EXPECT_EQ(m.TextAt(25, 35, 18), "(A-T) Trial Bal.  ");
  EXPECT_EQ(m.TextAt(24, 53, 17), "(A-L) Lists      ");
  EXPECT_EQ(m.TextAt(25, 53, 17), "(A-E) Enter Txns ");
}

TEST_F(MenuTest, TheHighlightedEntryIsDescribedOnRows21And22) {
  struct Case {
    const char* keys;
    const char* line1;
    const char* line2;
  };
  // A letter without Enter only moves the bar, so the description belongs to an entry that has not
  // been opened.
  const Case cases[] = {
      {"", "Enter, review or reconcile transactions", "Add or change payees or payors, print checks"},
      {"F", "Switch Data Diskette to work on", "another client's finances"},
      {"A{Enter}", "Select another active month", "The `active' month is the month you will work with"},
      {"D{Enter}J", "Setup, change or print automatic reports", ""},
      {"D{Enter}G", "Print or display how much you spent or received from an account",
       "Trial Balance and taxable transactions"},
  };
  for (const Case& c : cases) {
    Call(c.keys);
    // Strips blanks at both ends. A blank row has no first non-blank, so the whole row is erased
    // and the result is empty, as the Automatic Reports case expects for row 22.
    const auto trimmed = [](std::string row) {
      row.erase(0, row.find_first_not_of(' ') == std::string::npos ? row.size() : row.find_first_not_of(' '));
      row.erase(row.find_last_not_of(' ') + 1);
      return row;
    };
    EXPECT_EQ(trimmed(m.Row(21)), c.line1) << c.keys;
    EXPECT_EQ(trimmed(m.Row(22)), c.line2) << c.keys;
  }
}

// The entries that remain close up and take new letters: without Data Diskette Swap, Exit moves
// from G to F. Changing the edition after the start-up is enough, because the next call already
// shows the shorter menus.
TEST_F(MenuTest, ThePersonalEditionLeavesOutThreeEntries) {
  m.state().Edition = 0;
  m.state().TestMode = 0;
  Call("");
  EXPECT_TRUE(Listed('F', "Exit"));
  EXPECT_FALSE(ScreenHas("Data Diskette Swap"));
  Call("C{Enter}");
  EXPECT_TRUE(Listed('A', "Reconfigure Your System"));
  EXPECT_FALSE(ScreenHas("Create DIF Files"));
  Call("D{Enter}");
  EXPECT_TRUE(Listed('I', "Asset/Liability Reports"));
  EXPECT_FALSE(ScreenHas("Automatic Reports"));
  // The same letter that opens Data Diskette Swap in the full menu must now end the run. The user
  // record is then read back from the diskette, not from the shared state.
  const Outcome o = Call("F{Enter}");
  ASSERT_TRUE(o.run_end) << "F is Exit";
  EXPECT_EQ(files::DecodeUserRecord(UserBytes()).in_use, 129);
}

// Test mode outweighs the edition, so F is Data Diskette Swap again.
TEST_F(MenuTest, TestModeKeepsTheProfessionalEntriesInThePersonalEdition) {
  m.state().Edition = 0;
  m.state().TestMode = 1;
  Call("");
  EXPECT_TRUE(Listed('F', "Data Diskette Swap"));
}

// --- Dispatch ------------------------------------------------------------------------

constexpr const char* kMonthTable = "<month names>";

// What one key sequence has to leave behind: the module switched to and the values handed over in
// the shared state. The caption may be the month-table marker, which is replaced by the full month
// names when it is compared.
struct DispatchCase {
  const char* keys;
  int module;
  int function_code;
  int group_position;
  int transaction_action;  // -1: not checked
  int current_account;     // -1: not checked
  const char* item_caption;
  const char* path;
};

// A sequence through an account chooser ends with one more Enter to accept the account. Checking
// without an arrow gives index 3, as Business Checking comes first by name, and one Right gives
// index 2, Main Checking. Net Gains/Losses goes straight to the module with account 1. The action
// is 1 for entering, 2 for reviewing and 3 for reconciling.
TEST_F(MenuTest, FinalEntriesLoadTheirModulesWithTheHandOver) {
  const DispatchCase cases[] = {
      {"D{Enter}F{Enter}B{Enter}{Enter}", entry::kTxnRpt, 57, 2, -1, 3, "Transaction Entries", "DFB"},
      {"A{Enter}F{Enter}D{Enter}{Enter}", entry::kCheckPrinting, 28, 3, -1, 4, "Credit Cards", "AFD"},
      {"A{Enter}B{Enter}F{Enter}C{Enter}{Enter}", entry::kTransactionModule, 32, 11, 1, 5, kMonthTable, "ABFC"},
      {"A{Enter}B{Enter}F{Enter}I{Enter}", entry::kTransactionModule, 39, 6, 1, 1, kMonthTable, "ABFI"},
      {"A{Enter}C{Enter}B{Enter}{Right}{Enter}", entry::kTransactionModule, 26, 5, 2, 2, kMonthTable, "ACB"},
      {"A{Enter}D{Enter}C{Enter}{Enter}", entry::kTransactionModule, 30, 9, 3, 6, "Reconcile March Statement", "ADC"},
      {"D{Enter}A{Enter}", entry::kStmtRpt, 60, 1, -1, -1, "Income Statement", "DA"},
      {"D{Enter}C{Enter}", entry::kStmtRpt, 61, 2, -1, -1, "Balance Sheet", "DC"},
      {"D{Enter}F{Enter}G{Enter}", entry::kTxnRpt, 53, 1, -1, -1, "Transaction Entries", "DFG"},
      {"D{Enter}F{Enter}F{Enter}C{Enter}{Enter}", entry::kTxnRpt, 57, 2, -1, 5, "Transaction Entries", "DFFC"},
      {"D{Enter}G{Enter}", entry::kTrialRpt, 59, 1, -1, -1, "Transactions by Account", "DG"},
      {"D{Enter}H{Enter}", entry::kTxnRpt, 58, 3, -1, -1, "Transactions by Payee or Payor", "DH"},
      {"D{Enter}B{Enter}", entry::kListRpt, 35, 1, -1, -1, "Income Tax Reports", "DB"},
      {"D{Enter}I{Enter}", entry::kAssetRpt, 34, 1, -1, -1, "Asset/Liability Reports", "DI"},
      {"D{Enter}J{Enter}", entry::kAutoReportModule, 4, 1, -1, -1, "Automatic Reports", "DJ"},
      {"B{Enter}", entry::kAccountInfo, 5, 1, -1, -1, "Account Information", "B"},
      {"E{Enter}", entry::kTailoring, 45, 1, -1, -1, "Chart of Accounts", "E"},
      {"C{Enter}A{Enter}", entry::kInterchange, 18, 1, -1, -1, "Create DIF Files", "CA"},
      {"C{Enter}B{Enter}", entry::kFileUtil, 21, 1, -1, -1, "Reconfigure Your System", "CB"},
      {"C{Enter}C{Enter}", entry::kNewYear, 33, 1, -1, -1, "Begin a New Year", "CC"},
      {"C{Enter}D{Enter}", entry::kAccountSelection, 22, 1, -1, -1, "Start Again With New Accounts", "CD"},
      {"C{Enter}H{Enter}", entry::kConfiguration, 10, 4, -1, -1, "Add or Update Your Password", "CH"},
      {"A{Enter}E{Enter}", entry::kPeriodicEntry, 23, 1, -1, -1, "Set Up Transactions", "AE"},
  };
  // The tests build the expected text with the same function from the same month names, so it
  // follows the machine's settings.
  const std::string months = dates::BuildFullMonthNames(m.state().MonthNames);
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(std::string("keys ") + c.keys);
    m.state().MenuPath.clear();  // as if the module had been left with the Master Menu key
    // Action and account are reset so that a value left by the case before cannot pass for a
    // result of this one. Account 1 is no checking, savings, escrow or card account, so the
    // choosers begin with their first candidate.
    m.state().TransactionAction = 0;
    m.state().CurrentAccount = 1;
    const Outcome o = Call(c.keys);
    ASSERT_TRUE(o.switched_to) << m.ScreenDump();
    const SharedState& b = m.state();
    EXPECT_EQ(*o.switched_to, c.module);
    EXPECT_EQ(b.FunctionCode, c.function_code);
    EXPECT_EQ(b.GroupPosition, c.group_position);
    if (c.transaction_action >= 0) {
      EXPECT_EQ(b.TransactionAction, c.transaction_action);
    }
    if (c.current_account >= 0) {
      EXPECT_EQ(b.CurrentAccount, c.current_account);
    }
    EXPECT_EQ(b.ItemCaption, std::string(c.item_caption) == kMonthTable ? months : std::string(c.item_caption));
    EXPECT_EQ(b.HandoverText, months);
    // The path holds one letter for each menu entry taken; keys used in the account chooser leave
    // no trace in it.
    EXPECT_EQ(b.MenuPath, c.path);
    if (c.function_code != 53) {
      // The value is 15 + 96 = 111, with 3 as the number of March, the active month. The entry for
      // all accounts, code 53, is left out of this check.
      EXPECT_EQ(b.DefaultEntryDate, 15 + 32 * 3);
    }
  }
}

// The status set in the first call has to survive into the second, which ends in the module
// switch. The account name is handed over padded to 26 characters.
TEST_F(MenuTest, EnterTransactionsHandsOverTheFirstStatusAndEntry39TheEquityAccount) {
  Call("A{Enter}B{Enter}G{Enter}{Right}{Enter}");  // status O
  const Outcome o = Call("A{Enter}B{Enter}F{Enter}I{Enter}");
  ASSERT_TRUE(o.switched_to);
  EXPECT_EQ(m.state().DefaultStatus, "O");
  EXPECT_EQ(m.state().CurrentAccount, 1);
  EXPECT_EQ(m.state().AccountName, "NET GAINS/LOSSES          ");
}

TEST_F(MenuTest, AGivenUpLoadComesBackToTheSameEntry) {
  // With the program file gone, loading the Balance Sheet module cannot succeed. Esc then gives up
  // the load, and the call has to end at the menu without a switch.
  std::filesystem::remove(m.ProgramDir() / "stmtwick");
  const Outcome o = Call("D{Enter}C{Enter}{Esc}");
  ASSERT_TRUE(o.script_ended);
  EXPECT_NE(m.Row(4).find("Reports"), std::string::npos);
  EXPECT_NE(m.Row(21).find("Determine your net worth"), std::string::npos) << "the bar is on Balance Sheet";
}

// All letters but the last open their menus, and the last one only places the bar: DF shows
// Reports with the bar on Transaction Entries, whose own menu stays closed.
TEST_F(MenuTest, TheMenuReplaysThePathAModuleCameBackWith) {
  m.state().MenuPath = "DF";
  // The queue is filled beforehand so that finding it empty afterwards proves that the menu
  // cleared it.
  m.state().ReportQueue = std::string(21, '\x11');
  Call("");
  EXPECT_NE(m.Row(4).find("Reports"), std::string::npos);
  EXPECT_NE(m.Row(21).find("Print or display your transaction register"), std::string::npos);
  EXPECT_EQ(m.state().ReportQueue, "") << "emptied at every entry";
  EXPECT_EQ(m.state().PayeeName, std::string(26, ' '));
  EXPECT_EQ(m.state().StatusLineMode, 3);
}

// --- The account chooser -----------------------------------------------------------

TEST_F(MenuTest, TheAccountChooserScansWithWrapAround) {
  // Candidates come in name order, not by index, so Business Checking, index 3, is the first of
  // the two.
  Call("A{Enter}B{Enter}B{Enter}");  // Enter March Transactions, Checking
  EXPECT_EQ(m.TextAt(20, 23, 8), "Checking");
  EXPECT_EQ(m.TextAt(20, 32, 26), "Business Checking         ");
  EXPECT_EQ(m.TextAt(19, 32, 9), "  1 of  2");
  EXPECT_NE(m.Row(24).find(" Scan Left"), std::string::npos);
  EXPECT_NE(m.Row(25).find(" Scan Right"), std::string::npos);
  struct Step {
    const char* key;
    const char* name;
    const char* place;
  };
  // The places follow from wrapping at both ends: 1 to 2, from 2 round to 1, and with Left from 1
  // back to 2.
  const Step steps[] = {{"{Right}", "Main Checking", "  2 of  2"},
                        {"{Right}", "Business Checking", "  1 of  2"},
                        {"{Left}", "Main Checking", "  2 of  2"}};
  // The keys grow by one arrow per step and each call types them all again from the Master Menu.
  // The expected places therefore count from the first candidate, which means an arrow without
  // Enter may not change where the next call starts.
  std::string keys = "A{Enter}B{Enter}B{Enter}";
  for (const Step& st : steps) {
    keys += st.key;
    Call(keys);
    EXPECT_EQ(m.TextAt(20, 32, std::string(st.name).size()), st.name) << keys;
    EXPECT_EQ(m.TextAt(19, 32, 9), st.place) << keys;
  }
  const Outcome o = Call(keys + "{Enter}");
  ASSERT_TRUE(o.switched_to);
  EXPECT_EQ(m.state().CurrentAccount, 2);
}

// None of the test accounts has a number of this kind. Enter must beep and stay in the chooser,
// and only Esc leads back to the menu it was opened from.
TEST_F(MenuTest, AKindWithoutAccountsCannotBeAccepted) {
  const Outcome o = Call("A{Enter}B{Enter}F{Enter}G{Enter}{Enter}");  // Accounts Payable
  ASSERT_TRUE(o.script_ended);
  EXPECT_EQ(m.TextAt(21, 10, 16), "** None Found **");
  // The caption is set flush right before the name in column 32: 16 characters from column 15 and
  // the 8 of Checking from column 23 both end in column 30.
  EXPECT_EQ(m.TextAt(20, 15, 16), "Accounts Payable");
  EXPECT_EQ(m.Beeps(), 1u) << "Enter with no candidate";
  Call("A{Enter}B{Enter}F{Enter}G{Enter}{Esc}");
  EXPECT_NE(m.Row(4).find("Other Accounts"), std::string::npos) << "back in the menu";
  EXPECT_EQ(m.state().StatusLineMode, 3);
}

// The single candidate is already stored as the current account without an Enter, and an arrow key
// reports Not Valid instead of moving.
TEST_F(MenuTest, OneCandidateIsChosenAtOnceAndCannotBeScanned) {
  Call("A{Enter}F{Enter}D{Enter}{Right}");  // Print Checks, Credit Cards
  EXPECT_EQ(m.TextAt(20, 32, 9), "Visa Card");
  EXPECT_EQ(m.TextAt(21, 10, 16), "** Not Valid ** ");
  EXPECT_EQ(m.state().CurrentAccount, 4);
}

// The number typed is the account index of the diskette, which runs from 1 to 8 here, and not the
// place in the list. The first Enter ends the number and the second accepts the account shown.
TEST_F(MenuTest, InExpertModeAnAccountIndexCanBeTyped) {
  m.state().ExpertMode = 1;  // letters choose at once
  Call("ABB9{Enter}");
  EXPECT_EQ(m.Beeps(), 1u) << "9 is not a checking account";
  const Outcome o = Call("ABB2{Enter}{Enter}");
  EXPECT_EQ(m.TextAt(20, 32, 13), "Main Checking");
  ASSERT_TRUE(o.switched_to);
  EXPECT_EQ(m.state().CurrentAccount, 2);
  m.state().ExpertMode = 7;
  // The call before ended in a module switch and left its path, which would be replayed and put
  // the keys below into the wrong menu.
  m.state().MenuPath.clear();
  // Beeps add up over the calls of one machine, so only the difference counts from here on.
  const size_t beeps = m.Beeps();
  Call("A{Enter}B{Enter}B{Enter}3");
  EXPECT_EQ(m.Beeps(), beeps + 1) << "no typing without expert mode: KEY NOT AVAILABLE";
  EXPECT_EQ(m.TextAt(20, 32, 13), "Main Checking") << "the chooser starts on the current account";
}

// --- The status chooser and the active month ------------------------------------

TEST_F(MenuTest, TheStatusChooserStepsAndStoresTheLetter) {
  Call("A{Enter}B{Enter}G{Enter}");
  EXPECT_EQ(m.TextAt(19, 10, 18), "Select Transaction");
  EXPECT_EQ(m.TextAt(19, 32, 15), " C  O  P  E  F ");
  EXPECT_EQ(m.TextAt(21, 2, 78), "C - Cleared O - Outstanding P - For Printing E - Electronic Banking F - Future");
  struct Case {
    const char* keys;
    char letter;
  };
  // The letter stays from one call to the next: P, back to O, over C to F, over to C.
  const Case cases[] = {{"{Right}{Right}{Enter}", 'P'},
                        {"{Left}{Esc}", 'O'},
                        {"{Left}{Left}{Enter}", 'F'},
                        {"{Right}{Enter}", 'C'}};
  std::string keys;
  for (const Case& c : cases) {
    keys = std::string("A{Enter}B{Enter}G{Enter}") + c.keys;
    Call(keys);
    EXPECT_EQ(m.state().DefaultStatus, std::string(1, c.letter)) << keys;
    EXPECT_TRUE(ScreenHas(std::string("Select Transaction Status (") + c.letter + ")")) << keys;
  }
  // In expert mode a status can be typed as a letter. Lower case is accepted and stored as a
  // capital, and a letter outside the five beeps. The count of 1 also shows that none of the steps
  // above beeped.
  m.state().ExpertMode = 1;
  Call("ABGx");
  EXPECT_EQ(m.Beeps(), 1u) << "x is no status";
  Call("ABGe");
  EXPECT_EQ(m.state().DefaultStatus, "E");
}

// Here the choice changes the shared active month itself, and captions and heading have to follow
// within the same call.
TEST_F(MenuTest, SelectingAnotherMonthRebuildsTheMonthCaptions) {
  Call("A{Enter}A{Enter}{Down}{Enter}");
  EXPECT_EQ(m.state().ActiveMonth, 4);
  EXPECT_TRUE(Listed('B', "Enter April Transactions"));
  EXPECT_TRUE(Listed('D', "Reconcile April Statement"));
  EXPECT_NE(m.Row(6).find("Household Books for April"), std::string::npos);
}

// --- Pure parts --------------------------------------------------------------------

TEST(MenuTree, TheGroupLookupFollowsTheGroupOrder) {
  // One code can belong to several groups, and the flag decides which is found. Code 26, Checking,
  // gives the transaction module at position 5 with the flag and check printing at position 1
  // without it; the dispatch test sees the same position 5 on the way ACB.
  struct Case {
    int key;
    bool transaction_groups;
    int module, position;
  };
  const Case cases[] = {
      {26, true, entry::kTransactionModule, 5}, {26, false, entry::kCheckPrinting, 1},
      {28, false, entry::kCheckPrinting, 3},    {57, false, entry::kTxnRpt, 2},
      {11, true, entry::kConfiguration, 5},     {47, true, entry::kTransactionModule, 13},
      {6, true, entry::kExitModule, 1},         {59, true, entry::kTrialRpt, 1},
  };
  for (const Case& c : cases) {
    const auto found = FindModule(c.key, c.transaction_groups);
    // The lookup returns an optional, so it has to hold a value before the lines below read it.
    ASSERT_TRUE(found) << c.key;
    EXPECT_EQ(found->module, c.module) << c.key;
    EXPECT_EQ(found->position, c.position) << c.key;
  }
  EXPECT_FALSE(FindModule(14, true)) << "Select Another Month is served by mainmenu";
  EXPECT_FALSE(FindModule(11, false));
}

// The pairs test the edges of the number ranges: 9999 is still an asset for kind 36 and 10000 is
// not, 12510 is still payable and 12511 is not. Kinds overlap on purpose of the chart: 102 fits
// Checking, and it also lies inside the range of kind 36.
TEST(MenuTree, AccountKindsAcceptTheirNumbers) {
  struct Case {
    int kind, number;
    bool accepted;
  };
  const Case cases[] = {
      {25, 101, true},   {25, 2502, true},  {25, 102, false},   {26, 2504, true},  {28, 10101, true},
      {30, 120, true},   {30, 130, true},   {30, 131, false},   {31, 499, true},   {32, 170, true},
      {36, 0, true},     {36, 9999, true},  {36, 10000, false}, {37, 12510, true}, {37, 12511, false},
      {38, 19999, true}, {40, 2515, true},  {41, 200, true},    {41, 300, false},  {14, 101, false},
      {26, 0, false},    {26, 102, true},   {26, 103, false},  {26, 2502, false},
  };
  for (const Case& c : cases) EXPECT_EQ(KindAccepts(c.kind, c.number), c.accepted) << c.kind << " " << c.number;
}

// A number too wide for its field loses its leading digits, so 1234 in three places becomes 234. A
// minus sign takes one of the places. The menu strings below consist of such fields, three
// characters wide.
TEST(MenuTree, NumbersAreRightAlignedWithTheirSignPosition) {
  EXPECT_EQ(RightAligned(75, 3), " 75");
  EXPECT_EQ(RightAligned(5, 5), "    5");
  EXPECT_EQ(RightAligned(-3, 5), "   -3");
  EXPECT_EQ(RightAligned(1234, 3), "234");
  EXPECT_EQ(RightAligned(0, 2), " 0");
}

// An items string is a count followed by that many function codes, three characters each: the
// first one announces 7 entries and lists 2, 5, 19, 15, 45, 3 and 6. A links string has no count
// and gives for each entry the number of the menu it opens, with 6 where there is no submenu.
TEST(MenuTree, MenuStringsOfBothEditions) {
  MenuTexts t;
  t.BuildMenus(false);
  EXPECT_EQ(t.Tables().items[0], "  7  2  5 19 15 45  3  6");
  EXPECT_EQ(t.Tables().links[0], "  2  6  1  3  6  6  6");
  EXPECT_EQ(t.Tables().items[6], "  1");
  EXPECT_EQ(t.Tables().items[11], " 10 14 40 32 41 31 36 37 38 39 47");
  // The same object is built again for the personal edition, so the first tables must be replaced,
  // not extended. Count and codes shrink together: code 3 is gone and the count falls from 7 to 6.
  t.BuildMenus(true);
  EXPECT_EQ(t.Tables().items[0], "  6  2  5 19 15 45  6");
  EXPECT_EQ(t.Tables().items[1], "  8 21 33 22  7  8  9 10 11");
  EXPECT_EQ(t.Tables().items[3], "  9 60 35 61 54 55 57 59 58 34");
  // The sixth of the nine reports, Transaction Entries, is the only one with a submenu, number 10.
  EXPECT_EQ(t.Tables().links[3], "  6  6  6  6  6 10  6  6  6");
}

}  // namespace
}  // namespace tw::mainmenu::test
