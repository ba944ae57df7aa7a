// The Help key on every kind of screen that offers help, through whole runs
// of the real programs over the demo books: the page of the screen's topic
// comes up, the screen is put back, and the Help label is on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/files/help_pages.h"
#include "framework/state/state.h"
#include "outside/programs.h"
#include "platform/headless.h"
#include "tests/support/diskette.h"
#include "tests/support/headless_session.h"

namespace tw::test {
namespace {

constexpr const char* kClock = "05-01-1986 09:00:00";
// Start-up (date, time, operator) to the master menu.
constexpr const char* kStartUp = "{Enter}{Enter}{Enter}OP{Enter}{Enter}";
constexpr const char* kHelpBanner = " ===== H E L P ===== ";
constexpr const char* kHelpLabel = "(F1 ) Help";

struct Shown {
  std::vector<platform::TextScreen> frames;
};

using Prepare = std::function<void(const std::filesystem::path&)>;

// The demo books (`prepare` may change them), `start` (by default the
// start-up to the master menu), then `keys`; the run ends where the keys
// run out.
Shown RunKeys(const std::string& keys, const Prepare& prepare = {}, const std::string& start = kStartUp) {
  HeadlessSession m(HeadlessSession::Options{.fill_block = FillLauncherBlock, .record_frames = true});
  m.InstallAllPrograms();
  MakeSampleBooks(m.DataDir());
  if (prepare) prepare(m.DataDir());
  m.clock().Fix(kClock);
  m.keys().Type(start + keys);
  try {
    RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
  }
  return Shown{m.frames()};
}

bool IsHelp(const platform::TextScreen& f) { return f.RowText(1).substr(30, 21) == kHelpBanner; }

std::string Dump(const platform::TextScreen& f) {
  std::string out;
  for (int r = 1; r <= 25; ++r) out += f.RowText(r) + "\n";
  return out;
}

// A folder without a data diskette: the run starts in the new-diskette
// dialogue.
void EmptyTheFolder(const std::filesystem::path& dir) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
}

// The demo's December checking statement on the data diskette as B:DEC.OFX.
constexpr const char* kStatementName = "B:DEC.OFX";
void CopyTheStatement(const std::filesystem::path& dir) {
  std::filesystem::copy_file(std::filesystem::path(TALLYWICK_SOURCE_DIR) / "samples/statements/checking-december.ofx",
                             dir / "DEC.OFX");
}

struct Case {
  const char* screen;
  std::string keys;   // from `start` to the screen
  const char* title;  // the title of the page that must come up
  void (*prepare)(const std::filesystem::path&) = nullptr;
  const char* start = kStartUp;  // from the start of the run to the master menu
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.screen; }

class HelpOnScreen : public testing::TestWithParam<Case> {};

// F1 on the screen shows its page; F1 again puts the screen back as it was.
TEST_P(HelpOnScreen, OpensTheScreensPageAndPutsTheScreenBack) {
  const Case& c = GetParam();
  const Shown run = RunKeys(c.keys + "{F1}{F1}", c.prepare ? Prepare(c.prepare) : Prepare(), c.start);
  size_t at = 0;
  while (at < run.frames.size() && !IsHelp(run.frames[at])) ++at;
  ASSERT_LT(at, run.frames.size()) << c.screen << ": no help came up; last screen:\n"
                                   << (run.frames.empty() ? "" : Dump(run.frames.back()));
  ASSERT_GT(at, 0u);
  const platform::TextScreen& help = run.frames[at];
  EXPECT_NE(help.RowText(3).find(c.title), std::string::npos) << c.screen << ":\n" << Dump(help);
  EXPECT_NE(help.RowText(25).find("Press F1  to exit from HELP"), std::string::npos) << Dump(help);
  const platform::TextScreen& before = run.frames[at - 1];
  EXPECT_EQ(before.RowText(1).substr(69, 10), kHelpLabel) << c.screen << ":\n" << Dump(before);
  // The last screen shown is the one help was asked on.
  const platform::TextScreen& after = run.frames.back();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(after.RowText(r), before.RowText(r)) << c.screen << " row " << r;
}

// Letters move the bar (expert mode is off), Enter takes the entry.
INSTANTIATE_TEST_SUITE_P(
    Screens, HelpOnScreen,
    testing::Values(
        Case{"master menu", "", "Using the Menus"},
        Case{"a submenu", "A{Enter}", "Using the Menus"},
        Case{"select another month", "A{Enter}A{Enter}", "Selecting Another Month"},
        Case{"entry form", "A{Enter}B{Enter}B{Enter}{Enter}", "Entering a Transaction"},
        Case{"account chooser of a menu", "A{Enter}C{Enter}C{Enter}", "Using the Menus"},
        Case{"review", "A{Enter}C{Enter}B{Enter}{Enter}", "Reviewing Transactions"},
        Case{"reconcile", "A{Enter}D{Enter}B{Enter}{Enter}", "Reconciling a Statement"},
        Case{"status selection", "A{Enter}B{Enter}G{Enter}", "Selecting the Transaction Status"},
        Case{"report output", "D{Enter}D{Enter}A{Enter}", "Choosing Where Reports Go"},
        Case{"new-year questions", "C{Enter}C{Enter}", "Beginning a New Year"},
        Case{"account information", "B{Enter}A{Enter}", "Account Information"},
        Case{"chart of accounts", "E{Enter}", "The Chart of Accounts"},
        Case{"start again with new accounts", "C{Enter}D{Enter}", "Choosing a Chart of Accounts"},
        Case{"payees", "A{Enter}E{Enter}A{Enter}", "Payees and Payors"},
        Case{"periodic set-up", "A{Enter}E{Enter}D{Enter}", "Setting Up Periodic Transactions"},
        Case{"configuration", "C{Enter}F{Enter}", "Configuring the System"},
        Case{"print checks", "A{Enter}F{Enter}B{Enter}{Enter}", "Printing Checks"},
        Case{"dif files menu", "C{Enter}A{Enter}", "Creating DIF Files"},
        Case{"dif file name", "C{Enter}A{Enter}B{Enter}", "Creating DIF Files"},
        Case{"range of months start", "D{Enter}G{Enter}A{Enter}", "Selecting a Range of Months"},
        Case{"range of months finish", "D{Enter}G{Enter}A{Enter}{Enter}", "Selecting a Range of Months"},
        Case{"dif range of months", "C{Enter}A{Enter}A{Enter}", "Selecting a Range of Months"},
        Case{"new diskette question", "", "Making a New Data Diskette", EmptyTheFolder, ""},
        Case{"new diskette answers", "y", "Making a New Data Diskette", EmptyTheFolder, ""},
        Case{"password", "C{Enter}H{Enter}", "Your Password"},
        Case{"import file names", "A{Enter}B{Enter}B{Enter}{Enter}{F9}", "Importing a Bank Statement"},
        Case{"import preview", std::string("A{Enter}B{Enter}B{Enter}{Enter}{F9}") + kStatementName + "{Enter}{Enter}",
             "Importing a Bank Statement", CopyTheStatement}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* p = info.param.screen; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Every topic a screen offers has its page on the demo books (built as
// `tallywick-disk create` builds them, from the standard pages a new
// diskette gets too), and each page fits the viewer's screen.
TEST(HelpPages, EveryTopicHasAPageOnTheDemoBooks) {
  const std::vector<int> topics = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22};
  TempDir t("tallywick-help");
  MakeSampleBooks(t.path());
  const std::string idx = ReadBytes(t.path() / "HLP0.IDX");
  ASSERT_EQ(idx.substr(0, 6), std::string("    23"));  // pages 2 to 22
  const std::vector<files::HelpPageText> pages = files::StandardHelpPages();
  for (int topic : topics) {
    const auto page = std::find_if(pages.begin(), pages.end(), [&](const files::HelpPageText& p) { return p.page == topic; });
    ASSERT_NE(page, pages.end()) << "topic " << topic;
    EXPECT_LE(page->items.size(), 21u) << "topic " << topic;
    for (const files::HelpItemText& item : page->items) {
      EXPECT_GE(item.row, 2) << item.text;
      EXPECT_LE(item.row, 23) << item.text;  // rows 24 and 25 are the viewer's
      EXPECT_LE(item.column + static_cast<int>(item.text.size()) - 1, 80) << item.text;
    }
    // The page's record holds its entries: the first text address is not 0.
    const std::string record = idx.substr(static_cast<size_t>(128 * (topic - 1)), 128);
    EXPECT_NE(record.substr(0, 2), std::string(2, '\0')) << "topic " << topic;
  }
}

// The new-diskette dialogue is on a folder that has no help files yet: the
// page comes from the program, and nothing is written to the folder.
TEST(HelpOnScreen, TheNewDiskettePageComesWithoutWritingToTheFolder) {
  HeadlessSession m(HeadlessSession::Options{.fill_block = FillLauncherBlock, .record_frames = true});
  m.InstallAllPrograms();
  m.clock().Fix(kClock);
  ASSERT_TRUE(std::filesystem::is_empty(m.DataDir()));
  m.keys().Type("{F1}{F1}y{F1}{F1}");
  try {
    RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
  }
  int pages = 0;
  for (const platform::TextScreen& f : m.frames()) pages += IsHelp(f) && f.RowText(3).find("Making a New Data Diskette") != std::string::npos;
  EXPECT_EQ(pages, 2) << "once at the question, once at the answers";
  EXPECT_TRUE(std::filesystem::is_empty(m.DataDir()));
  EXPECT_NE(m.frames().back().RowText(11).find("Owner (your report title):"), std::string::npos) << Dump(m.frames().back());
}

bool AnyHelp(const Shown& run) {
  for (const platform::TextScreen& f : run.frames)
    if (IsHelp(f)) return true;
  return false;
}

// Screens that offer no help: no Help label, and F1 brings no page.
TEST(HelpOnScreen, ScreensWithoutHelpShowNoLabelAndNoPage) {
  const std::vector<std::pair<const char*, const char*>> screens = {
      {"display file sizes", "C{Enter}B{Enter}A{Enter}"},
      {"chart of accounts report on the screen", "D{Enter}D{Enter}C{Enter}"},
  };
  for (const auto& [screen, keys] : screens) {
    const Shown run = RunKeys(std::string(keys) + "{F1}");
    ASSERT_FALSE(run.frames.empty());
    EXPECT_FALSE(AnyHelp(run)) << screen;
    EXPECT_EQ(run.frames.back().RowText(1).find("Help"), std::string::npos) << screen << ":\n" << Dump(run.frames.back());
  }
}

// The standard pages, with `leave_out` (topics) left out, as an older
// diskette carries them.
void WriteHelpWithout(const std::filesystem::path& dir, const std::vector<int>& leave_out) {
  std::vector<files::HelpPageText> pages;
  for (const files::HelpPageText& p : files::StandardHelpPages())
    if (std::find(leave_out.begin(), leave_out.end(), p.page) == leave_out.end()) pages.push_back(p);
  const auto [idx, dat] = files::EncodeHelpFiles(pages);
  WriteBytes(dir / "HLP0.IDX", idx);
  WriteBytes(dir / "HLP0.DAT", dat);
}

// Older diskettes: a topic whose page record is empty shows the viewer's
// frame with nothing on it; a page past the index's count gives no help at
// all; a missing index is the disk-error dialogue, left with Last Menu.
// Each time the chart of accounts is back as it was and still answers keys.
TEST(HelpOnScreen, ADisketteWithoutThePageStillWorks) {
  const std::string keys = "E{Enter}{F1}";  // the chart of accounts (topic 9)
  {
    const Shown run = RunKeys(keys + "{F1}", [](const std::filesystem::path& d) { WriteHelpWithout(d, {9}); });
    size_t at = 0;
    while (at < run.frames.size() && !IsHelp(run.frames[at])) ++at;
    ASSERT_LT(at, run.frames.size());
    for (int r = 2; r <= 23; ++r) EXPECT_EQ(run.frames[at].RowText(r), std::string(80, ' ')) << "row " << r;
    EXPECT_NE(run.frames[at].RowText(25).find("Press F1  to exit from HELP"), std::string::npos);
    EXPECT_NE(run.frames.back().RowText(4).find("Chart of Accounts"), std::string::npos) << Dump(run.frames.back());
  }
  {
    // Only the pages up to 8: the index counts 9 pages records, topic 9 is past it.
    const Shown run = RunKeys(keys + "{Down}", [](const std::filesystem::path& d) {
      WriteHelpWithout(d, {9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22});
      ASSERT_EQ(ReadBytes(d / "HLP0.IDX").substr(0, 6), std::string("     9"));
    });
    EXPECT_FALSE(AnyHelp(run));
    EXPECT_NE(run.frames.back().RowText(4).find("Chart of Accounts"), std::string::npos) << Dump(run.frames.back());
  }
  {
    const Shown run = RunKeys(keys + "{Esc}{Down}", [](const std::filesystem::path& d) { std::filesystem::remove(d / "HLP0.IDX"); });
    bool dialogue = false;
    for (const platform::TextScreen& f : run.frames) dialogue = dialogue || f.RowText(24).find("(Esc) Exit") != std::string::npos;
    EXPECT_TRUE(dialogue);
    EXPECT_FALSE(AnyHelp(run));
    EXPECT_NE(run.frames.back().RowText(4).find("Chart of Accounts"), std::string::npos) << Dump(run.frames.back());
  }
}

}  // namespace
}  // namespace tw::test
