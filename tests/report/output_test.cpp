// The report-output engine: printed pages, screen pages, halts, abandoning,
// printer errors, disk files and headings, asserted on the exact bytes of the
// printer and disk files and on the screen rows.
#include "framework/report/output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "framework/screen/basic.h"
#include "platform/headless.h"
#include "tests/report/fixture.h"

namespace tw::report {
namespace {

using test::JoinLines;
using test::Machine;

const std::string kTitle = "TEST REPORT";
const std::string kColumns = "  ACCOUNT                   AMOUNT";
const std::string kRule = "  -------                   ------";
const std::string kWarning = std::string(17, ' ') + "WARNING : REPORT TERMINATED PREMATURELY !!";
const std::string kIncomplete = std::string(21, ' ') + "INFORMATION MAY NOT BE COMPLETE !!";

// A report module's heading table: a title, entry 0 (40 blanks), the column
// headings and their rule; the terminated footer in entries 5 to 7.
void SetUpHeadings(Report& r) {
  // Positions in this table are what the two layouts below refer to, so moving an entry means
  // changing the layouts and the tests that index Headings directly.
  r.Headings = {std::string(40, ' '), kTitle, kColumns, kRule, "", std::string(76, '*'), kWarning, kIncomplete};
  // A layout is a count followed by entry numbers, each three columns wide. This one prints four
  // lines: the title, the 40 blanks, the column headings and the rule.
  r.HeadingLayout = "  4  1  0  2  3";
  r.AbandonFooterLayout = "  3  5  6  7";
}

// The three trailing blanks are deliberate input: FirstPage expects the same lines without them,
// so printed lines must lose their trailing blanks. On the screen they also let a check of eight
// characters see where the number ends.
std::string BodyLine(int i) { return "LINE " + std::to_string(i) + "   "; }

// The lines of one printed page: its first lines, blanks to 55, the footer,
// the page line, six blanks and the 66th line.
std::vector<std::string> Page(std::vector<std::string> top, int page, int page_col = 37,
                              std::vector<std::string> footer = {"", "", ""}, std::string last = "") {
  // The parts add up to 55 + 3 + 1 + 6 + 1 = 66 lines. The body is padded to 55 but not cut, so a
  // caller passing more than 55 lines gets a page that is too long.
  std::vector<std::string> lines = std::move(top);
  while (lines.size() < 55) lines.push_back("");
  for (auto& f : footer) lines.push_back(f);
  // Columns count from 1, so a page line at column 37 has 36 blanks before it.
  lines.push_back(std::string(static_cast<size_t>(page_col - 1), ' ') + "Page " + std::to_string(page));
  for (int i = 0; i < 6; ++i) lines.push_back("");
  lines.push_back(std::move(last));
  return lines;
}

std::vector<std::string> Heading(int width = 80) {
  // The title has 11 characters: 39.5 - 5.5 gives 34 blanks at width 80, and 65.5 - 5.5 gives 60
  // at width 132. Widths other than 80 are taken as 132.
  const size_t lead = width == 80 ? 34 : 60;  // INT((width - 1) / 2 - 11 / 2)
  return {std::string(lead, ' ') + kTitle, std::string(40, ' '), kColumns, kRule};
}

// The first page of a printed report with `body` lines.
std::vector<std::string> FirstPage(int body, const std::string& setup = "@P1") {
  // The set-up string uses up the first line of page 1, which leaves 55 - 1 - 4 = 50 body lines
  // there. Later pages have no such line and hold 51 under a full heading.
  std::vector<std::string> top{setup};
  for (auto& h : Heading()) top.push_back(h);
  for (int i = 1; i <= body; ++i) top.push_back("LINE " + std::to_string(i));
  return top;
}

// Prints the heading and `count` numbered lines inside RunReport. The `after` hook runs once
// Output has returned for line i, so keys typed or screen changes made there take effect between
// line i and line i + 1. When Output leaves the body early, the hook is not called for that line.
ReportOutcome RunLines(Report& r, int count, int width = 80, std::function<void(int)> after = {}) {
  return RunReport(r, width, [&] {
    r.PrintHeading();
    for (int i = 1; i <= count; ++i) {
      r.Output(BodyLine(i));
      if (after) after(i);
    }
  });
}

class OutputTest : public ::testing::Test {
 protected:
  // The device has to be set before a test constructs its Report, because the constructor takes
  // its device name and label from the shared state.
  void SetUp() override { m.state.OutputDevice = device::kPrinter; }
  Machine m;
};

// --- Printed pages ------------------------------------------------------------------

TEST_F(OutputTest, FortyLineReportIsOneSixtySixLinePage) {
  m.state.TestMode = 1;
  Report r(m.session);
  SetUpHeadings(r);
  m.keys.Type("{Enter}");  // printer set and paper ready
  EXPECT_EQ(RunLines(r, 40), ReportOutcome::kEnded);
  const auto expected = Page(FirstPage(40), 1);
  ASSERT_EQ(expected.size(), 66u);
  EXPECT_EQ(m.Printed(1), expected);
  EXPECT_EQ(Machine::ReadBytes(m.PrinterPath(1)), JoinLines(expected)) << "no form feed, CR LF line ends";
  EXPECT_FALSE(m.files.IsOpen(1));
  EXPECT_EQ(r.PageMode(), Paging::kEnded);
}

// Centring moves the page line from column 37 to 63 on a wide report, while kColumn37 holds it at
// 37 whatever the width. The title is centred on the report's width in both wide cases.
TEST_F(OutputTest, PageLinePlacesAndWideReset) {
  struct Case {
    int width;
    PageLinePlace place;
    int page_col;
  };
  for (const Case c : {Case{80, PageLinePlace::kCentred, 37}, Case{132, PageLinePlace::kCentred, 63},
                       Case{132, PageLinePlace::kColumn37, 37}}) {
    // A fresh machine for each case keeps the printer output of one width out of the next
    // comparison.
    Machine mm;
    mm.state.OutputDevice = device::kPrinter;
    mm.state.TestMode = 1;
    ReportOptions options;
    options.page_line = c.place;
    Report r(mm.session, options);
    SetUpHeadings(r);
    mm.keys.Type("{Enter}");
    RunLines(r, 2, c.width);
    std::vector<std::string> top{c.width == 132 ? "@P1W" : "@P1"};
    for (auto& h : Heading(c.width)) top.push_back(h);
    top.push_back("LINE 1");
    top.push_back("LINE 2");
    // After a 132-column report the 66th line sets the printer back.
    const auto expected = Page(top, 1, c.page_col, {"", "", ""}, c.width == 132 ? "@P1" : "");
    EXPECT_EQ(mm.Printed(1), expected) << "width " << c.width << " page column " << c.page_col;
  }
}

TEST_F(OutputTest, KeepTogetherReserveStartsNewPage) {
  // 47 body lines after the set-up line and four heading lines: the next
  // line would be line 53.
  struct Case {
    int keep;
    bool new_page;
  };
  for (const Case c : {Case{3, true}, Case{2, false}, Case{0, false}}) {
    Machine mm;
    mm.state.OutputDevice = device::kPrinter;
    mm.state.TestMode = 1;
    Report r(mm.session);
    SetUpHeadings(r);
    mm.keys.Type("{Enter}");
    RunReport(r, 80, [&] {
      r.PrintHeading();
      for (int i = 1; i <= 47; ++i) r.Output(BodyLine(i));
      EXPECT_EQ(r.LineOnPage(), 53);
      r.Output("KEPT", c.keep);
    });
    auto first = FirstPage(47);
    std::vector<std::string> expected;
    if (c.new_page) {
      expected = Page(first, 1);
      auto second = Heading();
      second.push_back("KEPT");
      for (auto& l : Page(second, 2)) expected.push_back(l);
    } else {
      first.push_back("KEPT");
      expected = Page(first, 1);
    }
    EXPECT_EQ(mm.Printed(1), expected) << "keep " << c.keep;
  }
}

// Outside text cannot move a line or talk to the printer: control bytes of
// a body line, a heading or the footer print as blanks, and a footer longer
// than the line is cut to it, so the page keeps its 66 lines.
TEST_F(OutputTest, ControlBytesPrintAsBlanksAndALongFooterIsCut) {
  m.state.TestMode = 1;
  // Footer text is left out in edition 0, so the edition is set here to make sure that the footer
  // is really printed.
  m.state.Edition = 1;
  // The literal is split after \x1b because a hex escape takes in all hex digits that follow, and
  // E is one of them.
  m.state.FooterText = "BY A\x1b" "E\rB\x0c" + std::string(100, 'F');
  ReportOptions options;
  options.footer_text = true;
  Report r(m.session, options);
  SetUpHeadings(r);
  r.Headings[2] = "  NAME\x07HERE";
  m.keys.Type("{Enter}");
  RunReport(r, 80, [&] {
    r.PrintHeading();
    // ESC, LF, BEL, SUB and DEL become one blank each, so the columns after them do not shift. The
    // three control bytes before END plus its own blank give the four blanks expected below.
    r.Output("  ACME\x1b[2J\nLTD\x07\x1a\x7f END");
  });
  std::vector<std::string> top{"@P1"};
  std::vector<std::string> heading = Heading();
  heading[2] = "  NAME HERE";
  for (auto& h : heading) top.push_back(h);
  top.push_back("  ACME [2J LTD    END");
  // Nine characters come before the run of F, so the cut at 80 leaves 71 of them. The cut follows
  // the replacement, which does not change the length.
  const std::string footer = ("BY A E B " + std::string(100, 'F')).substr(0, 80);
  const auto expected = Page(top, 1, 37, {"", footer, ""});
  ASSERT_EQ(expected.size(), 66u);
  EXPECT_EQ(m.Printed(1), expected);
  const std::string bytes = Machine::ReadBytes(m.PrinterPath(1));
  // CR and LF are missing from this list because the line ends legitimately contain them; the
  // line-by-line comparison above covers the ones in the input.
  for (char c : {'\x1b', '\x07', '\x0c', '\x1a', '\x7f'})
    EXPECT_EQ(bytes.find(c), std::string::npos) << static_cast<int>(c);
}

// A line prints as it read when it was handed over: a control byte at its
// end turns blank and goes with the trailing blanks, and a line that is a
// heading's own text keeps its text over the page end before it, though
// that page end centres the same heading (a title of the later pages,
// first printed there) in place.
TEST_F(OutputTest, ALinePrintsAsHandedOverAcrossAPageEnd) {
  m.state.TestMode = 1;
  Report r(m.session);
  SetUpHeadings(r);
  r.Headings.push_back("LATER TITLE");  // entry 8
  r.LaterPageHeadingLayout = "  2  8  0";
  m.keys.Type("{Enter}");
  RunReport(r, 80, [&] {
    r.PrintHeading();
    r.Output("  TAIL \x07\x1a");
    for (int i = 2; i <= 50; ++i) r.Output(BodyLine(i));
    r.Output(r.Headings[8]);  // the 51st line: page 2
  });
  std::vector<std::string> top{"@P1"};
  for (auto& h : Heading()) top.push_back(h);
  top.push_back("  TAIL");
  for (int i = 2; i <= 50; ++i) top.push_back("LINE " + std::to_string(i));
  std::vector<std::string> expected = Page(top, 1);
  const std::vector<std::string> second =
      Page({std::string(34, ' ') + "LATER TITLE", std::string(40, ' '), "LATER TITLE"}, 2);
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(m.Printed(1), expected);
}

// The printer set-up string is the user's own printer commands: its
// control bytes reach the printer, while a name with an ESC in it still
// prints a blank.
TEST_F(OutputTest, PrinterSetUpStringKeepsItsControlBytes) {
  m.state.TestMode = 1;
  // Split for the same reason as the footer text above: joined to the escape, the E would be read
  // as a hex digit.
  m.state.PrinterSetup1 = "\x1b" "E\x0f";
  Report r(m.session);
  SetUpHeadings(r);
  m.keys.Type("{Enter}");
  RunReport(r, 80, [&] {
    r.PrintHeading();
    r.Output("  ACME\x1b" "E LTD");
  });
  const std::string bytes = Machine::ReadBytes(m.PrinterPath(1));
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes.substr(0, 3), "\x1b" "E\x0f");
  // The search starts at position 1 to pass over the set-up string's own ESC at position 0. A
  // second one could come only from the body line.
  EXPECT_EQ(bytes.find('\x1b', 1), std::string::npos) << "only the set-up string's ESC goes out";
  EXPECT_NE(bytes.find("  ACME E LTD"), std::string::npos);
}

TEST_F(OutputTest, BlankLineRuleAtTopAndProfessionalFooter) {
  m.state.TestMode = 1;
  ReportOptions options;
  options.footer_text = true;
  Report r(m.session, options);
  SetUpHeadings(r);
  m.keys.Type("{Enter}");
  RunReport(r, 80, [&] {
    r.PrintHeading();
    r.SkipRuleAfterHeading();
    r.Output("  ======");  // right under the heading: dropped
    r.Output("        ");  // blanks only: an empty line
    r.SkipRuleAfterHeading();
    r.Output("  ------");  // not under a heading: printed
  });
  std::vector<std::string> top{"@P1"};
  for (auto& h : Heading()) top.push_back(h);
  top.push_back("");
  top.push_back("  ------");
  EXPECT_EQ(m.Printed(1), Page(top, 1, 37, {"", m.state.FooterText, ""}));

  // The Personal edition has no footer text.
  Machine personal;
  personal.state.OutputDevice = device::kPrinter;
  personal.state.TestMode = 1;
  personal.state.Edition = 0;
  Report p(personal.session, options);
  SetUpHeadings(p);
  personal.keys.Type("{Enter}");
  RunLines(p, 1);
  EXPECT_EQ(personal.Printed(1), Page(FirstPage(1), 1));
}

// The qualifier is joined to the title with a slash before centring, and the result is stored in
// Headings[1]. Page 2 must use that stored text: adding the qualifier or centring a second time
// would change the line.
TEST_F(OutputTest, QualifiedTitleCentredOnWholeLengthOnlyOnce) {
  m.state.TestMode = 1;
  m.state.AccountQualifier = "HOME";
  Report r(m.session);
  SetUpHeadings(r);
  m.keys.Type("{Enter}");
  RunLines(r, 60);  // two pages
  const auto lines = m.Printed(1);
  ASSERT_EQ(lines.size(), 132u);
  const std::string title = std::string(31, ' ') + "TEST REPORT/HOME";  // INT(39.5 - 16 / 2)
  // The title is at index 1 on page 1, behind the set-up line, but at index 66 on page 2, which
  // has no set-up line.
  EXPECT_EQ(lines[1], title);
  EXPECT_EQ(lines[66], title) << "later pages print the stored centred text";
  EXPECT_EQ(r.Headings[1], title);
  EXPECT_EQ(lines[66 + 4], "LINE 51");
}

TEST_F(OutputTest, TrialBalanceHeadingVariant) {
  m.state.TestMode = 1;
  m.state.AccountQualifier = "HOME";
  ReportOptions options;
  options.centre_titles = false;
  Report r(m.session, options);
  SetUpHeadings(r);
  r.ShortHeadingOnLaterPages = true;
  m.keys.Type("{Enter}");
  RunLines(r, 60);
  const auto lines = m.Printed(1);
  EXPECT_EQ(lines[1], kTitle) << "printed unchanged";
  EXPECT_EQ(lines[66], kTitle);
  EXPECT_EQ(lines[67], std::string(40, ' '));
  EXPECT_EQ(lines[68], "LINE 51") << "later pages leave out the last two heading lines";
}

// --- Halting, abandoning, printer errors --------------------------------------------------

TEST_F(OutputTest, HaltAndContinueLosesNothing) {
  Report r(m.session);
  SetUpHeadings(r);
  m.keys.Type("{Enter}");
  // The two halts come between body lines, and the finished page must equal an undisturbed one, so
  // a halt may neither drop nor repeat a line. Just the unavailable key beeps; the Space Bar does
  // not.
  RunLines(r, 40, 80, [&](int i) {
    if (i == 10) m.keys.Type("{Busy}  ");  // Space Bar while printing, Space Bar again
    if (i == 20) m.keys.Type("{Busy}x");  // any other key: not available
  });
  EXPECT_EQ(m.Printed(1), Page(FirstPage(40), 1));
  EXPECT_EQ(m.Beeps(), 1u);
}

// The status line is written again only when the screen changed: after
// anything else wrote over it, the next line puts "Working" back.
TEST_F(OutputTest, TheStatusLineSaysWorkingAgainAfterAnythingWroteOverIt) {
  Report r(m.session);
  SetUpHeadings(r);
  m.keys.Type("{Enter}");
  std::vector<std::string> seen;
  RunLines(r, 40, 80, [&](int i) {
    if (i == 5 || i == 11 || i == 21 || i == 31) seen.push_back(m.TextAt(25, 30, 17));
    if (i == 10) screen::PrintAt(m.session, 25, 30, "overwritten here ");
    if (i == 20) m.keys.Type("{Busy}  ");  // halted and continued
    if (i == 30) {
      m.session.screen().Clear();
      screen::PrintAt(m.session, 25, 30, std::string(17, ' '));
    }
  });
  const std::string working = " Printer Working ";
  EXPECT_EQ(seen, (std::vector<std::string>{working, working, working, working}));
  EXPECT_EQ(m.Printed(1), Page(FirstPage(40), 1));
}

TEST_F(OutputTest, HaltPromptShowsDeviceHalted) {
  Report r(m.session);
  SetUpHeadings(r);
  m.keys.Type("{Enter}");
  // The script runs out while the halt prompt waits for a key. ScriptEnded then leaves the prompt
  // on the screen, where the checks below can read it, and unwinds through RunReport.
  EXPECT_THROW(RunLines(r, 40, 80, [&](int i) { if (i == 10) m.keys.Type("{Busy} "); }), platform::ScriptEnded);
  EXPECT_EQ(m.TextAt(25, 4, 20), "(Space Bar) Continue");
  EXPECT_EQ(m.TextAt(25, 32, 16), " Printer Halted ");
  EXPECT_EQ(m.TextAt(24, 4, 10), "(Esc) Menu");
  EXPECT_FALSE(m.files.IsOpen(1)) << "file 1 is closed on the way out";
}

TEST_F(OutputTest, AbandonOnPrinterEndsPageWithWarnings) {
  Report r(m.session);
  SetUpHeadings(r);
  m.keys.Type("{Enter}");
  const auto outcome = RunLines(r, 40, 80, [&](int i) { if (i == 10) m.keys.Type("{Busy} {Esc}"); });
  EXPECT_EQ(outcome, ReportOutcome::kBackToMenu);
  EXPECT_EQ(m.Printed(1), Page(FirstPage(10), 1, 37, {std::string(76, '*'), kWarning, kIncomplete}));
  EXPECT_EQ(r.PageMode(), Paging::kEnded);
  EXPECT_EQ(r.AutoReport, AutoRun::kNone) << "a menu report stays a menu report";
}

// The warnings take the place of the whole footer, including the middle line where the footer text
// would stand. Esc is pressed here without a halt first and abandons the report as well.
TEST_F(OutputTest, AbandonKeepsWarningsInProfessionalFooter) {
  ReportOptions options;
  options.footer_text = true;
  Report r(m.session, options);
  SetUpHeadings(r);
  r.AutoReport = AutoRun::kRunning;  // no readiness prompt
  RunLines(r, 40, 80, [&](int i) { if (i == 5) m.keys.Type("{Busy}{Esc}"); });
  EXPECT_EQ(m.Printed(1), Page(FirstPage(5), 1, 37, {std::string(76, '*'), kWarning, kIncomplete}));
  EXPECT_EQ(r.AutoReport, AutoRun::kAbandoned) << "an abandoned automatic report";
}

TEST_F(OutputTest, AbandonOnScreenReturnsAtOnce) {
  m.state.OutputDevice = device::kScreen;
  Report r(m.session);
  SetUpHeadings(r);
  int printed = 0;
  const auto outcome = RunLines(r, 40, 80, [&](int i) {
    printed = i;
    if (i == 10) m.keys.Type("{Busy} {Esc}");
  });
  EXPECT_EQ(outcome, ReportOutcome::kBackToMenu);
  EXPECT_EQ(printed, 10);
  EXPECT_EQ(m.Row(14).substr(0, 8), "LINE 10 ");
  EXPECT_EQ(m.Row(15), std::string(80, ' '));
  EXPECT_FALSE(m.files.IsOpen(1));
}

TEST_F(OutputTest, KeyAtTheVeryEndKeepsTheCompleteReport) {
  // Last Menu pressed while the last page is being finished: the report is
  // complete, so it is neither abandoned nor given a terminated page.
  Report r(m.session);
  SetUpHeadings(r);
  r.AutoReport = AutoRun::kRunning;
  // The key arrives after the last body line, when only the end of the page is left to print. The
  // normal footer and kEnded show that it no longer counts as an abandon.
  const auto outcome = RunLines(r, 40, 80, [&](int i) { if (i == 40) m.keys.Type("{Busy}{Esc}"); });
  EXPECT_EQ(outcome, ReportOutcome::kEnded);
  EXPECT_EQ(m.Printed(1), Page(FirstPage(40), 1));
  EXPECT_EQ(r.AutoReport, AutoRun::kRunning) << "nothing was abandoned";
}

// kAbandoned depends on where the user left the report as well as on leaving it. The three cases
// in the table return kBackToMenu too, but AutoReport stays kRunning; the halt on the printer at
// the end is the contrast.
TEST_F(OutputTest, OnlyAnAbandonOnPaperMarksAnAutomaticReportAbandoned) {
  struct Case {
    std::string what;
    int device;
    std::function<void(Machine&)> arrange;
    std::function<void(Machine&, int)> after_line;
  };
  const std::vector<Case> cases = {
      {"Last Menu at a halt on the screen", device::kScreen, [](Machine&) {},
       [](Machine& mm, int i) { if (i == 5) mm.keys.Type("{Busy} {Esc}"); }},
      {"Last Menu at a full screen page", device::kScreen, [](Machine& mm) { mm.keys.Type("{Esc}"); },
       [](Machine&, int) {}},
      {"Last Menu at PRINTER NOT AVAILABLE", device::kPrinter,
       [](Machine& mm) {
         mm.files.InjectFault("LPT1:", 11, platform::dos_error::kDeviceFault);
         mm.keys.Type("{Esc}");
       },
       [](Machine&, int) {}},
  };
  for (const Case& c : cases) {
    Machine mm;
    mm.state.OutputDevice = static_cast<Int>(c.device);
    Report r(mm.session);
    SetUpHeadings(r);
    r.AutoReport = AutoRun::kRunning;
    c.arrange(mm);
    EXPECT_EQ(RunLines(r, 40, 80, [&](int i) { c.after_line(mm, i); }), ReportOutcome::kBackToMenu) << c.what;
    EXPECT_EQ(r.AutoReport, AutoRun::kRunning) << c.what << ": the queue goes on without asking";
    EXPECT_FALSE(mm.files.IsOpen(1)) << c.what;
  }
  // On the printer the same halt abandons the automatic report.
  Report r(m.session);
  SetUpHeadings(r);
  r.AutoReport = AutoRun::kRunning;
  RunLines(r, 40, 80, [&](int i) { if (i == 5) m.keys.Type("{Busy} {Esc}"); });
  EXPECT_EQ(r.AutoReport, AutoRun::kAbandoned);
}

TEST_F(OutputTest, PrinterFailureRetriesTheFailedStep) {
  // Operation 1 on LPT1: is the open, operation L + 1 prints page line L.
  for (const int line : {1, 3, 30, 50, 57, 59, 62, 66}) {
    Machine mm;
    mm.state.OutputDevice = device::kPrinter;
    Report r(mm.session);
    SetUpHeadings(r);
    mm.files.InjectFault("LPT1:", line + 1, platform::dos_error::kDeviceFault);
    mm.keys.Type("{Enter}x ");  // ready; a wrong key, then the Space Bar
    EXPECT_EQ(RunLines(r, 40), ReportOutcome::kEnded) << "failing line " << line;
    EXPECT_EQ(mm.Printed(1), Page(FirstPage(40), 1)) << "failing line " << line;
    EXPECT_EQ(mm.Beeps(), 1u) << "failing line " << line;
  }
}

TEST_F(OutputTest, PrinterNotAvailablePrompt) {
  Report r(m.session);
  SetUpHeadings(r);
  m.files.InjectFault("LPT1:", 31, platform::dos_error::kDeviceFault);
  m.keys.Type("{Enter}");
  EXPECT_THROW(RunLines(r, 40), platform::ScriptEnded);
  EXPECT_EQ(m.TextAt(25, 28, 23), " PRINTER NOT AVAILABLE ");
  EXPECT_EQ(m.TextAt(25, 4, 20), "(Space Bar) Continue");
  EXPECT_EQ(m.TextAt(24, 4, 10), "(Esc) Menu");
  EXPECT_EQ(m.Printed(1).size(), 29u) << "lines 1 to 29 printed, line 30 waits";
}

// A printer command that does not end with exit status 0 has not printed:
// the report ends in the printer dialogue; Continue feeds the command the
// whole report again, Esc goes back to the menu.
TEST_F(OutputTest, APrinterCommandThatFailsIsNotAvailable) {
  struct Case {
    std::string keys;
    ReportOutcome outcome;
    bool printed;
  };
  for (const Case& c : {Case{"{Enter}{Esc}", ReportOutcome::kBackToMenu, false},
                        Case{"{Enter} ", ReportOutcome::kEnded, true}}) {
    SCOPED_TRACE(c.keys);
    Machine mm;
    mm.state.OutputDevice = device::kPrinter;
    mm.state.TestMode = 1;
    mm.files.SetPrinterTimeout(std::chrono::milliseconds(2000));
    const auto flag = mm.DataDir() / "failed-once", out = mm.DataDir() / "job.out";
    // The flag file makes the command fail on its first run and succeed on later ones. The failing
    // branch reads its input to the end before it exits with 1, so the failure shows in the exit
    // status and not as a broken pipe while writing.
    mm.files.SetPrinter(1, "|sh -c \"if [ -e " + flag.string() + " ]; then cat > " + out.string() + "; else touch " +
                               flag.string() + "; cat >/dev/null; exit 1; fi\"");
    Report r(mm.session);
    SetUpHeadings(r);
    mm.keys.Type(c.keys);
    EXPECT_EQ(RunLines(r, 40), c.outcome);
    EXPECT_TRUE(std::filesystem::exists(flag)) << "the command ran once and failed";
    if (c.printed) {
      // Each run of the command is a separate job, so the retry has to deliver the report from its
      // first line; resuming at the last step would leave this file incomplete.
      EXPECT_EQ(Machine::ReadBytes(out), JoinLines(Page(FirstPage(40), 1)));
    } else {
      EXPECT_EQ(mm.TextAt(25, 28, 23), " PRINTER NOT AVAILABLE ");
      EXPECT_EQ(Machine::ReadBytes(out), "");
    }
  }
}

TEST_F(OutputTest, MissingPrinterOffersMenu) {
  m.state.OutputDevice = device::kPrinter2;
  m.files.SetPrinter(2, "");
  Report r(m.session);
  SetUpHeadings(r);
  // One Esc is enough and no Enter is typed: the missing printer is reported before the readiness
  // prompt. Had that prompt come first, the Esc would have ended the report there without the
  // message checked below.
  m.keys.Type("{Esc}");
  EXPECT_EQ(RunLines(r, 5), ReportOutcome::kBackToMenu);
  EXPECT_EQ(m.TextAt(25, 28, 23), " PRINTER NOT AVAILABLE ");
}

TEST_F(OutputTest, ReadinessPrompt) {
  struct Case {
    int device;
    std::string lower;
  };
  for (const Case& c : {Case{device::kPrinter, "(Ent) Printer set and paper ready"},
                        Case{device::kPrinter2, "(Ent) Printer 2 set and paper ready"},
                        Case{device::kDisk, "(Ent) Disk in and Ready"}}) {
    Machine mm;
    mm.state.OutputDevice = static_cast<Int>(c.device);
    Report r(mm.session);
    SetUpHeadings(r);
    // F5 beeps and the prompt waits on, then the end of the script throws ScriptEnded with the
    // prompt still on rows 24 and 25.
    mm.keys.Type("{F5}");  // not available, then the prompt waits again
    EXPECT_THROW(RunLines(r, 5), platform::ScriptEnded);
    EXPECT_EQ(mm.TextAt(25, 4, c.lower.size()), c.lower);
    EXPECT_EQ(mm.TextAt(24, 4, 10), "(Esc) Menu");
    EXPECT_EQ(mm.Beeps(), 1u);
  }
  m.keys.Type("{Esc}");
  Report r(m.session);
  SetUpHeadings(r);
  EXPECT_EQ(RunLines(r, 5), ReportOutcome::kBackToMenu);
  EXPECT_TRUE(m.Printed(1).empty()) << "nothing printed before the user is ready";
}

// --- The screen -----------------------------------------------------------------------------

TEST_F(OutputTest, ScreenPromptAtTwentyFiveMinusReserve) {
  struct Case {
    int keep;
    int last_row;
  };
  for (const Case c : {Case{0, 24}, Case{3, 21}}) {
    Machine mm;
    mm.state.OutputDevice = device::kScreen;
    mm.state.TestMode = 1;
    Report r(mm.session);
    SetUpHeadings(r);
    EXPECT_THROW(RunReport(r, 80,
                           [&] {
                             r.PrintHeading();
                             for (int i = 1; i <= 40; ++i) r.Output(BodyLine(i), c.keep);
                           }),
                 platform::ScriptEnded)
        << "keep " << c.keep;
    const int lines = c.last_row - 4;
    EXPECT_EQ(mm.Row(c.last_row).substr(0, 8), (std::string("LINE ") + std::to_string(lines) + "   ").substr(0, 8))
        << "keep " << c.keep;
    EXPECT_EQ(mm.TextAt(25, 24, 33), "(Esc) - Menu   (PgD) - Page Ahead") << "keep " << c.keep;
  }
}

TEST_F(OutputTest, ScreenPageAheadRepeatsColumnHeadings) {
  m.state.OutputDevice = device::kScreen;
  m.state.TestMode = 1;
  Report r(m.session);
  SetUpHeadings(r);
  // A wrong key at the page prompt; Page Down; at the end Page Down is no
  // longer offered, the Last Menu key ends.
  m.keys.Type("{F5}{PgDn}{PgDn}{Esc}");
  // Esc at the final prompt gives kEnded and not kBackToMenu, because the report was already
  // complete when the prompt appeared.
  EXPECT_EQ(RunLines(r, 30), ReportOutcome::kEnded);
  EXPECT_EQ(m.Row(1), std::string(80, ' '));
  EXPECT_EQ(m.Row(2).substr(0, kColumns.size()), kColumns);
  EXPECT_EQ(m.Row(3).substr(0, kRule.size()), kRule);
  EXPECT_EQ(m.Row(4).substr(0, 8), "LINE 21 ");
  EXPECT_EQ(m.Row(13).substr(0, 8), "LINE 30 ");
  EXPECT_EQ(m.Row(24), std::string(80, ' ')) << "the last prompt clears both status rows (no report line there)";
  EXPECT_EQ(m.Row(14).substr(0, 8), std::string(8, ' ')) << "the second screen page was cleared";
  // Without the Page Ahead choice the Esc text stands ten columns further right, and the old
  // prompt's columns are blanked. The second Page Down is therefore refused and makes the second
  // beep.
  EXPECT_EQ(m.TextAt(25, 24, 22), std::string(10, ' ') + "(Esc) - Menu");
  EXPECT_EQ(m.Beeps(), 2u);
  EXPECT_FALSE(m.files.IsOpen(1));
}

TEST_F(OutputTest, WrongKeyAtScreenPromptKeepsLastLine) {
  m.state.OutputDevice = device::kScreen;
  m.state.TestMode = 1;
  Report r(m.session);
  SetUpHeadings(r);
  m.keys.Type("{F5}");
  EXPECT_THROW(RunLines(r, 30), platform::ScriptEnded);
  EXPECT_EQ(m.Row(24).substr(0, 8), "LINE 20 ");
  EXPECT_EQ(m.TextAt(25, 24, 33), "(Esc) - Menu   (PgD) - Page Ahead");
  EXPECT_EQ(m.Beeps(), 1u);
}

TEST_F(OutputTest, ScreenHeadingClearsScreenAndShowsHint) {
  m.state.OutputDevice = device::kScreen;
  m.state.TestMode = 1;
  m.console.Screen().Write("OLD MENU TEXT");
  Report r(m.session);
  SetUpHeadings(r);
  r.AutoReport = AutoRun::kRunning;
  m.keys.Type("{Esc}");
  RunLines(r, 3);
  // The 34 leading blanks are compared too, so remains of the old menu text in the first columns
  // would fail this check.
  EXPECT_EQ(m.Row(1).substr(0, 45), std::string(34, ' ') + kTitle);
  EXPECT_EQ(m.Row(5).substr(0, 7), "LINE 1 ");
  EXPECT_EQ(m.Row(7).substr(0, 7), "LINE 3 ");
}

// --- Disk files ----------------------------------------------------------------------------------

class DiskTest : public ::testing::Test {
 protected:
  void WriteExisting(const std::string& bytes) {
    // Binary mode keeps CR LF as two exact bytes on every platform, which the byte comparisons
    // need.
    std::ofstream(m.DataDir() / "REPORT.PRN", std::ios::binary) << bytes;
  }
  std::string FileBytes(const std::string& name) { return Machine::ReadBytes(m.DataDir() / name); }
  Machine m;
};

TEST_F(DiskTest, ExistingFileAppendOverwriteOrAnotherName) {
  struct Case {
    std::string keys;  // at the name prompt and the questions
    std::string file;
    bool keeps_old;
  };
  for (const Case& c : {Case{"{Enter}y", "REPORT.PRN", true}, Case{"{Enter}Y", "REPORT.PRN", true},
                        Case{"{Enter}nY", "REPORT.PRN", false}, Case{"{Enter}xNy", "REPORT.PRN", false},
                        Case{"{Enter}nnnew{Enter}", "NEW.PRN", false}}) {
    Machine mm;
    std::ofstream(mm.DataDir() / "REPORT.PRN", std::ios::binary) << "OLD\r\n";
    Report r(mm.session);
    SetUpHeadings(r);
    mm.keys.Type(c.keys);
    ASSERT_TRUE(r.ChooseDevice(device::kDisk)) << c.keys;
    EXPECT_EQ(r.DeviceLabel(), " Disk    ");
    EXPECT_EQ(r.DeviceName(), "B:" + c.file) << c.keys;
    EXPECT_EQ(mm.state.OutputDevice, device::kDisk);
    EXPECT_EQ(mm.state.DiskReportFile, "B:" + c.file.substr(0, c.file.size() - 3)) << c.keys;
    EXPECT_EQ(r.OutputCaption(), "Change Report Output From B:" + c.file + " ");
    mm.state.TestMode = 1;
    mm.keys.Type("{Enter}");  // disk in and ready
    RunLines(r, 2);
    auto expected = Page(FirstPage(2), 1);
    std::string want = JoinLines(expected);
    if (c.keeps_old) want = "OLD\r\n" + want;
    EXPECT_EQ(Machine::ReadBytes(mm.DataDir() / c.file), want) << c.keys;
    if (c.file != "REPORT.PRN") {
      EXPECT_EQ(Machine::ReadBytes(mm.DataDir() / "REPORT.PRN"), "OLD\r\n") << "the old file is left alone";
    }
  }
}

TEST_F(DiskTest, QuestionTextsAndCancel) {
  WriteExisting("OLD\r\n");
  Report r(m.session);
  m.keys.Type("{Enter}x");
  EXPECT_THROW(r.ChooseDevice(device::kDisk), platform::ScriptEnded);
  EXPECT_EQ(m.TextAt(20, 5, 39), "Enter name of Disk file: REPORT    .PRN");
  EXPECT_EQ(m.TextAt(20, 45, 32), " File exists...Add to it? (Y/N) ");
  EXPECT_EQ(m.Clicks(), 2u) << "the question clicks, and clicks again after a wrong key";

  Machine mm;
  Report cancelled(mm.session);
  mm.keys.Type("{Esc}");
  EXPECT_FALSE(cancelled.ChooseDevice(device::kDisk));
  EXPECT_EQ(mm.state.OutputDevice, device::kScreen);
  EXPECT_EQ(cancelled.DeviceName(), "SCRN:");
}

TEST_F(DiskTest, NewFileIsCreatedWithoutQuestion) {
  Report r(m.session);
  m.keys.Type("fresh{Enter}");
  ASSERT_TRUE(r.ChooseDevice(device::kDisk));
  EXPECT_EQ(r.DeviceName(), "B:FRESH.PRN");
  m.state.TestMode = 1;
  m.keys.Type("{Enter}");
  SetUpHeadings(r);
  RunLines(r, 1);
  EXPECT_EQ(FileBytes("FRESH.PRN"), JoinLines(Page(FirstPage(1), 1)));
}

TEST_F(DiskTest, DiskErrorGoesToReportErrorDialogue) {
  m.state.OutputDevice = device::kDisk;
  Report r(m.session);
  SetUpHeadings(r);
  ASSERT_EQ(r.DeviceName(), "B:REPORT.PRN");
  // Diskette full while writing: back to the menu.
  m.files.InjectFault("REPORT.PRN", 5, platform::dos_error::kDiskFull);
  m.keys.Type("{Enter}{Enter}");
  EXPECT_EQ(RunLines(r, 10), ReportOutcome::kBackToMenu);
  EXPECT_FALSE(m.files.IsOpen(1));
  EXPECT_EQ(m.Printed(1).size(), 0u);
  EXPECT_EQ(Machine::Lines(FileBytes("REPORT.PRN")).size(), 3u) << "open, then three lines before the failure";
}

TEST_F(DiskTest, LastMenuAfterPleaseCorrectKeepsTheDataDrive) {
  // The stem as start-up leaves it, without a drive: the file is on B:.
  m.state.DiskReportFile = "REPORT.";
  m.state.OutputDevice = device::kDisk;
  Report r(m.session);
  SetUpHeadings(r);
  ASSERT_EQ(r.DeviceName(), "B:REPORT.PRN");
  m.files.InjectFault("REPORT.PRN", 3, platform::dos_error::kDeviceIo);
  m.keys.Type("{Enter}{Esc}");  // ready; Last Menu at " Please correct : "
  EXPECT_EQ(RunLines(r, 5), ReportOutcome::kBackToMenu);
  EXPECT_EQ(r.DeviceName(), "B:REPORT.PRN");
  // The next run writes the file on the data drive again.
  m.keys.Type("{Enter}");
  m.state.TestMode = 1;
  std::filesystem::remove(m.DataDir() / "REPORT.PRN");
  EXPECT_EQ(RunLines(r, 1), ReportOutcome::kEnded);
  EXPECT_EQ(FileBytes("REPORT.PRN"), JoinLines(Page(FirstPage(1), 1)));
  EXPECT_FALSE(std::filesystem::exists(m.SystemDir() / "REPORT.PRN")) << "nothing on drive A:";
}

TEST_F(DiskTest, NameWithADriveGoesToThatDrive) {
  m.state.EntryChars += ":";  // the launcher allows every printable character
  Report r(m.session);
  m.keys.Type("a:rpt{Enter}");
  ASSERT_TRUE(r.ChooseDevice(device::kDisk));
  EXPECT_EQ(r.DeviceName(), "A:RPT.PRN");
  EXPECT_EQ(m.state.DiskReportFile, "A:RPT.");
  EXPECT_EQ(r.OutputCaption(), "Change Report Output From A:RPT.PRN ");
  SetUpHeadings(r);
  m.state.TestMode = 1;
  m.keys.Type("{Enter}");
  EXPECT_EQ(RunLines(r, 1), ReportOutcome::kEnded);
  EXPECT_EQ(Machine::ReadBytes(m.SystemDir() / "RPT.PRN"), JoinLines(Page(FirstPage(1), 1)));
  // The prompt offers the name without its drive, and keeps the drive.
  m.keys.Type("{Enter}y");
  ASSERT_TRUE(r.ChooseDevice(device::kDisk));
  EXPECT_EQ(r.DeviceName(), "A:RPT.PRN");
}

// A name DOS would refuse is not taken silently: the row below the prompt says why,
// and the name is asked for again; nothing is written.
TEST_F(DiskTest, NamesDosRefusesAreToldOnTheStatusRow) {
  struct Case {
    const char* typed;
    const char* why;
  };
  const Case cases[] = {
      {"a/b", " No / or \\ in a file name "},
      {"b:c:d", " A drive comes first: X:NAME "},
      {"..", " No . in a file name: .PRN is added "},
      {"x.txt", " No . in a file name: .PRN is added "},
      {"rep*", " No * or ? in a file name "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Machine mm;
    mm.state.EntryChars += "/:.*?\\";
    Report r(mm.session);
    const std::string before = mm.state.DiskReportFile;
    mm.keys.Type(std::string(c.typed) + "{Enter}");
    EXPECT_TRUE(test::HeadlessSession::RunUntilIdle([&] { r.ChooseDevice(device::kDisk); })) << "asked again";
    const std::string why = c.why;
    // The message is centred on column 40 by its length: 26 characters start at 40 - 13 = 27.
    EXPECT_EQ(mm.TextAt(21, 40 - static_cast<int>(why.size()) / 2, why.size()), why);
    EXPECT_NE(mm.Row(20).find("Enter name of Disk file:"), std::string::npos) << "asked again";
    EXPECT_GE(mm.Beeps(), 1u);
    // A refused name must leave the stored one as it was, because DeviceName is built from it.
    // Both drives are searched below, since a bad drive letter could have sent a file to either.
    EXPECT_EQ(mm.state.DiskReportFile, before);
    for (const auto& dir : {mm.DataDir(), mm.SystemDir()})
      for (const auto& f : std::filesystem::directory_iterator(dir))
        EXPECT_NE(f.path().extension(), ".PRN") << "nothing written: " << f.path();
  }
}

TEST_F(DiskTest, QuestionsFlushTypeAheadUnlessExpertOrTestMode) {
  struct Case {
    std::string what;
    int expert, test_mode;
    bool appended;
  };
  // "y" typed ahead while the disk is looked at, then "n" and "y" at the
  // questions: flushed, the "y" is lost and the file is overwritten.
  for (const Case& c : {Case{"plain", 0, 0, false}, Case{"expert mode", 1, 0, true}, Case{"test mode", 0, 1, true}}) {
    Machine mm;
    std::ofstream(mm.DataDir() / "REPORT.PRN", std::ios::binary) << "OLD\r\n";
    mm.state.ExpertMode = static_cast<Int>(c.expert);
    mm.state.TestMode = static_cast<Int>(c.test_mode);
    Report r(mm.session);
    // When the typed-ahead y is kept it answers the first question and the file is added to, with
    // n and y left unread. When it is flushed, n declines adding and y accepts overwriting.
    mm.keys.Type("{Enter}{Busy}yny");
    ASSERT_TRUE(r.ChooseDevice(device::kDisk)) << c.what;
    // No report is run here. The old bytes are gone after an overwrite because ChooseDevice itself
    // empties the file; adding leaves them untouched until the report writes.
    EXPECT_EQ(Machine::ReadBytes(mm.DataDir() / "REPORT.PRN") == "OLD\r\n", c.appended) << c.what;
  }
}

TEST_F(DiskTest, NoThenNoOffersTheNameJustTyped) {
  std::ofstream(m.DataDir() / "OTHER.PRN", std::ios::binary) << "OLD\r\n";
  Report r(m.session);
  m.keys.Type("other{Enter}nn");
  EXPECT_THROW(r.ChooseDevice(device::kDisk), platform::ScriptEnded);
  // After two refusals the prompt offers the name from this attempt, OTHER with five blanks to
  // fill the field, and not the earlier REPORT. The existing file has not been touched.
  EXPECT_EQ(m.TextAt(20, 5, 39), "Enter name of Disk file: OTHER     .PRN");
  EXPECT_EQ(FileBytes("OTHER.PRN"), "OLD\r\n");
}

TEST_F(DiskTest, WriteProtectedOpenRestartsReport) {
  m.state.OutputDevice = device::kDisk;
  Report r(m.session);
  SetUpHeadings(r);
  // Operation 1 is the open, which comes before the readiness prompt; hence the first Enter is for
  // the error dialogue and the second for that prompt.
  m.files.InjectFault("REPORT.PRN", 1, platform::dos_error::kWriteProtected);
  int runs = 0;
  m.keys.Type("{Enter}{Enter}");  // Retry in the dialogue, then ready
  const auto outcome = RunReport(r, 80, [&] {
    ++runs;
    r.PrintHeading();
    r.Output(BodyLine(1));
  });
  EXPECT_EQ(outcome, ReportOutcome::kEnded);
  EXPECT_EQ(runs, 1) << "the open failed before the body ran";
  EXPECT_EQ(FileBytes("REPORT.PRN"), JoinLines(Page(FirstPage(1), 1)));
}

// --- The device menu --------------------------------------------------------------------------------

TEST(DeviceMenuTest, EntriesFollowPrintersAndEdition) {
  struct Case {
    Int printers, edition, test_mode;
    std::string layout;  // over stmtrpt's entries 18..21
  };
  // Screen and Disk first, then the printers.
  for (const Case& c : {Case{0, 1, 0, "  2 18 20"}, Case{1, 1, 0, "  3 18 20 19"}, Case{2, 1, 0, "  4 18 20 19 21"},
                        Case{2, 0, 0, "  3 18 20 19"}, Case{2, 0, 1, "  4 18 20 19 21"}}) {
    SharedState st;
    st.PrinterCount = c.printers;
    st.Edition = c.edition;
    st.TestMode = c.test_mode;
    EXPECT_EQ(DeviceMenuLayout(st, 18), c.layout)
        << "printers " << c.printers << " edition " << c.edition << " test " << c.test_mode;
  }
  // The leading count is not part of the result, and fields are read by width and not by blanks,
  // three columns each.
  EXPECT_EQ(ParseLayout("  9  1  2  4  3 40  6  7  8  9"), (std::vector<int>{1, 2, 4, 3, 40, 6, 7, 8, 9}));
  EXPECT_EQ(ParseLayout("  3 58"), (std::vector<int>{58})) << "a short layout ends where it ends";
  EXPECT_EQ(ParseLayout(""), std::vector<int>{});
}

TEST(DeviceMenuTest, LabelsNamesAndCaption) {
  Machine m;
  struct Case {
    int device;
    std::string label, name, caption;
  };
  for (const Case& c : {Case{1, " Screen ", "SCRN:", "Change Report Output From Screen "},
                        Case{2, " Printer ", "LPT1:", "Change Report Output From Printer "},
                        Case{3, " Disk ", "B:REPORT.PRN", "Change Report Output From B:REPORT.PRN "},
                        Case{4, " Printer 2 ", "LPT2:", "Change Report Output From Printer 2 "}}) {
    m.state.OutputDevice = static_cast<Int>(c.device);
    Report r(m.session);
    EXPECT_EQ(r.DeviceLabel(), c.label);
    EXPECT_EQ(r.DeviceName(), c.name);
    EXPECT_EQ(r.OutputCaption(), c.caption);
  }
  // A device this configuration does not offer falls back to the screen.
  m.state.OutputDevice = device::kPrinter2;
  m.state.PrinterCount = 1;
  Report r(m.session);
  EXPECT_EQ(r.DeviceName(), "SCRN:");
  EXPECT_EQ(m.state.OutputDevice, device::kScreen);
  m.state.OutputDevice = 9;
  Report bad(m.session);
  EXPECT_EQ(bad.DeviceName(), "SCRN:");
}

}  // namespace
}  // namespace tw::report

