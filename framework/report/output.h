// Tallywick framework: the report-output engine.
// A report body writes one line at a time to its LineSink, which is Report:
// the pager, which decides when a page ends, what heads and foots each page
// and what is kept together, over the destination (where the lines go:
// screen, printer 1 or 2, the .PRN disk file, always file 1) and the halt
// watcher (a key pressed while the report works). Leaving a report early
// (Last Menu at a halt, a screen page or a printer error, a disk-report
// error) unwinds with BackToReportMenu to the one driver, RunReport, that the
// module calls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/report/destination.h"
#include "framework/report/halt_watcher.h"
#include "framework/report/line_sink.h"
#include "framework/state/session.h"

namespace tw::report {

// PageMode: while a report runs the heading is printed again at the top of
// every printed page; once it has produced its last line or was abandoned
// it has ended.
enum class Paging { kRunning, kEnded };

// Printed page geometry.
inline constexpr int kLastBodyLine = 55;  // blank lines fill the page up to here
inline constexpr int kFooterLines = 3;
inline constexpr int kBottomBlankLines = 6;

// Layout strings: 3-character right-aligned numbers, the count first.
std::vector<int> ParseLayout(std::string_view layout);
std::string MakeLayout(std::span<const int> items);

// Where the page-number line puts "Page ": centred on the page width
// (the page width / 2 - 4 blanks) or always at column 37.
enum class PageLinePlace { kCentred, kColumn37 };

// What differs between the report modules.
struct ReportOptions {
  // The Professional edition's footer text as the second footer line of
  // every page (stmtrpt, listrpt, assetrpt).
  bool footer_text = false;
  PageLinePlace page_line = PageLinePlace::kColumn37;
  // Titles (heading lines not starting with a blank) are centred with the
  // qualifier appended when first printed. trialrpt builds its titles
  // centred itself and prints every heading line unchanged.
  bool centre_titles = true;
  // Pre-printed forms (checks): the lines go out as given, with no page
  // ends, headings or footers (the caller sizes each form); the printer
  // set-up string takes no line of its own, and an abandon adds nothing.
  bool forms = false;
};

class Report : public LineSink {
 public:
  explicit Report(Session& s, ReportOptions options = {});
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  Session& session() { return s_; }
  const ReportOptions& options() const { return options_; }

  // --- What heads and foots the pages (the body fills it) --------------------
  std::vector<std::string> Headings{std::string(40, ' ')};
  std::string HeadingLayout = "  0";
  std::string AbandonFooterLayout = "  0";
  AutoRun AutoReport = AutoRun::kNone;
  // trialrpt: printed pages after the first leave out the last two lines of
  // the heading layout.
  bool ShortHeadingOnLaterPages = false;
  // The heading layout of printed pages after the first, when not empty
  // (txnrpt leaves the beginning-balance line out there).
  std::string LaterPageHeadingLayout;
  // The three footer lines of every printed page of a report that was not
  // abandoned ("  0": empty lines); trialrpt's transactions by account.
  std::string FooterLayout = "  0";

  // --- Output device (the destination's) -------------------------------------------
  void PrepareDevice() { destination_.PrepareDevice(); }
  std::string OutputCaption() const { return destination_.OutputCaption(); }
  bool ChooseDevice(int device) { return destination_.ChooseDevice(device); }
  bool EnterDiskFileName() { return destination_.EnterDiskFileName(); }
  int Device() const { return destination_.Device(); }
  const std::string& DeviceLabel() const { return destination_.Label(); }
  const std::string& DeviceName() const { return destination_.Name(); }
  bool Automatic() const { return AutoReport == AutoRun::kRunning; }
  // An automatic report given up by the user counts as abandoned.
  void GiveUp() {
    if (AutoReport == AutoRun::kRunning) AutoReport = AutoRun::kAbandoned;
  }
  bool OnScreen() const override { return destination_.OnScreen(); }
  bool OnPaper() const { return destination_.OnPaper(); }  // printer or disk

