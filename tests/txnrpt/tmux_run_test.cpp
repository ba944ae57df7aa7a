// txnrpt through the real programs in an 80x25 tmux pane: start-up on the
// fixture book, Reports, Transaction Entries, the checking account,
// "Transactions with Distributions" to a disk file, back and Exit. The file
// is checked line by line in whole 66-line pages against the lines written
// out by hand from the layouts.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/support/diskette.h"
#include "tests/support/tmux_session.h"
#include "tests/txnrpt/fixture.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

TEST(TxnRptRun, DistributionsToADiskFileThroughTheRealPrograms) {
  if (!TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  const fs::path data = tmux.root() / "data";
  // The fixture book with January active: the range of months starts as
  // January..January.
  std::string book(kFixtureBook);
  book.replace(book.find("year = 1986\n"), 12, "year = 1986\nactive_month = 1\n");
  MakeDiskette(book, data);

  ASSERT_TRUE(tmux.StartAtMasterMenu(data));
  tmux.Keys("D Enter F Enter B Enter Enter");  // Reports, Transaction Entries, the bank account chosen
  ASSERT_TRUE(tmux.WaitFor("Transactions with Distributions")) << tmux.Capture();
  tmux.Keys("B Enter B Enter");  // Change Report Output: Report to Disk
  ASSERT_TRUE(tmux.WaitFor("Enter name of Disk file:")) << tmux.Capture();
  tmux.Keys("D I S T Enter");
  ASSERT_TRUE(tmux.WaitFor("DIST.PRN")) << tmux.Capture();
  tmux.Keys("G Enter");  // the listing; the readiness prompt
  ASSERT_TRUE(tmux.WaitFor("Disk in and Ready")) << tmux.Capture();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Select Range of Months")) << "back in the menu: " << tmux.Capture();
  tmux.Keys("Escape Escape Escape G Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT-STATUS=0")) << tmux.Capture();

  std::ifstream in(data / "DIST.PRN", std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(printed.find('\f'), std::string::npos) << "no form feed";
  EXPECT_TRUE(printed.ends_with("\r\n")) << "every line ends in CR LF";
  const std::vector<std::string> lines = CrLfLines(printed, true);
  ASSERT_EQ(lines.size(), 66u) << "one whole page";
  std::vector<std::string> page = {
      "",  // the printer set-up string
      std::string(65, ' ') + "March 15, 1988",
      std::string(33, ' ') + "PAT SAMPLE",
      std::string(23, ' ') + "Transactions with Distributions ",
      std::string(35, ' ') + "CHECKING",
      std::string(18, ' ') + std::string(38, '-'),
      std::string(22, ' ') + "From:January 1986  To:January 1986",
      std::string(50, ' ') + "---- AMOUNT ----",
      report::Line().Put(1, "CHK #").Put(10, "DATE").Put(26, "PAYEE/PAYOR").Put(43, "STATUS").Put(51, "Deposit").Put(60, "Charge").Put(68, "DISTRIBUTION").Text(),
      std::string(79, '-'),
      report::Line().Put(6, "BEGINNING BALANCE").Put(46, "      1,000.00").Text(),
  };
  for (const std::string& l : JanuaryDistributionsBody()) page.push_back(l);
  page.resize(58);                                 // blank to line 55, three empty footer lines
  page.push_back(std::string(36, ' ') + "Page 1");  // line 59
  page.resize(66);                                 // six empty lines and the 66th
  for (size_t i = 0; i < page.size(); ++i) EXPECT_EQ(lines[i], page[i]) << "line " << i + 1;
}

}  // namespace
}  // namespace tw::test
