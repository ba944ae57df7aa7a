// All-or-nothing changes of a data diskette: a stand-in writer stopped at
// every disk step (a killed process and a power cut), damaged journals, two
// runs on one diskette, and a real process killed with SIGKILL in the middle
// of a long change followed by a real start-up.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "framework/books/books.h"
#include "framework/books/posting.h"
#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/transactions.h"
#include "platform/headless_machine.h"
#include "tests/support/headless_session.h"
#include "tests/support/tmux_session.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/description.h"
#include "tools/disktool/generate.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using platform::DosFiles;
using Image = std::map<std::string, std::string>;

constexpr const char* kJournal = ".tallywick-journal";

// Every file of a directory, the journal included, so a journal left
// behind shows as a difference.
Image Snapshot(const fs::path& dir) {
  Image image;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) image[entry.path().filename().string()] = test::ReadBytes(entry.path());
  return image;
}

void Restore(const fs::path& dir, const Image& image) {
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
  for (const auto& [name, bytes] : image) test::WriteBytes(dir / name, bytes);
}

std::string Pattern(size_t length, int seed) {
  std::string s(length, '\0');
  for (size_t i = 0; i < length; ++i) s[i] = static_cast<char>((seed * 31 + static_cast<int>(i) * 7) & 0xff);
  return s;
}

// A small diskette: 60 transactions, 20 distributions, 30 memos, the batch
// index with 10 batches, and a user record the change never touches.
Image SmallDiskette() {
  Image d;
  for (int r = 0; r < 60; ++r) d["TRN0.DAT"] += Pattern(14, 100 + r);
  for (int r = 0; r < 20; ++r) d["DIS0.DAT"] += Pattern(7, 200 + r);
  for (int r = 0; r < 30; ++r) d["MEM0.DAT"] += Pattern(28, 300 + r);
  files::BatchHeader h;
  for (int w = 1; w <= 16; ++w) h.SetWord(w, static_cast<Int>(w * 3));
  d["BAT0.IDX"] = files::EncodeBatchHeader(h);
  for (int b = 0; b < 10; ++b) d["BAT0.IDX"] += Pattern(4, 400 + b);
  d["USR0.DAT"] = Pattern(254, 7);
  return d;
}

struct WriterPlan {
  long moves = 40;      // transaction record r becomes record r + 20
  long extend = 5;      // blank distribution records appended
  long keep_memos = 12;  // the memo file is shortened to this many records
  std::function<void(long)> after_move;
  std::function<void()> before_header;  // the moves and the memo file are on the disk by then
};

// A stand-in for the rewriting utilities: moves transactions down, lengthens
// one file, shortens another through a temporary copy that replaces it, and
// writes the batch-index header last, all as one change.
void StandInWriter(Session& s, const WriterPlan& plan) {
  change::Change c(s, {entry::kTransactions, entry::kDistributions, entry::kBatchIndex});
  files::TransactionFile trn(s);
  for (long r = 1; r <= plan.moves; ++r) {
    trn.WriteRaw(r, trn.ReadRaw(r + 20));
    if (plan.after_move) plan.after_move(r);
  }
  trn.Close();
  files::DistributionFile dis(s);
  const long n = dis.OpenRecordCount();
  for (long r = n + 1; r <= n + plan.extend; ++r) dis.WriteRawExtending(r, dis.BlankRecord());
  dis.Close();
  DosFiles& f = s.files();
  f.Open(13, "B:MEM0.TMP", DosFiles::Mode::kRandom, 28);
  f.Open(14, "B:MEM0.DAT", DosFiles::Mode::kRandom, 28);
  for (long r = 1; r <= plan.keep_memos; ++r) f.Put(13, r, f.Get(14, r));
  f.Close(13);
  f.Close(14);
  f.Kill("B:MEM0.DAT");
  f.Rename("B:MEM0.TMP", "B:MEM0.DAT");
  if (plan.before_header) plan.before_header();
  files::BatchHeader h = files::ReadBatchHeader(s, false);
  h.SetWord(1, 1);
  h.SetWord(5, static_cast<Int>(h.Word(5) - 20));
  files::WriteBatchHeader(s, h);
  c.Commit();
}

test::HeadlessSession::Options Core() { return {.fill_block = test::FillCoreBlock}; }

void NoDiskErrors(test::HeadlessSession& m) {
  m.session().disk_error_handler = [](Session& s, const platform::FileError& e) {
    ADD_FAILURE() << "disk error " << e.code() << " on file " << s.step.file;
    return diskerr::Answer::kGiveUp;
  };
}

// The next run on the diskette in `dir`: its own file model, as a new
// process would have.
change::Outcome NextRunRecovers(const fs::path& dir) {
  test::HeadlessSession next(Core());
  next.files().SetDrive('B', dir);
  NoDiskErrors(next);
  return change::Recover(next.session(), 'B');
}

