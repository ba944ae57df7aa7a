// Tests of mainmenu: a headless machine with a small data diskette.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/files/records.h"
#include "tests/support/headless_session.h"

namespace tw::mainmenu::test {

// The accounts of the test diskette (account index, number, name).
struct TestAccount {
  int index;
  int number;
  const char* name;
};
inline constexpr TestAccount kAccounts[] = {
    {1, 19000, "NET GAINS/LOSSES"},  // the equity account
    {2, 102, "Main Checking"},
    {3, 2504, "Business Checking"},
    {4, 10101, "Visa Card"},
    {5, 170, "Escrow Fund"},
    {6, 125, "Money Market"},
    {7, 20100, "Salary"},
    {8, 30100, "Groceries"},
};

inline constexpr const char* kClient = "Household Books";

// How a call of the module ended.
struct Outcome {
  std::optional<int> switched_to;  // module-table entry of a ModuleSwitch
  std::optional<int> run_end;      // status of RunEnd
  bool script_ended = false;       // waited for a key after the script
};

// A machine with the test diskette's user record ready to be written.
class Machine {
 public:
  Machine();

  // The user record the diskette is made with; tests change it before
  // WriteDiskette().
  files::UserRecord user;
  // Writes USR0.DAT, ACT0.DAT, IAC0.IDX, IPA0.IDX, IGR0.IDX and BAT0.IDX
  // into `dir` (the data diskette by default).
  void WriteDiskette(const std::filesystem::path& dir);
  void WriteDiskette() { WriteDiskette(m.DataDir()); }
  void WriteUser(const std::filesystem::path& dir, const files::UserRecord& u);
  // A time log with its two first records on drive A:.
  void WriteTimeLog();
  std::vector<std::string> TimeLogRecords() const;
  std::string UserBytes(const std::filesystem::path& dir) const;
  std::string UserBytes() const { return UserBytes(m.DataDir()); }

  // Types `keys` and calls the module's entry function once, as a module
  // switch starts it. After a call that stopped waiting for a key the menu
  // path of that call is dropped: no module left it.
  Outcome Call(const std::string& keys);
  // Types `keys` and runs a whole session through the in-process runner.
  int RunSession(const std::string& keys);

  // The keys that pass the start-up prompts with their defaults: the date
  // (month, day, year) and the operator ID.
  static constexpr const char* kStartKeys = "{Enter}{Enter}{Enter}{Enter}";

  bool ScreenHas(const std::string& text) const;

  tw::test::HeadlessSession m;

 private:
  // The menu path the last call left when it stopped waiting for a key.
  std::optional<std::string> stopped_path_;
};

class MainMenuTest : public ::testing::Test, public Machine {};

}  // namespace tw::mainmenu::test
