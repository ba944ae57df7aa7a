// Tallywick framework: the report-output engine.
#include "framework/report/output.h"

#include <algorithm>
#include <cmath>

#include "framework/diskerr/diskerr.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/text/text.h"
#include "platform/dos_files.h"

namespace tw::report {

using platform::DosFiles;
using platform::FileError;
using namespace screen;

namespace {

constexpr int kReportFile = 1;

// Why DOS would refuse a typed report name (drive already taken off), or
// nothing when it is a name. The extension is added to it.
std::string RefusedName(std::string_view name, std::string_view extension) {
  for (const char c : name) {
    if (c == '/' || c == '\\') return " No / or \\ in a file name ";
    if (c == ':') return " A drive comes first: X:NAME ";
    if (c == '.') return " No . in a file name: " + std::string(extension) + " is added ";
    if (c == '*' || c == '?') return " No * or ? in a file name ";
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '|')
      return " Not a character of a file name ";
  }
  return {};
}
constexpr size_t kScreenLine = 79;

std::string DrivePrefix(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' ? std::string(name.substr(0, 2)) : std::string();
}

}  // namespace

// --- Layout strings and the device menu ------------------------------------------

std::vector<int> ParseLayout(std::string_view layout) {
  std::vector<int> items;
  const int count = text::Number3At(layout, 1).value_or(0);
  for (int i = 1; i <= count; ++i) {
    const std::optional<int> item = text::Number3At(layout, i + 1);
    if (!item) break;  // a short or damaged layout ends where it ends
    items.push_back(*item);
  }
  return items;
}

std::string MakeLayout(std::span<const int> items) {
  std::string out = text::Number3(static_cast<long>(items.size()));
  for (int item : items) out += text::Number3(item);
  return out;
}

bool DeviceOffered(const SharedState& state, int d) {
  switch (d) {
    case device::kScreen:
    case device::kDisk: return true;
    case device::kPrinter: return state.PrinterCount >= 1;
    case device::kPrinter2: return state.PrinterCount >= 2 && !IsPersonal(state);
    default: return false;
  }
}

std::vector<int> DeviceMenuDevices(const SharedState& state) {
  std::vector<int> out;
  // The menu order: Screen, Disk, then the printers.
  for (int d : {device::kScreen, device::kDisk, device::kPrinter, device::kPrinter2})
    if (DeviceOffered(state, d)) out.push_back(d);
  return out;
}

std::string DeviceMenuLayout(const SharedState& state, int first_entry) {
  std::vector<int> entries;
  for (int d : DeviceMenuDevices(state)) entries.push_back(first_entry + d - 1);
  return MakeLayout(entries);
}

// --- The device -----------------------------------------------------------------

Report::Report(Session& s, ReportOptions options) : s_(s), options_(options) { PrepareDevice(); }

// The stem as kept, on the data drive when it names no drive of its own.
std::string Report::DiskFileStem() const {
  const SharedState& st = s_.state;
  if (st.DiskReportFile.empty() || !DrivePrefix(st.DiskReportFile).empty()) return st.DiskReportFile;
  return DrivePrefix(st.ModuleTable[entry::kAccounts]) + st.DiskReportFile;
}

void Report::PrepareDevice() {
  int d = s_.state.OutputDevice;
  if (!DeviceOffered(s_.state, d) || (d == device::kDisk && DiskFileStem().empty())) d = device::kScreen;
  s_.state.OutputDevice = static_cast<Int>(d);
  device_ = d;
  DeviceLabel = std::string(kDeviceLabels[static_cast<size_t>(d)]);
  DeviceName = d == device::kDisk ? DiskFileStem() + "PRN" : std::string(kDeviceNames[static_cast<size_t>(d)]);
}

std::string Report::OutputCaption() const {
  if (device_ == device::kDisk) return std::string(kChangeOutputCaption) + " " + DeviceName + " ";
  return std::string(kChangeOutputCaption) + DeviceLabel;
}