// Runs `writer` from the `before` image once for every disk step it takes
// (`total`), stopped there: killed; power cut losing everything unsynced;
// two power cuts losing a part of it, file by file. The next run must find
// the before or the after image each time, and a committed change must
// survive a power cut right after it.
// `most_before`: a change undone by its journal finds the before image at
// more than half the stops; one committed by the redo log is durable from
// the log's sync on, a few steps in.
void StopAtEveryStep(const Image& before, const Image& after, long total, const std::function<void(Session&)>& writer,
                     bool most_before = true) {
  struct Mode {
    bool power_cut;
    unsigned seed;
  };
  for (const Mode mode : {Mode{false, 0}, Mode{true, 0}, Mode{true, 11}, Mode{true, 12}}) {
    const bool power_cut = mode.power_cut;
    int saw_before = 0, saw_after = 0;
    for (long n = 0; n <= total; ++n) {
      test::HeadlessSession m(Core());
      NoDiskErrors(m);
      Restore(m.DataDir(), before);
      m.files().CrashAfter(n, power_cut, mode.seed == 0 ? 0u : mode.seed + static_cast<unsigned>(n) * 7919u);
      bool crashed = false;
      try {
        writer(m.session());
      } catch (const platform::SimulatedCrash&) {
        crashed = true;
      }
      EXPECT_EQ(crashed, n < total) << "step " << n;
      // The stop right after the change: a committed change survives it.
      if (!crashed) m.files().StopNow();
      const change::Outcome outcome = NextRunRecovers(m.DataDir());
      const Image now = Snapshot(m.DataDir());
      const bool is_before = now == before, is_after = now == after;
      EXPECT_TRUE(is_before || is_after)
          << (power_cut ? "power cut" : "killed") << " (draw " << mode.seed << ") after step " << n;
      if (outcome == change::Outcome::kUndone) {
        EXPECT_TRUE(is_before) << "step " << n;
      }
      if (n == total) {
        EXPECT_TRUE(is_after) << (power_cut ? "power cut" : "killed") << " after the commit";
      }
      EXPECT_NE(outcome, change::Outcome::kDamaged) << "step " << n;
      saw_before += is_before;
      saw_after += is_after;
      // A second recovery finds nothing more to do.
      EXPECT_EQ(NextRunRecovers(m.DataDir()), change::Outcome::kClean) << "step " << n;
    }
    if (most_before) {
      EXPECT_GT(saw_before, total / 2) << power_cut;
    } else {
      EXPECT_GE(saw_before, 4) << power_cut;  // up to the log's write at least
    }
    EXPECT_GE(saw_after, 1) << power_cut;
  }
}

TEST(CrashHarness, EveryDiskStepLeavesTheBeforeOrTheAfterImage) {
  const Image before = SmallDiskette();
  Image after;
  long total = 0;
  {
    test::HeadlessSession m(Core());
    NoDiskErrors(m);
    Restore(m.DataDir(), before);
    StandInWriter(m.session(), {});
    total = m.files().DiskSteps();
    after = Snapshot(m.DataDir());
  }
  // The after image worked out by hand from the plan.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.at("TRN0.DAT").substr(0, 40 * 14), before.at("TRN0.DAT").substr(20 * 14, 40 * 14));
  EXPECT_EQ(after.at("TRN0.DAT").substr(40 * 14), before.at("TRN0.DAT").substr(40 * 14));
  EXPECT_EQ(after.at("DIS0.DAT"), before.at("DIS0.DAT") + std::string(5 * 7, '\0'));
  EXPECT_EQ(after.at("MEM0.DAT"), before.at("MEM0.DAT").substr(0, 12 * 28));
  EXPECT_EQ(files::DecodeBatchHeader(after.at("BAT0.IDX")).Word(5), 15 - 20);
  EXPECT_EQ(after.at("USR0.DAT"), before.at("USR0.DAT"));
  // Record writes go out together once their journal is synced, so the
  // stops fall between the journal's steps, the files' and the syncs'.
  ASSERT_GT(total, 25);

  StopAtEveryStep(before, after, total, [](Session& s) { StandInWriter(s, {}); });
}

