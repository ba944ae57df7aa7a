// Tests of fileutil: a headless machine with small hand-made diskettes.
#include "tests/fileutil/fixture.h"

#include <filesystem>

#include "fileutil/fileutil.h"
#include "framework/files/encoding.h"
#include "framework/state/session.h"

namespace tw::fileutil::test {

namespace fs = std::filesystem;
using tw::test::ReadBytes;
using tw::test::WriteBytes;


// Sets up the headless machine the tests run on, fills its data directory with small files, runs
// the module over them and reads files and screen back. The constructor registers and installs
// both the module and an entry that tells when the main menu was reached, so leaving the module
// ends in a known status. A test writes its files, calls Start, then compares bytes, snapshots or
// screen text. Every step works on the one session m, so the files left by one Start are the input
// of the next.
Machine::Machine(bool record_frames)
    : m(tw::test::HeadlessSession::Options{.fill_block = tw::test::FillLauncherBlock, .record_frames = record_frames}) {
  SharedState& st = m.state();
  registry.Add(st.ModuleTable[entry::kFileUtil], &FileUtil);
  registry.Add(st.ModuleTable[entry::kMainMenu], &tw::test::MenuReached);
  m.InstallProgram(entry::kFileUtil);
  m.InstallProgram(entry::kMainMenu);
  st.ItemCaption = "Reconfigure Your System";
  st.MenuPath = "CB";
  // Three letters a month, then the year: month k starts at offset 3 * (k - 1), so March is at 6.
  st.MonthNames = "JanFebMarAprMayJunJulAugSepOctNovDec1988";
}

void Machine::Write(const std::string& name, std::string_view bytes) { WriteBytes(m.DataDir() / name, bytes); }

std::string Machine::Read(const std::string& name) const { return ReadBytes(m.DataDir() / name); }

bool Machine::Exists(const std::string& name) const { return fs::exists(m.DataDir() / name); }

std::map<std::string, std::string> Machine::Snapshot() const {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(m.DataDir()))
    files[e.path().filename().string()] = ReadBytes(e.path());
  return files;
}

std::string Machine::Record(const std::string& name, int length, long n) const {
  const std::string all = Read(name);
  // Record 3 of a 14-byte file starts at offset 28. A start at or past the end gives an empty
  // string, and a cut last record comes back short.
  const size_t at = static_cast<size_t>(n - 1) * static_cast<size_t>(length);
  return at < all.size() ? all.substr(at, static_cast<size_t>(length)) : std::string();
}

void Machine::WriteAccounts(const AccountBook& book) {
  std::string act = files::EncodeAccount(book.net_income, 1) + files::EncodeAccount(book.net_worth, 2);
  // An index above book.allocated is silently left out, so raise allocated along with the
  // accounts.
  for (int index = 1; index <= book.allocated; ++index) {
    const auto it = book.accounts.find(index);
    act += it == book.accounts.end() ? files::BlankAccount()
                                     : files::EncodeAccount(it->second, files::AccountRecordNumber(index));
  }
  Write("ACT0.DAT", act);
}

void Machine::WritePayees(const std::map<int, files::PayeeRecord>& payees, int allocated) {
  // Payee 0 takes record 1, so payee n sits at record n + 1 and 10 allocated payees make 11
  // records.
  std::string pay = files::BlankPayee();
  for (int n = 1; n <= allocated; ++n) {
    const auto it = payees.find(n);
    pay += it == payees.end() ? files::BlankPayee() : files::EncodePayee(it->second);
  }
  Write("PAY0.DAT", pay);
}

void Machine::WriteOutline(const files::Outline& outline) { Write("IGR0.IDX", files::EncodeOutline(outline)); }

void Machine::WriteHeader(const files::BatchHeader& header) {
  std::string bat = Read("BAT0.IDX");
  const std::string h = files::EncodeBatchHeader(header);
  // Only the header bytes are replaced and the batch records behind them stay. Write those records
  // first, since WriteRecords replaces the whole file.
  if (bat.size() < h.size()) bat.resize(h.size(), '\0');
  bat.replace(0, h.size(), h);
  Write("BAT0.IDX", bat);
}

void Machine::WriteRecords(const std::string& name, int records, const std::function<std::string(int)>& make) {
  std::string bytes;
  for (int k = 1; k <= records; ++k) bytes += make(k);
  Write(name, bytes);
}

int Machine::Start(const std::string& keys) {
  // The keys are queued before the run; when they run out, the module's next wait for a key ends
  // it with ScriptEnded.
  m.keys().Type(keys);
  int status = 0;
  try {
    status = RunInProcess(m.session(), registry, entry::kFileUtil);
  } catch (const platform::ScriptEnded&) {
    status = platform::ScriptEnded::kExitStatus;
  } catch (const platform::SimulatedCrash&) {
    return kCrashed;  // the machine has stopped: no file operation works now
  }
  m.files().CloseAll();
  return status;
}

bool Machine::Shown(int row, int col, std::string_view text) const {
  // Without record_frames no frames are kept, and the answer is false.
  for (const platform::TextScreen& f : m.frames())
    if (f.RowText(row).substr(static_cast<size_t>(col - 1), text.size()) == text) return true;
  return false;
}

bool Machine::ScreenHas(std::string_view text) const {
  for (int r = 1; r <= 25; ++r)
    if (m.Row(r).find(text) != std::string::npos) return true;
  return false;
}

}  // namespace tw::fileutil::test
