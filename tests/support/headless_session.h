// Test support: a whole headless machine around a Session.
// A scripted keyboard, a display that draws nothing (or keeps every screen),
// a sound recorder, a DOS file model over a fresh temporary folder (drive A:
// the system folder, B: the data diskette, programs in their own folder,
// printers as plain files on request), a fixed clock, and a block filled as
// the launcher fills it or as the test area chooses.
//
// Every test area's machine is a thin layer over this one: it picks the
// options, then sets in its block what it needs differently.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/session.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace tw::test {

// A fresh folder, removed with everything in it at the end.
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "tallywick-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Whole host files: the bytes ("" when the file is missing), and writing
// them over what was there.
std::string ReadBytes(const std::filesystem::path& path);
// Every file of a data diskette's folder by name, without the redo log a
// run keeps there while it holds the diskette (settled and removed when the
// run lets go of it).
std::map<std::string, std::string> BookFiles(const std::filesystem::path& dir);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// The CR LF lines of `bytes`. A last line without CR LF is kept; with
// `mark_unended` it carries "<no line end>" so a comparison shows it.
std::vector<std::string> CrLfLines(std::string_view bytes, bool mark_unended = true);

// The key pad keys and their labels as the master menu sets them: Up, Down,
// PgUp and PgDn; and the two scan keys Left and Right.
void SetCursorKeys(SharedState& b);
void SetScanKeys(SharedState& b);

// A display that keeps a copy of every presented screen (when asked to), so
// a test can look at a screen that was on view while the program waited for
// a key. Not keeping, it draws nothing.
class RecordingDisplay : public platform::Display {
 public:
  explicit RecordingDisplay(bool keep) : keep_(keep) {}
  void Present(platform::TextScreen& screen) override {
    if (keep_) frames.push_back(screen);
    screen.ClearDamage();
  }
  std::vector<platform::TextScreen> frames;

 private:
  bool keep_;
};

// Ways to fill the block before a test area sets its own members.
// The launcher's way is in tw_test_support (it links the launcher); the
// rest, and the machine itself, are in tw_test_machine, which framework
// tests link without the modules.
//   FillLauncherBlock: as the launcher fills it with the default settings.
//   FillCoreBlock: the loader's tables, a data year Jan..Dec 1988 at set-up
//     stage 4, expert mode 7, the character classes, white on blue, Esc, F1
//     and the cursor keys, sound with the two beep tones; nothing else.
using BlockFill = void (*)(SharedState&);
void FillLauncherBlock(SharedState& b);
void FillCoreBlock(SharedState& b);

class HeadlessSession {
 public:
  struct Options {
    BlockFill fill_block = nullptr;  // none: a default-constructed block
    bool record_frames = false;      // keep every presented screen (frames())
    bool printer_files = false;      // LPT1: and LPT2: are PrinterPath(1), (2)
    std::string_view folder_prefix = "tallywick-test";
  };

  // The block filled as the launcher fills it.
  HeadlessSession() : HeadlessSession(Options{.fill_block = FillLauncherBlock}) {}
  explicit HeadlessSession(const Options& options);
  ~HeadlessSession();
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  Session& session() { return session_; }
  SharedState& state() { return state_; }
  const SharedState& state() const { return state_; }
  platform::TextScreen& screen() { return console_.Screen(); }
  platform::Console& console() { return console_; }
  platform::DosFiles& files() { return files_; }
  platform::Clock& clock() { return clock_; }
  platform::Platform& platform() { return platform_; }
  platform::ScriptKeyboard& keys() { return keyboard_; }
  const platform::ScriptKeyboard& keys() const { return keyboard_; }
  RecordingDisplay& display() { return display_; }
  platform::SoundRecorder& sound() { return sound_; }
  const std::vector<platform::SoundRecorder::ToneRecord>& tones() const { return sound_.tones; }
  // Every presented screen (empty unless the options keep them).
  const std::vector<platform::TextScreen>& frames() const { return display_.frames; }

  size_t Beeps() const;   // error beeps sounded (pairs of the two beep tones)
  size_t Clicks() const;  // key clicks sounded

  // Runs `f`; true when it stopped waiting for a key after the script ran out.
  static bool RunUntilIdle(const std::function<void()>& f);

  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path SystemDir() const { return root() / "system"; }
  std::filesystem::path DataDir() const { return root() / "data"; }
  std::filesystem::path ProgramDir() const { return root() / "programs"; }
  // The plain file printer `n` (1 or 2) writes to with printer_files.
  std::filesystem::path PrinterPath(int n) const;

  // Puts an (empty) program file for a module-table entry in the program
  // folder, so the loader's presence test finds it.
  void InstallProgram(int entry);
  void InstallAllPrograms();
  // The machine of an unattended run over these folders: A: the system
  // folder, B: the data diskette, the program folder, the clock pinned at
  // `clock`.
  platform::MachineConfig UnattendedMachine(const std::string& clock = "03-15-1988 10:30:00") const;

  // Writes `bytes` at `offset` of the data-diskette file `name` (created
  // when missing), and reads `length` bytes there (zeros past the end).
  void Poke(const std::string& name, long offset, std::string_view bytes) const;
  std::string Peek(const std::string& name, long offset, size_t length) const;

  // Row text of the displayed page (80 characters, code page 437).
  std::string Row(int row) const { return console_.Screen().RowText(row); }
  // Text at row/column of the given length.
  std::string TextAt(int row, int col, size_t length) const;
  // The attribute shown at row/column.
  uint8_t Attr(int row, int col) const { return console_.Screen().Shown(row, col).attr; }
  std::string ScreenDump() const { return console_.Screen().DumpUtf8(); }

 private:
  TempDir root_;
  SharedState state_;
  platform::ScriptKeyboard keyboard_;
  RecordingDisplay display_;
  platform::SoundRecorder sound_;
  platform::Console console_;
  platform::DosFiles files_;
  platform::Clock clock_;
  platform::Platform platform_;
  Session session_;
};

// The same machine with its parts as data members, for fixtures whose tests
// name them so (m.state, m.files, m.session).
class HeadlessParts {
 public:
  explicit HeadlessParts(const HeadlessSession::Options& options) : machine_(options) {}

 protected:
  HeadlessSession machine_;

 public:
  const std::filesystem::path& root = machine_.root();
  SharedState& state = machine_.state();
  platform::ScriptKeyboard& keys = machine_.keys();
  RecordingDisplay& display = machine_.display();
  platform::SoundRecorder& sound = machine_.sound();
  platform::Console& console = machine_.console();
  platform::DosFiles& files = machine_.files();
  platform::Clock& clock = machine_.clock();
  platform::Platform& platform = machine_.platform();
  Session& session = machine_.session();
};

}  // namespace tw::test