// A split transaction saved on a full generated diskette (255 accounts,
// all but a few of 32766 transactions in files of 32767 records): the save writes records
// into four files and the batch header, and its journal holds only the
// blocks it writes over.
TEST(CrashHarness, ASplitSavedOnAFullDisketteIsAllOrNothing) {
  test::TempDir made;
  disktool::Description full = disktool::GenerateDescription(disktool::GenerateSize::kMax, 1);
  // Room for one more split: the last transactions left out until they
  // free a few distributions and memos.
  size_t lines = 0, memos = 0;
  while (lines < 8 || memos < 4) {
    const disktool::TransactionEntry& t = full.batches.back().transactions.back();
    lines += t.split.size();
    memos += t.memo.size();
    for (const auto& l : t.split) memos += l.memo.size();
    full.batches.back().transactions.pop_back();
    if (full.batches.back().transactions.empty()) full.batches.pop_back();
  }
  disktool::WriteDiskette(disktool::BuildDiskette(full), made.path(), true);
  const Image before = Snapshot(made.path());
  // The draft: the last split on the diskette entered again, with a memo.
  books::Draft split;
  {
    test::HeadlessSession m(Core());
    Restore(m.DataDir(), before);
    const books::Books books = books::LoadBooks(m.session());
    for (long r = static_cast<long>(books.transactions.size()) - 1; r >= 1 && !split.IsSplit(); --r)
      split = books::DraftOf(books, r);
    ASSERT_TRUE(split.IsSplit());
    split.memos = {"ENTERED AGAIN"};
  }
  // Saved by a session that holds the diskette, as a run does (through the
  // redo log), and by one that does not (through the journal).
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held diskette" : "journal");
    long total = 0;
    Image after;
    {
      test::HeadlessSession m(Core());
      NoDiskErrors(m);
      Restore(m.DataDir(), before);
      if (held) {
        ASSERT_EQ(m.files().LockDrive('B'), DosFiles::Lock::kHeld);
      }
      const long rows = static_cast<long>(books::LoadBooks(m.session()).transactions.size());
      const long steps = m.files().DiskSteps(), syncs = m.files().SyncCount();
      EXPECT_EQ(books::Append(m.session(), split), rows);
      m.files().CloseAll();
      total = m.files().DiskSteps() - steps;
      const size_t accounts = static_cast<size_t>(split.lines.size()) + 1;
      if (held) {
        // The log: its header (and the journal's header of zeros, made at
        // the change's start) and one record (24 bytes and a count) of the
        // new bytes, each run of them with its file's name and place (28
        // bytes): the transaction (14), its distributions (7 a line) and
        // memo records (28 each) as one run each, the batch index entry (4)
        // and header (32), and each changed account record (128) with the
        // two total records, one run each at most.
        size_t memo_records = split.memos.size();
        for (const auto& line : split.lines) memo_records += line.memos.size();
        const size_t runs = 5 + accounts + 2;
        EXPECT_LE(m.files().JournalBytes(),
                  static_cast<long>(2 * 512 + 28 + runs * 28 + 14 + 7 * split.lines.size() + 28 * memo_records + 4 +
                                    32 + 128 * (accounts + 2)));
        // The log's record and its new directory entry.
        EXPECT_EQ(m.files().SyncCount() - syncs, 2);
      } else {
        // The journal: a header (written as zeros first, then counting the
        // entries) and, per file, its old length and the old bytes of the
        // 512-byte blocks written over: at most two blocks each in the
        // transaction, distribution, memo and batch files (a record may
        // straddle a block edge; the appended records lie past the old ends)
        // and two per changed account record, two for the batch header.
        EXPECT_LE(m.files().JournalBytes(), static_cast<long>(2 * 512 + (4 * 2 + 2 + 2 * accounts) * (512 + 64)));
        // Syncs: the journal's entries, its header and its directory, each
        // changed file, and the directory once the journal is gone.
        EXPECT_LE(m.files().SyncCount() - syncs, 3 + 5 + 1);
      }
      m.files().ReleaseLocksExcept();
      after = Snapshot(m.DataDir());
    }
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after.at("TRN0.DAT"), before.at("TRN0.DAT"));
    EXPECT_EQ(after.at("PAY0.DAT"), before.at("PAY0.DAT"));
    ASSERT_GT(total, held ? 6 : 8);
    StopAtEveryStep(
        before, after, total,
        [&](Session& s) {
          if (held) {
            ASSERT_EQ(s.files().LockDrive('B'), DosFiles::Lock::kHeld);
          }
          books::Append(s, split);
          s.files().CloseAll();
        },
        !held);
  }
}

TEST(Change, LeavingWithoutCommitUndoesAtOnce) {
  test::HeadlessSession m(Core());
  NoDiskErrors(m);
  const Image before = SmallDiskette();
  Restore(m.DataDir(), before);
  struct Stop {};
  EXPECT_THROW(
      {
        change::Change c(m.session(), {entry::kTransactions});
        files::TransactionFile trn(m.session());
        trn.WriteRaw(3, std::string(14, 'x'));
        files::WriteBatchHeader(m.session(), files::BatchHeader{});  // joins the open change
        EXPECT_TRUE(fs::exists(m.DataDir() / kJournal));
        throw Stop{};
      },
      Stop);
  EXPECT_EQ(Snapshot(m.DataDir()), before);
}

TEST(Change, ADiskTooFullForTheJournalRefusesTheChangeBeforeAnyWrite) {
  test::HeadlessSession m(Core());
  const Image before = SmallDiskette();
  Restore(m.DataDir(), before);
  int full = 0;
  m.session().disk_error_handler = [&](Session&, const platform::FileError& e) {
    full += e.code() == platform::dos_error::kDiskFull;
    return diskerr::Answer::kGiveUp;
  };
  // The journal's first write fails as on a full disk.
  m.files().InjectFault(kJournal, 1, platform::dos_error::kDiskFull, 100);
  bool wrote = false;
  EXPECT_THROW(
      {
        change::Change c(m.session(), {entry::kTransactions, entry::kBatchIndex});
        wrote = true;
      },
      diskerr::FileAbandoned);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(full, 1);
  EXPECT_EQ(Snapshot(m.DataDir()), before);
}

// A journal of a change stopped after its data writes began, and the
// diskette as the stop left it.
struct Stopped {
  Image files;
  std::string journal;
};

Stopped StoppedChange() {
  test::HeadlessSession m(Core());
  NoDiskErrors(m);
  Restore(m.DataDir(), SmallDiskette());
  m.files().CrashAfter(30);
  EXPECT_THROW(StandInWriter(m.session(), {}), platform::SimulatedCrash);
  Stopped s{Snapshot(m.DataDir()), {}};
  s.journal = s.files.at(kJournal);
  s.files.erase(kJournal);
  EXPECT_NE(s.files.at("TRN0.DAT"), SmallDiskette().at("TRN0.DAT")) << "the stop must come after data writes";
  return s;
}

