// listrpt from the command line: `--auto-reports` runs its lists with
// nobody at the keyboard, between the reports of other modules.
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

report::QueueEntry Entry(int menu, int report, int device) {
  report::QueueEntry e;
  e.module = report::module_code::kListRpt;
  e.menu_code = menu;
  e.report = report;
  e.device = device;
  e.month = 3;
  return e;
}

TEST(ListUnattended, AccountAndPayeeListsOnTheDemoBooks) {
  HeadlessSession m;
  m.InstallAllPrograms();
  MakeSampleBooks(m.DataDir());
  platform::MachineConfig machine = m.UnattendedMachine();

  // Menu code 4 (account names) report 4, then menu code 5 (payee/payor
  // names) report 5: the module sets itself up again for the second menu.
  std::string message;
  EXPECT_EQ(outside::RunUnattended(m.state(), machine, {Entry(4, 4, 1), Entry(5, 5, 3), Entry(3, 6, 3)}, message), 0) << message;
  EXPECT_EQ(message, "3 report(s) printed; written: " + (m.DataDir() / "REPORT.PRN").string());

  std::ifstream in(m.DataDir() / "REPORT.PRN", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t chart = text.find("Master Chart of Accounts"), periodic = text.find("Periodic Transactions-Date Order");
  EXPECT_NE(chart, std::string::npos);
  EXPECT_NE(periodic, std::string::npos);
  EXPECT_LT(chart, periodic) << "the lists come in the order of the queue";
  EXPECT_LT(periodic, text.find("Master Income Tax Summary"));
  EXPECT_NE(text.find("LIABILITIES"), std::string::npos);
  EXPECT_EQ(CrLfLines(text, false).size() % 66, 0u) << "whole pages only";
}

// A printer command that fails has printed nothing: the unattended run
// says so and ends with a non-zero status, for every way of failing.
TEST(ListUnattended, APrinterCommandThatFailsIsNotCountedAsPrinted) {
  HeadlessSession m;
  m.InstallAllPrograms();
  MakeSampleBooks(m.DataDir());
  for (const std::string printer : {"|false", "|sh -c \"cat >/dev/null; exit 1\"", "|/no/such/printer"}) {
    SCOPED_TRACE(printer);
    platform::MachineConfig machine = m.UnattendedMachine();
    machine.printer1 = printer;
    std::string message;
    EXPECT_NE(outside::RunUnattended(m.state(), machine, {Entry(4, 4, 2)}, message), 0) << message;
    EXPECT_EQ(message.find("printed;"), std::string::npos) << message;
    EXPECT_FALSE(message.empty());
  }
}

}  // namespace
}  // namespace tw::test