bool Report::ChooseDevice(int d) {
  if (!DeviceOffered(s_.state, d)) return false;
  if (d == device::kDisk) return EnterDiskFileName();
  s_.state.OutputDevice = static_cast<Int>(d);
  PrepareDevice();
  return true;
}

std::optional<DiskFileAnswer> AskDiskFileName(Session& s, std::string& offered, const std::string& stem_drive,
                                              const DiskFileQuestion& question) {
  SharedState& st = s.state;
  DosFiles& files = s.files();
  const auto clear_row = [&] {
    Normal(s);
    PrintAt(s, 20, 1, std::string(79, ' '));
  };
  const auto clear_reason = [&] {
    Normal(s);
    PrintAt(s, 21, 1, std::string(79, ' '));
  };
  enum class Found { kNew, kExists, kBadName };
  std::string prompt(question.label);
  if (prompt.size() < 35) prompt.resize(35, ' ');
  prompt += question.extension;

  for (;;) {
    clear_row();
    PrintAt(s, 20, 5, prompt);
    st.FieldLength = 10;
    const LineEditResult edit = LineEdit(s, 20, 30, offered, false);
    if (edit.key == st.LastMenuKey.key) {
      clear_row();
      return std::nullopt;
    }
    clear_reason();
    const std::string typed = text::Upper(text::TrimRight(edit.value));
    offered = typed;
    // "A:RPT" names its own drive.
    const std::string typed_drive = DrivePrefix(typed);
    const std::string drive = typed_drive.empty() ? stem_drive : typed_drive;
    const std::string name = typed.substr(typed_drive.size());
    if (name.empty()) {
      Beep(s);
      continue;
    }
    if (const std::string why = RefusedName(name, question.extension); !why.empty()) {
      // Said on the row below the prompt (the prompt redraws the status
      // rows); the name is asked for again.
      KeyLabel(s);
      PrintAt(s, 21, 40 - static_cast<int>(why.size()) / 2, why);
      Normal(s);
      Beep(s);
      continue;
    }
    const std::string file = drive + name + std::string(question.extension);

    // Does the file exist? Opening it for input tells.
    const Found found = diskerr::Run(s, 0, diskerr::op::kOpen, [&] {
      try {
        files.Close(kReportFile);
        files.Open(kReportFile, file, DosFiles::Mode::kInput);
        files.Close(kReportFile);
        return Found::kExists;
      } catch (const FileError& e) {
        files.Close(kReportFile);
        if (e.code() == platform::dos_error::kFileNotFound) return Found::kNew;
        // A name DOS refuses can not get better by retrying: ask again.
        if (e.code() == platform::dos_error::kBadFileName || e.code() == platform::dos_error::kPathFileAccess)
          return Found::kBadName;
        throw;
      }
    });
    ClearStatusRows(s);
    if (found == Found::kBadName) {
      Beep(s);
      continue;
    }

    if (found == Found::kExists) {
      // Add to it, overwrite it, or choose another name.
      static constexpr std::array<std::string_view, 2> kQuestions = {" File exists...Add to it? (Y/N) ",
                                                                     " Overwrite it? (Y/N) "};
      static constexpr std::string_view kOverwriteOnly = " File exists...Overwrite it? (Y/N) ";
      bool another_name = false;
      for (size_t q = question.offer_append ? 0 : 1; q < kQuestions.size(); ++q) {
        PrintAt(s, 20, 45, std::string(kOverwriteOnly.size(), ' '));
        PrintAt(s, 20, 45, question.offer_append ? kQuestions[q] : kOverwriteOnly);
        // Keys typed ahead do not answer the question (test mode keeps them).
        if (!IsExpert(st)) FlushKeys(s);
        std::string key;
        for (;;) {
          Click(s);
          key = GetKey(s);
          if (key == "Y" || key == "y" || key == "N" || key == "n") break;
        }
        const bool yes = key == "Y" || key == "y";
        if (q == 0 && yes) break;  // append
        if (q == 1 && yes) {
          if (question.delete_on_overwrite) diskerr::Run(s, 0, diskerr::op::kWrite, [&] { files.Kill(file); });
          ClearStatusRows(s);
          break;
        }
        if (q == 1) another_name = true;
      }
      if (another_name) continue;
    }
    clear_row();
    return DiskFileAnswer{file, drive + name + ".", found == Found::kExists};
  }
}

