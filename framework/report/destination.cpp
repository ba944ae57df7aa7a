// Tallywick framework: where a report's lines go.
#include "framework/report/destination.h"

#include <utility>

#include "framework/diskerr/diskerr.h"
#include "framework/report/output.h"  // the layout strings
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

Destination::Destination(Session& s, std::function<void()> resumed) : s_(s), resumed_(std::move(resumed)) {
  PrepareDevice();
}

// The stem as kept, on the data drive when it names no drive of its own.
std::string Destination::DiskFileStem() const {
  const SharedState& st = s_.state;
  if (st.DiskReportFile.empty() || !DrivePrefix(st.DiskReportFile).empty()) return st.DiskReportFile;
  return DrivePrefix(st.ModuleTable[entry::kAccounts]) + st.DiskReportFile;
}

void Destination::PrepareDevice() {
  int d = s_.state.OutputDevice;
  if (!DeviceOffered(s_.state, d) || (d == device::kDisk && DiskFileStem().empty())) d = device::kScreen;
  s_.state.OutputDevice = static_cast<Int>(d);
  device_ = d;
  label_ = std::string(kDeviceLabels[static_cast<size_t>(d)]);
  name_ = d == device::kDisk ? DiskFileStem() + "PRN" : std::string(kDeviceNames[static_cast<size_t>(d)]);
}

std::string Destination::OutputCaption() const {
  if (device_ == device::kDisk) return std::string(kChangeOutputCaption) + " " + name_ + " ";
  return std::string(kChangeOutputCaption) + label_;
}

bool Destination::ChooseDevice(int d) {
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

bool Destination::EnterDiskFileName() {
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
  label_ = std::string(kNewDiskLabel);
  name_ = answer->file;
  return true;
}

// --- Writing to file 1 ------------------------------------------------------------

void Destination::Open(int page_width) {
  DosFiles& files = s_.files();
  for (;;) {
    try {
      files.Close(kReportFile);
      if (device_ == device::kDisk) {
        files.Open(kReportFile, name_, DosFiles::Mode::kAppend);
      } else {
        files.Open(kReportFile, name_, DosFiles::Mode::kOutput);
        files.SetWidth(kReportFile, page_width);
      }
      break;
    } catch (const FileError& error) {
      Trap(error);
    }
  }
}

void Destination::CloseFile() noexcept {
  try {
    s_.files().Close(kReportFile);
  } catch (...) {
    // Closing never stops the way back to the menu.
  }
}

void Destination::FinishFile() {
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
void Destination::Write(std::string_view text, int row, bool line_end) {
  for (;;) {
    try {
      if (OnScreen()) {
        // Every screen line is placed at its row and blanks the rest of it
        // (a status hint may stand there); a carriage return ends it without
        // moving down, so the screen never scrolls.
        std::string cells(text);
        if (cells.size() < kScreenLine) cells.resize(kScreenLine, ' ');
        Normal(s_);
        Locate(s_, row, 1);
        s_.files().Print(kReportFile, cells + "\r");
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

void Destination::Trap(const FileError& error) {
  if (s_.report_error_handler) s_.report_error_handler(s_, error);
  if (device_ == device::kDisk) {
    std::string name = name_;
    const diskerr::ReportErrorAction action = diskerr::ReportErrorDialogue(s_, error, name);
    // The dialogue sets the name back to the stem's; a stem without a drive
    // is on the data drive, as everywhere else.
    if (name != name_) name_ = DiskFileStem() + "PRN";
    CloseFile();
    if (action == diskerr::ReportErrorAction::kRestartReport) throw RestartReport{};
    throw BackToReportMenu{};
  }
  PrinterErrorRecovery();
}

void Destination::PrinterErrorRecovery() {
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
      resumed_();
      return;
    }
    KeyNotAvailable(s_);
  }
}

void Destination::NormalWidth() {
  if (device_ == device::kDisk) return;
  try {
    s_.files().SetWidth(kReportFile, 80);
  } catch (const FileError& error) {
    Trap(error);
  }
}

// --- Starting -----------------------------------------------------------------------

std::string Destination::SetupString(bool wide) const {
  const SharedState& st = s_.state;
  if (device_ == device::kPrinter2) return wide ? st.PrinterSetup2Wide : st.PrinterSetup2;
  return wide ? st.PrinterSetup1Wide : st.PrinterSetup1;
}

}  // namespace tw::report
