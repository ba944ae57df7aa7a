// The automatic-report queue: taking entries, the progress marker, the
// hand-over between report modules and the prompt after an abandoned report.
#include "framework/report/autoreport.h"

#include <gtest/gtest.h>

#include "framework/state/loader.h"
#include "framework/state/module_table.h"
#include "platform/headless.h"
#include "tests/report/fixture.h"

namespace tw::report {
namespace {

using test::Machine;

// Fields not passed here keep the defaults of QueueEntry; tests that need an account, month or
// qualifier set them on the returned entry.
QueueEntry Entry(int module, int menu, int report, int device = device::kPrinter) {
  QueueEntry e;
  e.module = module;
  e.menu_code = menu;
  e.report = report;
  e.device = device;
  return e;
}

// Entries, the end entry and a taken count of 0.
std::string Queue(const std::vector<QueueEntry>& entries) {
  std::string q;
  for (const auto& e : entries) q += EncodeEntry(e);
  // An entry of all zero bytes ends the list. The byte after it counts the entries taken so far,
  // which is why the tests read progress from ReportQueue.back().
  q += std::string(kEntryBytes, '\0');
  q += '\0';
  return q;
}

TEST(QueueEntryTest, DecodeFields) {
  std::string b = EncodeEntry(QueueEntry{});
  // Two fields share each of the first four bytes, the first in the high four bits: 0x3B splits
  // into 3 and 11.
  b[0] = static_cast<char>(0x3B);  // listrpt, menu code 11
  b[1] = static_cast<char>(0x92);  // report 9, printer
  b[2] = static_cast<char>(0x47);  // status 4, month 7
  b[3] = static_cast<char>(0x2C);  // range 2 to 12
  // 200 does not fit a signed char, so decoding has to read the byte as unsigned to give 200 and
  // not -56.
  b[4] = static_cast<char>(200);
  // The payee takes two bytes, high byte first: 1 * 256 + 2 = 258.
  b[5] = 1;
  b[6] = 2;
  b.replace(7, 12, "ABC         ");
  const QueueEntry e = DecodeEntry(b);
  EXPECT_EQ(e.module, 3);
  EXPECT_EQ(e.menu_code, 11);
  EXPECT_EQ(e.report, 9);
  EXPECT_EQ(e.device, 2);
  EXPECT_EQ(e.status, 4);
  EXPECT_EQ(e.month, 7);
  EXPECT_EQ(e.range_first, 2);
  EXPECT_EQ(e.range_last, 12);
  EXPECT_EQ(e.account, 200);
  EXPECT_EQ(e.payee, 258);
  EXPECT_EQ(e.qualifier, "ABC") << "trailing blanks cut off";

  struct Case {
    std::string bytes;
    std::string qualifier;
  };
  // A qualifier that starts with a blank or a control character counts as empty, even with text
  // behind it. Control characters after the text are dropped like trailing blanks, and a text
  // filling all twelve bytes needs no terminator.
  for (const Case& c : {Case{" ABC        ", ""}, Case{std::string("\x1f") + "ABC        ", ""},
                        Case{"HOME/2\x01\x01     ", "HOME/2"}, Case{"ABCDEFGHIJKL", "ABCDEFGHIJKL"}}) {
    std::string bytes = b;
    bytes.replace(7, 12, c.bytes);
    EXPECT_EQ(DecodeEntry(bytes).qualifier, c.qualifier) << c.bytes;
  }
}

class AutoReportTest : public ::testing::Test {
 protected:
  // 60 is the function code that goes with menu code 1 of stmtrpt, so such an entry runs at once,
  // without a restart of the setup.
  AutoReportTest() { m.state.FunctionCode = 60; }
  Machine m;
};

TEST_F(AutoReportTest, EntryOfAnotherModuleIsHandedOver) {
  m.state.ReportQueue = Queue({Entry(module_code::kListRpt, 4, 2)});
  Report r(m.session);
  // The caller says it is stmtrpt but the entry belongs to listrpt. The take therefore points the
  // main menu slot at the other program and sets the function code that program needs, here 54 for
  // menu code 4.
  const AutoTake take = TakeAutoReport(m.session, r, module_code::kStmtRpt);
  EXPECT_EQ(take.kind, AutoTake::Kind::kLeave);
  EXPECT_EQ(m.state.ModuleTable[entry::kMainMenu], "LSTTWICK");
  EXPECT_EQ(m.state.FunctionCode, 54);
  // The count must stay at 0, because the module that is loaded next reads the same queue and has
  // to find this entry still waiting.
  EXPECT_EQ(static_cast<unsigned char>(m.state.ReportQueue.back()), 0u) << "nothing taken yet";
  m.InstallProgram(entry::kReturn);
  m.state.MenuPath.clear();
  try {
    // Leaving works by throwing ModuleSwitch, so control reaches FAIL only if the call returns
    // normally.
    LeaveReportModule(m.session, "BB");
    FAIL() << "no module switch";
  } catch (const ModuleSwitch& sw) {
    EXPECT_EQ(sw.entry, entry::kReturn);
  }
  EXPECT_EQ(m.state.MenuPath, "BB");
  EXPECT_EQ(m.state.StatusLineMode, 3);
}

TEST_F(AutoReportTest, TakesOwnEntriesAndMovesMarker) {
  QueueEntry first = Entry(module_code::kStmtRpt, 1, 4, device::kDisk);
  first.account = 7;
  first.payee = 300;
  first.month = 5;
  first.qualifier = "HOME";
  // The three entries cover three situations in turn: menu code 1 matches the current function
  // code, menu code 2 does not, and the last one matches again after the restart.
  m.state.ReportQueue = Queue({first, Entry(module_code::kStmtRpt, 2, 13), Entry(module_code::kStmtRpt, 2, 11)});
  Report r(m.session);

  AutoTake take = TakeAutoReport(m.session, r, module_code::kStmtRpt);
  ASSERT_EQ(take.kind, AutoTake::Kind::kReport);
  EXPECT_EQ(take.report, 4);
  EXPECT_EQ(take.entry.month, 5);
  EXPECT_EQ(m.state.OutputDevice, device::kDisk);
  EXPECT_EQ(r.DeviceName(), "B:REPORT.PRN");
  EXPECT_EQ(m.state.AccountIndex, 7);
  EXPECT_EQ(m.state.CurrentAccount, 7);
  EXPECT_EQ(m.state.PayeeNumber, 300);
  EXPECT_EQ(m.state.AccountQualifier, "HOME");
  EXPECT_TRUE(take.qualifier_changed);
  EXPECT_EQ(r.AutoReport, AutoRun::kRunning);
  // Entry n is marked on row 8 + n, so the first entry has its marker on row 9.
  EXPECT_EQ(m.Row(9)[0], '\x10');

  // Menu code 2 against FunctionCode 60: the module sets up again first.
  take = TakeAutoReport(m.session, r, module_code::kStmtRpt);
  EXPECT_EQ(take.kind, AutoTake::Kind::kRestartSetup);
  EXPECT_EQ(m.state.FunctionCode, 61);
  // The 1 stands for the first entry. A restart changes the function code to 61 but does not
  // advance the count, so the next call finds the same entry and this time can run it.
  EXPECT_EQ(static_cast<unsigned char>(m.state.ReportQueue.back()), 1u) << "the entry is still to be taken";
  take = TakeAutoReport(m.session, r, module_code::kStmtRpt);
  ASSERT_EQ(take.kind, AutoTake::Kind::kReport);
  EXPECT_EQ(take.report, 13);
  EXPECT_EQ(m.state.AccountQualifier, "") << "the entry's own (empty) qualifier";
  EXPECT_TRUE(take.qualifier_changed);
  EXPECT_EQ(m.Row(9)[0], ' ');
  EXPECT_EQ(m.Row(10)[0], '\x10');

  take = TakeAutoReport(m.session, r, module_code::kStmtRpt);
  ASSERT_EQ(take.kind, AutoTake::Kind::kReport);
  EXPECT_EQ(take.report, 11);
  // Entries 2 and 3 both have an empty qualifier, so nothing changes between them. The flag
  // compares with the qualifier in force before the take, not with an empty one.
  EXPECT_FALSE(take.qualifier_changed);
  EXPECT_EQ(m.Row(10)[0], ' ');
  EXPECT_EQ(m.Row(11)[0], '\x10') << "the marker stands on row 11 while entry 3 runs";

  // The end entry: back to the master menu.
  take = TakeAutoReport(m.session, r, module_code::kStmtRpt);
  // Reaching the end entry gives the same kLeave as a hand-over; what tells them apart is the
  // program name in the main menu slot.
  EXPECT_EQ(take.kind, AutoTake::Kind::kLeave);
  EXPECT_EQ(m.state.ModuleTable[entry::kMainMenu], "MNUTWICK");
}

TEST_F(AutoReportTest, PersonalEditionTakesNoQualifier) {
  // The Personal edition has no account qualifier: an entry that carries
  // one runs the report unqualified. Test mode keeps the qualifier.
  struct Case {
    int edition, test_mode;
    std::string qualifier;
  };
  // Only edition 0 with test mode off drops the qualifier; either a different edition or test mode
  // is enough to keep "HOME".
  for (const Case& c : {Case{0, 0, ""}, Case{1, 0, "HOME"}, Case{0, 1, "HOME"}}) {
    Machine mm;
    mm.state.FunctionCode = 60;
    mm.state.Edition = static_cast<Int>(c.edition);
    mm.state.TestMode = static_cast<Int>(c.test_mode);
    QueueEntry e = Entry(module_code::kStmtRpt, 1, 4, device::kDisk);
    e.qualifier = "HOME";
    mm.state.ReportQueue = Queue({e});
    Report r(mm.session);
    const AutoTake take = TakeAutoReport(mm.session, r, module_code::kStmtRpt);
    ASSERT_EQ(take.kind, AutoTake::Kind::kReport);
    EXPECT_EQ(mm.state.AccountQualifier, c.qualifier) << "edition " << c.edition << ", test mode " << c.test_mode;
  }
}

TEST_F(AutoReportTest, SpecialMenuCodes) {
  struct Case {
    int module, menu, report;
    Int function_code_before;
    int expected_report, special;
    Int function_code_after;
  };
  // Menu codes 11 and 12 add 16 to the report number, for example 4 + 16 = 20. Trialrpt and
  // listrpt also return a special class, 17 for menu code 11 and 18 for 12, and end with function
  // code 59, while stmtrpt gives class 0 and 61. The starting codes 17 and 18 match the menu
  // codes, so no restart comes first.
  for (const Case& c : {Case{module_code::kStmtRpt, 11, 0, 17, 16, 0, 61},
                        Case{module_code::kTrialRpt, 11, 4, 17, 20, 17, 59},
                        Case{module_code::kTrialRpt, 12, 10, 18, 26, 18, 59},
                        Case{module_code::kListRpt, 12, 5, 18, 21, 18, 59}}) {
    Machine mm;
    mm.state.FunctionCode = c.function_code_before;
    mm.state.ReportQueue = Queue({Entry(c.module, c.menu, c.report)});
    Report r(mm.session);
    const AutoTake take = TakeAutoReport(mm.session, r, c.module);
    ASSERT_EQ(take.kind, AutoTake::Kind::kReport) << "module " << c.module << " menu " << c.menu;
    EXPECT_EQ(take.report, c.expected_report) << "module " << c.module << " menu " << c.menu;
    EXPECT_EQ(take.special_class, c.special) << "module " << c.module << " menu " << c.menu;
    EXPECT_EQ(mm.state.FunctionCode, c.function_code_after) << "module " << c.module << " menu " << c.menu;
  }
}

TEST_F(AutoReportTest, DamagedQueueEndsInMasterMenu) {
  // The cases are a queue too short to hold an entry, a module number of 7, and menu codes just
  // outside the range at 0 and 14. Each ends the run like an end entry instead of raising an
  // error.
  for (const std::string& queue :
       {std::string("\x13"), Queue({Entry(7, 1, 1)}), Queue({Entry(module_code::kStmtRpt, 0, 1)}),
        Queue({Entry(module_code::kStmtRpt, 14, 1)})}) {
    Machine mm;
    mm.state.ReportQueue = queue;
    // The slot starts with another program's name, so the check below passes only if the take
    // really writes the master menu there.
    mm.state.ModuleTable[entry::kMainMenu] = "STMTWICK";
    Report r(mm.session);
    const AutoTake take = TakeAutoReport(mm.session, r, module_code::kStmtRpt);
    EXPECT_EQ(take.kind, AutoTake::Kind::kLeave);
    EXPECT_EQ(mm.state.ModuleTable[entry::kMainMenu], "MNUTWICK");
  }
}

TEST_F(AutoReportTest, AbandonedPromptTerminatesOrGoesOn) {
  // Menu code 2 goes with 61, so the first take returns a report directly instead of asking for a
  // restart.
  m.state.FunctionCode = 61;
  m.state.ReportQueue = Queue({Entry(module_code::kStmtRpt, 2, 13), Entry(module_code::kStmtRpt, 2, 11),
                               Entry(module_code::kListRpt, 4, 2)});
  Report r(m.session);
  ASSERT_EQ(TakeAutoReport(m.session, r, module_code::kStmtRpt).kind, AutoTake::Kind::kReport);
  r.AutoReport = AutoRun::kAbandoned;  // the user abandoned it
  m.keys.Type("x");   // ignored without a message
  // The prompt swallows the "x" and waits for another key. With the script used up, that wait
  // throws, which leaves the prompt on the screen for the checks that follow.
  EXPECT_THROW(TakeAutoReport(m.session, r, module_code::kStmtRpt), platform::ScriptEnded);
  EXPECT_EQ(m.TextAt(24, 4, 31), "(Esc) Terminate Report Printing");
  EXPECT_EQ(m.TextAt(25, 4, 35), "(Space Bar) Print Remaining Reports");
  EXPECT_EQ(m.Beeps(), 0u);

  // Space Bar: the next entry runs.
  m.keys.Type(" ");
  // The exception left the state at kAbandoned and the count at 1, so this call prompts again and
  // then takes entry 2.
  AutoTake take = TakeAutoReport(m.session, r, module_code::kStmtRpt);
  ASSERT_EQ(take.kind, AutoTake::Kind::kReport);
  EXPECT_EQ(take.report, 11);
  EXPECT_EQ(r.AutoReport, AutoRun::kRunning);

  // Last Menu: the rest is skipped and the run ends in the master menu.
  r.AutoReport = AutoRun::kAbandoned;
  m.keys.Type("{Esc}");
  take = TakeAutoReport(m.session, r, module_code::kStmtRpt);
  EXPECT_EQ(take.kind, AutoTake::Kind::kLeave);
  // Without the Esc, the third entry would have put LSTTWICK in this slot.
  EXPECT_EQ(m.state.ModuleTable[entry::kMainMenu], "MNUTWICK") << "listrpt's entry is skipped";
  EXPECT_EQ(m.keys.Remaining(), 0u);
}

// A whole run of automatic reports in one process: stmtrpt hands over to
// listrpt through the return entry, listrpt runs its report and the end
// entry brings back the master menu.
std::vector<std::string>* g_log = nullptr;

// The loop has no exit of its own: LeaveReportModule ends it by throwing. A kRestartSetup result
// needs no handling, since the take has already set the function code and the next pass takes the
// entry.
void RunQueue(Session& s, int module) {
  Report r(s);
  for (;;) {
    const AutoTake take = TakeAutoReport(s, r, module);
    if (take.kind == AutoTake::Kind::kLeave) LeaveReportModule(s, "B");
    if (take.kind == AutoTake::Kind::kReport)
      g_log->push_back(std::string(kNameCodes[static_cast<size_t>(module)]) + " report " +
                       std::to_string(take.report) + " fc " + std::to_string(s.state.FunctionCode));
  }
}
void StmtEntry(Session& s) { RunQueue(s, module_code::kStmtRpt); }
void ListEntry(Session& s) { RunQueue(s, module_code::kListRpt); }
// The slot decides where this leads: to listrpt after a hand-over, to the master menu after the
// end entry.
void ReturnEntry(Session& s) { ModuleLoad(s, entry::kMainMenu); }
void MainEntry(Session& s) { g_log->push_back("mainmenu " + s.state.MenuPath); }

TEST_F(AutoReportTest, HandOverBetweenModulesInOneRun) {
  std::vector<std::string> log;
  // The program functions take only the session, so they reach the log through this global. It
  // points at a local vector and is cleared again before the test returns.
  g_log = &log;
  for (int e : {entry::kStmtRpt, entry::kListRpt, entry::kReturn, entry::kMainMenu}) m.InstallProgram(e);
  ModuleRegistry programs;
  programs.Add("STMTWICK", StmtEntry);
  programs.Add("LSTTWICK", ListEntry);
  programs.Add("RETTWICK", ReturnEntry);
  programs.Add("MNUTWICK", MainEntry);
  m.state.FunctionCode = 60;
  m.state.ReportQueue = Queue({Entry(module_code::kStmtRpt, 1, 4), Entry(module_code::kListRpt, 4, 2)});
  EXPECT_EQ(RunInProcess(m.session, programs, entry::kStmtRpt), 0);
  // Stmtrpt runs entry 1 and leaves for entry 2. Listrpt then continues from the count kept in the
  // queue, with the function code 54 set during the hand-over, and the end entry leads to the main
  // menu with the path "B".
  EXPECT_EQ(log, (std::vector<std::string>{"STM report 4 fc 60", "LST report 2 fc 54", "mainmenu B"}));
  EXPECT_EQ(m.state.ModuleTable[entry::kMainMenu], "MNUTWICK");
  // Row 10 belongs to entry 2, so the marker position carries on across the module change, and the
  // end entry does not wipe it.
  EXPECT_EQ(m.Row(10)[0], '\x10');
  g_log = nullptr;
}

}  // namespace
}  // namespace tw::report