bool Report::EnterDiskFileName() {
  SharedState& st = s_.state;
  // The report file goes on the drive the name typed names, else on the
  // drive of the stem, else on the data drive.
  std::string stem_drive = DrivePrefix(st.DiskReportFile);
  if (stem_drive.empty()) stem_drive = DrivePrefix(st.ModuleTable[entry::kAccounts]);
  // The name the prompt offers: the stem's, then the one last typed.
  std::string offered = st.DiskReportFile.substr(DrivePrefix(st.DiskReportFile).size());
  if (!offered.empty() && offered.back() == '.') offered.pop_back();
  const std::optional<DiskFileAnswer> answer = AskDiskFileName(s_, offered, stem_drive);
  if (!answer) return false;
  st.DiskReportFile = answer->stem;
  st.OutputDevice = device::kDisk;
  device_ = device::kDisk;
  DeviceLabel = std::string(kNewDiskLabel);
  DeviceName = answer->file;
  return true;
}

// --- Status rows ------------------------------------------------------------------

void Report::ShowHaltingHint() {
  const int lower = s_.state.StatusRow;
  ClearStatusRows(s_);
  ShowKeyAt(s_, lower - 1, 4, s_.state.LastMenuKey.label, Automatic() ? " Abandon This Report" : " Menu");
  ShowKeyAt(s_, lower, 4, kSpaceBarLabel, " Halt");
}

Report::BusyMark Report::BusyNow() const {
  const platform::TextScreen& screen = s_.screen();
  const SharedState& st = s_.state;
  return {screen.Changes(), screen.Row(), screen.Col(), screen.Attribute(), screen.Border(),
          screen.WrittenPage(), st.StatusRow, st.KeyLabelFore, st.KeyLabelBack, st.TextColor,
          st.BackColor, st.BorderColor};
}

void Report::ShowBusy() {
  if (busy_ && *busy_ == BusyNow() && busy_label_ == DeviceLabel) return;
  KeyLabel(s_);
  // Two writes, one after the other from the cursor: no joined string for
  // every line. The screen skips cells that already hold the same byte.
  PrintAt(s_, s_.state.StatusRow, 30, DeviceLabel);
  Print(s_, "Working  ");
  Normal(s_);
  busy_ = BusyNow();
  busy_label_ = DeviceLabel;
}

// --- Writing to file 1 ------------------------------------------------------------

void Report::CloseFile() noexcept {
  try {
    s_.files().Close(kReportFile);
  } catch (...) {
    // Closing never stops the way back to the menu.
  }
}

void Report::FinishFile() {
  for (;;) {
    try {
      s_.files().Flush(kReportFile);
      // A printer counts as printed only once it took the whole report.
      s_.files().Finish(kReportFile);
      return;
    } catch (const FileError& error) {
      Trap(error);
    }
  }
}

// One line to file 1. A failure goes to the error trap, which either comes
// back to print the same line again or leaves the report.
void Report::Emit(std::string_view text, bool line_end) {
  for (;;) {
    try {
      if (OnScreen()) {
        // Every screen line is placed at its row and blanks the rest of it
        // (a status hint may stand there); a carriage return ends it without
        // moving down, so the screen never scrolls.
        std::string row(text);
        if (row.size() < kScreenLine) row.resize(kScreenLine, ' ');
        Normal(s_);
        Locate(s_, LineOnPage, 1);
        s_.files().Print(kReportFile, row + "\r");
      } else if (line_end) {
        s_.files().PrintLine(kReportFile, text);
      } else {
        s_.files().Print(kReportFile, text);
      }
      return;
    } catch (const FileError& error) {
      Trap(error);
    }
  }
}

