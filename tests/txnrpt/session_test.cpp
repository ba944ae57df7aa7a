// txnrpt: whole sessions in one process, from the module's entry to the
// return entry, as mainmenu starts it for its three entries.
#include <gtest/gtest.h>

#include "framework/report/autoreport.h"
#include "framework/state/session.h"
#include "outside/standins.h"
#include "tests/support/records.h"
#include "tests/txnrpt/fixture.h"
#include "txnrpt/txnrpt.h"

namespace tw::test {
namespace {

class TxnSession : public ::testing::Test {
 protected:
  TxnSession() {
    const SharedState& st = m.state();
    registry.Add(st.ModuleTable[entry::kTxnRpt], &txnrpt::TxnRpt);
    registry.Add(st.ModuleTable[entry::kReturn], &outside::ReturnEntry);
    registry.Add(st.ModuleTable[entry::kMainMenu], &MenuReached);
    m.InstallProgram(entry::kTxnRpt);
    m.InstallProgram(entry::kReturn);
    m.InstallProgram(entry::kMainMenu);
    m.state().MenuPath = "DFB";  // the master-menu path of "Transaction Entries"
    m.state().PrinterCount = 1;  // device menu: Screen, Disk, Printer
  }
  int Run(std::string_view keys) {
    m.keys().Type(keys);
    try {
      return RunInProcess(m.session(), registry, entry::kTxnRpt);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }
  bool ScreenHas(std::string_view text) const {
    for (int row = 1; row <= 25; ++row)
      if (m.Row(row).find(text) != std::string::npos) return true;
    return false;
  }
  TxnMachine m{true};
  ModuleRegistry registry;
};

// Keys that halt a running report with the Space Bar and go on again, once
// for each of `polls` key polls; then `last` is pressed at the next poll.
std::string HaltsThen(int polls, std::string_view last) {
  std::string keys;
  for (int i = 0; i < polls; ++i) keys += "{Busy}{Space}{Space}";
  return keys + "{Busy}" + std::string(last);
}

// The listing menu of the register modes: A range, B output, C register,
// D status selection, E by status, F by batch, G with distributions.
TEST_F(TxnSession, DistributionsToADiskFileInOneWholePage) {
  m.state().RangeStart = 1;
  m.state().RangeEnd = 1;
  EXPECT_EQ(Run("B{Enter}B{Enter}DIST{Enter}G{Enter}{Enter}{Esc}"), kMenuReached);
  EXPECT_EQ(m.state().MenuPath, "DFB") << "left with the path it was entered with";
  EXPECT_EQ(m.state().RangeStart, 1);
  EXPECT_EQ(m.state().RangeEnd, 1);
  const std::vector<std::string> lines = m.DiskLines("DIST.PRN");
  ASSERT_EQ(lines.size(), 66u);
  std::vector<std::string> page = {
      "",  // the printer set-up string
      std::string(65, ' ') + "March 15, 1988",
      std::string(33, ' ') + "PAT SAMPLE",
      std::string(23, ' ') + "Transactions with Distributions ",  // 39 - 32 / 2
      std::string(35, ' ') + "CHECKING",
      std::string(18, ' ') + std::string(38, '-'),  // 4 more than the range line, centred on 37
      std::string(22, ' ') + "From:January 1986  To:January 1986",
      std::string(50, ' ') + "---- AMOUNT ----",
      report::Line().Put(1, "CHK #").Put(10, "DATE").Put(26, "PAYEE/PAYOR").Put(43, "STATUS").Put(51, "Deposit").Put(60, "Charge").Put(68, "DISTRIBUTION").Text(),
      std::string(79, '-'),
      report::Line().Put(6, "BEGINNING BALANCE").Put(46, "      1,000.00").Text(),
  };
  for (const std::string& l : JanuaryDistributionsBody()) page.push_back(l);
  page.resize(55);                                 // blank up to line 55
  page.resize(58);                                 // three empty footer lines
  page.push_back(std::string(36, ' ') + "Page 1");  // line 59
  page.resize(66);                                 // six empty lines and the 66th
  for (size_t i = 0; i < page.size(); ++i) EXPECT_EQ(lines[i], page[i]) << "line " << i + 1;
}

// The register lists the transaction lines alone: the distribution and memo
// files are read only for the listing with distributions.
TEST_F(TxnSession, OnlyTheListingWithDistributionsReadsTheChains) {
  auto counts = [&] {
    return std::vector<long>{m.files().OperationCount("DIS0.DAT"), m.files().OperationCount("MEM0.DAT")};
  };
  m.state().RangeStart = 1;
  m.state().RangeEnd = 1;
  const std::vector<long> before = counts();
  EXPECT_EQ(Run("B{Enter}B{Enter}REG{Enter}C{Enter}{Enter}{Esc}"), kMenuReached);
  // Check 101 of Jan 5, 100.00 from the beginning 1,000.00.
  const std::string line = LineStarting(m.DiskLines("REG.PRN"), " 101 Jan  5 86 CITY POWER");
  EXPECT_NE(line.find("100.00        900.00"), std::string::npos) << line;
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(Run("B{Enter}B{Enter}DIST{Enter}G{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<long> after = counts();
  EXPECT_GT(after[0], before[0]);
  EXPECT_GT(after[1], before[1]);
}

TEST_F(TxnSession, StatusSelectionWritesItsLetterIntoTheMenu) {
  // D: the status screen; Right moves from C to O; Enter takes it. Then the
  // listing by status (its caption now carries the O) to a disk file.
  EXPECT_EQ(Run("B{Enter}B{Enter}STAT{Enter}D{Enter}{Right}{Enter}E{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = m.DiskLines("STAT.PRN");
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[3], std::string(26, ' ') + "Transactions by Status (O) ");
  EXPECT_EQ(lines[10], report::Line().Put(1, "1234").Put(6, "Jan 20 86").Put(16, "CORNER MARKET").Put(44, "O").Put(53, "       150.00").Put(66, "       -150.00").Text());

  // Scanning wraps from C to F; a letter outside expert mode only beeps.
  EXPECT_EQ(Run("D{Enter}{Left}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(18, 10, 18), "Transaction Status");
  EXPECT_EQ(m.TextAt(18, 32, 21), " C  O  T  R  E  P  F ");
  EXPECT_EQ(m.Attr(18, 51), m.Attr(18, 50)) << "F is highlighted";
  EXPECT_NE(m.Attr(18, 50), m.Attr(18, 33)) << "C is not";
  const size_t beeps = m.Beeps();
  EXPECT_EQ(Run("D{Enter}t"), platform::ScriptEnded::kExitStatus);
  EXPECT_GT(m.Beeps(), beeps);
}

TEST_F(TxnSession, ExpertLetterAndAStatusWithoutTransactions) {
  // In expert mode letters choose menu entries at once and a status letter
  // is taken as typed. Nothing is transmitted: " No Entries " and the range.
  m.state().ExpertMode = 1;
  EXPECT_EQ(Run("DtE"), platform::ScriptEnded::kExitStatus);
  const std::string text = " No Entries From:January 1986  To:March 1986 ";
  EXPECT_EQ(m.TextAt(24, static_cast<int>(41 - text.size() / 2), text.size()), text);
  // Last Menu goes back to the listing menu, and from there out of the module.
  EXPECT_EQ(Run("DtE{Esc}{Esc}"), kMenuReached);
}

TEST_F(TxnSession, AccountWithoutBatchesThisYearLeavesForTheMasterMenu) {
  m.state().CurrentAccount = book::kSavings;
  EXPECT_EQ(Run("C{Enter}"), platform::ScriptEnded::kExitStatus);
  const std::string text = " No Entries For SAVINGS This Year! ";
  EXPECT_EQ(m.TextAt(24, static_cast<int>(41 - text.size() / 2), text.size()), text);
  EXPECT_NE(m.Row(25).find(" - Menu"), std::string::npos);
  const size_t beeps = m.Beeps();
  EXPECT_EQ(Run("C{Enter}x{Esc}"), kMenuReached) << "one Last Menu leaves the module";
  EXPECT_GT(m.Beeps(), beeps) << "any other key beeps";
}

TEST_F(TxnSession, StatusLegendOnTheScreenBelowTheSummary) {
  m.state().CurrentAccount = book::kVisa;
  m.state().RangeStart = 2;
  m.state().RangeEnd = 2;
  EXPECT_EQ(Run("C{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_TRUE(ScreenHas("  CHARGES: Items=  1  Total=         45.00"));
  EXPECT_TRUE(ScreenHas("STATUS:C-Cleared  E-Electronic Payment, F-Future Transaction, O-Outstanding,"));
  EXPECT_TRUE(ScreenHas("       P-Check to be Printed, R-Check Printed, T-Transmitted, V-Void"));
}

TEST_F(TxnSession, AllAccountsOnTheScreenOneRegisterAtATime) {
  m.state().FunctionCode = 53;
  m.state().RangeStart = 2;
  m.state().RangeEnd = 2;
  // The first register ends with its summary and the page prompt; Page
  // Ahead shows the next register under its whole heading.
  EXPECT_EQ(Run("C{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.Row(4), std::string(35, ' ') + "CHECKING" + std::string(37, ' '));
  EXPECT_TRUE(ScreenHas("Changes in Account Balances/Transfers"));
  EXPECT_TRUE(ScreenHas(" - Page Ahead"));
  EXPECT_EQ(Run("C{Enter}{PgDn}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.Row(4), std::string(36, ' ') + "SALARY" + std::string(38, ' '));
  EXPECT_EQ(m.Row(10).substr(0, 34), "     BEGINNING BALANCE" + std::string(12, ' '));
  EXPECT_TRUE(ScreenHas("      2,000.00"));
  EXPECT_TRUE(ScreenHas(" - Page Ahead")) << "waiting before the card's register";
  EXPECT_EQ(m.state().CurrentAccount, book::kVisa) << "the register being listed";
}

TEST_F(TxnSession, AllAccountsOnThePrinterAskForPaperBeforeEachRegister) {
  m.state().FunctionCode = 53;
  m.state().RangeStart = 2;
  m.state().RangeEnd = 2;
  // B: change output, C: Report to Printer; C: the register. The prompt
  // comes before the first register and again before the second and third.
  EXPECT_EQ(Run("B{Enter}C{Enter}C{Enter}{Enter}{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_NE(m.Row(25).find(" Printer set and paper ready"), std::string::npos) << "asked before the third register";
  std::filesystem::remove(m.PrinterPath(1));
  m.state().MenuPath = "DFB";
  EXPECT_EQ(Run("C{Enter}{Enter}{Enter}{Enter}{Esc}"), kMenuReached) << "the printer stays chosen";
  std::vector<std::string> lines = CrLfLines(ReadBytes(m.PrinterPath(1)));
  ASSERT_EQ(lines.size(), 3u * 66);
  EXPECT_EQ(lines[66 + 3], std::string(36, ' ') + "SALARY");
  EXPECT_EQ(lines[132 + 3], std::string(35, ' ') + "VISA CARD");

  // Last Menu at the second prompt abandons the report: the first page ends
  // with the warning block, nothing of the second register is printed.
  std::filesystem::remove(m.PrinterPath(1));
  m.state().MenuPath = "DFB";
  EXPECT_EQ(Run("C{Enter}{Enter}{Esc}{Esc}"), kMenuReached);
  lines = CrLfLines(ReadBytes(m.PrinterPath(1)));
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[4], std::string(35, ' ') + "CHECKING");
  EXPECT_EQ(lines[55], std::string(76, '*'));
  EXPECT_EQ(lines[56], std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!");
  EXPECT_EQ(lines[57], std::string(21, ' ') + "INFORMATION MAY NOT BE COMPLETE !!");
}

// The payee/payor mode: A range, B output, C by payee, D by payor.
TEST_F(TxnSession, PayeeModeNamesTypedAndRefused) {
  m.state().FunctionCode = 58;
  m.state().ItemCaption = "Transactions by Payee or Payor";
  m.state().RangeStart = 1;
  m.state().RangeEnd = 2;
  EXPECT_EQ(Run(""), platform::ScriptEnded::kExitStatus);
  EXPECT_TRUE(ScreenHas("Transaction listings for March"));

  // A payee-only name for the payor listing: refused, the prompt again.
  EXPECT_EQ(Run("D{Enter}CITY{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(21, 30, 19), "*** Not a Payor ***");
  EXPECT_EQ(m.TextAt(19, 19, 18), "      Enter Payor:");
  // A name that is not in the index.
  EXPECT_EQ(Run("C{Enter}ZZZ{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(19, 38, 18), "ZZZ Name NOT found");

  // A name of both kinds serves the payor listing.
  EXPECT_EQ(Run("B{Enter}B{Enter}PAYOR{Enter}D{Enter}RIV{Enter}{Enter}{Esc}"), kMenuReached);
  const std::vector<std::string> lines = m.DiskLines("PAYOR.PRN");
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[4], std::string(25, ' ') + "RIVER BANK For/From:LOAN 44");
  EXPECT_EQ(lines[10], "     CHECKING");
  EXPECT_EQ(lines[12], report::Line().Put(1, "   3").Put(6, "Jan 25 86").Put(16, "RIVER BANK").Put(47, "       300.00").Text());
}

TEST_F(TxnSession, PayeeWithoutActivityInTheRange) {
  m.state().FunctionCode = 58;
  m.state().RangeStart = 4;
  m.state().RangeEnd = 4;
  EXPECT_EQ(Run("C{Enter}CORNER{Enter}"), platform::ScriptEnded::kExitStatus);
  EXPECT_EQ(m.TextAt(24, 19, 42), "No Activity From:April 1986  To:April 1986");
  EXPECT_EQ(Run("C{Enter}CORNER{Enter}{Esc}{Esc}"), kMenuReached) << "back to the listing menu, then out";
}

TEST_F(TxnSession, AutomaticReportsOfEveryModeThenTheEndOfTheQueue) {
  SharedState& st = m.state();
  auto entry = [](int menu_code, int report, int first, int last) {
    report::QueueEntry e;
    e.module = report::module_code::kTxnRpt;
    e.menu_code = menu_code;
    e.report = report;
    e.device = report::device::kDisk;
    e.range_first = first;
    e.range_last = last;
    e.account = book::kChecking;
    return e;
  };
  // Distributions of CHECKING for January (menu code 6: FunctionCode 57),
  // then the register of all accounts for February (menu code 10: 53, a new
  // set-up), then the payee listing of RIVER BANK (menu code 8: 58).
  report::QueueEntry payee = entry(8, 3, 1, 2);
  payee.payee = book::kRiverBank;
  st.DiskReportFile = "B:AUTO.";
  st.ReportQueue = report::EncodeEntry(entry(6, 2, 1, 1)) + report::EncodeEntry(entry(10, 1, 2, 2)) +
                   report::EncodeEntry(payee) + std::string(report::kEntryBytes, '\0') + std::string(1, '\0');
  EXPECT_EQ(Run(""), kMenuReached);
  EXPECT_EQ(st.ModuleTable[entry::kMainMenu].substr(0, 3), "MNU");
  const std::vector<std::string> lines = m.DiskLines("AUTO.PRN");
  // One page of distributions, three pages of registers, one page by payee.
  ASSERT_EQ(lines.size(), 5u * 66);
  const std::vector<std::string> body = JanuaryDistributionsBody();
  for (size_t i = 0; i < body.size(); ++i) EXPECT_EQ(lines[11 + i], body[i]) << "line " << 12 + i;
  EXPECT_EQ(lines[66 + 4], std::string(35, ' ') + "CHECKING");
  EXPECT_EQ(lines[132 + 3], std::string(36, ' ') + "SALARY");
  EXPECT_EQ(lines[198 + 3], std::string(35, ' ') + "VISA CARD");
  // Each automatic report starts with the set-up line; later pages of one
  // report do not.
  EXPECT_EQ(lines[264 + 3], std::string(28, ' ') + "Transactions by Payee ");
  EXPECT_EQ(lines[264 + 4], std::string(25, ' ') + "RIVER BANK For/From:LOAN 44");
}

TEST_F(TxnSession, AutomaticListingWithoutActivitySaysSoInTheFile) {
  // The payee listing of RIVER BANK for April, which has no transaction
  // then: nobody may be watching, so the page carries the message.
  SharedState& st = m.state();
  report::QueueEntry e;
  e.module = report::module_code::kTxnRpt;
  e.menu_code = 8;
  e.report = 3;
  e.device = report::device::kDisk;
  e.range_first = 4;
  e.range_last = 4;
  e.payee = book::kRiverBank;
  st.DiskReportFile = "B:AUTO.";
  st.ReportQueue = report::EncodeEntry(e) + std::string(report::kEntryBytes, '\0') + std::string(1, '\0');
  std::vector<AutoReportEnded> ends;
  m.session().auto_report_end_observer = [&](Session&, const AutoReportEnded& end) { ends.push_back(end); };
  EXPECT_EQ(Run(""), kMenuReached);
  const std::vector<std::string> lines = m.DiskLines("AUTO.PRN");
  ASSERT_EQ(lines.size(), 66u);
  const std::string text = "No Activity From:April 1986  To:April 1986";
  EXPECT_EQ(lines[3], std::string(28, ' ') + "Transactions by Payee ");
  size_t at = 0;
  while (at < lines.size() && lines[at] != text) ++at;
  ASSERT_LT(at, 55u) << "the message is a body line of the page";
  for (size_t i = at + 1; i < 55; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
  // Told once as a note, then as printed (the page carries the message).
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].kind, AutoReportEnded::Kind::kNote);
  EXPECT_EQ(ends[0].note, "Transactions by Payee: " + text);
  EXPECT_EQ(ends[1].kind, AutoReportEnded::Kind::kPrinted);
}

TEST_F(TxnSession, PrintedRegisterAbandonedEndsWithTheWarningBlock) {
  m.state().TestMode = 0;  // keys are read between lines only outside test mode
  m.state().PrinterSetup1 = "SETUP";
  // B: change output, C: Report to Printer; C: the register, ready. The
  // set-up line, the 10 heading lines and two transaction lines each poll
  // once; Last Menu at the third transaction line abandons the report.
  EXPECT_EQ(Run("B{Enter}C{Enter}C{Enter}{Enter}" + HaltsThen(1 + 10 + 2, "{Esc}") + "{Esc}"), kMenuReached);
  const std::vector<std::string> lines = CrLfLines(ReadBytes(m.PrinterPath(1)));
  ASSERT_EQ(lines.size(), 66u) << "one whole printed page";
  EXPECT_EQ(lines[0], "SETUP");
  EXPECT_EQ(lines[10], "     BEGINNING BALANCE" + std::string(43, ' ') + "      1,000.00");
  EXPECT_EQ(lines[11].substr(0, 4), " 101");
  EXPECT_EQ(lines[12].substr(0, 4), " Dep");
  for (size_t i = 13; i < 55; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1 << ": nothing after the halt";
  EXPECT_EQ(lines[55], std::string(76, '*'));
  EXPECT_EQ(lines[56], std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!");
  EXPECT_EQ(lines[57], std::string(21, ' ') + "INFORMATION MAY NOT BE COMPLETE !!");
  EXPECT_EQ(lines[58], std::string(36, ' ') + "Page 1");
  for (size_t i = 59; i < 66; ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
}

}  // namespace
}  // namespace tw::test