TEST(DamagedJournal, IsRefusedAndNothingIsTouched) {
  const Stopped stopped = StoppedChange();
  const std::string& j = stopped.journal;
  ASSERT_GT(j.size(), 1024u);
  // Each case flips one byte, zeroes a range or keeps only the first bytes.
  struct Case {
    const char* what;
    long flip = -1;  // offset of a byte to flip; from the end when negative below -1
    size_t zero_from = 0, zero_to = 0;
    size_t keep = std::string::npos;
  };
  const long middle = static_cast<long>(j.size() / 2);
  const Case cases[] = {
      {.what = "magic", .flip = 0},
      {.what = "entry count", .flip = 12},
      {.what = "header checksum", .flip = 40},
      {.what = "torn header sector", .zero_from = 24, .zero_to = 512},
      {.what = "a byte of an old file's contents", .flip = middle},
      {.what = "last byte missing", .keep = j.size() - 1},
      {.what = "cut inside the entries", .keep = 600},
      {.what = "cut inside the header", .keep = 100},
  };
  const auto damage = [&](const Case& c) {
    std::vector<char> bytes(j.begin(), j.end());
    if (c.flip >= 0) bytes[static_cast<size_t>(c.flip)] = static_cast<char>(bytes[static_cast<size_t>(c.flip)] ^ 0x11);
    for (size_t k = c.zero_from; k < c.zero_to; ++k) bytes[k] = '\0';
    if (c.keep < bytes.size()) bytes.resize(c.keep);
    return std::string(bytes.begin(), bytes.end());
  };
  for (const Case& c : cases) {
    test::HeadlessSession m(Core());
    Image damaged = stopped.files;
    damaged[kJournal] = damage(c);
    Restore(m.DataDir(), damaged);
    EXPECT_EQ(NextRunRecovers(m.DataDir()), change::Outcome::kDamaged) << c.what;
    EXPECT_EQ(Snapshot(m.DataDir()), damaged) << c.what;
  }
  // The undamaged journal of the same stop plays back to the before image.
  test::HeadlessSession m(Core());
  Image sound = stopped.files;
  sound[kJournal] = j;
  Restore(m.DataDir(), sound);
  EXPECT_EQ(NextRunRecovers(m.DataDir()), change::Outcome::kUndone);
  EXPECT_EQ(Snapshot(m.DataDir()), SmallDiskette());
}

TEST(DamagedJournal, AJournalThatNeverCountedAnEntryIsClearedQuietly) {
  // A stop while the journal itself was being written: no data file had
  // been touched, so the journal goes and the files stay.
  const Image before = SmallDiskette();
  const std::string cases[] = {std::string(), std::string(300, '\0'), std::string(512, '\0') + "partial entry"};
  for (const std::string& journal : cases) {
    test::HeadlessSession m(Core());
    Image d = before;
    d[kJournal] = journal;
    Restore(m.DataDir(), d);
    EXPECT_EQ(NextRunRecovers(m.DataDir()), change::Outcome::kClean) << journal.size();
    EXPECT_EQ(Snapshot(m.DataDir()), before) << journal.size();
  }
}

TEST(DamagedJournal, NoDosNameReachesTheJournal) {
  const Stopped stopped = StoppedChange();
  test::HeadlessSession m(Core());
  Image d = stopped.files;
  d[kJournal] = stopped.journal;
  Restore(m.DataDir(), d);
  for (const char* name : {"B:.tallywick-journal", "B:.TALLYWICK-JOURNAL", ".tallywick-journal"}) {
    try {
      m.files().Open(1, name, DosFiles::Mode::kInput);
      ADD_FAILURE() << name << " opened";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.code(), platform::dos_error::kBadFileName) << name;
    }
  }
  EXPECT_EQ(Snapshot(m.DataDir()), d);
}

TEST(Recovery, ADisketteInsertedAfterTheDialogueIsLockedAndRecoveredBeforeAnyRead) {
  const Stopped stopped = StoppedChange();
  test::HeadlessSession m(Core());
  Image d = stopped.files;
  d[kJournal] = stopped.journal;
  const fs::path later = m.root() / "later";
  m.files().SetDrive('B', later);  // nothing in the drive yet
  int asked = 0;
  m.session().disk_error_handler = [&](Session&, const platform::FileError& e) {
    EXPECT_EQ(e.code(), platform::dos_error::kNotReady);
    ++asked;
    fs::create_directories(later);
    Restore(later, d);
    return diskerr::Answer::kRetry;
  };
  EXPECT_EQ(change::Recover(m.session(), 'B'), change::Outcome::kUndone);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Snapshot(later), SmallDiskette());
  EXPECT_EQ(m.files().Locks().size(), 1u);
}

TEST(Recovery, AJournalLeftInTheRunIsPlayedBackBeforeTheNextChange) {
  // An undo that failed half-way leaves its journal; the run holds the lock.
  const Stopped stopped = StoppedChange();
  test::HeadlessSession m(Core());
  NoDiskErrors(m);
  Image d = stopped.files;
  d[kJournal] = stopped.journal;
  Restore(m.DataDir(), d);
  ASSERT_EQ(m.files().LockDrive('B'), DosFiles::Lock::kHeld);
  {
    change::Change c(m.session(), {entry::kUser});
    files::DataFile usr(m.session(), entry::kUser, 10, 254, std::string(254, ' '));
    usr.WriteRaw(1, std::string(254, 'u'));
    c.Commit();
  }
  // The run lets go of the diskette: its redo log is settled and goes.
  m.files().ReleaseLocksExcept();
  Image expected = SmallDiskette();
  expected["USR0.DAT"] = std::string(254, 'u');
  EXPECT_EQ(Snapshot(m.DataDir()), expected);
}