void Report::Trap(const FileError& error) {
  if (s_.report_error_handler) s_.report_error_handler(s_, error);
  if (device_ == device::kDisk) {
    std::string name = DeviceName;
    const diskerr::ReportErrorAction action = diskerr::ReportErrorDialogue(s_, error, name);
    // The dialogue sets the name back to the stem's; a stem without a drive
    // is on the data drive, as everywhere else.
    if (name != DeviceName) DeviceName = DiskFileStem() + "PRN";
    CloseFile();
    if (action == diskerr::ReportErrorAction::kRestartReport) throw RestartReport{};
    throw BackToReportMenu{};
  }
  PrinterErrorRecovery();
}

void Report::PrinterErrorRecovery() {
  const SharedState& st = s_.state;
  for (;;) {
    ClearStatusRows(s_);
    ShowKeyAt(s_, st.StatusRow - 1, 4, st.LastMenuKey.label, " Menu");
    ShowKeyAt(s_, st.StatusRow, 4, kSpaceBarLabel, " Continue");
    Bar(s_);
    PrintAt(s_, st.StatusRow, 28, " PRINTER NOT AVAILABLE ");
    Normal(s_);
    const std::string key = GetKey(s_);
    if (key == st.LastMenuKey.key) {
      // Back to the report menu; only an abandon on paper stops the
      // automatic-report queue to ask.
      CloseFile();
      throw BackToReportMenu{};
    }
    if (key == kSpaceBar) {
      ShowHaltingHint();
      ShowBusy();
      return;
    }
    KeyNotAvailable(s_);
  }
}

// --- Starting -----------------------------------------------------------------------

std::string Report::SetupString(bool wide) const {
  const SharedState& st = s_.state;
  if (device_ == device::kPrinter2) return wide ? st.PrinterSetup2Wide : st.PrinterSetup2;
  return wide ? st.PrinterSetup1Wide : st.PrinterSetup1;
}

void Report::ReadinessPrompt() {
  const SharedState& st = s_.state;
  static constexpr std::array<std::string_view, 5> kReady = {"", "", " Printer set and paper ready",
                                                             " Disk in and Ready", " Printer 2 set and paper ready"};
  const auto prompt = [&] {
    ClearStatusRows(s_);
    ShowKeyAt(s_, st.StatusRow - 1, 4, st.LastMenuKey.label, " Menu");
    ShowKeyAt(s_, st.StatusRow, 4, st.EnterKey.label, kReady[static_cast<size_t>(device_)]);
    if (!IsExpert(st)) FlushKeys(s_);
  };
  prompt();
  if (WaitForKey(s_, {st.LastMenuKey.key, st.EnterKey.key}, prompt) == st.LastMenuKey.key) {
    CloseFile();
    throw BackToReportMenu{};
  }
}

void Report::Start(int page_width) {
  PageNumber = 1;
  LineOnPage = 1;
  PageMode = Paging::kRunning;
  JustHeaded = false;
  KeepLines = 0;
  SkipRuleAtTop = false;
  abandoning_ = false;
  PageWidth = page_width == 132 ? 132 : 80;

  DosFiles& files = s_.files();
  for (;;) {
    try {
      files.Close(kReportFile);
      if (device_ == device::kDisk) {
        files.Open(kReportFile, DeviceName, DosFiles::Mode::kAppend);
      } else {
        files.Open(kReportFile, DeviceName, DosFiles::Mode::kOutput);
        files.SetWidth(kReportFile, PageWidth);
      }
      break;
    } catch (const FileError& error) {
      Trap(error);
    }
  }

  printed_ = false;
  if (OnPaper()) {
    if (!Automatic()) ReadinessPrompt();
    ShowHaltingHint();
    // The printer set-up string is the first line. An automatic report holds
    // it back until its own first line, so one with nothing to print writes
    // nothing; at the keyboard it goes out now (a key pressed is read there).
    setup_pending_ = true;
    if (!Automatic()) EmitPendingSetup();
  } else {
    ShowHaltingHint();
  }
}

