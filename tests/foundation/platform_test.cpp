// The platform layer: key scripts, code page 437, the text screen and the
// DOS file model (errors, records, devices, fault injection).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/headless.h"
#include "platform/new_files.h"
#include "platform/text_screen.h"
#include "tests/support/headless_session.h"

namespace tw::platform {
namespace {

namespace fs = std::filesystem;
using Mode = DosFiles::Mode;

TEST(KeyScript, ParsesEveryNamedKeyToItsDosString) {
  struct Case {
    const char* script;
    Key expected;
  } cases[] = {
      {"{Enter}", "\r"},         {"{Esc}", "\x1b"},          {"{Bksp}", "\b"},
      {"{Tab}", "\t"},           {"{Space}", " "},           {"{{", "{"},
      {"x", "x"},                {"{F1}", ExtendedKey(59)},  {"{F10}", ExtendedKey(68)},
      {"{F11}", ExtendedKey(133)}, {"{F12}", ExtendedKey(134)}, {"{Up}", ExtendedKey(72)},
      {"{Down}", ExtendedKey(80)}, {"{Left}", ExtendedKey(75)}, {"{Right}", ExtendedKey(77)},
      {"{PgUp}", ExtendedKey(73)}, {"{PgDn}", ExtendedKey(81)}, {"{Home}", ExtendedKey(71)},
      {"{End}", ExtendedKey(79)},  {"{Ins}", ExtendedKey(82)},  {"{Del}", ExtendedKey(83)},
      {"{Alt-X}", ExtendedKey(45)}, {"{Alt-q}", ExtendedKey(16)}, {"{Alt-M}", ExtendedKey(50)},
  };
  for (const Case& c : cases) {
    std::vector<Key> keys;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(c.script, keys, error)) << c.script << ": " << error;
    ASSERT_EQ(keys.size(), 1u) << c.script;
    EXPECT_EQ(keys[0], c.expected) << c.script;
    if (std::string(c.script) != "{Alt-q}") {
      EXPECT_EQ(KeyName(keys[0]), std::string(c.script) == "x" ? "x" : c.script) << c.script;
    }
  }
}

TEST(KeyScript, RejectsUnknownNamesAndEndsTheRunWhenUsedUp) {
  std::vector<Key> keys;
  std::string error;
  EXPECT_FALSE(ParseKeyScript("ab{Fn}", keys, error));
  EXPECT_EQ(error, "{Fn}");
  EXPECT_FALSE(ParseKeyScript("{Enter", keys, error));

  ScriptKeyboard kb;
  kb.Type("a\n{Busy}b c");
  EXPECT_EQ(kb.Poll(), "");   // 'a' is typed only when the program waits
  EXPECT_EQ(kb.Wait(), "a");
  EXPECT_EQ(kb.Poll(), "b");  // pressed while the program was busy
  EXPECT_EQ(kb.Wait(), " ");
  EXPECT_EQ(kb.Wait(), "c");
  EXPECT_THROW(kb.Wait(), ScriptEnded);
}

TEST(Cp437, MapsScreenGlyphsBothWays) {
  struct Case {
    uint8_t byte;
    char32_t unicode;
  } cases[] = {
      {0, U' '},       {16, U'\u25BA'}, {17, U'\u25C4'}, {24, U'\u2191'}, {25, U'\u2193'},
      {26, U'\u2192'}, {27, U'\u2190'}, {65, U'A'},      {127, U'\u2302'}, {130, U'\u00E9'},
      {179, U'\u2502'}, {187, U'\u2557'}, {196, U'\u2500'}, {201, U'\u2554'}, {205, U'\u2550'},
      {217, U'\u2518'}, {219, U'\u2588'}, {225, U'\u00DF'}, {254, U'\u25A0'}, {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << int(c.byte);
    if (c.byte != 0) {
      EXPECT_EQ(UnicodeToCp437(c.unicode), c.byte) << int(c.byte);
    }
  }
  // Every byte but 0 survives the trip through UTF-8.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  EXPECT_EQ(Utf8ToCp437("caf\xC3\xA9 \xE2\x82\xAC"), "caf\x82 ?");  // no euro sign in 437
}

TEST(TextScreen, WritesWrapsSavesAndTracksDamage) {
  TextScreen s;
  s.ClearDamage();
  s.SetColor(14, 1);
  s.Locate(3, 78);
  s.Write("abcd");
  EXPECT_EQ(s.RowText(3).substr(77), "abc");
  EXPECT_EQ(s.RowText(4)[0], 'd');
  EXPECT_EQ(s.Shown(3, 78).attr, 0x1E);
  EXPECT_TRUE(s.RowDamaged(3));
  EXPECT_TRUE(s.RowDamaged(4));
  EXPECT_FALSE(s.RowDamaged(5));

  s.Locate(25, 79);
  s.Write("xyz");  // the last cell is the end: nothing scrolls
  EXPECT_EQ(s.RowText(25).substr(78), "xy");
  EXPECT_EQ(s.RowText(1)[0], ' ');

  TextScreen::PageBytes saved{};
  s.SavePage(saved);
  EXPECT_EQ(saved[2 * (2 * 80 + 77)], 'a');
  EXPECT_EQ(saved[2 * (2 * 80 + 77) + 1], 0x1E);
  s.Clear();
  EXPECT_EQ(s.RowText(3), std::string(80, ' '));
  s.RestorePage(saved);
  EXPECT_EQ(s.RowText(3).substr(77), "abc");

  // The second page is written without showing it.
  s.SetPages(0, 1);
  s.Locate(1, 1);
  s.Write("hidden");
  EXPECT_EQ(s.RowText(1).substr(0, 6), "      ");
  s.SetPages(1, 1);
  EXPECT_EQ(s.RowText(1).substr(0, 6), "hidden");

  TextScreen copy;
  ASSERT_TRUE(copy.Deserialize(s.Serialize()));
  EXPECT_EQ(copy.DumpUtf8(), s.DumpUtf8());
  EXPECT_EQ(copy.DisplayedPage(), 1);
}

// The change count: equal counts must mean both pages read the same, so
// every way a cell can change moves it, and cursor moves, colour changes
// and writes of the bytes already there do not.
TEST(TextScreen, TheChangeCountMovesWhenACellMayHaveChanged) {
  TextScreen s;
  s.Locate(2, 1);
  s.Write("same");
  TextScreen::PageBytes saved{};
  s.SavePage(saved);
  const std::string state = s.Serialize();
  struct Case {
    const char* what;
    std::function<void(TextScreen&)> act;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"locate", [](TextScreen& t) { t.Locate(9, 9); }, false},
      {"colour", [](TextScreen& t) { t.SetColor(14, 1); }, false},
      {"the same bytes again", [](TextScreen& t) { t.Locate(2, 1); t.Write("same"); }, false},
      {"a changed byte", [](TextScreen& t) { t.Locate(2, 1); t.Write("sane"); }, true},
      {"the same byte in another colour", [](TextScreen& t) { t.SetColor(14, 1); t.Locate(2, 1); t.Write("s"); }, true},
      {"the hidden page", [](TextScreen& t) { t.SetPages(0, 1); const auto c = t.Changes(); t.Write("x"); ASSERT_NE(t.Changes(), c); }, true},
      {"stream output", [](TextScreen& t) { t.WriteStream("x"); }, true},
      {"clear", [](TextScreen& t) { t.Clear(); }, true},
      {"scroll", [](TextScreen& t) { t.ScrollUp(); }, true},
      {"page switch", [](TextScreen& t) { t.SetPages(1, 1); }, true},
      {"restore", [&](TextScreen& t) { t.RestorePage(saved); }, true},
      {"hand-over state", [&](TextScreen& t) { ASSERT_TRUE(t.Deserialize(state)); }, true},
  };
  for (const Case& c : cases) {
    TextScreen t;
    ASSERT_TRUE(t.Deserialize(state));
    const uint64_t before = t.Changes();
    c.act(t);
    EXPECT_EQ(t.Changes() != before, c.moves) << c.what;
  }
}

TEST(DosErrors, MapErrnoToDosNumbers) {
  struct Case {
    int err;
    bool parent_missing;
    int dos;
  } cases[] = {
      {ENOENT, false, 53}, {ENOENT, true, 76}, {ENOTDIR, false, 76}, {EACCES, false, 70},
      {EROFS, false, 70},  {ENOSPC, false, 61}, {EDQUOT, false, 61}, {EMFILE, false, 67},
      {ENFILE, false, 67}, {ENXIO, false, 68},  {EIO, false, 72},    {EBUSY, false, 71},
      {ENAMETOOLONG, false, 64}, {ELOOP, false, 75}, {EXDEV, false, 57},
  };
  for (const Case& c : cases) EXPECT_EQ(DosErrorFromErrno(c.err, c.parent_missing), c.dos) << c.err;
}

// The fixed clock takes only a date the machine's clock can hold and a real
// time of day.
TEST(ClockFix, RefusesImpossibleDatesAndTimes) {
  struct Case {
    const char* text;
    bool taken;
  } cases[] = {
      {"03-15-1988 10:30:00", true},  {"02-29-1988 23:59:59", true},  {"12-31-2099 00:00:00", true},
      {"01-01-1980 00:00:00", true},  {"02-30-1988 10:00:00", false}, {"02-29-1987 10:00:00", false},
      {"02-29-1900 10:00:00", false}, {"13-45-1988 10:00:00", false}, {"00-10-1988 10:00:00", false},
      {"04-31-1988 10:00:00", false}, {"03-00-1988 10:00:00", false}, {"03-15-1988 25:61:00", false},
      {"03-15-1988 10:60:00", false}, {"03-15-1988 10:30:60", false}, {"03-15-1979 10:30:00", false},
      {"03-15-2100 10:30:00", false}, {"03/15/1988 10:30:00", false}, {"03-15-1988", false},
  };
  for (const Case& c : cases) {
    Clock clock;
    EXPECT_EQ(clock.Fix(c.text), c.taken) << c.text;
    EXPECT_EQ(clock.IsFixed(), c.taken) << c.text;
  }
}

class DosFilesTest : public ::testing::Test {
 protected:
  int ErrorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const FileError& e) {
      return e.code();
    }
    return 0;
  }
  test::HeadlessSession m;
  DosFiles& files = m.files();
};

