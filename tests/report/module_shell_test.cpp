// The report-module shell: the way in and out, the device and qualifier
// entries, and the one restart protocol of automatic reports.
#include "framework/report/module_shell.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/state/loader.h"
#include "framework/state/module_table.h"
#include "platform/headless.h"
#include "tests/report/fixture.h"

namespace tw::report {
namespace {

using test::Machine;

// A module of two report menus, chosen by FunctionCode as stmtrpt's are:
// 60 shows entries 4 and 5, 61 shows entries 6 and 7; entry 2 opens the
// device menu (entries 8..11), entry 3 is the qualifier.
constexpr std::array<std::string_view, 12> kCaptions = {
    "", "", "", "Choose or Remove Account Qualifier", "Four", "Five", "Six", "Seven",
    "Report to Screen", "Report to Printer", "Report to Disk", "Report to Printer 2"};
constexpr std::array<int, 1> kPersonalLeavesOut = {5};
constexpr std::array<MenuDef, 3> kMenus = {{{"  4  2  3  4  5", kPersonalLeavesOut}, {"  1", {}}, {"", {}}}};
constexpr std::array<MenuDef, 3> kOtherMenus = {{{"  4  2  3  6  7", {}}, {"  1", {}}, {"", {}}}};
constexpr std::array<Opens, 1> kOpens = {{{2, 2}}};
constexpr ModuleTables kTables = {.module_code = module_code::kStmtRpt,
                                  .report_options = {},
                                  .captions = kCaptions,
                                  .description1 = {},
                                  .description2 = {},
                                  .menus = kMenus,
                                  .opens = kOpens,
                                  .output_entry = 2,
                                  .device_menu = 2,
                                  .first_device_entry = 8,
                                  .qualifier_entry = 3,
                                  .reports = {}};

std::vector<std::string>* g_log = nullptr;

class TestModule : public ReportModule {
 public:
  explicit TestModule(Session& s) : ReportModule(s, kTables) {}

 protected:
  void Setup() override {
    other_ = session().state.FunctionCode == 61;
    g_log->push_back("setup " + std::to_string(session().state.FunctionCode));
  }
  const MenuDef& Menu(int number) const override {
    return other_ ? kOtherMenus[static_cast<size_t>(number)] : kMenus[static_cast<size_t>(number)];
  }
  void Choose(const Choice& c) override {
    g_log->push_back("report " + std::to_string(c.entry) + (c.automatic ? " auto" : " menu") + " device " +
                     std::to_string(session().state.OutputDevice) + " caption " + report().OutputCaption());
  }
  void TakeAutomatic(const AutoTake& take, Choice&) override {
    g_log->push_back("month " + std::to_string(take.entry.month));
  }

 private:
  bool other_ = false;
};

void ModuleEntry(Session& s) {
  EntryCheck(s);
  TestModule(s).Run();
}
void ReturnEntry(Session& s) { ModuleLoad(s, entry::kMainMenu); }
void MainEntry(Session& s) { g_log->push_back("mainmenu " + s.state.MenuPath); }

QueueEntry Entry(int module, int menu, int report, int month) {
  QueueEntry e;
  e.module = module;
  e.menu_code = menu;
  e.report = report;
  e.device = device::kPrinter;
  e.month = month;
  return e;
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    g_log = &log;
    for (int e : {entry::kStmtRpt, entry::kReturn, entry::kMainMenu}) m.InstallProgram(e);
    programs.Add("STMTWICK", ModuleEntry);
    programs.Add("RETTWICK", ReturnEntry);
    programs.Add("MNUTWICK", MainEntry);
    m.state.FunctionCode = 60;
    m.state.MenuPath = "CB";  // the master-menu path it was entered by
    m.state.OutputDevice = device::kScreen;
  }
  ~ShellTest() override { g_log = nullptr; }
  int Run() {
    try {
      return RunInProcess(m.session, programs, entry::kStmtRpt);
    } catch (const platform::ScriptEnded&) {
      return platform::ScriptEnded::kExitStatus;
    }
  }
  Machine m;
  ModuleRegistry programs;
  std::vector<std::string> log;
};

TEST_F(ShellTest, AutomaticReportOfTheOtherMenuRestartsTheSetupOnceThenRunsIt) {
  // Report 4 of menu code 1 (FunctionCode 60), then report 6 of menu code 2
  // (61): the second taking changes FunctionCode, the module derives its
  // menus again and the entry is taken then. The end entry leaves for the
  // master menu with the path the module was entered by.
  std::string q = EncodeEntry(Entry(module_code::kStmtRpt, 1, 4, 3)) + EncodeEntry(Entry(module_code::kStmtRpt, 2, 6, 5));
  q += std::string(kEntryBytes, '\0') + std::string(1, '\0');
  m.state.ReportQueue = q;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"setup 60", "month 3", "report 4 auto device 2 caption Change Report Output From Printer ",
                                           "setup 61", "month 5", "report 6 auto device 2 caption Change Report Output From Printer ",
                                           "mainmenu CB"}));
  EXPECT_EQ(m.state.FunctionCode, 61);
  EXPECT_EQ(m.Row(9)[0], ' ') << "the marker moved on from entry 1";
  EXPECT_EQ(m.Row(10)[0], '\x10');
}

TEST_F(ShellTest, MenuChoicesDeviceAndLeaving) {
  // A opens the device menu (Screen, Disk, Printer: one printer): C chooses
  // the printer and the top menu comes back; C and D choose reports 4 and
  // 5; Esc leaves.
  m.state.PrinterCount = 1;
  m.state.TestMode = 1;
  m.state.Edition = 0;  // test mode keeps the qualifier and every report
  m.keys.Type("A{Enter}C{Enter}C{Enter}D{Enter}{Esc}");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"setup 60", "report 4 menu device 2 caption Change Report Output From Printer ",
                                           "report 5 menu device 2 caption Change Report Output From Printer ",
                                           "mainmenu CB"}));
}

TEST_F(ShellTest, PersonalEditionLeavesOutTheQualifierAndItsEntries) {
  m.state.TestMode = 0;
  m.state.Edition = 0;
  // The top menu is now: A output, B report 4 (the qualifier and report 5
  // are left out).
  m.keys.Type("B{Enter}{Esc}");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"setup 60", "report 4 menu device 1 caption Change Report Output From Screen ",
                                           "mainmenu CB"}));
  EXPECT_NE(m.Row(13).find("( B )   Four"), std::string::npos);
  EXPECT_EQ(m.Row(14).find_first_not_of(' '), std::string::npos) << "two entries only";
}

}  // namespace
}  // namespace tw::report