void Report::EmitPendingSetup() {
  if (!setup_pending_) return;
  setup_pending_ = false;
  if (options_.forms) {
    // The forms are aligned line by line: the set-up string goes out
    // without a line end of its own.
    const std::string setup = SetupString(false);
    if (!setup.empty()) Emit(setup, false);
    return;
  }
  const std::string line = std::move(LineBuffer);
  const int keep = KeepLines;
  const bool printed = printed_;  // the set-up string is not the report's own line
  KeepLines = 0;
  LineBuffer = SetupString(PageWidth == 132);
  raw_line_ = true;
  Output();
  raw_line_ = false;
  KeepLines = keep;
  printed_ = printed;
  LineBuffer = line;
}

// --- Headings ------------------------------------------------------------------------

void Report::PrintHeading() {
  EmitPendingSetup();
  printed_ = true;
  JustHeaded = true;
  if (OnScreen()) {
    Normal(s_);
    ClearScreen(s_);
  }
  ShowHaltingHint();
  const bool later_page = OnPaper() && PageNumber > 1;
  std::vector<int> items =
      ParseLayout(later_page && !LaterPageHeadingLayout.empty() ? LaterPageHeadingLayout : HeadingLayout);
  if (ShortHeadingOnLaterPages && later_page)
    items.resize(items.size() >= 2 ? items.size() - 2 : 0);
  for (int item : items) {
    ShowBusy();
    PollForHalt();
    std::string line;
    if (item >= 0 && static_cast<size_t>(item) < Headings.size()) {
      std::string& entry = Headings[static_cast<size_t>(item)];
      if (options_.centre_titles && !entry.empty() && entry[0] != ' ') {
        // A title: the qualifier goes after it, the whole is centred, and the
        // centred text is kept so later pages print it as it is.
        if (!s_.state.AccountQualifier.empty()) entry += "/" + s_.state.AccountQualifier;
        const double lead = std::floor((PageWidth - 1) / 2.0 - static_cast<double>(entry.size()) / 2.0);
        entry.insert(0, static_cast<size_t>(std::max(0.0, lead)), ' ');
      }
      line = text::BlankControls(entry);
    }
    Emit(line);
    ++LineOnPage;
  }
}

// --- Body lines --------------------------------------------------------------------------

void Report::Output(std::string_view line) {
  LineBuffer.assign(line);
  Output();
}

void Report::Output(std::string_view line, int keep) {
  KeepLines = keep;
  Output(line);
  KeepLines = 0;
}

void Report::Output() {
  EmitPendingSetup();
  printed_ = true;
  PollForHalt();
  if (OnScreen()) {
    Locate(s_, LineOnPage, 1);
    if (LineOnPage >= s_.state.StatusRow - KeepLines) {
      ScreenPageFull();
      Locate(s_, LineOnPage, 1);
    }
  } else if (!options_.forms && LineOnPage >= kLastBodyLine + 1 - KeepLines) {
    EndOfPrintedPage();
  }
  const bool skip = SkipRuleAtTop && JustHeaded;
  SkipRuleAtTop = false;
  if (skip) return;
  JustHeaded = false;
  // Control bytes blanked, trailing blanks dropped, in one copy of the line;
  // the printer set-up string is the user's own printer commands and goes
  // out as it is.
  out_line_.assign(LineBuffer);
  if (!raw_line_) text::BlankControlsIn(out_line_);
  out_line_.erase(out_line_.find_last_not_of(' ') + 1);  // npos + 1 is 0: a blank line goes whole
  Emit(out_line_);
  ShowBusy();
  ++LineOnPage;
}

// --- Page ends ------------------------------------------------------------------------------

