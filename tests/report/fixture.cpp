// Report tests: a small headless machine around a Session.
#include "tests/report/fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/state/module_table.h"
#include "platform/keys.h"

namespace tw::test {

namespace fs = std::filesystem;

namespace {
fs::path MakeRoot() {
  std::string templ = (fs::temp_directory_path() / "tallywick-report-XXXXXX").string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}
}  // namespace

Machine::Machine() {
  root = MakeRoot();
  fs::create_directories(root / "system");
  fs::create_directories(DataDir());
  fs::create_directories(ProgramDir());
  files.SetDrive('A', root / "system");
  files.SetDrive('B', DataDir());
  files.SetCurrentDrive('A');
  files.SetProgramDir(ProgramDir());
  files.AttachScreen(&console.Screen());
  files.SetPrinter(1, PrinterPath(1).string());
  files.SetPrinter(2, PrinterPath(2).string());
  clock.Fix("03-15-1988 10:30:00");

  SharedState& s = state;
  s.ModuleTable = DefaultModuleTable();
  SetDataDrive(s, "B:");
  s.DiskNumber = DefaultDiskNumbers();
  s.DiskNames = DefaultDiskNames();
  s.ModuleExtension = ".EXE";
  s.HandoverMarker = 1;
  s.VersionStamp = kVersionStamp;
  s.SetupStage = 4;
  s.TestMode = 0;
  s.Edition = 1;
  s.ExpertMode = 7;
  s.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  s.TodayDate = "Mar 15 88";
  s.UserName = "J. SMITH";
  s.StatusLetters = "XVC*O*T*R*E*P*F*";
  s.UpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  s.Digits = "0123456789";
  s.EntryChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_&";
  s.WordBreaks = "/? .,&";
  s.OutputDevice = 1;
  s.PrinterCount = 2;
  s.PrinterSetup1 = "@P1";
  s.PrinterSetup1Wide = "@P1W";
  s.PrinterSetup2 = "@P2";
  s.PrinterSetup2Wide = "@P2W";
  s.FooterText = "Prepared by the bookkeeper";
  s.DiskReportFile = "B:REPORT.";
  s.TextColor = 7;
  s.BackColor = 1;
  s.KeyLabelFore = 0;
  s.KeyLabelBack = 3;
  s.BarFore = 15;
  s.BarBack = 4;
  s.CursorControl = 1;
  using platform::ExtendedKey;
  using platform::FunctionKey;
  s.EnterKey = {"\r", "Ent"};
  s.LastMenuKey = {"\x1b", "Esc"};
  s.MasterMenuKey = {FunctionKey(2), "F2 "};
  s.HelpKey = {FunctionKey(1), "F1 "};
  s.ExpertModeKey = {FunctionKey(3), "F3 "};
  s.DeletePrevKey = {"\b", "Bks"};
  s.UpKey = {ExtendedKey(platform::scan::kUp), " \x18 "};
  s.DownKey = {ExtendedKey(platform::scan::kDown), " \x19 "};
  s.PageDownKey = {ExtendedKey(platform::scan::kPgDn), "PgD"};
  s.PageUpKey = {ExtendedKey(platform::scan::kPgUp), "PgU"};
  s.SoundOn = 1;
  s.ClickTone = {1000, 1};
  s.BeepTone1 = {800, 2};
  s.BeepTone2 = {400, 2};
}

Machine::~Machine() {
  files.CloseAll();
  std::error_code ec;
  fs::remove_all(root, ec);
}

fs::path Machine::PrinterPath(int n) const { return root / ("printer" + std::to_string(n) + ".txt"); }

std::string Machine::ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> Machine::Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(pos) + "<no line end>");
      break;
    }
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

void Machine::InstallProgram(int entry) {
  std::string name = state.ModuleTable[static_cast<size_t>(entry)];
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::ofstream(ProgramDir() / name) << "program\n";
}

size_t Machine::Beeps() const {
  size_t n = 0;
  for (size_t i = 0; i + 1 < sound.tones.size(); ++i)
    if (sound.tones[i].frequency == state.BeepTone1.frequency &&
        sound.tones[i + 1].frequency == state.BeepTone2.frequency) {
      ++n;
      ++i;
    }
  return n;
}

size_t Machine::Clicks() const {
  size_t n = 0;
  for (const auto& t : sound.tones)
    if (t.frequency == state.ClickTone.frequency) ++n;
  return n;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace tw::test
