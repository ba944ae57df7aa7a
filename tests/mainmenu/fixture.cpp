// Tests of mainmenu: a headless machine with a small data diskette.
#include "tests/mainmenu/fixture.h"

#include "framework/dates/dates.h"
#include "framework/files/encoding.h"
#include "framework/files/outline.h"
#include "framework/state/loader.h"
#include "mainmenu/mainmenu.h"
#include "mainmenu/time_log.h"
#include "outside/programs.h"

namespace tw::mainmenu::test {

namespace fs = std::filesystem;

namespace {

using tw::test::ReadBytes;
using tw::test::WriteBytes;

// Gives the two bytes PutWord stores for `v`; the string is sized first because PutWord writes
// into it at offset 0.
std::string Word(int v) {
  std::string w(2, '\0');
  files::PutWord(w, 0, static_cast<Int>(v));
  return w;
}

}  // namespace

// Fills `user` in memory and installs the programs but puts no data files on the diskette, so a
// test can still change fields before WriteDiskette() encodes them.
Machine::Machine() {
  m.InstallAllPrograms();
  user = files::BlankUserRecord();
  user.setup_stage = 4;
  user.user_name = kClient;
  const std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  user.days = days;
  user.month_names = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
  user.last_use_date = files::PackDate("Mar 10 88");
  user.active_month = 3;
  user.colour_flag = 1;
  user.expert_mode = 7;
  user.password = "________";
  // 129 is the value of a diskette that has been left; the exit and swap tests expect 130 while
  // the menu holds it and 129 again afterwards.
  user.in_use = 129;
  user.operator_id = "Pat";
  user.time_log_drive = "  ";
}

// The file is the two encoded records end to end, 254 bytes each, so USR0.DAT is 508 bytes long.
void Machine::WriteUser(const fs::path& dir, const files::UserRecord& u) {
  const auto [rec1, rec2] = files::EncodeUserRecord(u);
  WriteBytes(dir / "USR0.DAT", rec1 + rec2);
}

void Machine::WriteDiskette(const fs::path& dir) {
  WriteUser(dir, user);

  // ACT0.DAT: the two totals records, then account index i at record i + 2.
  std::vector<std::string> records(11, files::BlankAccount());
  // Indexes 1 to 8 land in records 3 to 10, so records 1, 2 and 11 keep their blank contents.
  for (const TestAccount& a : kAccounts) {
    files::AccountRecord r;
    r.number = static_cast<Int>(a.number);
    r.name = a.name;
    // Brings the name to exactly 26 characters, padding a short one with blanks.
    r.name.resize(26, ' ');
    const long rec = files::AccountRecordNumber(a.index);
    // Record numbers count from 1 and the vector from 0: account 8 is record 10 and goes into
    // records[9].
    records[static_cast<size_t>(rec - 1)] = files::EncodeAccount(r, rec);
  }
  std::string act;
  for (const std::string& r : records) act += r;
  WriteBytes(dir / "ACT0.DAT", act);

  // IAC0.IDX in name order; IPA0.IDX empty.
  const std::vector<int> by_name = {3, 5, 8, 2, 6, 1, 7, 4};
  // The count comes first, then one word per account index; the order must follow the names in
  // kAccounts, here from Business Checking (3) to Visa Card (4).
  std::string iac = Word(static_cast<int>(by_name.size()));
  for (int i : by_name) iac += Word(i);
  WriteBytes(dir / "IAC0.IDX", iac);
  WriteBytes(dir / "IPA0.IDX", Word(0));

  // The outline: classes, a group, the account lines in chart order.
  files::Outline outline;
  // At level 4 the reference is an account index, as in 102 for account 2; the lines of levels 1
  // and 2 are numbered 1 to 6 in their own sequence. Account 1, number 19000, gets no line.
  const auto line = [&](int number, int reference, int level) { outline.Append({number, reference, level, 0}); };
  line(0, 1, 1);
  line(100, 2, 2);
  line(102, 2, 4);
  line(125, 6, 4);
  line(170, 5, 4);
  line(2500, 3, 2);
  line(2504, 3, 4);
  line(10000, 4, 1);
  line(10101, 4, 4);
  line(20000, 5, 1);
  line(20100, 7, 4);
  line(30000, 6, 1);
  line(30100, 8, 4);
  WriteBytes(dir / "IGR0.IDX", files::EncodeOutline(outline));

  // BAT0.IDX: 40 transactions and 5 batches this year.
  files::BatchHeader h;
  h.SetWord(1, 1);
  h.SetWord(2, 1);
  h.SetWord(3, 1);
  h.SetWord(4, 1);
  // Words 5 and 8 hold the next number, one above the count: 41 for 40 transactions and 6 for 5
  // batches. The time-log tests add to these two words to imitate posting.
  h.SetWord(5, 41);
  h.SetWord(6, 60);
  h.SetWord(7, 10);
  h.SetWord(8, 6);
  for (int w = 9; w <= 14; ++w) h.SetWord(w, 500);
  WriteBytes(dir / "BAT0.IDX", files::EncodeBatchHeader(h));
}

// Call this before the first Call() to get past start-up without the missing-log dialogue; the
// run's own record then becomes the third.
void Machine::WriteTimeLog() {
  WriteBytes(m.SystemDir() / "TIMELOG.CSV", TimeLogTitle(m.state()) + TimeLogHeadings());
}

// Cuts the file into pieces of kTimeLogRecord bytes. A file that is not a whole number of records
// yields a shorter last piece.
std::vector<std::string> Machine::TimeLogRecords() const {
  const std::string all = ReadBytes(m.SystemDir() / "TIMELOG.CSV");
  std::vector<std::string> out;
  for (size_t at = 0; at < all.size(); at += kTimeLogRecord) out.push_back(all.substr(at, kTimeLogRecord));
  return out;
}

std::string Machine::UserBytes(const fs::path& dir) const { return ReadBytes(dir / "USR0.DAT"); }

// The session state lives on between calls, so a second call can go straight to a menu choice.
// Each way of stopping arrives as an exception and sets one field of the Outcome; a plain return
// leaves them all unset.
Outcome Machine::Call(const std::string& keys) {
  // The path is dropped only if it is still the one the stopped call left; a path the test has set
  // to something else in the meantime is kept.
  if (stopped_path_ && m.state().MenuPath == *stopped_path_) m.state().MenuPath.clear();
  m.keys().Type(keys);
  Outcome o;
  try {
    MainMenu(m.session());
  } catch (const ModuleSwitch& sw) {
    o.switched_to = sw.entry;
  } catch (const RunEnd& end) {
    o.run_end = end.status;
  } catch (const platform::ScriptEnded&) {
    o.script_ended = true;
  }
  // Cleared first, so that a call ending in a switch or a run end leaves no stale path for the
  // next one.
  stopped_path_.reset();
  if (o.script_ended) stopped_path_ = m.state().MenuPath;
  // The exceptions cut the module off wherever it was, so its files are closed here before the
  // test reads or replaces them on disk.
  m.files().CloseAll();
  return o;
}

// A script that runs out is reported as kExitStatus instead of an exception, so callers get a
// status either way.
int Machine::RunSession(const std::string& keys) {
  m.keys().Type(keys);
  try {
    return RunInProcess(m.session(), outside::AllPrograms(), entry::kMainMenu);
  } catch (const platform::ScriptEnded&) {
    m.files().CloseAll();
    return platform::ScriptEnded::kExitStatus;
  }
}

// Rows are searched one at a time, so text that continues on the next row is not found.
bool Machine::ScreenHas(const std::string& text) const {
  for (int r = 1; r <= 25; ++r)
    if (m.Row(r).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace tw::mainmenu::test