// A file of the diskette that is not a plain file (a symlink, a FIFO, a
// device) is a disk error in every mode: nothing blocks, nothing is read
// from a device, nothing is written through a link.
TEST_F(DosFilesTest, OnlyPlainFilesOpen) {
  const std::filesystem::path outside = m.root() / "outside.txt";
  std::ofstream(outside) << "not on the diskette";
  std::filesystem::create_symlink(outside, m.DataDir() / "LINK.DAT");
  std::filesystem::create_symlink("/dev/zero", m.DataDir() / "ZERO.DAT");
  ASSERT_EQ(::mkfifo((m.DataDir() / "FIFO.DAT").c_str(), 0644), 0);
  for (const char* name : {"B:LINK.DAT", "B:ZERO.DAT", "B:FIFO.DAT"}) {
    for (DosFiles::Mode mode : {DosFiles::Mode::kInput, DosFiles::Mode::kRandom, DosFiles::Mode::kOutput,
                                DosFiles::Mode::kAppend}) {
      SCOPED_TRACE(std::string(name) + " mode " + std::to_string(static_cast<int>(mode)));
      EXPECT_EQ(ErrorOf([&] { files.Open(3, name, mode, 128); }), 75);
      EXPECT_FALSE(files.IsOpen(3));
    }
  }
  EXPECT_EQ(test::ReadBytes(outside), "not on the diskette") << "nothing written through the link";
}

