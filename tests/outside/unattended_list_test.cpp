// Lists of automatic reports with nobody at the keyboard: every entry must
// name a report of its module's menu, checked before anything prints; the
// reports a list can name are documented as the modules' menus give them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/report/autoreport.h"
#include "outside/unattended.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

report::QueueEntry Entry(int module, int menu, int report) {
  report::QueueEntry e;
  e.module = module;
  e.menu_code = menu;
  e.report = report;
  e.device = report::device::kDisk;
  e.month = 3;
  e.range_first = 1;
  e.range_last = 12;
  return e;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The text between a line holding `begin` and the next line holding `end`.
std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
  const size_t b = text.find(begin);
  if (b == std::string::npos) return "(no " + begin + ")";
  const size_t from = text.find('\n', b) + 1;
  const size_t to = text.find(end, from);
  if (to == std::string::npos) return "(no " + end + ")";
  return text.substr(from, text.rfind('\n', to) + 1 - from);
}

TEST(UnattendedList, AnEntryThatNamesNoReportIsRefusedBeforeAnythingPrints) {
  using namespace report::module_code;
  struct Case {
    report::QueueEntry bad;
    std::string message;
  };
  const Case cases[] = {
      // Item 3 of the balance-sheet menu is the qualifier, item 12 the month.
      {Entry(kStmtRpt, 2, 3),
       "report 2 (stmtrpt menu 2 report 3): names \"Choose or Remove Account Qualifier\", which is not a report"},
      {Entry(kStmtRpt, 2, 12), "report 2 (stmtrpt menu 2 report 12): names \"Select Another Month\", which is not a report"},
      // The balance-sheet menu has no item 2 (that is the income menu's
      // "Balance Sheet"), the account lists no item 9.
      {Entry(kStmtRpt, 2, 2), "report 2 (stmtrpt menu 2 report 2): names no item of its menu"},
      {Entry(kListRpt, 4, 9), "report 2 (listrpt menu 4 report 9): names no item of its menu"},
      // The trial balance is not a menu of stmtrpt.
      {Entry(kStmtRpt, 7, 9), "report 2 (stmtrpt menu 7 report 9): menu 7 is not a menu of stmtrpt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    HeadlessSession m;
    m.InstallAllPrograms();
    MakeSampleBooks(m.DataDir());
    std::string message;
    // A good report first: it must not print either.
    const int status =
        outside::RunUnattended(m.state(), m.UnattendedMachine(), {Entry(kStmtRpt, 2, 13), c.bad}, message);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(message, c.message);
    EXPECT_FALSE(fs::exists(m.DataDir() / "REPORT.PRN")) << "nothing prints";
  }
}

TEST(UnattendedList, AListOfReportsStillPrintsAfterTheCheck) {
  using namespace report::module_code;
  HeadlessSession m;
  m.InstallAllPrograms();
  MakeSampleBooks(m.DataDir());
  std::string message;
  EXPECT_EQ(outside::RunUnattended(m.state(), m.UnattendedMachine(),
                                   {Entry(kStmtRpt, 2, 13), Entry(kTrialRpt, 7, 9), Entry(kStmtRpt, 11, 1)}, message),
            0)
      << message;
  EXPECT_EQ(message, "3 report(s) printed; written: " + (m.DataDir() / "REPORT.PRN").string());
  const std::string text = Slurp(m.DataDir() / "REPORT.PRN");
  const size_t analysis = text.find("BALANCE SHEET ANALYSIS"), trial = text.find("TRIAL BALANCE"),
               basis = text.find("ASSET COST BASIS");
  ASSERT_NE(analysis, std::string::npos);
  EXPECT_LT(analysis, trial);
  EXPECT_LT(trial, basis);
  EXPECT_NE(basis, std::string::npos);
}

TEST(UnattendedList, TheReadmeAndTheManPageNameEveryReportAListCanName) {
  HeadlessSession m;
  m.InstallAllPrograms();
  MakeSampleBooks(m.DataDir());
  const std::vector<outside::AutoReportItem> items = outside::AutoReportCatalogue(m.state(), m.UnattendedMachine());
  // A few rows worked out from the menus: the balance-sheet analysis is
  // item 13 of menu 2, Asset Cost Basis the one report of menu 11, the
  // trial balance item 9 of menu 7, the class reports 4..10 of menus 11, 12.
  const auto has = [&](int module, int menu, int report, const std::string& name) {
    return std::find(items.begin(), items.end(), outside::AutoReportItem{module, menu, report, name}) != items.end();
  };
  using namespace report::module_code;
  EXPECT_TRUE(has(kStmtRpt, 2, 13, "January Balance Sheet Analysis"));
  EXPECT_TRUE(has(kStmtRpt, 11, 1, "Asset Cost Basis"));
  EXPECT_TRUE(has(kTrialRpt, 7, 9, "Trial Balance"));
  EXPECT_TRUE(has(kTrialRpt, 12, 10, "All Accounts"));
  EXPECT_TRUE(has(kListRpt, 3, 13, "Schedule F"));
  EXPECT_TRUE(has(kAssetRpt, 9, 3, "Long-Term Investment Report"));
  EXPECT_FALSE(has(kStmtRpt, 2, 3, "Choose or Remove Account Qualifier"));
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& i) { return i.menu_code == 11 && i.module == kStmtRpt; }), 1);

  EXPECT_EQ(Between(Slurp(fs::path(TALLYWICK_SOURCE_DIR) / "README.md"), "<!-- auto-report numbers -->",
                    "<!-- end of auto-report numbers -->"),
            outside::CatalogueTable(items))
      << "README.md: the table is `tallywick --auto-report-numbers` on the demo books";
  EXPECT_EQ(Between(Slurp(fs::path(TALLYWICK_SOURCE_DIR) / "docs/man/tallywick.1"), ".\\\" auto-report numbers",
                    ".\\\" end of auto-report numbers"),
            ".nf\n" + outside::CatalogueManLines(items) + ".fi\n");
}

}  // namespace
}  // namespace tw::test