void Report::EndOfPrintedPage() {
  const SharedState& st = s_.state;
  while (LineOnPage <= kLastBodyLine) {
    Emit("");
    ++LineOnPage;
  }

  const std::vector<int> footer = ParseLayout(abandoning_ ? AbandonFooterLayout : FooterLayout);
  for (int i = 0; i < kFooterLines; ++i) {
    std::string line;
    const bool named = static_cast<size_t>(i) < footer.size() && footer[static_cast<size_t>(i)] >= 0 &&
                       static_cast<size_t>(footer[static_cast<size_t>(i)]) < Headings.size();
    if (abandoning_) {
      // The terminated-report warning always stands in full.
      if (named) line = Headings[static_cast<size_t>(footer[static_cast<size_t>(i)])];
    } else if (named && footer[static_cast<size_t>(i)] != 0) {
      line = Headings[static_cast<size_t>(footer[static_cast<size_t>(i)])];
    } else if (i == 1 && options_.footer_text && st.Edition == 1) {
      line = text::BlankControls(st.FooterText);
    }
    // A footer longer than the line would wrap and push the page past 66
    // lines: it is cut to the width.
    if (line.size() > static_cast<size_t>(PageWidth)) line.resize(static_cast<size_t>(PageWidth));
    Emit(line);
    ++LineOnPage;
  }

  const int lead = options_.page_line == PageLinePlace::kCentred ? PageWidth / 2 - 4 : 36;
  Emit(std::string(static_cast<size_t>(lead), ' ') + "Page " + std::to_string(PageNumber));
  ++PageNumber;
  ++LineOnPage;

  for (int i = 0; i < kBottomBlankLines; ++i) {
    Emit("");
    ++LineOnPage;
  }
  // The 66th line: after a 132-column report the printer is set back to
  // normal width; a disk file gets the same string.
  if (PageMode == Paging::kEnded && PageWidth == 132) {
    if (device_ != device::kDisk) {
      try {
        s_.files().SetWidth(kReportFile, 80);
      } catch (const FileError& error) {
        Trap(error);
      }
    }
    Emit(SetupString(false));
  } else {
    Emit("");
  }
  LineOnPage = 1;

  // A key pressed once the report has ended halts nothing: the report is
  // complete.
  if (PageMode == Paging::kRunning) {
    PrintHeading();
    if (!abandoning_) PollForHalt();
  }
}

void Report::ScreenPageFull() {
  const SharedState& st = s_.state;
  auto prompt = [&] {
    // Both status rows, unless the upper one holds the page's last line.
    Normal(s_);
    if (LineOnPage <= st.StatusRow - 1) PrintAt(s_, st.StatusRow - 1, 1, std::string(79, ' '));
    PrintAt(s_, st.StatusRow, 1, std::string(79, ' '));
    Locate(s_, st.StatusRow, 24);
    if (PageMode == Paging::kEnded) {
      Print(s_, std::string(10, ' '));
      ShowKey(s_, st.LastMenuKey.label);
      Print(s_, " - Menu");
    } else {
      ShowKey(s_, st.LastMenuKey.label);
      Print(s_, " - Menu   ");
      ShowKey(s_, st.PageDownKey.label);
      Print(s_, " - Page Ahead");
    }
  };
  prompt();
  for (;;) {
    if (!IsExpert(st)) Click(s_);
    const std::string key = GetKey(s_);
    if (key == st.PageDownKey.key && PageMode == Paging::kRunning) {
      Normal(s_);
      PrintAt(s_, st.StatusRow, 1, std::string(79, ' '));
      ClearScreen(s_);
      // Only the column headings: the last three lines of the heading layout.
      const std::vector<int> items = ParseLayout(HeadingLayout);
      LineOnPage = 1;
      for (size_t i = items.size() >= 3 ? items.size() - 3 : 0; i < items.size(); ++i) {
        const int item = items[i];
        Emit(item >= 0 && static_cast<size_t>(item) < Headings.size() ? Headings[static_cast<size_t>(item)]
                                                                      : std::string());
        ++LineOnPage;
      }
      JustHeaded = true;
      ShowHaltingHint();
      return;
    }
    if (key == st.LastMenuKey.key) {
      CloseFile();
      if (PageMode == Paging::kEnded) return;  // the report had ended
      PageMode = Paging::kEnded;
      throw BackToReportMenu{};
    }
    // The answer clears both status rows; the page's last line comes back.
    const std::string upper = s_.screen().RowText(st.StatusRow - 1);
    KeyNotAvailable(s_);
    Normal(s_);
    PrintAt(s_, st.StatusRow - 1, 1, upper.substr(0, kScreenLine));
    prompt();
  }
}

