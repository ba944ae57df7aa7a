// The typical request, end to end: start-up on the demo books, Reports,
// Balance Sheet, the printer, "Balance Sheet Analysis", back and Exit. Once
// through the real programs in an 80x25 tmux pane with printer 1 a file, and
// once in one process with the same keys: the two printed files must agree
// byte for byte, in whole 66-line pages.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "outside/programs.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

void MakeDemoBooks(const fs::path& dir) {
  tw::test::MakeSampleBooks(dir);
}

TEST(TypicalRequest, TheBalanceSheetAnalysisOnThePrinterThroughTheRealPrograms) {
  if (!test::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";

  // Through the real programs.
  test::TmuxSession tmux;
  const fs::path data = tmux.root() / "data", printer = tmux.root() / "lpt1.txt";
  MakeDemoBooks(data);
  // The operator; the launcher made the time log.
  ASSERT_TRUE(tmux.StartAtMasterMenu(data, "03-15-1988 10:30:00", "--lpt1 " + printer.string()));
  tmux.Keys("D Enter C Enter");  // Reports, Balance Sheet
  ASSERT_TRUE(tmux.WaitFor("Balance Sheet Analysis")) << tmux.Capture();
  tmux.Keys("B Enter C Enter");  // Change Report Output: the printer
  ASSERT_TRUE(tmux.WaitFor("Change Report Output From Printer")) << tmux.Capture();
  tmux.Keys("E Enter");          // the analysis; the readiness prompt
  ASSERT_TRUE(tmux.WaitFor("set and paper ready")) << tmux.Capture();
  tmux.Keys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Change Report Output From Printer")) << "back in the menu after printing";
  tmux.Keys("Escape Escape G Enter");
  ASSERT_TRUE(tmux.WaitFor("EXIT-STATUS=0")) << tmux.Capture();
  const std::string printed = ReadAll(printer);

  // The same keys in one process.
  test::HeadlessSession m;
  m.InstallAllPrograms();
  MakeDemoBooks(m.DataDir());
  const fs::path in_process = m.root() / "lpt1.txt";
  m.files().SetPrinter(1, in_process.string());
  m.state().PrinterCount = 1;
  m.keys().Type("{Enter}{Enter}{Enter}OP{Enter}{Enter}D{Enter}C{Enter}B{Enter}C{Enter}E{Enter}{Enter}{Esc}{Esc}G{Enter}");
  EXPECT_EQ(RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu), 0);

  EXPECT_EQ(printed, ReadAll(in_process)) << "the real programs and the in-process run printed differently";
  const std::vector<std::string> lines = Lines(printed);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(printed.size() - (printed.rfind("\r\n") + 2), 0u) << "every line ends in CR LF";
  ASSERT_EQ(lines.size() % 66, 0u) << "whole 66-line pages";
  EXPECT_EQ(printed.find('\f'), std::string::npos) << "no form feed";
  const size_t pages = lines.size() / 66;
  for (size_t p = 0; p < pages; ++p) {
    const std::string& page_line = lines[p * 66 + 58];  // line 59 of each page
    EXPECT_EQ(page_line.substr(0, 36), std::string(36, ' ')) << "page " << p + 1;
    EXPECT_EQ(page_line.substr(36), "Page " + std::to_string(p + 1)) << "page " << p + 1;
    for (int l = 59; l < 66; ++l) EXPECT_EQ(lines[p * 66 + static_cast<size_t>(l)], "") << "page " << p + 1;
  }
  EXPECT_NE(printed.find("BALANCE SHEET ANALYSIS"), std::string::npos);
  EXPECT_NE(printed.find("PAT & ROBIN HENDERSON"), std::string::npos);
  EXPECT_NE(printed.find("March 15, 1988"), std::string::npos);
  EXPECT_NE(printed.find("TOTAL WORKING ASSETS"), std::string::npos);
}

}  // namespace
}  // namespace tw
