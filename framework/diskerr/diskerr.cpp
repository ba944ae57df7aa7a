// Tallywick framework: disk errors.
#include "framework/diskerr/diskerr.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "framework/screen/basic.h"
#include "framework/state/loader.h"
#include "platform/platform.h"

namespace tw::diskerr {

namespace {

using namespace screen;

// The disk-error messages by error number (53 names the disk and is built
// apart).
struct ErrorText {
  int error;
  std::string_view text;
};
constexpr std::array<ErrorText, 6> kDiskErrorTexts = {{
    {57, "Disk Error - Check Drive and Disk"},
    {68, "Disk Error - Check Drive and Disk"},
    {61, "Disk Full"},
    {70, "Disk is Write Protected - Remove Tab"},
    {71, "Disk Drive Not Ready - Check Drive Door and Disk"},
    {72, "Data Error - Check Disk Media"},
}};

// The cases of the disk-report dialogue: case 1 is every number not listed.
struct ReportCase {
  int error;
  std::string_view text;  // case 1 and 2 are followed by the report file name
  bool restarts;          // Enter runs the report again (else back to the menu)
};
constexpr std::array<ReportCase, 6> kReportCases = {{
    {0, " Please correct : ", true},
    {61, " Diskette Full Writing ", false},
    {67, " Disk Directory Full - Try Another Disk", false},
    {70, " Disk is Write Protected - Remove Tab", true},
    {71, " Drive Not Ready - Check Drive Door and Disk", true},
    {72, " Data Error - Check Disk Media", false},
}};

constexpr int kReportFileChannel = 1;

bool IsHelpFile(int file) { return file == entry::kHelpText || file == entry::kHelpIndex; }

// The file layer's own refusals of a write: a record beyond the end of the
// file, a value too large for its field. Retry may still mend the first (the
// right diskette put back), never the second, so the dialogue also offers
// the way back to the master menu; the change of the diskette the write
// belonged to is undone on the way, so nothing is half written.
bool IsRefusal(int error) {
  return error == platform::dos_error::kBadRecordNumber || error == platform::dos_error::kOverflow;
}

std::string EntryName(const Session& s, int file) {
  return file >= 1 && file <= entry::kCount ? s.state.ModuleTable[static_cast<size_t>(file)] : std::string{};
}

std::string DiskName(const Session& s, int file) {
  if (file < 1 || file > entry::kCount) return {};
  const int disk = s.state.DiskNumber[static_cast<size_t>(file)];
  return disk >= 0 && disk < static_cast<int>(s.state.DiskNames.size()) ? s.state.DiskNames[static_cast<size_t>(disk)]
                                                                         : std::string{};
}

// Step 2 of the dialogue: the message of the error number.
void ShowDiskErrorMessage(Session& s, int file, int operation, const platform::FileError& failure) {
  const int error = failure.code();
  const bool expert = IsExpert(s.state);
  const std::string number = expert ? " {" + std::to_string(error) + "}" : std::string{};
  if (error == platform::dos_error::kFileNotFound) {
    const std::string name = EntryName(s, file);
    const std::string drive = name.size() >= 2 && name[1] == ':' ? "DRIVE " + name.substr(0, 2) : "THE DRIVE";
    Beep(s);
    PrintAt(s, 24, 25, "PLEASE PUT " + DiskName(s, file) + " DISK IN " + drive + number);
    return;
  }
  for (const ErrorText& t : kDiskErrorTexts) {
    if (t.error != error) continue;
    Beep(s);
    const std::string text = std::string(t.text) + number;
    PrintAt(s, 24, std::max(1, 40 - static_cast<int>(t.text.size()) / 2), text);
    return;
  }
  Beep(s);
  PrintAt(s, 1, 1,
          "ERROR: " + std::to_string(file) + " " + std::to_string(operation) + " " + std::to_string(error));
  // What the file layer said, in words, on row 24 right of the key labels.
  if (!failure.detail().empty()) {
    constexpr int kFirst = 16, kWidth = 80 - kFirst;
    const std::string text = failure.detail().substr(0, kWidth);
    PrintAt(s, 24, kFirst + (kWidth - static_cast<int>(text.size())) / 2, text);
  }
}

}  // namespace

void FileStep(Session& s, int file, int operation) {
  s.step = FileStepRecord{file, operation};
  if (StatusLineOf(s.state) == StatusLine::kQuiet) return;
  ClearStatusRows(s);
  Bar(s);
  PrintAt(s, 25, 30, " Working With Disk ");
  Normal(s);
}

Answer DiskErrorDialogue(Session& s, const platform::FileError& error) {
  const int file = s.step.file;
  const int operation = s.step.operation;
  const bool help_file = IsHelpFile(file);
  const bool refusal = !help_file && IsRefusal(error.code());
  const bool cursor = s.screen().CursorVisible();
  CursorOff(s);
  for (;;) {
    ClearStatusRows(s);
    Normal(s);
    ShowDiskErrorMessage(s, file, operation, error);
    ShowKeyAt(s, 25, 4, s.state.EnterKey.label, " Retry");
    if (help_file) ShowKeyAt(s, 24, 4, s.state.LastMenuKey.label, " Exit");
    if (refusal) ShowKeyAt(s, 24, 4, s.state.LastMenuKey.label, " Menu");
    if (IsExpert(s.state)) PrintAt(s, 25, 29, "{ Using File - " + EntryName(s, file) + " }");
    FlushKeys(s);
    Click(s);
    for (;;) {
      const std::string key = GetKey(s);
      if (Is(key, s.state.EnterKey)) {
        ClearStatusRows(s);
        if (cursor) CursorOn(s);
        return Answer::kRetry;  // Run() shows " Working With Disk " and runs the routine again
      }
      if (help_file && Is(key, s.state.LastMenuKey)) {
        ClearStatusRows(s);
        return Answer::kGiveUp;
      }
      if (refusal && Is(key, s.state.LastMenuKey)) {
        ClearStatusRows(s);
        PrintAt(s, 1, 1, std::string(80, ' '));
        MasterMenu(s);  // a switch: the routine and its change are left behind
        break;          // the load was given up: the same error, shown again
      }
      KeyNotAvailable(s);
      break;  // the same error, shown again
    }
  }
}

ReportErrorAction ReportErrorDialogue(Session& s, const platform::FileError& error, std::string& file_name) {
  size_t which = 0;
  for (size_t i = 1; i < kReportCases.size(); ++i)
    if (kReportCases[i].error == error.code()) which = i;
  const ReportCase& c = kReportCases[which];
  const bool names_file = which <= 1;
  if (which == 1) {
    // The full diskette keeps what was written; what it cannot take is the
    // failure this dialogue names.
    try {
      s.files().Close(kReportFileChannel);
    } catch (const platform::FileError&) {
    }
  }

  CursorOff(s);
  const auto draw = [&] {
    ClearStatusRows(s);
    const std::string text = std::string(c.text) + (names_file ? file_name : std::string{}) + " ";
    KeyLabel(s);
    PrintAt(s, 24, std::max(1, (80 - static_cast<int>(text.size())) / 2 + 1), text);
    Normal(s);
    ShowKeyAt(s, 25, 4, s.state.EnterKey.label, " Retry");
    ShowKeyAt(s, 24, 4, s.state.LastMenuKey.label, " Menu");
    FlushKeys(s);
  };
  draw();
  const std::string key = WaitForKey(s, {s.state.LastMenuKey.key, s.state.EnterKey.key}, draw);
  ClearStatusRows(s);
  if (Is(key, s.state.LastMenuKey)) {
    if (which == 0) file_name = s.state.DiskReportFile + "PRN";
    return ReportErrorAction::kReportMenu;
  }
  return c.restarts ? ReportErrorAction::kRestartReport : ReportErrorAction::kReportMenu;
}

}  // namespace tw::diskerr
