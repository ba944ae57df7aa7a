// Tallywick framework: the report-output engine.
// A report builds one line at a time and hands it to Report::Output, which
// decides where it goes (screen, printer 1 or 2, the .PRN disk file, always
// file 1), when a page ends, what heads and foots each page, and whether the
// user has pressed a key to halt. Leaving a report early (Last Menu at a
// halt, a screen page or a printer error, a disk-report error) unwinds with
// BackToReportMenu to the one driver, RunReport, that the module calls.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/session.h"

namespace tw::report {

// Output devices, as held in OutputDevice.
namespace device {
inline constexpr int kScreen = 1;
inline constexpr int kPrinter = 2;
inline constexpr int kDisk = 3;
inline constexpr int kPrinter2 = 4;
}  // namespace device

// PageMode: while a report runs the heading is printed again at the top of
// every printed page; once it has produced its last line or was abandoned
// it has ended.
enum class Paging { kRunning, kEnded };

// AutoReport: a report chosen from the menu, one taken from the
// automatic-report queue, or an automatic report the user abandoned (the
// next taking asks whether to go on).
enum class AutoRun { kNone, kRunning, kAbandoned };

// The device menu's captions and the device labels and names, by device.
inline constexpr std::array<std::string_view, 5> kDeviceCaptions = {
    "", "Report to Screen", "Report to Printer", "Report to Disk", "Report to Printer 2"};
inline constexpr std::array<std::string_view, 5> kDeviceLabels = {"", " Screen ", " Printer ", " Disk ",
                                                                  " Printer 2 "};
inline constexpr std::array<std::string_view, 5> kDeviceNames = {"", "SCRN:", "LPT1:", "", "LPT2:"};
inline constexpr std::string_view kNewDiskLabel = " Disk    ";  // right after a name was entered
inline constexpr std::string_view kChangeOutputCaption = "Change Report Output From";
inline constexpr std::string_view kSpaceBarLabel = "Space Bar";
inline constexpr std::string_view kSpaceBar = " ";

// Printed page geometry.
inline constexpr int kLastBodyLine = 55;  // blank lines fill the page up to here
inline constexpr int kFooterLines = 3;
inline constexpr int kBottomBlankLines = 6;

// Layout strings: 3-character right-aligned numbers, the count first.
std::vector<int> ParseLayout(std::string_view layout);
std::string MakeLayout(std::span<const int> items);

// The devices the device menu offers, in menu order: Screen and Disk always,
// Printer with a printer configured, Printer 2 with two printers in the
// Professional edition or test mode.
std::vector<int> DeviceMenuDevices(const SharedState& state);
bool DeviceOffered(const SharedState& state, int device);
// The device menu as a menu layout string over a module's entry numbers:
// `first_entry` is the number of "Report to Screen", the next three follow.
std::string DeviceMenuLayout(const SharedState& state, int first_entry);

// The disk file name question of "Report to Disk", also asked for other
// files written beside the reports (the interchange files): the label at
// row 20, column 5, the 10-character name field at column 30, the
// extension at column 40; a drive may be typed in front ("A:NAME"). An
// existing file is asked " File exists...Add to it? (Y/N) " (only where
// adding makes sense), then " Overwrite it? (Y/N) "; N to both asks for
// another name.
struct DiskFileQuestion {
  std::string_view label = "Enter name of Disk file:";
  std::string_view extension = ".PRN";
  bool offer_append = true;
  // Overwrite Y deletes the old file at once; without it the caller
  // replaces the file whole (inside its own change).
  bool delete_on_overwrite = true;
};
struct DiskFileAnswer {
  std::string file;   // drive, name and extension
  std::string stem;   // drive, name and "."
  bool exists = false;  // and is to be added to or replaced
};
// `offered` is what the field shows first (the last name typed comes back
// in it); `drive` where a name without a drive goes. Empty on Last Menu.
std::optional<DiskFileAnswer> AskDiskFileName(Session& s, std::string& offered, const std::string& drive,
                                              const DiskFileQuestion& question = {});

// Unwinds from deep inside a report back to its report menu. Not a
// std::exception, so no handler inside a report swallows it.
struct BackToReportMenu {};
// The report is to run again from its beginning with the same selections.
struct RestartReport {};

// Where the page-number line puts "Page ": centred on the page width
// (PageWidth / 2 - 4 blanks) or always at column 37.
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

class Report {
 public:
  explicit Report(Session& s, ReportOptions options = {});
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  Session& session() { return s_; }
  const ReportOptions& options() const { return options_; }