// Opening for input reads nothing yet (a presence test costs an open and a
// close); the first read takes the file as it is then.
TEST_F(DosFilesTest, InputIsReadOnTheFirstRead) {
  test::WriteBytes(m.DataDir() / "TEXT.DAT", "old\r\n");
  files.Open(2, "B:TEXT.DAT", DosFiles::Mode::kInput);
  test::WriteBytes(m.DataDir() / "TEXT.DAT", "new line\r\nsecond\x1a rest");
  EXPECT_EQ(files.LineInput(2), std::optional<std::string>("new line"));
  EXPECT_EQ(files.Lof(2), 16) << "up to the Ctrl-Z";
  EXPECT_EQ(files.LineInput(2), std::optional<std::string>("second"));
  EXPECT_TRUE(files.Eof(2));
  files.Close(2);
}

TEST_F(DosFilesTest, NamesResolveCaseInsensitivelyOnTheirDrives) {
  std::ofstream(m.DataDir() / "act0.dat") << "x";
  EXPECT_EQ(files.Resolve("B:ACT0.DAT"), m.DataDir() / "act0.dat");
  EXPECT_EQ(files.Resolve("b:Act0.Dat"), m.DataDir() / "act0.dat");
  EXPECT_EQ(files.Resolve("NEW.PRN"), m.SystemDir() / "NEW.PRN");  // current drive A:
  EXPECT_EQ(files.Resolve("MNUTWICK.EXE"), m.ProgramDir() / "mnutwick");

  struct Case {
    const char* name;
    int dos;
  } cases[] = {
      {"C:ACT0.DAT", 71},       // drive not mapped: no diskette in it
      {"Z:ACT0.DAT", 68},       // no such drive
      {"B:../etc/passwd", 64},  // a DOS name never leaves its drive
      {"B:", 64},
      {"B:A*.DAT", 64},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { files.Resolve(c.name); }), c.dos) << c.name;

  fs::remove_all(m.DataDir());  // the diskette is taken out
  EXPECT_EQ(ErrorOf([&] { files.Open(3, "B:ACT0.DAT", Mode::kInput); }), 71);
}

