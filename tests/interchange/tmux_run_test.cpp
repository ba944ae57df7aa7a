// Create DIF Files through the real programs in an 80x25 tmux pane:
// start-up, Utilities, Create DIF Files, the chart of accounts to CHART.DIF;
// then Exit. The file is read back by Gnumeric where it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/tmux_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBook = R"(
owner = "PAT SAMPLE"
first_month = 1
year = 1988
active_month = 3

[equity]
name = "OWNERS EQUITY"
number = 19998
start = 0.00

[[group]]
number = 100
name = "CASH"
[[category]]
number = 102
name = "Checking"
[[group]]
number = 30100
name = "HOUSING"
[[category]]
number = 30103
name = "Utilities"

[[account]]
name = "CHECKING"
category = 102
start = 1000.00
[[account]]
name = "UTILITIES"
category = 30103

[[batch]]
month = 2
register = "CHECKING"
transaction = [
  { date = "1988-02-02", check = 1001, status = "C", amount = 31.40, account = "UTILITIES" },
]
)";

TEST(InterchangeRun, TheChartToADifFileFromTheMasterMenu) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(kBook, "dif")), data, true);

  ASSERT_TRUE(tmux.StartAtMasterMenu(data, "03-15-1988 10:30:00", "--edition professional"));
  ASSERT_TRUE(tmux.Steps({
      {"C Enter A Enter", "Chart of Accounts and Balances"},  // Utilities, Create DIF Files
      {"B Enter", "Enter name of DIF file:"},
      {"C H A R T Enter", "rows written to B:CHART.DIF"},
      {"Escape", "Transactions of All Accounts"},
      {"Escape", "Reconfigure Your System"},  // back in Utilities
  }));
  // Nothing of the books changed: no backup reminder on the way out.
  tmux.Keys("Escape G Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT-STATUS=0")) << tmux.Capture();

  std::ifstream in(data / "CHART.DIF", std::ios::binary);
  const std::string dif((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(dif.substr(0, 7), "TABLE\r\n");
  // CHECKING: 1,000.00 at the end of January, 968.60 from February on.
  EXPECT_NE(dif.find("1,0\r\n\"CHECKING\"\r\n0,1000.00\r\nV\r\n0,968.60\r\nV\r\n0,968.60\r\nV\r\n"), std::string::npos) << dif;
  EXPECT_NE(dif.find("1,0\r\n\"UTILITIES\"\r\n0,0.00\r\nV\r\n0,31.40\r\nV\r\n0,31.40\r\nV\r\n"), std::string::npos) << dif;
  EXPECT_EQ(dif.substr(dif.size() - 11), "-1,0\r\nEOD\r\n");
}

}  // namespace
}  // namespace tw::test
