// A new data diskette: every file's bytes worked out by hand from the record
// layouts, the refusals, the disk tool's agreement, and the creation as one
// all-or-nothing change stopped after every disk step.
#include <map>

#include <gtest/gtest.h>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/new_diskette.h"
#include "framework/files/records.h"
#include "tests/support/headless_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"

namespace tw::config::test {
namespace {

namespace fs = std::filesystem;
using tw::test::HeadlessSession;

// The cast wraps modulo 65536, so negative numbers come out in two's complement. 10000 = 2710 hex
// gives the bytes 10 27.
std::string W(int v) {  // a little-endian word
  const auto u = static_cast<uint16_t>(v);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
std::string B(size_t n) { return std::string(n, ' '); }
// The count constructor is needed: a string built from a literal of zero bytes would end at the
// first one.
std::string Z(size_t n) { return std::string(n, '\0'); }
// Pads with blanks on the right, and cuts a text longer than n.
std::string Text(std::string_view t, size_t n) {
  std::string s(t);
  s.resize(n, ' ');
  return s;
}

// A small diskette: July 1987 to June 1988, made on Jul 4 87.
files::NewDiskette Small() {
  files::NewDiskette d;
  d.owner = "PAT HENDERSON";
  d.first_month = 7;
  d.year = 1987;
  d.sizes = {20, 30, 5, 4, 3, 6};
  // Day + 32 x month + 512 x years since 1980: 4 + 224 + 3584. 3812 is 0EE4 hex, hence the bytes
  // E4 0E expected in the user record.
  d.last_use = 4 + 32 * 7 + 512 * 7;  // Jul 4 87 = 3812
  return d;
}

// A name listed twice would keep only its later bytes and make the map smaller, which the count of
// 14 files would show.
std::map<std::string, std::string> ByName(const std::vector<files::DisketteFile>& files) {
  std::map<std::string, std::string> m;
  for (const auto& f : files) m[f.name] = f.bytes;
  return m;
}

TEST(NewDiskette, EveryFileHoldsItsHeaderAndItsBlankRecords) {
  const auto f = ByName(files::NewDisketteFiles(Small()));
  ASSERT_EQ(f.size(), 14u);

  // ACT0.DAT: the net-income totals (9999) and net-worth totals (19999)
  // records, the equity account (19998, index 1), then blank records
  // (-20000 = E0 B1) up to 6 accounts: (6 + 2) x 128 bytes.
  const std::string act = f.at("ACT0.DAT");
  ASSERT_EQ(act.size(), 8u * 128);
  // 9999 is 270F hex, low byte first. The number, the 26-character name and 100 zero bytes fill
  // the 128-byte record. The name stays outside the literal because a hex escape takes in any hex
  // digits that follow it.
  EXPECT_EQ(act.substr(0, 128), "\x0f\x27" + Text("NET INCOME", 26) + Z(100));
  EXPECT_EQ(act.substr(128, 128), "\x1f\x4e" + Text("NET WORTH", 26) + Z(100));
  EXPECT_EQ(act.substr(256, 128), "\x1e\x4e" + Text("OWNERS EQUITY", 26) + Z(100));
  // Three records are taken, so five blank ones remain for 6 accounts. -20000 + 65536 = 45536 =
  // B1E0 hex. Failures print the record number counted from 1.
  for (size_t r = 3; r < 8; ++r) EXPECT_EQ(act.substr(r * 128, 128), "\xe0\xb1" + B(26) + Z(100)) << r + 1;

  // The equity account is listed; no payee is.
  EXPECT_EQ(f.at("IAC0.IDX"), W(1) + W(1));
  // An index with no entries is its count word alone, 2 bytes long.
  EXPECT_EQ(f.at("IPA0.IDX"), W(0));

  // PAY0.DAT: record 1 and 3 payees, each 26 + 13 blanks, flags 128, zeros.
  const std::string pay = f.at("PAY0.DAT");
  ASSERT_EQ(pay.size(), 4u * 64);
  // 39 blanks, the flag byte and 24 zeros make the 64-byte record; record 1 has the same contents
  // as a blank payee.
  for (size_t r = 0; r < 4; ++r) EXPECT_EQ(pay.substr(r * 64, 64), B(39) + "\x80" + Z(24)) << r + 1;

  EXPECT_EQ(f.at("TRN0.DAT"), Z(20 * 14));
  EXPECT_EQ(f.at("DIS0.DAT"), Z(30 * 7));
  std::string memos;
  // A blank memo is 28 bytes: a zero word, then text that is blank and not zero. No extra record
  // stands in front, unlike in the account and payee files.
  for (int r = 0; r < 5; ++r) memos += Z(2) + B(26);
  EXPECT_EQ(f.at("MEM0.DAT"), memos);

  // BAT0.IDX: words 1-8 (first of the year, next free) 1; 9-14 the
  // allocations 20, 30, 5, 4, 3 payees, 6 accounts; 15-16 zero; 4 blank batches.
  EXPECT_EQ(f.at("BAT0.IDX"), W(1) + W(1) + W(1) + W(1) + W(1) + W(1) + W(1) + W(1) + W(20) + W(30) + W(5) + W(4) +
                                  W(3) + W(6) + W(0) + W(0) + Z(16));

  // The chart: the four classes 0, 10000 (10 27), 20000 (20 4E), 30000
  // (30 75), each a group record and a class line naming it.
  EXPECT_EQ(f.at("GRP0.DAT"), W(0) + Text("ASSETS", 26) + Z(4) + W(10000) + Text("LIABILITIES", 26) + Z(4) +
                                  W(20000) + Text("INCOME", 26) + Z(4) + W(30000) + Text("EXPENSES", 26) + Z(4));
  // A 4-byte head holds the count, then each class takes 4 bytes: its number, the group's record
  // number counted from 1, and a zero byte. Four classes make 20 bytes.
  EXPECT_EQ(f.at("IGR0.IDX"), W(4) + Z(2) + W(0) + "\x01" + Z(1) + W(10000) + "\x02" + Z(1) + W(20000) + "\x03" +
                                  Z(1) + W(30000) + "\x04" + Z(1));

  // USR0.DAT, by byte position from 1.
  const std::string u = f.at("USR0.DAT");
  ASSERT_EQ(u.size(), 254u);
  EXPECT_EQ(u.substr(0, 1), "\x80") << "stage 0 + 128";
  EXPECT_EQ(u.substr(1, 38), Text("PAT HENDERSON", 38));
  // Jul Aug Sep Oct Nov Dec 1987, Jan Feb (1988 is a leap year) Mar Apr May Jun.
  EXPECT_EQ(u.substr(39, 12), "\x1f\x1f\x1e\x1f\x1e\x1f\x1f\x1d\x1f\x1e\x1f\x1e");
  // Twelve three-letter names take 36 bytes and the year 4. The year is the one the first month
  // falls in, although the last six months belong to 1988.
  EXPECT_EQ(u.substr(51, 40), "JulAugSepOctNovDecJanFebMarAprMayJun1987");
  EXPECT_EQ(u.substr(91, 2), "\xe4\x0e") << "Jul 4 87 = 3812";
  EXPECT_EQ(u.substr(93, 3), "\x01\x01\x07") << "active month 1, colour, expert mode off";
  EXPECT_EQ(u.substr(96, 8), "________") << "no password";
  EXPECT_EQ(u.substr(104, 52), B(52)) << "carried fields";
  EXPECT_EQ(u.substr(156, 3), "\x01\x01\x01") << "key pad, range 1 to 1";
  EXPECT_EQ(u.substr(159, 11), B(11));
  EXPECT_EQ(u.substr(170, 11), Text("REPORT.", 11));
  EXPECT_EQ(u.substr(181, 26), B(26)) << "texts A to E";
  EXPECT_EQ(u.substr(207, 1), "\x01") << "screen";
  EXPECT_EQ(u.substr(208, 1), " ") << "never used";
  EXPECT_EQ(u.substr(209, 45), B(45)) << "version, time-log drive, operator, record-2 number";

  // The help pages: the count is the highest page (22) + 1 as text.
  ASSERT_EQ(f.at("HLP0.IDX").size() % 128, 0u);
  // The count is right-aligned in six characters, not stored as a binary word like the counts in
  // the other indexes.
  EXPECT_EQ(f.at("HLP0.IDX").substr(0, 6), "    23");
  EXPECT_EQ(f.at("HLP0.IDX").size(), 22u * 128) << "record 1 and pages 2 to 22";
  EXPECT_EQ(f.at("HLP0.DAT").size() % 256, 0u);
  // The report file must exist though it is empty: it is one of the 14, and at() would throw if it
  // were missing.
  EXPECT_EQ(f.at("RPT0.DAT"), "");
}

TEST(NewDiskette, TheDefaultSizesAreTheStartUpCapacities) {
  files::NewDiskette d = Small();
  d.sizes = {};
  const auto f = ByName(files::NewDisketteFiles(d));
  // Byte 16 skips the eight leading words; the next 12 bytes are the six allocations in the order
  // of the sizes.
  EXPECT_EQ(f.at("BAT0.IDX").substr(16, 12), W(10000) + W(8000) + W(1500) + W(1016) + W(999) + W(255));
  EXPECT_EQ(f.at("TRN0.DAT").size(), 10000u * 14);
  // 255 accounts and the two totals records. The payee file below likewise has 999 payees and
  // record 1.
  EXPECT_EQ(f.at("ACT0.DAT").size(), 257u * 128);
  EXPECT_EQ(f.at("PAY0.DAT").size(), 1000u * 64);
  EXPECT_EQ(f.at("BAT0.IDX").size(), 32u + 1016 * 4);
}

TEST(NewDiskette, AnswersBeyondTheFileLimitsAreRefused) {
  struct Case {
    std::function<void(files::NewDiskette&)> change;
    std::string problem;
  };
  // The twelve months from the first one must all stay in range. 2043 from January ends in
  // December 2043 and passes; from February it would reach January 2044 and is refused. 2079 from
  // February fails in the same way, by reaching 2080. Limits are tried on both sides where a row
  // with an empty problem stands beside a refused one.
  const std::vector<Case> cases = {
      {[](auto& d) { d.owner = "   "; }, "the owner's name is empty"},
      {[](auto& d) { d.owner = std::string(39, 'X'); }, "the owner's name is longer than 38 characters"},
      {[](auto& d) { d.owner = std::string(38, 'X'); }, ""},
      {[](auto& d) { d.first_month = 0; }, "the first month must be 1 to 12"},
      {[](auto& d) { d.first_month = 13; }, "the first month must be 1 to 12"},
      {[](auto& d) { d.year = 1979; }, "the data year must fall within 1980 to 2079, and not in 2044"},
      {[](auto& d) { d.year = 2043, d.first_month = 1; }, ""},
      {[](auto& d) { d.year = 2043, d.first_month = 2; }, "the data year must fall within 1980 to 2079, and not in 2044"},
      {[](auto& d) { d.year = 2079, d.first_month = 1; }, ""},
      {[](auto& d) { d.year = 2079, d.first_month = 2; }, "the data year must fall within 1980 to 2079, and not in 2044"},
      {[](auto& d) { d.sizes.transactions = 0; }, "Transactions must be 1 to 32767, not 0"},
      {[](auto& d) { d.sizes.transactions = 32767; }, ""},
      {[](auto& d) { d.sizes.memos = 32768; }, "Memos must be 1 to 32767, not 32768"},
      {[](auto& d) { d.sizes.payees = 1000; }, "Payees/Payors must be 1 to 999, not 1000"},
      {[](auto& d) { d.sizes.accounts = 256; }, "Accounts must be 1 to 255, not 256"},
      {[](auto& d) { d.sizes.accounts = 1; }, ""},
  };
  for (const Case& c : cases) {
    // Each row starts from fresh valid answers, so its one change alone decides the result.
    files::NewDiskette d = Small();
    c.change(d);
    EXPECT_EQ(files::NewDisketteProblem(d), c.problem) << c.problem;
    if (!c.problem.empty()) {
      // The builder refuses the same answers by itself, so a caller that skips the check gets an
      // exception and no files.
      EXPECT_THROW(files::NewDisketteFiles(d), std::invalid_argument);
    }
  }
}

// The disk tool's books from a description of only an owner and a data
// year are the same diskette but for the user record (set up, used).
TEST(NewDiskette, TheDiskToolsEmptyBooksHaveTheSameFiles) {
  disktool::Description desc;
  desc.owner = "PAT HENDERSON";
  desc.first_month = 7;
  desc.year = 1987;
  desc.capacity = {20, 30, 5, 4, 3, 6};
  // The description has to list the equity account, while NewDisketteFiles adds it unasked.
  disktool::AccountEntry equity;
  equity.name = "OWNERS EQUITY";
  equity.number = 19998;
  desc.accounts.push_back(equity);
  const disktool::DisketteImage image = disktool::BuildDiskette(desc);
  const auto mine = ByName(files::NewDisketteFiles(Small()));
  // The walk follows the tool's files; at() throws if the tool makes one that the new diskette
  // lacks.
  for (const auto& [name, bytes] : image.files) {
    if (name == "USR0.DAT") continue;
    EXPECT_EQ(mine.at(name), bytes) << name;
  }
}

// --- Writing it ------------------------------------------------------------------------------

HeadlessSession::Options Core() { return {.fill_block = tw::test::FillCoreBlock}; }

using Image = std::map<std::string, std::string>;
// Comparing whole maps catches missing, changed and surplus files alike, so a journal left behind
// shows up as an extra name.
Image Snapshot(const fs::path& dir) {
  Image image;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) image[entry.path().filename().string()] = tw::test::ReadBytes(entry.path());
  return image;
}

void NoDiskErrors(HeadlessSession& m) {
  // ADD_FAILURE records the failure and carries on, so the handler must still return an answer.
  m.session().disk_error_handler = [](Session& s, const platform::FileError& e) {
    ADD_FAILURE() << "disk error " << e.code() << " on file " << s.step.file;
    return diskerr::Answer::kGiveUp;
  };
}

Image Expected() {
  Image image;
  for (const auto& f : files::NewDisketteFiles(Small())) image[f.name] = f.bytes;
  return image;
}

TEST(CreateNewDiskette, WritesEveryFileIntoAnEmptyFolder) {
  HeadlessSession m(Core());
  NoDiskErrors(m);
  EXPECT_TRUE(files::EmptyFolder(m.session()));
  ASSERT_TRUE(files::CreateNewDiskette(m.session(), Small()));
  EXPECT_EQ(Snapshot(m.DataDir()), Expected()) << "every file, and no journal left";
  for (const auto& entry : fs::directory_iterator(m.DataDir()))
    EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << entry.path();
  EXPECT_FALSE(files::EmptyFolder(m.session()));
}

TEST(CreateNewDiskette, AFolderHoldingAnythingIsLeftAlone) {
  // A diskette file's name in lower case, an unrelated file and a hidden one: each alone must make
  // the folder count as not empty.
  for (const char* name : {"rpt0.dat", "notes.txt", ".hidden"}) {
    HeadlessSession m(Core());
    NoDiskErrors(m);
    tw::test::WriteBytes(m.DataDir() / name, "kept");
    EXPECT_FALSE(files::EmptyFolder(m.session())) << name;
    EXPECT_FALSE(files::CreateNewDiskette(m.session(), Small())) << name;
    EXPECT_EQ(Snapshot(m.DataDir()), (Image{{name, "kept"}})) << name;
  }
  HeadlessSession m(Core());
  // remove() takes away a folder only when it is empty, which this new session's still is. A
  // missing folder does not count as an empty one.
  fs::remove(m.DataDir());
  EXPECT_FALSE(files::EmptyFolder(m.session())) << "no folder";
}

TEST(CreateNewDiskette, AWriteRefusedHalfWayLeavesTheFolderEmpty) {
  HeadlessSession m(Core());
  // Throwing here carries the error out through CreateNewDiskette to the catch below. The return
  // type is spelled out because a body that only throws would be deduced as void.
  m.session().disk_error_handler = [](Session&, const platform::FileError& e) -> diskerr::Answer { throw e; };
  m.files().InjectFault("MEM0.DAT", 1, platform::dos_error::kWriteProtected, 100);
  try {
    files::CreateNewDiskette(m.session(), Small(), false);
    // Without this line the test would pass even if the injected fault never surfaced.
    ADD_FAILURE() << "no error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.code(), platform::dos_error::kWriteProtected);
  }
  EXPECT_TRUE(Snapshot(m.DataDir()).empty()) << "the files written before it are gone again, and the journal";
}

// A second session stands for the next start: it shares only the folder with the stopped one, so
// recovery has to work from what is on disk. Drive B must point there before Recover is called.
change::Outcome NextRunRecovers(const fs::path& dir) {
  HeadlessSession next(Core());
  next.files().SetDrive('B', dir);
  NoDiskErrors(next);
  return change::Recover(next.session(), 'B');
}

TEST(CreateNewDiskette, AStopAtAnyDiskStepLeavesNoDisketteOrAllOfIt) {
  const Image after = Expected();
  long total = 0;
  {
    HeadlessSession m(Core());
    NoDiskErrors(m);
    files::CreateNewDiskette(m.session(), Small());
    // A run without a stop counts the disk steps, which sets the range for the loop below.
    total = m.files().DiskSteps();
  }
  ASSERT_GT(total, 14);
  for (const bool power_cut : {false, true}) {
    int saw_empty = 0, saw_after = 0;
    // The range includes total itself: stops at 0 to total - 1 interrupt the creation, and the
    // last pass lets it finish.
    for (long n = 0; n <= total; ++n) {
      HeadlessSession m(Core());
      NoDiskErrors(m);
      m.files().CrashAfter(n, power_cut);
      bool crashed = false;
      try {
        files::CreateNewDiskette(m.session(), Small());
      } catch (const platform::SimulatedCrash&) {
        crashed = true;
      }
      EXPECT_EQ(crashed, n < total) << "step " << n;
      // The finished pass never reached its planned stop, so it is stopped here, before the next
      // session opens the same folder.
      if (!crashed) m.files().StopNow();
      // Recovery must run before the snapshot, since a stop may leave a half-written folder that
      // only recovery brings to one of the two permitted states.
      EXPECT_NE(NextRunRecovers(m.DataDir()), change::Outcome::kDamaged) << "step " << n;
      const Image now = Snapshot(m.DataDir());
      EXPECT_TRUE(now.empty() || now == after) << (power_cut ? "power cut" : "killed") << " after step " << n;
      if (n == total) {
        EXPECT_EQ(now, after) << "a finished diskette survives a stop right after it";
      }
      saw_empty += now.empty();
      saw_after += now == after;
    }
    // Both outcomes must occur in each mode; otherwise the either-or check above could be met by
    // one of them alone.
    EXPECT_GT(saw_empty, 0);
    EXPECT_GT(saw_after, 0);
  }
}

}  // namespace
}  // namespace tw::config::test