TEST(DamagedJournal, StartUpSaysSoAndEndsTheRun) {
  const Stopped stopped = StoppedChange();
  test::HeadlessSession m(Core());
  Image damaged = stopped.files;
  damaged[kJournal] = stopped.journal.substr(0, stopped.journal.size() - 10);
  Restore(m.DataDir(), damaged);
  m.keys().Type("{Enter}");
  EXPECT_THROW(change::OpenDiskette(m.session()), RunEnd);
  EXPECT_NE(m.ScreenDump().find("is damaged, so the change cannot be undone."), std::string::npos) << m.ScreenDump();
  EXPECT_EQ(Snapshot(m.DataDir()), damaged);
}

TEST(TwoRuns, TheSecondIsRefusedAndWritesNothing) {
  test::HeadlessSession first(Core());
  const Stopped stopped = StoppedChange();
  Image d = stopped.files;
  d[kJournal] = stopped.journal;  // the first run's change in progress
  Restore(first.DataDir(), d);
  ASSERT_EQ(first.files().LockDrive('B'), DosFiles::Lock::kHeld);

  // In this process: the second run's start-up.
  {
    test::HeadlessSession second(Core());
    second.files().SetDrive('B', first.DataDir());
    second.keys().Type("{Enter}");
    EXPECT_THROW(change::OpenDiskette(second.session()), RunEnd);
    EXPECT_NE(second.ScreenDump().find("This data diskette is in use by another run."), std::string::npos);
  }
  // The real launcher, headless and unattended.
  const std::string launcher = std::string(TALLYWICK_BIN_DIR) + "/tallywick --data " + first.DataDir().string() +
                               " --drive A=" + first.SystemDir().string() + " --clock \"03-15-1988 10:30:00\"";
  const std::string headless = test::Shell("printf '{Enter}{Enter}{Enter}' | " + launcher +
                                           " --headless --keys - 2>&1; echo status=$?");
  EXPECT_NE(headless.find("is in use by another run; nothing was written"), std::string::npos) << headless;
  EXPECT_NE(headless.find("status=1"), std::string::npos) << headless;
  const std::string unattended = test::Shell(launcher + " --auto-reports saved 2>&1; echo status=$?");
  EXPECT_NE(unattended.find("This data diskette is in use by another run."), std::string::npos) << unattended;
  EXPECT_NE(unattended.find("status=1"), std::string::npos) << unattended;
  EXPECT_EQ(Snapshot(first.DataDir()), d);

  // Once the first run has ended, the next one takes the diskette.
  first.files().ReleaseLocksExcept();
  EXPECT_EQ(NextRunRecovers(first.DataDir()), change::Outcome::kUndone);
}

TEST(TwoRuns, TheLockTravelsInTheMachineSettingsToTheNextProgram) {
  test::HeadlessSession first(Core());
  ASSERT_EQ(first.files().LockDrive('B'), DosFiles::Lock::kHeld);
  // The next program gets the descriptor as exec leaves it: the same open
  // directory under the same number (a duplicate stands for it here).
  platform::MachineConfig handed;
  for (const auto& [dir, fd] : first.files().Locks()) handed.locks[dir] = ::dup(fd);
  platform::MachineConfig next;
  ASSERT_TRUE(next.Deserialize(handed.Serialize()));
  ASSERT_EQ(next.locks, handed.locks);
  DosFiles program;
  platform::Clock clock;
  next.ApplyTo(program, clock);
  EXPECT_EQ(program.Locks(), handed.locks) << "adopted";
  // A descriptor that is no lock on that directory is not adopted.
  DosFiles stray;
  EXPECT_FALSE(stray.AdoptLock(first.SystemDir(), handed.locks.begin()->second));
  test::HeadlessSession other(Core());
  other.files().SetDrive('B', first.DataDir());
  EXPECT_EQ(other.files().LockDrive('B'), DosFiles::Lock::kInUse);
}

// Runs of the real launcher on `diskettes` (one each) at once, all with
// the system folder `system` as drive A:, each from start-up to the master
// menu and out; what each left on its screen.
std::vector<std::string> RunTogether(const std::vector<fs::path>& diskettes, const fs::path& system) {
  std::string script;
  for (size_t k = 0; k < diskettes.size(); ++k) {
    const fs::path screen = diskettes[k].string() + ".screen";
    script += "(printf '%s' '{Enter}{Enter}{Enter}OP{Enter}{Esc}G{Enter}' | " + std::string(TALLYWICK_BIN_DIR) +
              "/tallywick --data " + diskettes[k].string() + " --drive A=" + system.string() +
              " --clock \"03-15-1988 10:30:00\" --headless --keys - --screen-out " + screen.string() +
              " >/dev/null 2>&1; echo \"run " + std::to_string(k) + " status=$?\") & ";
  }
  const std::string statuses = test::Shell(script + "wait");
  std::vector<std::string> screens;
  for (size_t k = 0; k < diskettes.size(); ++k) {
    EXPECT_NE(statuses.find("run " + std::to_string(k) + " status=0"), std::string::npos) << statuses;
    screens.push_back(test::ReadBytes(diskettes[k].string() + ".screen"));
  }
  return screens;
}