TEST_F(DosFilesTest, OpenErrorsCarryDosNumbers) {
  EXPECT_EQ(ErrorOf([&] { files.Open(3, "B:MISSING.DAT", Mode::kInput); }), 53);
  fs::create_directories(m.DataDir() / "SUB");
  EXPECT_EQ(ErrorOf([&] { files.Open(3, "B:SUB", Mode::kRandom, 4); }), 75);
  EXPECT_EQ(ErrorOf([&] { files.Get(9, 1); }), 52);  // channel never opened
  EXPECT_EQ(ErrorOf([&] { files.Open(16, "B:X.DAT", Mode::kRandom); }), 52);
}

TEST_F(DosFilesTest, RandomRecordsRoundTripAndReadBlankPastTheEnd) {
  files.Open(3, "B:TRN0.DAT", Mode::kRandom, 14);
  files.Put(3, 2, std::string("ABCDEFGHIJKLMN"));
  files.Put(3, 1, std::string("short"));  // padded with zeros to the record length
  EXPECT_EQ(files.Lof(3), 28);
  EXPECT_EQ(files.Get(3, 2), "ABCDEFGHIJKLMN");
  EXPECT_EQ(files.Get(3, 1), std::string("short") + std::string(9, '\0'));
  EXPECT_EQ(files.Get(3, 50), std::string(14, '\0'));

  // A second channel on the same file sees writes of the first at once.
  files.Open(4, "B:trn0.dat", Mode::kRandom, 28);
  EXPECT_EQ(files.Get(4, 1).substr(14), "ABCDEFGHIJKLMN");
  files.Put(3, 1, std::string("ZZZZZZZZZZZZZZ"));
  EXPECT_EQ(files.Get(4, 1).substr(0, 14), "ZZZZZZZZZZZZZZ");

  // A truncated last record reads with zeros where its bytes are missing.
  files.CloseAll();
  std::ofstream(m.DataDir() / "MEM0.DAT", std::ios::binary) << std::string(30, 'm');
  files.Open(5, "B:MEM0.DAT", Mode::kRandom, 28);
  EXPECT_EQ(files.Get(5, 2), std::string("mm") + std::string(26, '\0'));
}

TEST_F(DosFilesTest, SequentialFilesReadLinesAndAppend) {
  files.Open(2, "B:LOG.TXT", Mode::kOutput);
  files.PrintLine(2, "first");
  files.Close(2);
  files.Open(2, "B:LOG.TXT", Mode::kAppend);
  files.Print(2, "second\r\nthird\x1a" "garbage");
  files.Close(2);
  files.Open(2, "B:LOG.TXT", Mode::kInput);
  EXPECT_EQ(files.LineInput(2).value_or("?"), "first");
  EXPECT_EQ(files.LineInput(2).value_or("?"), "second");
  EXPECT_EQ(files.LineInput(2).value_or("?"), "third");  // Ctrl-Z ends a text file
  EXPECT_TRUE(files.Eof(2));
  EXPECT_FALSE(files.LineInput(2).has_value());
}