  // --- Module-lifetime report state -----------------------------------------
  std::string DeviceLabel;
  std::string DeviceName;
  int PageWidth = 80;
  int LineOnPage = 1;
  int PageNumber = 1;
  int KeepLines = 0;
  std::vector<std::string> Headings{std::string(40, ' ')};
  std::string HeadingLayout = "  0";
  std::string AbandonFooterLayout = "  0";
  Paging PageMode = Paging::kEnded;
  bool JustHeaded = false;     // right after a heading block, until the next line
  bool SkipRuleAtTop = false;  // applies to the next Output only
  AutoRun AutoReport = AutoRun::kNone;
  std::string LineBuffer;
  // trialrpt: printed pages after the first leave out the last two lines of
  // the heading layout.
  bool ShortHeadingOnLaterPages = false;
  // The heading layout of printed pages after the first, when not empty
  // (txnrpt leaves the beginning-balance line out there).
  std::string LaterPageHeadingLayout;
  // The three footer lines of every printed page of a report that was not
  // abandoned ("  0": empty lines); trialrpt's transactions by account.
  std::string FooterLayout = "  0";

  // --- Output device ------------------------------------------------------------
  // Label and name from OutputDevice (at module start and after a change). A
  // device this configuration does not offer falls back to the screen.
  void PrepareDevice();
  // The caption of the menu entry that opens the device menu.
  std::string OutputCaption() const;
  // A device menu choice. Disk asks for the file name; false when cancelled.
  bool ChooseDevice(int device);
  // "Enter name of Disk file:": false when cancelled with the Last Menu key.
  bool EnterDiskFileName();
  int Device() const { return device_; }
  bool Automatic() const { return AutoReport == AutoRun::kRunning; }
  // An automatic report given up by the user counts as abandoned.
  void GiveUp() {
    if (AutoReport == AutoRun::kRunning) AutoReport = AutoRun::kAbandoned;
  }
  bool OnScreen() const { return device_ == device::kScreen; }
  bool OnPaper() const { return device_ != device::kScreen; }  // printer or disk

  // --- Running a report (normally through RunReport) ------------------------------
  // Opens file 1 on the device, asks for readiness (unless automatic) and
  // prints the printer set-up string as the first line.
  void Start(int page_width);
  // The heading block named by HeadingLayout.
  void PrintHeading();
  // Outputs LineBuffer (or `line`) as the next body line.
  void Output();
  void Output(std::string_view line);
  // Outputs `line` with `keep` more lines that must still fit on its page
  // (the keep-together reserve of this line only).
  void Output(std::string_view line, int keep);
  // A key pressed while a report works halts it: Space Bar shows the halt
  // prompt and waits, Last Menu abandons the report (on paper the last page
  // gets the terminated-report footer), any other key is not available.
  // Output and the heading poll between lines; a long scan calls it between
  // its steps. Nothing is read in test mode or while abandoning.
  void PollForHalt();
  // The printer-ready prompt again in the middle of a report on a printer
  // (a report that starts a new part on fresh paper); nothing on the screen,
  // on disk or in an automatic report. The Last Menu key abandons the report
  // as at a halt: the page is finished with the terminated-report footer.
  void AskPrinterReady();
  // Finishes the last page (or the last screen page) and closes file 1. An
  // automatic report that printed no line writes no page and is counted
  // in Session::reports_with_nothing instead of reports_printed.
  void End();
  void CloseFile() noexcept;
  // Writes what file 1 still holds in memory and, on a printer, ends the
  // printer's job (a command must end with status 0); a failure goes to the
  // trap.
  void FinishFile();

 private:
  // The line Output hands on, kept from line to line so a line costs no
  // allocation of its own.
  std::string out_line_;
  void Emit(std::string_view text, bool line_end = true);
  void Trap(const platform::FileError& error);
  void EndOfPrintedPage();
  void ScreenPageFull();
  void Halt(const std::string& key);
  [[noreturn]] void Abandon();
  void PrinterErrorRecovery();
  void ReadinessPrompt();
  void ShowHaltingHint();
  void ShowBusy();
  // What the screen and the colours were right after the status line last
  // said "Working": while all of it is the same, the line still stands as
  // written and is not written again for every report line.
  struct BusyMark {
    uint64_t changes = 0;
    int row = 0, col = 0, attr = 0, border = 0, page = 0, status_row = 0;
    int key_fore = 0, key_back = 0, text = 0, back = 0, border_colour = 0;
    bool operator==(const BusyMark&) const = default;
  };
  BusyMark BusyNow() const;
  std::optional<BusyMark> busy_;
  std::string busy_label_;
  std::string SetupString(bool wide) const;
  std::string DiskFileStem() const;

  void EmitPendingSetup();

  Session& s_;
  ReportOptions options_;
  int device_ = device::kScreen;
  bool abandoning_ = false;
  bool setup_pending_ = false;  // the set-up string waits for the first line
  bool raw_line_ = false;       // the line is the printer set-up string: its control bytes go out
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