namespace tw::report {
namespace {

// Pre-printed forms: the lines go out as given, 70 of them with no page
// end, heading or footer; the set-up string without a line end of its own;
// a halt abandoned on paper adds nothing to the form.
TEST(FormsOutput, LinesAsGivenWithNoPageEnd) {
  Machine m;
  m.state.OutputDevice = device::kPrinter;
  m.state.PrinterSetup1 = "\x1b@";
  Report r(m.session, ReportOptions{.forms = true});
  m.keys.Type("{Enter}");
  std::string want = "\x1b@";
  EXPECT_EQ(RunReport(r, 80, [&] {
              for (int i = 1; i <= 70; ++i) r.Output(i % 10 == 0 ? std::string("   ") : "LINE " + std::to_string(i));
            }),
            ReportOutcome::kEnded);
  for (int i = 1; i <= 70; ++i) want += (i % 10 == 0 ? std::string() : "LINE " + std::to_string(i)) + "\r\n";
  EXPECT_EQ(Machine::ReadBytes(m.PrinterPath(1)), want);

  Machine mm;
  mm.state.OutputDevice = device::kPrinter;
  mm.state.TestMode = 0;
  mm.state.PrinterSetup1.clear();  // none: nothing at all goes out for it
  Report abandoned(mm.session, ReportOptions{.forms = true});
  mm.keys.Type("{Enter}");
  EXPECT_EQ(RunReport(abandoned, 80, [&] {
              for (int i = 1; i <= 5; ++i) {
                abandoned.Output("LINE " + std::to_string(i));
                if (i == 3) mm.keys.Type("{Busy} {Esc}");
              }
            }),
            ReportOutcome::kBackToMenu);
  EXPECT_EQ(Machine::ReadBytes(mm.PrinterPath(1)), "LINE 1\r\nLINE 2\r\nLINE 3\r\n");
}

}  // namespace
}  // namespace tw::report