TEST_F(DosFilesTest, InjectedFaultsFailTheNthOperationOnly) {
  files.Open(3, "B:ACT0.DAT", Mode::kRandom, 128);
  const long before = files.OperationCount("act0.dat");
  files.InjectFault("ACT0.DAT", before + 2, 61);
  files.Put(3, 1, std::string(128, 'a'));                                     // n+1
  EXPECT_EQ(ErrorOf([&] { files.Put(3, 2, std::string(128, 'b')); }), 61);  // n+2 fails, nothing written
  EXPECT_EQ(files.Lof(3), 128);
  files.Put(3, 2, std::string(128, 'b'));  // the retry goes through
  EXPECT_EQ(files.Lof(3), 256);

  files.InjectFault("ACT0.DAT", files.OperationCount("ACT0.DAT") + 1, 71, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ErrorOf([&] { files.Get(3, 1); }), 71);
  EXPECT_EQ(files.Get(3, 1), std::string(128, 'a'));
}

// A pass over many records reads the same bytes as one Get after another,
// across the blocks it reads and past the end, whether or not the file's
// image is in memory, and counts one operation per record.
TEST_F(DosFilesTest, ARunOfRecordsReadsWhatGetReadsOneOperationEach) {
  // 5001 records of 28 bytes and 10 bytes of a last one: three blocks.
  std::string bytes;
  for (int r = 1; r <= 5001; ++r) {
    std::string rec = std::to_string(r);
    rec.resize(28, static_cast<char>('a' + r % 26));
    bytes += rec;
  }
  bytes += "0123456789";
  test::WriteBytes(m.DataDir() / "MEM0.DAT", bytes);
  ASSERT_GT(bytes.size(), 2 * DosFiles::kReadBlock);

  auto expected = [&](long r) {
    std::string rec(28, '\0');
    const size_t at = static_cast<size_t>(r - 1) * 28;
    if (at < bytes.size()) rec.replace(0, std::min<size_t>(28, bytes.size() - at), bytes.substr(at, 28));
    return rec;
  };
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "image loaded" : "no image");
    files.Open(5, "B:MEM0.DAT", Mode::kRandom, 28);
    if (loaded) {
      files.Get(5, 1);
      files.Get(5, 2);  // the second read loads the image
    }
    const long before = files.OperationCount("MEM0.DAT");
    std::vector<long> numbers;
    long wrong = 0;
    files.GetRecords(5, 3, 5003, [&](long r, std::span<const uint8_t> rec) {
      numbers.push_back(r);
      if (std::string(reinterpret_cast<const char*>(rec.data()), rec.size()) != expected(r)) ++wrong;
    });
    ASSERT_EQ(numbers.size(), 5003u);
    EXPECT_EQ(numbers.front(), 3);
    EXPECT_EQ(numbers.back(), 5005) << "records 5003..5005 lie past the end";
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(files.OperationCount("MEM0.DAT") - before, 5003);
    // In runs: the same records in order, the whole ones of a block in one
    // call, each still one operation.
    const long runs_before = files.OperationCount("MEM0.DAT");
    long next = 3, calls = 0;
    wrong = 0;
    files.GetRecordRuns(5, 3, 5003, [&](long r, long n, std::span<const uint8_t> run) {
      ++calls;
      if (r != next || run.size() != static_cast<size_t>(n) * 28) ++wrong;
      for (long i = 0; i < n; ++i)
        if (std::string(reinterpret_cast<const char*>(run.data()) + i * 28, 28) != expected(r + i)) ++wrong;
      next = r + n;
    });
    EXPECT_EQ(next, 5006);
    EXPECT_EQ(wrong, 0);
    EXPECT_LE(calls, loaded ? 5 : 8) << "a call per block, and one per record cut short or past the end";
    EXPECT_EQ(files.OperationCount("MEM0.DAT") - runs_before, 5003);
    files.Close(5);
  }

  // A fault on the 4000th record of the run: the records before it were
  // handed on, none after it, and the count stands at the failed read.
  files.Open(5, "B:MEM0.DAT", Mode::kRandom, 28);
  const long before = files.OperationCount("MEM0.DAT");
  files.InjectFault("MEM0.DAT", before + 4000, 72);
  long seen = 0;
  EXPECT_EQ(ErrorOf([&] { files.GetRecords(5, 1, 5002, [&](long, std::span<const uint8_t>) { ++seen; }); }), 72);
  EXPECT_EQ(seen, 3999);
  EXPECT_EQ(files.OperationCount("MEM0.DAT") - before, 4000);
  EXPECT_EQ(ErrorOf([&] { files.GetRecords(5, 0, 2, [](long, std::span<const uint8_t>) {}); }), 63);
}

