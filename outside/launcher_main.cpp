// Tallywick: the launcher `tallywick`.
// Reads the settings and the command line, fills the shared state block and
// starts mainmenu on the chosen data diskette: in the terminal by starting
// the mainmenu program, or headless in this process from a key script.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include <CLI/CLI.hpp>

#include "config/settings_file.h"
#include "framework/state/version.h"
#include "framework/state/handover.h"
#include "framework/state/session.h"
#include "mainmenu/time_log.h"
#include "outside/block.h"
#include "outside/demo.h"
#include "outside/programs.h"
#include "outside/settings.h"
#include "outside/unattended.h"
#include "platform/headless_machine.h"
#include "platform/new_files.h"
#include "platform/program.h"

namespace fs = std::filesystem;
using namespace tw;

namespace {

constexpr int kUsageError = 2;

// Returns the status along with printing the message, so that a caller can leave with `return
// Fail(...)`.
int Fail(const std::string& message) {
  std::cerr << "tallywick: " << message << "\n";
  return kUsageError;
}

// A second run on a diskette another run has: said, and nothing written.
int InUse(const platform::MachineConfig& machine) {
  // at() throws when drive B is not mapped; Main maps it before either caller can get here.
  std::cerr << "tallywick: the data diskette " << machine.drives.at('B').string()
            << " is in use by another run; nothing was written\n";
  // Status 1 lets a calling script tell a busy diskette from the status 2 that Fail gives.
  return 1;
}

// Reads and parses the whole key script first, so a bad script ends the run before the diskette is
// locked or any module starts. The modules then run in this process on `block`, and the result is
// the exit status.
int RunHeadless(SharedState& block, const platform::MachineConfig& machine, const std::string& keys_file,
                const std::string& screen_out) {
  std::string script;
  if (keys_file == "-") {
    script.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::error_code ec;
    // Opening a folder as a stream can succeed and fail only on reading, so anything but a regular
    // file is refused by name here. A pipe has to come in through "-".
    if (!fs::is_regular_file(keys_file, ec)) return Fail("the key script " + keys_file + " is not a readable file");
    std::ifstream in(keys_file, std::ios::binary);
    if (!in) return Fail("cannot read key script " + keys_file);
    script.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return Fail("cannot read key script " + keys_file);
  }
  std::vector<platform::Key> keys;
  std::string error;
  if (!platform::ParseKeyScript(script, keys, error)) return Fail("unknown key in script: " + error);

  platform::HeadlessMachine headless(machine, std::move(keys));
  // The lock is taken before the session starts, so a second run stops before any module can touch
  // the books.
  if (headless.files.LockDrive('B') == platform::DosFiles::Lock::kInUse) return InUse(machine);
  Session session{block, headless.platform};
  int status = 0;
  try {
    status = RunInProcess(session, outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    // Caught here rather than in main, so that a script that runs out still gets its last screen
    // written below and its own exit status.
    status = platform::ScriptEnded::kExitStatus;
  }
  if (!screen_out.empty()) {
    // A screen that cannot be written replaces the run's own status with 2.
    if (!platform::WriteNewFile(screen_out, headless.console.Screen().DumpUtf8()))
      return Fail("cannot write " + screen_out);
  }
  return status;
}

// Settings are layered: defaults, then the settings file, then the command line, each overriding
// the one before. Only then are the drives mapped and the block filled. The run ends in one of
// four ways, tested in this order: the report table, an unattended print, a headless run, or the
// hand-over to the terminal program.
int Main(int argc, char** argv) {
  CLI::App app{"Tallywick: bookkeeping for a household, a small business or a bookkeeper's clients."};
  std::string data, settings_file, edition, lpt1, lpt2, clock_text, keys_file, screen_out;
  std::vector<std::string> drive_args;
  std::string auto_reports;
  bool test_mode = false, monochrome = false, headless = false;
  app.set_version_flag("--version", VersionLine("tallywick"));
  app.add_option("--data", data, "Directory of the data diskette (drive B:); default: the demo diskette");
  app.add_option("--drive", drive_args, "Map a drive letter to a directory, X=DIR (repeatable)");
  app.add_option("--settings", settings_file, "Settings file (default: ~/.config/tallywick/settings.toml)");
  app.add_option("--edition", edition, "personal or professional")->check(CLI::IsMember({"personal", "professional"}));
  app.add_flag("--test-mode", test_mode, "Testing mode: type-ahead is kept, the start-up screen says TESTING");
  app.add_flag("--monochrome", monochrome, "Monochrome colours");
  app.add_option("--lpt1", lpt1, "Printer 1: a device or file path, or |command args");
  app.add_option("--lpt2", lpt2, "Printer 2: a device or file path, or |command args");
  app.add_option("--clock", clock_text, "Fix the clock: \"MM-DD-YYYY HH:MM:SS\"");
  auto* headless_flag = app.add_flag("--headless", headless, "Run without a terminal from a key script");
  app.add_option("--keys", keys_file, "Key script for --headless (a file, or - for standard input)")->needs(headless_flag);
  app.add_option("--screen-out", screen_out, "Write the last screen as UTF-8 text (with --headless)")->needs(headless_flag);
  app.add_option("--auto-reports", auto_reports,
                 "Print a list of reports with nobody at the keyboard and end: a TOML list, or 'saved' for the "
                 "list kept on the data diskette");
  bool report_numbers = false;
  app.add_flag("--auto-report-numbers", report_numbers,
               "List every report an --auto-reports list can name (module, menu, report, name) and end");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as parse errors too; exit() prints their text and returns
    // 0 for them. Its various codes for real errors are all turned into 2.
    return app.exit(e) == 0 ? 0 : kUsageError;
  }
  // The parser checks only that --keys comes with --headless; the opposite direction is checked
  // here.
  if (headless && keys_file.empty()) return Fail("--headless needs --keys FILE or --keys -");

  // An empty folder would turn the paths built below into relative ones, such as "settings.toml"
  // in the current directory.
  if (outside::UserConfigDir().empty() || outside::UserDataDir().empty())
    return Fail("no home folder: set HOME (or XDG_CONFIG_HOME and XDG_DATA_HOME), or start in an existing directory");
  outside::Settings settings = outside::DefaultSettings();
  const fs::path settings_path = settings_file.empty() ? outside::UserConfigDir() / "settings.toml" : fs::path(settings_file);
  std::error_code ec;
  // A file named with --settings always goes to the loader, but the default file only when it
  // exists, so a first run works on the defaults.
  if (!settings_file.empty() || fs::exists(settings_path, ec)) {
    if (const std::string err = outside::LoadSettingsFile(settings_path, settings); !err.empty()) return Fail(err);
  }
  // Tested before --clock can replace the value, so that the message names the settings file. A
  // bad clock there stops the run even when --clock is given.
  if (platform::Clock probe; !settings.fixed_clock.empty() && !probe.Fix(settings.fixed_clock))
    return Fail(settings_path.string() + ": clock takes a real date and time \"MM-DD-YYYY HH:MM:SS\": " +
                settings.fixed_clock);
  if (!edition.empty()) settings.edition = edition == "professional" ? 1 : 0;
  // The flags can only switch on; leaving one out keeps what the settings file says.
  if (test_mode) settings.test_mode = 1;
  if (monochrome) settings.monochrome = true;
  if (!lpt1.empty()) settings.lpt1 = lpt1;
  if (!lpt2.empty()) settings.lpt2 = lpt2;
  if (!clock_text.empty()) settings.fixed_clock = clock_text;
  for (const std::string& d : drive_args) {
    const auto eq = d.find('=');
    // The "=" must be the second character with something after it: "c=/books" maps drive C to
    // /books, while "CD=/books" and "C=" are refused. The casts matter because toupper is
    // undefined for negative char values.
    if (eq != 1 || d.size() < 3 || std::toupper(static_cast<unsigned char>(d[0])) < 'A' ||
        std::toupper(static_cast<unsigned char>(d[0])) > 'H')
      return Fail("--drive takes X=DIR with a drive letter A to H: " + d);
    settings.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(d[0])))] = d.substr(2);
  }
  if (!settings.fixed_clock.empty()) {
    platform::Clock probe;
    // A clock from the settings file has already passed the same test, so a failure here can only
    // come from --clock.
    if (!probe.Fix(settings.fixed_clock))
      return Fail("--clock takes a real date and time \"MM-DD-YYYY HH:MM:SS\": " + settings.fixed_clock);
  }

  // The data diskette: given, or the demo books made on first use.
  fs::path data_dir;
  if (!data.empty()) {
    // Made absolute so that the parent test below works: a bare "books" has an empty parent path,
    // but the absolute form has the current directory.
    data_dir = fs::absolute(data, ec);
    if (fs::exists(data_dir, ec) && !fs::is_directory(data_dir, ec))
      return Fail(data + " is a file, not a folder: no data diskette can be there");
    // An unattended run makes no folder; a missing one falls through to the refusal below.
    if (!fs::exists(data_dir, ec) && auto_reports.empty()) {
      // A new diskette's folder: made (the owner's alone, as the books are)
      // for the program to offer a new data diskette in it.
      if (!fs::is_directory(data_dir.parent_path(), ec))
        return Fail("no data diskette directory " + data + ", nor the folder " + data_dir.parent_path().string() +
                    " to make it in");
      // create_directory makes one level only, and returns false without an error when the folder
      // already exists, so both results are tested.
      if (!fs::create_directory(data_dir, ec) || ec) return Fail("cannot make the folder " + data + ": " + ec.message());
      fs::permissions(data_dir, fs::perms::owner_all, ec);
    }
    if (!fs::is_directory(data_dir, ec)) return Fail("no data diskette directory " + data);
  } else {
    std::string err;
    data_dir = outside::DemoDiskette(platform::SelfDirectory(), err);
    if (data_dir.empty()) return Fail(err);
  }
  const fs::path system_dir = outside::UserDataDir() / "system";
  platform::MakeFolders(system_dir, ec);

  platform::MachineConfig machine;
  for (const auto& [letter, dir] : settings.drives) machine.drives[letter] = dir;
  // A drive A from the settings or --drive is kept; the user's system folder only fills the gap.
  if (!machine.drives.count('A')) machine.drives['A'] = system_dir;
  // Assigned after the mapped drives are copied, so --data or the demo diskette wins over a B
  // given in the settings or with --drive.
  machine.drives['B'] = data_dir;
  machine.current_drive = settings.current_drive;
  machine.program_dir = platform::SelfDirectory();
  machine.printer1 = settings.lpt1;
  machine.printer2 = settings.lpt2;
  machine.printer_timeout = settings.printer_timeout;
  machine.fixed_clock = settings.fixed_clock;

  SharedState block;
  // Has to follow the command-line overrides, since the block takes the edition, the colours and
  // the printer count from the merged settings.
  if (const std::string err = outside::FillBlock(settings, block); !err.empty()) return Fail(err);
  // The configuration module writes its choices into the settings this run read.
  ::setenv(config::kSettingsVariable, fs::absolute(settings_path, ec).c_str(), 1);

  // Comes before the unattended print, so with both options given only the table is printed.
  if (report_numbers) {
    const std::vector<outside::AutoReportItem> items = outside::AutoReportCatalogue(block, machine);
    if (items.empty()) return Fail("the reports cannot be listed: the data diskette cannot be read");
    std::cout << outside::CatalogueTable(items);
    return 0;
  }
  if (!auto_reports.empty()) {
    std::vector<report::QueueEntry> list;
    // The word 'saved' passes an empty list on. A list file of that very name has to be given as
    // "./saved".
    if (auto_reports != "saved") {
      if (const std::string err = outside::LoadReportList(auto_reports, list); !err.empty()) return Fail(err);
    }
    std::string message;
    const int status = outside::RunUnattended(block, machine, std::move(list), message);
    // The message goes to standard error whether the print succeeded or not; the status tells
    // which.
    std::cerr << "tallywick: " << message << "\n";
    return status;
  }
  {
    // The system folder's time log, made on first use.
    platform::DosFiles files;
    platform::Clock clock;
    // These short-lived objects get the run's own drives and clock, and are gone before the run
    // itself sets up its files.
    machine.ApplyTo(files, clock);
    mainmenu::CreateMissingTimeLog(files, block);
  }
  if (headless) return RunHeadless(block, machine, keys_file, screen_out);

  // Both ends must be a terminal, so redirecting either input or output is refused, and that
  // before the diskette is locked.
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    return Fail("needs a terminal (use --headless --keys FILE to run from a key script)");
  // The lock on the data diskette stays with the programs of the run: its
  // descriptor outlives this process image.
  platform::DosFiles files;
  platform::Clock clock;
  machine.ApplyTo(files, clock);
  // `files` has to live until the exec, as it took the lock that the next program carries on.
  if (files.LockDrive('B') == platform::DosFiles::Lock::kInUse) return InUse(machine);
  // Copied after locking and before the hand-over is built, because the hand-over takes `machine`
  // as it stands at that point.
  machine.locks = files.Locks();
  const fs::path program = machine.program_dir / "mnutwick";
  Handover handover{EncodeBlock(block), machine, {}, settings.monochrome};
  // On success this process image is replaced and nothing after it runs, so reaching the next line
  // means that the program did not start.
  platform::ExecWithHandover(program, EncodeHandover(handover));
  return Fail("cannot start " + program.string());
}

}  // namespace

int main(int argc, char** argv) {
  tw::platform::KeepFreedMemory();
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    // Whatever the system refused on the way (a folder, a file): said, not aborted.
    return Fail(e.what());
  }
}
