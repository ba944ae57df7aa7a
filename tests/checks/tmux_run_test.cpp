// Print Checks through the real programs in an 80x25 tmux pane: start-up,
// Transactions, Print Checks, Checking; both checks confirmed, printed to
// the printer file on the continuous form, marked R; then Exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/files/records.h"
#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// Check 1002 is written first and is record 1, so the printout has to reverse the record order.
// Year and active month agree with the clock of 03-15-1988 given at the start.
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

[[payee]]
name = "CITY POWER"
for = "ACCT 4471"
[[payee]]
name = "WATER WORKS"

[[batch]]
month = 3
register = "CHECKING"
transaction = [
  { date = "1988-03-02", check = 1002, status = "P", payee = "WATER WORKS", amount = 31.40, account = "UTILITIES" },
  { date = "1988-03-01", check = 1001, status = "P", payee = "CITY POWER", amount = 1234.56, account = "UTILITIES" },
]
)";

// Binary mode keeps the CR LF pairs that CrLfLines splits at, and the bytes of TRN0.DAT as they
// are. A file that cannot be opened reads as an empty string, which the line count then reports.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(ChecksRun, TwoChecksPrintedAndMarkedFromTheMasterMenu) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  const fs::path printer = tmux.root() / "printer.txt";
  disktool::WriteDiskette(disktool::BuildDiskette(disktool::ParseDescription(kBook, "checks")), data, true);

  ASSERT_TRUE(tmux.StartAtMasterMenu(data, "03-15-1988 10:30:00", "--lpt1 " + printer.string()));
  // Each step types its keys and then waits for its text, so no key is sent before the screen it
  // is meant for. The texts therefore have to be new at each step: "1001" and "1002" tell the two
  // questions apart.
  ASSERT_TRUE(tmux.Steps({
      {"A Enter F Enter B Enter", "One Found"},  // Transactions, Print Checks, Checking
      {"Enter", "Print check 1001 (Y/N)?"},
      {"Y", "Print check 1002 (Y/N)?"},
      {"Y", "Check form:"},
      {"Enter", "Print to:"},
      {"Enter", "test pattern"},
      {"N", "Printer set and paper ready"},
      {"Enter", "Did all checks print correctly (Y/N)?"},
      {"Y", "2 Checks Marked (R) Printed"},
      {"Escape", "No Checks To Print For CHECKING In March"},
      {"Escape", "Money Market/Savings"},  // back in the Print Checks menu
  }));
  // The program has ended before the printer file and TRN0.DAT are read, so nothing is still being
  // written to them.
  ASSERT_TRUE(tmux.ExitWithStatusZero("Escape Escape G Enter"));

  const std::vector<std::string> lines = CrLfLines(Read(printer));
  ASSERT_EQ(lines.size(), 42u) << "two continuous forms of 21 lines";
  // Four digits that end at column 75 start at column 72, after 71 blanks.
  EXPECT_EQ(lines[1], std::string(71, ' ') + "1001");
  EXPECT_EQ(lines[6], std::string(9, ' ') + "CITY POWER" + std::string(44, ' ') + "******1,234.56");
  EXPECT_EQ(lines[8], std::string(5, ' ') + "One Thousand Two Hundred Thirty-Four and 56/100" + std::string(25, '*'));
  EXPECT_EQ(lines[12], std::string(9, ' ') + "ACCT 4471");
  // The second form begins at index 21. Its words are 21 characters long, so 51 stars fill the
  // field of 72.
  EXPECT_EQ(lines[21 + 1], std::string(71, ' ') + "1002");
  EXPECT_EQ(lines[21 + 8], std::string(5, ' ') + "Thirty-One and 40/100" + std::string(51, '*'));

  const std::string trn = Read(data / "TRN0.DAT");
  // Status 8 is R. Both records are looked at by position, 14 bytes each, so their order in the
  // file does not matter.
  for (long r : {1L, 2L})
    EXPECT_EQ(files::DecodeTransaction(std::string_view(trn).substr(static_cast<size_t>((r - 1) * 14), 14)).Status().status, 8)
        << "record " << r << " marked R";
}

}  // namespace
}  // namespace tw::test