  // --- Running a report (normally through RunReport) ------------------------------
  // Opens file 1 on the device, asks for readiness (unless automatic) and
  // prints the printer set-up string as the first line.
  void Start(int page_width);
  // The heading block named by HeadingLayout (on later printed pages
  // LaterPageHeadingLayout when set).
  void PrintHeading() override;
  // Outputs `line` as the next body line.
  void Output(std::string_view line);
  void Output(std::string_view line, int keep) override;
  void NewPage() override;
  void NewPageUnderFullHeading() override;
  void SkipRuleAfterHeading() override { skip_rule_at_top_ = true; }
  bool AtTopOfPage() const override { return just_headed_; }
  void BodyEnded() override { page_mode_ = Paging::kEnded; }
  int LineOnPage() const override { return line_on_page_; }
  // Running while the body writes; ended once it wrote its last line or was
  // abandoned.
  Paging PageMode() const { return page_mode_; }
  // A key pressed while a report works halts it: Space Bar shows the halt
  // prompt and waits, Last Menu abandons the report (on paper the last page
  // gets the terminated-report footer), any other key is not available.
  // Output and the heading poll between lines; a long scan calls it between
  // its steps. Nothing is read in test mode or while abandoning.
  void PollForHalt() override;
  // The printer-ready prompt again in the middle of a report on a printer
  // (a report that starts a new part on fresh paper); nothing on the screen,
  // on disk or in an automatic report. The Last Menu key abandons the report
  // as at a halt: the page is finished with the terminated-report footer.
  void AskPrinterReady();
  // Finishes the last page (or the last screen page) and closes file 1. An
  // automatic report that printed no line writes no page; the session's
  // observer is told which way an automatic report ended.
  void End();
  void CloseFile() noexcept { destination_.CloseFile(); }
  void FinishFile() { destination_.FinishFile(); }

 private:
  // `text` with its control bytes blanked: `text` itself when it has none,
  // else a copy in blanked_ (kept from line to line, so a line costs no
  // allocation of its own).
  std::string_view Blanked(std::string_view text);
  std::string blanked_;
  std::string held_;  // the line over a page end
  void Emit(std::string_view text, bool line_end = true) { destination_.Write(text, line_on_page_, line_end); }
  void EndOfPrintedPage();
  void ScreenPageFull();
  [[noreturn]] void Abandon();
  void EmitPendingSetup();
  // Outputs `line` as the next body line; a `raw` line (the printer set-up
  // string) keeps its control bytes.
  void PutLine(std::string_view line, bool raw);

  Session& s_;
  ReportOptions options_;
  Destination destination_;
  HaltWatcher halt_;
  int page_width_ = 80;
  int page_number_ = 1;
  int line_on_page_ = 1;
  int keep_lines_ = 0;
  // While a report runs the heading is printed again at the top of every
  // printed page; once it has produced its last line or was abandoned it
  // has ended.
  Paging page_mode_ = Paging::kEnded;
  bool just_headed_ = false;        // right after a heading block, until the next line
  bool skip_rule_at_top_ = false;   // applies to the next Output only
  bool abandoning_ = false;
  bool setup_pending_ = false;  // the set-up string waits for the first line
  bool printed_ = false;        // a heading or a body line went out
};

enum class ReportOutcome { kEnded, kBackToMenu };

// Runs one report: Start, the body (which outputs the heading and lines),
// End. Leaving early comes back here as kBackToMenu; a restart from a disk
// error runs the body again from its beginning. File 1 is closed on every way
// out, module switches and run ends included.
template <class Body>
ReportOutcome RunReport(Report& report, int page_width, Body&& body) {
  struct CloseOnExit {
    Report& r;
    ~CloseOnExit() { r.CloseFile(); }
  } guard{report};
  for (;;) {
    try {
      report.Start(page_width);
      body();
      report.End();
      return ReportOutcome::kEnded;
    } catch (const BackToReportMenu&) {
      report.CloseFile();
      return ReportOutcome::kBackToMenu;
    } catch (const RestartReport&) {
      report.CloseFile();
    }
  }
}

}  // namespace tw::report