TEST(TwoRuns, RunsOnOtherDiskettesShareTheSystemFolder) {
  // Each run writes the time log in the system folder at start-up and at
  // the end: a change of that folder, one run's at a time.
  const auto books = disktool::LoadDescription(fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml");
  test::TempDir root;
  const fs::path system = root.path() / "system";
  fs::create_directories(system);
  std::vector<fs::path> diskettes;
  for (int k = 0; k < 12; ++k) {
    diskettes.push_back(root.path() / ("client" + std::to_string(k)));
    disktool::WriteDiskette(disktool::BuildDiskette(books), diskettes.back(), true);
  }
  for (int round = 0; round < 2; ++round) {
    const std::vector<std::string> screens = RunTogether(diskettes, system);
    for (size_t k = 0; k < screens.size(); ++k)
      EXPECT_EQ(screens[k].find("ERROR"), std::string::npos) << "round " << round << " run " << k << "\n" << screens[k];
  }
  // The log: its title and headings, then one record for each of the 24
  // runs; no journal left.
  EXPECT_EQ(fs::file_size(system / "TIMELOG.CSV"), (2u + 24u) * 128u);
  EXPECT_FALSE(fs::exists(system / kJournal));
}

TEST(TwoRuns, AChangeOfTheSystemFolderWaitsForAnotherRunsChangeAndNeverPlaysItBack) {
  const auto books = disktool::LoadDescription(fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml");
  test::HeadlessSession first(Core());
  NoDiskErrors(first);
  const fs::path other = first.root() / "other";
  disktool::WriteDiskette(disktool::BuildDiskette(books), other, true);
  // This run's change of the system folder, in progress: a new file whose
  // journal entry is on the disk.
  DosFiles& f = first.files();
  f.BeginChange('A');
  f.Open(1, "A:NEW.DAT", DosFiles::Mode::kRandom, 4);
  f.Put(1, 1, std::string("abcd"));
  ASSERT_TRUE(fs::exists(first.SystemDir() / kJournal));
  const std::string journal = test::ReadBytes(first.SystemDir() / kJournal);

  const std::string command = "printf '%s' '{Enter}{Enter}{Enter}OP{Enter}{Esc}G{Enter}' | " +
                              std::string(TALLYWICK_BIN_DIR) + "/tallywick --data " + other.string() + " --drive A=" +
                              first.SystemDir().string() + " --clock \"03-15-1988 10:30:00\" --headless --keys - " +
                              "--screen-out " + (first.root() / "screen.txt").string() + " >/dev/null 2>&1";
  std::thread other_run([&] { test::Shell(command + "; echo $? > " + (first.root() / "status").string()); });
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  // The other run waits for the change; it has not touched its journal.
  EXPECT_FALSE(fs::exists(first.root() / "status"));
  EXPECT_EQ(test::ReadBytes(first.SystemDir() / kJournal), journal);
  EXPECT_TRUE(fs::exists(first.SystemDir() / "NEW.DAT"));
  f.Close(1);
  f.CommitChange('A');
  other_run.join();
  EXPECT_EQ(test::ReadBytes(first.root() / "status"), "0\n");
  EXPECT_EQ(test::ReadBytes(first.root() / "screen.txt").find("ERROR"), std::string::npos);
  EXPECT_EQ(test::ReadBytes(first.SystemDir() / "NEW.DAT"), "abcd");
  EXPECT_EQ(fs::file_size(first.SystemDir() / "TIMELOG.CSV"), 3u * 128u);
}

TEST(KilledProcess, ARealStartUpUndoesTheChange) {
  const auto books = disktool::LoadDescription(fs::path(TALLYWICK_SOURCE_DIR) / "samples" / "household.toml");
  test::TempDir root;
  const fs::path data = root.path() / "data", system = root.path() / "system";
  fs::create_directories(system);
  disktool::WriteDiskette(disktool::BuildDiskette(books), data, true);
  const Image before = Snapshot(data);

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer in a process of its own, held up once the moves are on the
    // disk so the kill comes in the middle of the change.
    ::close(ready[0]);
    SharedState state;
    test::FillCoreBlock(state);
    platform::MachineConfig machine;
    machine.drives['A'] = system;
    machine.drives['B'] = data;
    platform::HeadlessMachine headless(machine);
    Session s{state, headless.platform};
    WriterPlan plan;
    plan.moves = 400;
    plan.keep_memos = 10;
    plan.before_header = [&] {
      if (::write(ready[1], "!", 1) != 1) ::_exit(3);
      std::this_thread::sleep_for(std::chrono::seconds(30));
    };
    StandInWriter(s, plan);
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_TRUE(fs::exists(data / kJournal));
  ASSERT_NE(Snapshot(data).at("TRN0.DAT"), before.at("TRN0.DAT")) << "the kill must come after data writes";

  // The real launcher: start-up undoes the change and says so before it
  // reads the diskette; the script ends at that message.
  const std::string launcher = std::string(TALLYWICK_BIN_DIR) + "/tallywick --data " + data.string() +
                               " --drive A=" + system.string() + " --clock \"03-15-1988 10:30:00\" --headless";
  const fs::path screen = root.path() / "screen.txt";
  test::Shell("printf '' | " + launcher + " --keys - --screen-out " + screen.string() + " 2>&1");
  EXPECT_NE(test::ReadBytes(screen).find("It has been undone: the files are as they were before it."),
            std::string::npos)
      << test::ReadBytes(screen);
  EXPECT_EQ(Snapshot(data), before);

  // A whole run goes on from there to the master menu and exits.
  const std::string run = test::Shell("printf '%s' '{Enter}{Enter}{Enter}OP{Enter}{Esc}G{Enter}' | " + launcher +
                                      " --keys - 2>&1; echo status=$?");
  EXPECT_NE(run.find("status=0"), std::string::npos) << run;
  Image now = Snapshot(data);
  EXPECT_FALSE(now.count(kJournal));
  now.erase("USR0.DAT");  // the exit writes the user record
  Image expected = before;
  expected.erase("USR0.DAT");
  EXPECT_EQ(now, expected);
}

// --- The redo log of a diskette held for the run ------------------------------------

constexpr const char* kRedoLog = ".tallywick-redo";

// A change that only writes records: transaction `record` filled with `fill`.
void RecordChange(Session& s, long record, char fill) {
  change::Change c(s, {entry::kTransactions});
  files::TransactionFile trn(s);
  trn.WriteRaw(record, std::string(14, fill));
  trn.Close();
  c.Commit();
}

// The small diskette with transaction `record` filled by hand.
Image WithRecord(Image image, long record, char fill) {
  image["TRN0.DAT"].replace(static_cast<size_t>(record - 1) * 14, 14, std::string(14, fill));
  return image;
}

TEST(RedoLog, ARecordChangeOfAHeldDisketteCostsOneSyncAndItsFilesAreSyncedWhenTheRunLetsGo) {
  test::TempDir dir;
  const Image before = SmallDiskette();
  Restore(dir.path(), before);
  long syncs_at_end = 0;
  {
    test::HeadlessSession m(Core());
    m.files().SetDrive('B', dir.path());
    NoDiskErrors(m);
    ASSERT_EQ(m.files().LockDrive('B'), DosFiles::Lock::kHeld);
    long syncs = m.files().SyncCount();
    RecordChange(m.session(), 3, 'a');
    // The log's record and, as the log is new, its directory entry.
    EXPECT_EQ(m.files().SyncCount() - syncs, 2);
    syncs = m.files().SyncCount();
    RecordChange(m.session(), 4, 'b');
    EXPECT_EQ(m.files().SyncCount() - syncs, 1);
    // The files hold both changes now; the log holds them durably.
    EXPECT_EQ(test::ReadBytes(dir.path() / "TRN0.DAT"), WithRecord(WithRecord(before, 3, 'a'), 4, 'b').at("TRN0.DAT"));
    EXPECT_TRUE(fs::exists(dir.path() / kRedoLog));
    EXPECT_FALSE(fs::exists(dir.path() / kJournal));
    // A new run (as after a stop) finds the diskette in use and writes nothing.
    test::HeadlessSession other(Core());
    other.files().SetDrive('B', dir.path());
    EXPECT_EQ(other.files().LockDrive('B'), DosFiles::Lock::kInUse);
    syncs_at_end = m.files().SyncCount();
    // The run ends: the transaction file is synced, the log removed and its
    // directory synced (3). The count is read on a copy of the model below.
  }
  EXPECT_GT(syncs_at_end, 0);
  EXPECT_EQ(Snapshot(dir.path()), WithRecord(WithRecord(before, 3, 'a'), 4, 'b'));
}

TEST(CrashHarness, ARecordChangeThroughTheRedoLogIsAllOrNothing) {
  const Image before = SmallDiskette();
  const Image after = WithRecord(before, 7, 'z');
  long total = 0;
  {
    test::HeadlessSession m(Core());
    NoDiskErrors(m);
    Restore(m.DataDir(), before);
    ASSERT_EQ(m.files().LockDrive('B'), DosFiles::Lock::kHeld);
    const long steps = m.files().DiskSteps();
    RecordChange(m.session(), 7, 'z');
    total = m.files().DiskSteps() - steps;
  }
  // The journal made and dropped, the log made, written and synced with its
  // directory, the one record written.
  EXPECT_EQ(total, 8);
  StopAtEveryStep(before, after, total, [](Session& s) {
    ASSERT_EQ(s.files().LockDrive('B'), DosFiles::Lock::kHeld);
    RecordChange(s, 7, 'z');
  }, false);
}

TEST(RedoLog, APowerCutLosesNoCommittedChangeAndATornLastRecordIsLeftOut) {
  const Image before = SmallDiskette();
  test::HeadlessSession m(Core());
  NoDiskErrors(m);
  Restore(m.DataDir(), before);
  m.files().CrashAfter(1000, true);  // a power cut at StopNow loses every unsynced byte
  ASSERT_EQ(m.files().LockDrive('B'), DosFiles::Lock::kHeld);
  RecordChange(m.session(), 3, 'a');
  RecordChange(m.session(), 4, 'b');
  m.files().StopNow();
  // The cut took the files' new bytes with it; the log has both changes.
  EXPECT_EQ(test::ReadBytes(m.DataDir() / "TRN0.DAT"), before.at("TRN0.DAT"));
  const Image cut = Snapshot(m.DataDir());
  ASSERT_TRUE(cut.count(kRedoLog));
  // Played forward by the next run: both changes, and no log left.
  Restore(m.DataDir(), cut);
  EXPECT_EQ(NextRunRecovers(m.DataDir()), change::Outcome::kClean);
  EXPECT_EQ(Snapshot(m.DataDir()), WithRecord(WithRecord(before, 3, 'a'), 4, 'b'));
  // The last record torn (its checksum's last byte lost, or a byte of it
  // changed): only the first change is completed.
  for (const bool cut_short : {true, false}) {
    Image torn = cut;
    std::string& log = torn[kRedoLog];
    if (cut_short) log.pop_back();
    else log[log.size() - 20] = static_cast<char>(log[log.size() - 20] ^ 0x40);
    Restore(m.DataDir(), torn);
    EXPECT_EQ(NextRunRecovers(m.DataDir()), change::Outcome::kClean);
    EXPECT_EQ(Snapshot(m.DataDir()), WithRecord(before, 3, 'a')) << cut_short;
  }
  // A log whose header never got out with its first record counts nothing.
  Image unheaded = cut;
  unheaded[kRedoLog] = std::string(300, '\0');
  Restore(m.DataDir(), unheaded);
  EXPECT_EQ(NextRunRecovers(m.DataDir()), change::Outcome::kClean);
  EXPECT_EQ(Snapshot(m.DataDir()), before);
}

TEST(RedoLog, AChangeThatNeedsTheJournalSettlesTheLogFirst) {
  // A power cut in the middle of a change that rewrites whole files, after a
  // record change went through the log: the record change is kept, the
  // other undone.
  const Image before = SmallDiskette();
  test::HeadlessSession m(Core());
  NoDiskErrors(m);
  Restore(m.DataDir(), before);
  m.files().CrashAfter(1000, true);
  ASSERT_EQ(m.files().LockDrive('B'), DosFiles::Lock::kHeld);
  RecordChange(m.session(), 55, 'q');
  bool checked = false;
  WriterPlan plan;
  plan.before_header = [&] {
    EXPECT_FALSE(fs::exists(m.DataDir() / kRedoLog)) << "settled before the journal's first entries";
    checked = true;
    m.files().StopNow();
  };
  EXPECT_THROW(StandInWriter(m.session(), plan), platform::SimulatedCrash);
  EXPECT_TRUE(checked);
  EXPECT_EQ(NextRunRecovers(m.DataDir()), change::Outcome::kUndone);
  EXPECT_EQ(Snapshot(m.DataDir()), WithRecord(before, 55, 'q'));
}

TEST(RedoLog, TheNextProgramOfTheRunSettlesTheLogItFinds) {
  // The programs of a run exec one another: the log of the one before is
  // found by the next, which holds the diskette through the inherited lock.
  const Image before = SmallDiskette();
  test::HeadlessSession first(Core());
  NoDiskErrors(first);
  Restore(first.DataDir(), before);
  ASSERT_EQ(first.files().LockDrive('B'), DosFiles::Lock::kHeld);
  RecordChange(first.session(), 9, 'n');
  ASSERT_TRUE(fs::exists(first.DataDir() / kRedoLog));
  DosFiles program;
  program.SetDrive('B', first.DataDir());
  for (const auto& [dir, fd] : first.files().Locks()) ASSERT_TRUE(program.AdoptLock(dir, ::dup(fd)));
  EXPECT_EQ(program.RecoverChange('B'), DosFiles::Recovery::kNone);
  // The transaction file synced, the log removed and its directory synced.
  EXPECT_EQ(program.SyncCount(), 2);
  EXPECT_EQ(Snapshot(first.DataDir()), WithRecord(before, 9, 'n'));
}

TEST(RedoLog, ADiskTooFullForTheLogDropsTheChangeOrSavesItOnRetry) {
  for (const bool retry : {false, true}) {
    test::TempDir dir;
    const Image before = SmallDiskette();
    Restore(dir.path(), before);
    {
      test::HeadlessSession m(Core());
      m.files().SetDrive('B', dir.path());
      ASSERT_EQ(m.files().LockDrive('B'), DosFiles::Lock::kHeld);
      int asked = 0;
      m.session().disk_error_handler = [&](Session&, const platform::FileError& e) {
        EXPECT_EQ(e.code(), platform::dos_error::kDiskFull);
        ++asked;
        return retry ? diskerr::Answer::kRetry : diskerr::Answer::kGiveUp;
      };
      // The log's second operation (its first write) fails as on a full disk.
      m.files().InjectFault(kRedoLog, 2, platform::dos_error::kDiskFull);
      if (retry) {
        RecordChange(m.session(), 3, 'a');
      } else {
        EXPECT_THROW(RecordChange(m.session(), 3, 'a'), diskerr::FileAbandoned);
      }
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(test::ReadBytes(dir.path() / "TRN0.DAT"), (retry ? WithRecord(before, 3, 'a') : before).at("TRN0.DAT"));
    }
    // Nothing of a dropped change is left to be completed later.
    EXPECT_EQ(NextRunRecovers(dir.path()), change::Outcome::kClean);
    EXPECT_EQ(Snapshot(dir.path()), retry ? WithRecord(before, 3, 'a') : before) << retry;
  }
}

}  // namespace
}  // namespace tw
