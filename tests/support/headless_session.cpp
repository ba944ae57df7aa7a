// Test support: a whole headless machine around a Session.
#include "tests/support/headless_session.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "framework/state/module_table.h"
#include "platform/keys.h"

namespace tw::test {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view prefix) {
  // The template ends in six X's because mkdtemp rewrites them in place with a unique suffix. The
  // folder's real name is therefore known only after the call, and path_ is taken from templ then.
  std::string templ = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = templ;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor, so
  // leftovers are silently tolerated.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Looks at the top level only. The map orders entries by name, so two folders compare equal
// whatever order the directory iterator yields.
std::map<std::string, std::string> BookFiles(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename() != platform::kRedoLogName) files[e.path().filename().string()] = ReadBytes(e.path());
  return files;
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Only the CR LF pair splits; a lone CR or LF stays inside its line. "A\r\n\r\nB" gives "A", ""
// and "B<no line end>", while a closing CR LF adds no empty line after it.
std::vector<std::string> CrLfLines(std::string_view bytes, bool mark_unended) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t end = bytes.find("\r\n", pos);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(pos));
      if (mark_unended) lines.back() += "<no line end>";
      break;
    }
    lines.emplace_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

void SetCursorKeys(SharedState& b) {
  using platform::ExtendedKey;
  namespace scan = platform::scan;
  // The labels are code page 437 bytes: 0x18 and 0x19 show as up and down arrows.
  b.UpKey = {ExtendedKey(scan::kUp), " \x18 "};
  b.DownKey = {ExtendedKey(scan::kDown), " \x19 "};
  b.PageUpKey = {ExtendedKey(scan::kPgUp), "PgU"};
  b.PageDownKey = {ExtendedKey(scan::kPgDn), "PgD"};
}

void SetScanKeys(SharedState& b) {
  using platform::ExtendedKey;
  namespace scan = platform::scan;
  b.LeftKey = {ExtendedKey(scan::kLeft), "\x11\xc4\xc4"};
  b.RightKey = {ExtendedKey(scan::kRight), "\xc4\xc4\x10"};
}

void FillCoreBlock(SharedState& b) {
  b.ModuleTable = DefaultModuleTable();
  SetDataDrive(b, "B:");
  b.DiskNumber = DefaultDiskNumbers();
  b.DiskNames = DefaultDiskNames();
  b.ModuleExtension = ".EXE";
  b.HandoverMarker = 1;
  b.VersionStamp = kVersionStamp;
  b.SetupStage = 4;
  b.ExpertMode = 7;
  // Twelve three-letter names, then the year: month m starts at offset 3 * (m - 1), so Mar is at 6
  // and the year at 36.
  b.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  b.UpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  b.Digits = "0123456789";
  b.WordBreaks = "/? .,&";
  b.TextColor = 7;
  b.BackColor = 1;
  b.KeyLabelFore = 0;
  b.CursorControl = 1;
  b.LastMenuKey = {"\x1b", "Esc"};
  b.HelpKey = {platform::FunctionKey(1), "F1 "};
  SetCursorKeys(b);
  b.SoundOn = 1;
  b.BeepTone1 = {800, 2};
  b.BeepTone2 = {400, 2};
}

// Members are built in declaration order, so root_, state_ and the devices exist before console_,
// platform_ and session_ are given them. Reordering the declarations in the class would break
// this.
HeadlessSession::HeadlessSession(const Options& options)
    : root_(options.folder_prefix),
      display_(options.record_frames),
      console_(display_, keyboard_, sound_),
      platform_{console_, files_, clock_},
      session_{state_, platform_} {
  fs::create_directories(SystemDir());
  fs::create_directories(DataDir());
  fs::create_directories(ProgramDir());
  files_.SetDrive('A', SystemDir());
  files_.SetDrive('B', DataDir());
  files_.SetCurrentDrive('A');
  files_.SetProgramDir(ProgramDir());
  files_.AttachScreen(&console_.Screen());
  if (options.printer_files) {
    files_.SetPrinter(1, PrinterPath(1).string());
    files_.SetPrinter(2, PrinterPath(2).string());
  }
  clock_.Fix("03-15-1988 10:30:00");
  if (options.fill_block) options.fill_block(state_);
}

// Runs before any member is destroyed. root_ is declared first and so goes last, which leaves the
// folder in place until the files are closed.
HeadlessSession::~HeadlessSession() { files_.CloseAll(); }

size_t HeadlessSession::Beeps() const {
  size_t n = 0;
  const auto& t = sound_.tones;
  // Writing the bound as i + 1 < size avoids the wrap-around that size - 1 would give with no
  // tones recorded.
  for (size_t i = 0; i + 1 < t.size(); ++i)
    if (t[i].frequency == state_.BeepTone1.frequency && t[i + 1].frequency == state_.BeepTone2.frequency) {
      ++n;
      // Steps past the second tone so that no tone counts in two pairs: 800, 400, 800, 400 makes 2
      // beeps. Durations are not compared.
      ++i;
    }
  return n;
}

size_t HeadlessSession::Clicks() const {
  size_t n = 0;
  // Compares with the block's present ClickTone, so changing it after the clicks sounded changes
  // the count.
  for (const auto& t : sound_.tones) n += t.frequency == state_.ClickTone.frequency;
  return n;
}

bool HeadlessSession::RunUntilIdle(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::ScriptEnded&) {
    return true;
  }
  return false;
}

fs::path HeadlessSession::PrinterPath(int n) const { return root() / ("printer" + std::to_string(n) + ".txt"); }

void HeadlessSession::InstallProgram(int entry) {
  std::string name = state_.ModuleTable[static_cast<size_t>(entry)];
  // The cast to unsigned char matters because tolower is undefined for negative char values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::ofstream(ProgramDir() / name) << "program\n";
}

void HeadlessSession::InstallAllPrograms() {
  // Blank table entries are skipped because they give no file name to create.
  for (int e = 17; e <= 43; ++e)
    if (!state_.ModuleTable[static_cast<size_t>(e)].empty()) InstallProgram(e);
}

// The folders still belong to this object and vanish with it, so it must outlive the run.
platform::MachineConfig HeadlessSession::UnattendedMachine(const std::string& clock) const {
  platform::MachineConfig machine;
  machine.drives['A'] = SystemDir();
  machine.drives['B'] = DataDir();
  machine.program_dir = ProgramDir();
  machine.fixed_clock = clock;
  return machine;
}

void HeadlessSession::Poke(const std::string& name, long offset, std::string_view bytes) const {
  const fs::path p = DataDir() / name;
  // Opening for both reading and writing fails on a missing file, hence the creation first. That
  // mode also keeps the existing bytes around the patch.
  if (!fs::exists(p)) std::ofstream(p, std::ios::binary).close();
  std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string HeadlessSession::Peek(const std::string& name, long offset, size_t length) const {
  std::ifstream in(DataDir() / name, std::ios::binary);
  in.seekg(offset);
  // Filled with zeros beforehand, so a short read or a missing file leaves zeros in the rest.
  std::string bytes(length, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(length));
  return bytes;
}

std::string HeadlessSession::TextAt(int row, int col, size_t length) const {
  // Columns count from 1, so column 1 is index 0. A length running past the row's end is cut
  // short.
  return Row(row).substr(static_cast<size_t>(col - 1), length);
}

}  // namespace tw::test