TEST_F(DosFilesTest, WriteProtectedDiskettesReadButRefuseWrites) {
  std::ofstream(m.DataDir() / "PAY0.DAT", std::ios::binary) << std::string(64, 'p');
  if (::geteuid() == 0) {
    // Permissions do not stop root; the fault seam stands in for the tab.
    files.InjectFault("PAY0.DAT", files.OperationCount("PAY0.DAT") + 3, 70);
  } else {
    ::chmod((m.DataDir() / "PAY0.DAT").c_str(), 0444);
  }
  files.Open(3, "B:PAY0.DAT", Mode::kRandom, 64);
  EXPECT_EQ(files.Get(3, 1), std::string(64, 'p'));
  EXPECT_EQ(ErrorOf([&] { files.Put(3, 1, std::string(64, 'q')); }), 70);
  files.Close(3);
  std::ifstream in(m.DataDir() / "PAY0.DAT", std::ios::binary);
  std::string back((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(back, std::string(64, 'p'));
}

TEST_F(DosFilesTest, DevicesWriteToTheScreenAndThePrinters) {
  files.Open(1, "SCRN:", Mode::kOutput);
  m.screen().Locate(5, 1);
  files.PrintLine(1, "on screen");
  EXPECT_EQ(m.Row(5).substr(0, 9), "on screen");
  EXPECT_EQ(m.screen().Row(), 6);
  files.Close(1);

  // Printer 1 is a spool file; the width puts in a line end after 80 columns.
  const fs::path spool = m.root() / "lpt1.out";
  files.SetPrinter(1, spool.string());
  files.Open(1, "LPT1:", Mode::kOutput);
  files.SetWidth(1, 80);
  files.PrintLine(1, std::string(85, 'x'));
  files.Close(1);
  std::ifstream in(spool, std::ios::binary);
  std::string printed((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(printed, std::string(80, 'x') + "\r\n" + std::string(5, 'x') + "\r\n");

  // Printer 2 feeds a command started without a shell.
  const fs::path piped = m.root() / "lpt2.out";
  files.SetPrinter(2, "|tee " + piped.string());
  files.Open(1, "LPT2:", Mode::kOutput);
  files.PrintLine(1, "via a pipe; $(not a shell)");
  files.Close(1);
  std::ifstream in2(piped, std::ios::binary);
  std::string fed((std::istreambuf_iterator<char>(in2)), {});
  EXPECT_EQ(fed, "via a pipe; $(not a shell)\r\n");

  // No printer configured, or one that cannot start: device fault 25.
  files.SetPrinter(1, "");
  EXPECT_EQ(ErrorOf([&] { files.Open(1, "LPT1:", Mode::kOutput); }), 25);
  files.SetPrinter(1, "|/nonexistent/printer-command");
  EXPECT_EQ(ErrorOf([&] { files.Open(1, "LPT1:", Mode::kOutput); }), 25);
}

// New folders and files follow the umask with group and other write always
// removed: a folder is 0777 and a file 0666 less (umask | 022). The file
// model's creations (a report file, a random file, a printer spool file)
// and the launcher's folders all take that rule; the journal of a change
// holds copies of the books and is the owner's alone.
TEST_F(DosFilesTest, NewFoldersAndFilesNeverGiveGroupOrOtherWrite) {
  struct UmaskGuard {
    mode_t old = ::umask(0);
    ~UmaskGuard() { ::umask(old); }
  } guard;
  const auto mode = [](const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<mode_t>(st.st_mode & 07777) : mode_t{07777};
  };
  const fs::path b = *files.DriveDir('B');
  struct Case {
    mode_t umask, folder, file;
  } cases[] = {
      {0000, 0755, 0644}, {0002, 0755, 0644}, {0022, 0755, 0644}, {0027, 0750, 0640}, {0077, 0700, 0600},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string tag = std::to_string(++n);
    SCOPED_TRACE("umask " + std::to_string(c.umask));
    ::umask(c.umask);

    const fs::path top = m.root() / ("data" + tag), folder = top / "tallywick" / "system";
    std::error_code ec;
    ASSERT_TRUE(MakeFolders(folder, ec)) << ec.message();
    EXPECT_EQ(mode(top), c.folder);
    EXPECT_EQ(mode(folder), c.folder);
    EXPECT_TRUE(MakeFolders(folder, ec)) << "a folder already there";
    ASSERT_TRUE(WriteNewFile(top / "screen.txt", "x"));
    EXPECT_EQ(mode(top / "screen.txt"), c.file);

    files.Open(1, "B:REPORT" + tag + ".PRN", Mode::kOutput);
    files.PrintLine(1, "a report");
    files.Close(1);
    EXPECT_EQ(mode(b / ("REPORT" + tag + ".PRN")), c.file);
    files.Open(3, "B:SIZES" + tag + ".TMP", Mode::kRandom, 4);
    files.Put(3, 1, "abcd");
    files.Close(3);
    EXPECT_EQ(mode(b / ("SIZES" + tag + ".TMP")), c.file);
    const fs::path spool = m.root() / ("lpt1-" + tag + ".out");
    files.SetPrinter(1, spool.string());
    files.Open(1, "LPT1:", Mode::kOutput);
    files.PrintLine(1, "printed");
    files.Close(1);
    EXPECT_EQ(mode(spool), c.file);
    files.BeginChange('B', {"B:SIZES" + tag + ".TMP"});
    EXPECT_EQ(mode(b / std::string(kJournalName)), c.file & 0700) << "copies of the books: the owner's alone";
    files.CommitChange('B');
  }
}

TEST_F(DosFilesTest, APrinterFailingHalfWayIsReconnectedOnTheNextWrite) {
  const fs::path spool = m.root() / "lpt1.out";
  files.SetPrinter(1, spool.string());
  files.Open(1, "LPT1:", Mode::kOutput);
  files.PrintLine(1, "line 1");
  files.InjectFault("LPT1:", files.OperationCount("LPT1:") + 1, 25);
  EXPECT_EQ(ErrorOf([&] { files.PrintLine(1, "line 2"); }), 25);
  files.PrintLine(1, "line 2");  // printed again after the user answers
  files.Close(1);
  std::ifstream in(spool, std::ios::binary);
  std::string printed((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(printed, "line 1\r\nline 2\r\n");
}

// Every printer target that cannot take a whole job is device fault 25, in
// the printer timeout and without hanging; a target that took it is quiet.
TEST_F(DosFilesTest, APrinterThatFailsIsNotAvailableAndNothingHangs) {
  files.SetPrinterTimeout(std::chrono::milliseconds(300));
  const fs::path fifo = m.root() / "lp.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path out = m.root() / "cmd.out";
  const std::string big(200000, 'x');  // more than a pipe holds
  struct Case {
    std::string target;
    std::string text;
    int open, write, finish;  // 0 or 25 at each step
  } cases[] = {
      {"|false", "a line", 0, -1, 25},  // -1: the write may or may not see it yet
      {"|sh -c \"cat >/dev/null; exit 1\"", "a line", 0, 0, 25},
      {"|sleep 5", "a line", 0, 0, 25},     // takes the line into the pipe, never ends
      {"|sleep 5", big, 0, 25, 0},          // takes nothing
      {fifo.string(), "a line", 25, 0, 0},  // nobody reads the FIFO
      {(m.root() / "no" / "lp0").string(), "a line", 25, 0, 0},
      {"|sh -c \"cat > " + out.string() + "\"", "a line", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    files.SetPrinter(1, c.target);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorOf([&] { files.Open(1, "LPT1:", Mode::kOutput); }), c.open);
    if (c.open == 0) {
      const int write = ErrorOf([&] { files.PrintLine(1, c.text); });
      if (c.write >= 0) {
        EXPECT_EQ(write, c.write);
      }
      if (write == 0) {
        EXPECT_EQ(ErrorOf([&] { files.Finish(1); }), c.finish);
      }
      files.Close(1);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
  EXPECT_EQ(test::ReadBytes(out), "a line\r\n");
}

// A printer command that failed is started again with the whole job, once,
// not once for every line that follows.
TEST_F(DosFilesTest, APrinterCommandStartedAgainGetsTheWholeJob) {
  files.SetPrinterTimeout(std::chrono::milliseconds(2000));
  const fs::path flag = m.root() / "failed-once", out = m.root() / "job.out", starts = m.root() / "starts";
  files.SetPrinter(1, "|sh -c \"echo start >> " + starts.string() + "; if [ -e " + flag.string() + " ]; then cat > " +
                          out.string() + "; else touch " + flag.string() + "; cat >/dev/null; exit 3; fi\"");
  files.Open(1, "LPT1:", Mode::kOutput);
  for (int i = 1; i <= 3; ++i) files.PrintLine(1, "line " + std::to_string(i));
  EXPECT_EQ(ErrorOf([&] { files.Finish(1); }), 25) << "exit status 3 is a printer fault";
  EXPECT_EQ(ErrorOf([&] { files.Finish(1); }), 0) << "Continue: the job again";
  files.Close(1);
  EXPECT_EQ(test::ReadBytes(out), "line 1\r\nline 2\r\nline 3\r\n");
  EXPECT_EQ(test::ReadBytes(starts), "start\nstart\n");
}

// A directory the case-insensitive lookup cannot scan is a media error.
TEST_F(DosFilesTest, ADirectoryThatCannotBeScannedIsError72) {
  fs::path dir = m.root() / "unlisted";
  fs::create_directories(dir);
  ::chmod(dir.c_str(), 0100);  // searchable, not listable (unless root)
  std::error_code ec;
  fs::directory_iterator probe(dir, ec);
  if (!ec) {
    dir = "/proc/1/map_files";  // not listable even by root without CAP_SYS_ADMIN
    fs::directory_iterator second(dir, ec);
    if (!ec) GTEST_SKIP() << "no directory here that cannot be listed";
  }
  files.SetDrive('C', dir);
  EXPECT_EQ(ErrorOf([&] { files.Resolve("C:Acct0.dat"); }), 72);
  EXPECT_EQ(ErrorOf([&] { files.Open(1, "C:ACCT0.DAT", Mode::kInput); }), 72);
  ::chmod((m.root() / "unlisted").c_str(), 0700);
}

// A random file of a write-protected diskette opens for reading; once the
// protection is off, writing it again (Retry) writes it. Run as an ordinary
// user: file modes do not hold for root.
TEST_F(DosFilesTest, RetryAfterTheWriteProtectionIsOffWrites) {
  // Outside the test folder, which the ordinary user may not enter.
  const fs::path dir = fs::temp_directory_path() / ("tw-protected-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  { std::ofstream(dir / "ACT0.DAT", std::ios::binary) << std::string(128, 'a'); }
  ::chmod((dir / "ACT0.DAT").c_str(), 0444);
  ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), ::geteuid() == 0 ? 0 : -1);
  ASSERT_EQ(::chown((dir / "ACT0.DAT").c_str(), 65534, 65534), ::geteuid() == 0 ? 0 : -1);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    DosFiles f;
    f.SetDrive('C', dir);
    int step = 11;
    try {
      f.Open(1, "C:ACT0.DAT", Mode::kRandom, 128);
      try {
        f.Put(1, 1, std::string(128, 'b'));
        ::_exit(12);  // written although protected
      } catch (const FileError& e) {
        if (e.code() != 70) ::_exit(13);
      }
      step = 14;
      ::chmod((dir / "ACT0.DAT").c_str(), 0644);  // the protection taken off
      f.Put(1, 1, std::string(128, 'b'));           // Retry
      f.Close(1);
    } catch (const FileError&) {
      ::_exit(step);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user, 11 open, 12 written, 13 not 70, 14 Retry failed";
  EXPECT_EQ(test::ReadBytes(dir / "ACT0.DAT"), std::string(128, 'b'));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw::platform