// --- Halting ----------------------------------------------------------------------------------

void Report::PollForHalt() {
  if (s_.state.TestMode > 0 || abandoning_) return;
  const std::string key = PollKey(s_);
  if (!key.empty()) Halt(key);
}

void Report::Halt(const std::string& key) {
  const SharedState& st = s_.state;
  if (key == st.LastMenuKey.key) Abandon();
  if (key != kSpaceBar) {
    KeyNotAvailable(s_);
    FlushKeys(s_);
    ShowHaltingHint();
    ShowBusy();
    return;
  }
  auto prompt = [&] {
    ClearStatusRows(s_);
    ShowKeyAt(s_, st.StatusRow - 1, 4, st.LastMenuKey.label, Automatic() ? " Abandon This Report" : " Menu");
    ShowKeyAt(s_, st.StatusRow, 4, kSpaceBarLabel, " Continue");
    KeyLabel(s_);
    PrintAt(s_, st.StatusRow, 32, DeviceLabel + "Halted ");
    Normal(s_);
  };
  prompt();
  for (;;) {
    const std::string next = GetKey(s_);
    if (next == kSpaceBar) {
      ShowHaltingHint();
      ShowBusy();
      return;
    }
    if (next == st.LastMenuKey.key) Abandon();
    KeyNotAvailable(s_);
    prompt();
  }
}

void Report::AskPrinterReady() {
  const SharedState& st = s_.state;
  if (Automatic() || (device_ != device::kPrinter && device_ != device::kPrinter2)) return;
  static constexpr std::array<std::string_view, 5> kReady = {"", "", " Printer set and paper ready", "",
                                                             " Printer 2 set and paper ready"};
  for (;;) {
    ClearStatusRows(s_);
    ShowKeyAt(s_, st.StatusRow - 1, 4, st.LastMenuKey.label, " Menu");
    ShowKeyAt(s_, st.StatusRow, 4, st.EnterKey.label, kReady[static_cast<size_t>(device_)]);
    if (!IsExpert(st)) FlushKeys(s_);
    const std::string key = GetKey(s_);
    if (key == st.LastMenuKey.key) Abandon();
    if (key == st.EnterKey.key) break;
    KeyNotAvailable(s_);
  }
  ShowHaltingHint();
  ShowBusy();
}

void Report::Abandon() {
  PageMode = Paging::kEnded;
  if (OnPaper()) {
    // Only an abandon on printer or disk stops the automatic-report queue.
    GiveUp();
    // The last page is finished with the terminated-report lines.
    abandoning_ = true;
    EmitPendingSetup();
    if (!options_.forms) EndOfPrintedPage();
    FinishFile();
    FlushKeys(s_);
  }
  CloseFile();
  throw BackToReportMenu{};
}

// --- The end ---------------------------------------------------------------------------------

void Report::End() {
  PageMode = Paging::kEnded;
  // An automatic report that printed no line leaves no empty page behind:
  // nobody chose it at the keyboard, and its list says it had nothing.
  const bool nothing = !printed_ && Automatic();
  if (OnPaper() && nothing) {
    FinishFile();
    CloseFile();
    FlushKeys(s_);
  } else if (OnPaper()) {
    EmitPendingSetup();
    if (!options_.forms) EndOfPrintedPage();
    FinishFile();
    CloseFile();
    FlushKeys(s_);
  } else {
    ScreenPageFull();
    CloseFile();
  }
  // Whoever started a list of automatic reports counts what really printed.
  if (nothing) {
    const std::string& queue = s_.state.ReportQueue;
    s_.reports_with_nothing.push_back(queue.empty() ? 0 : static_cast<unsigned char>(queue.back()));
  } else if (Automatic()) {
    ++s_.reports_printed;
  }
}

}  // namespace tw::report
