// Test fixture: a headless machine around a Session.
#include "tests/screen/machine.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "framework/state/module_table.h"
#include "platform/keys.h"

namespace tw::test {

namespace fs = std::filesystem;
using platform::ExtendedKey;
using platform::FunctionKey;

namespace {
fs::path MakeRoot() {
  std::string templ = (fs::temp_directory_path() / "tallywick-screen-XXXXXX").string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  return templ;
}
}  // namespace

Machine::Machine()
    : root_(MakeRoot()), console_(display_, keys_, sound_), platform_{console_, files_, clock_},
      session_{state_, platform_} {
  fs::create_directories(DataDir());
  fs::create_directories(root_ / "system");
  fs::create_directories(ProgramDir());
  files_.SetDrive('A', root_ / "system");
  files_.SetDrive('B', DataDir());
  files_.SetCurrentDrive('A');
  files_.SetProgramDir(ProgramDir());
  files_.AttachScreen(&console_.Screen());
  clock_.Fix("03-15-1988 10:30:00");
  clock_.SetFreeMemory(100000);

  SharedState& b = state_;
  b.ModuleTable = DefaultModuleTable();
  SetDataDrive(b, "B:");
  b.DiskNumber = DefaultDiskNumbers();
  b.DiskNames = DefaultDiskNames();
  b.ModuleExtension = ".EXE";
  b.HandoverMarker = 1;
  b.VersionStamp = kVersionStamp;
  b.SetupStage = 4;
  b.ExpertMode = 7;
  b.StatusLineMode = 1;
  b.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  b.DaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  b.ActiveMonth = 3;
  b.UserName = "JOHN SMITH";
  b.DiskReportFile = "B:TWRPT.";
  b.Digits = "0123456789";
  b.WordBreaks = "/? .,&";
  for (int ch = 32; ch < 127; ++ch) b.EntryChars += static_cast<char>(ch);
  b.UpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  b.BorderColor = 1;
  b.BackColor = 1;
  b.TextColor = 7;
  b.AltColor = 11;
  b.BrightColor = 15;
  b.LineColor = 14;
  b.KeyLabelFore = 0;
  b.KeyLabelBack = 7;
  b.BarFore = 0;
  b.BarBack = 3;
  b.CursorControl = 1;
  b.CursorStopLine = 7;
  b.UpKey = {ExtendedKey(platform::scan::kUp), " \x18 "};
  b.DownKey = {ExtendedKey(platform::scan::kDown), " \x19 "};
  b.LeftKey = {ExtendedKey(platform::scan::kLeft), "\x11\xc4\xc4"};
  b.RightKey = {ExtendedKey(platform::scan::kRight), "\xc4\xc4\x10"};
  b.PageUpKey = {ExtendedKey(platform::scan::kPgUp), "PgU"};
  b.PageDownKey = {ExtendedKey(platform::scan::kPgDn), "PgD"};
  b.EnterKey = {"\r", "\x11\xc4\xd9"};
  b.LastMenuKey = {"\x1b", "Esc"};
  b.MasterMenuKey = {FunctionKey(3), "F3 "};
  b.HelpKey = {FunctionKey(1), "F1 "};
  b.DeletePrevKey = {"\b", "\x1b\xc4\xc4"};
  b.ExpertModeKey = {FunctionKey(2), "F2 "};
  b.PlainColoursKey = {FunctionKey(4), "F4"};
  for (int i = 0; i < 5; ++i) {
    HotKey& h = b.HotKeys[static_cast<size_t>(i)];
    h.key = FunctionKey(5 + i);
    h.label = "F" + std::to_string(5 + i) + " ";
    h.text = " Hot" + std::to_string(i + 1);
    h.module = entry::kStmtRpt;
    h.path = "BB";
  }
  b.MasterMenuHint = " Master Menu";
  b.ModeWord = "EXPERTNORMAL";
  b.SoundOn = 1;
  b.ClickTone = {2000, 1};
  b.BeepTone1 = {800, 2};
  b.BeepTone2 = {400, 2};
}

Machine::~Machine() {
  files_.CloseAll();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

bool Machine::RunUntilIdle(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ScriptEnded&) {
    return true;
  }
  return false;
}

size_t Machine::Beeps() const {
  size_t n = 0;
  const auto& t = sound_.tones;
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i].frequency == state_.BeepTone1.frequency && t[i + 1].frequency == state_.BeepTone2.frequency) {
      ++n;
      ++i;
    }
  return n;
}

size_t Machine::Clicks() const {
  size_t n = 0;
  for (const auto& t : sound_.tones) n += t.frequency == state_.ClickTone.frequency;
  return n;
}

void Machine::InstallProgram(int entry) {
  std::string name = state_.ModuleTable[static_cast<size_t>(entry)];
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::ofstream(ProgramDir() / name) << "program\n";
}

void Machine::Poke(const std::string& name, long offset, std::string_view bytes) {
  const fs::path p = DataDir() / name;
  if (!fs::exists(p)) std::ofstream(p, std::ios::binary).close();
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tw::test
