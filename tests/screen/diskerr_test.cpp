// The disk-error dialogue with injected faults, the retry of a file routine,
// and the dialogue of the disk report file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "framework/diskerr/diskerr.h"
#include "framework/state/module_table.h"
#include "platform/dos_files.h"
#include "tests/screen/machine.h"

namespace tw::test {
namespace {

using platform::DosFiles;
namespace op = diskerr::op;

// The write routine of a test: open the accounts file for random access and
// put record 3, the way every file routine runs: from its beginning.
void WriteAccountRecord(Machine& m, std::string_view data) {
  // Run may call this lambda again after an error, so it opens, writes and closes by itself and
  // relies on nothing left over from an earlier try.
  diskerr::Run(m.s(), entry::kAccounts, op::kWrite, [&] {
    DosFiles& f = m.files();
    f.Open(3, m.state().ModuleTable[entry::kAccounts], DosFiles::Mode::kRandom, 16);
    // Open counts as operation 1 on the file and Put as operation 2, which is how the fault below
    // hits the write. With 16-byte records, record 3 begins at byte 32 and ends the file at byte
    // 48.
    f.Put(3, 3, data);
    f.Close(3);
  });
}

// One injected error and the text it must bring up. Row and column count from 1. With an expert
// value of 1 the text also carries the error number in braces.
struct ErrorCase {
  int error;
  int expert;
  int row, col;
  std::string_view text;
};

// Each case fails the first Put, answers the dialogue with Retry, then looks at both the last
// frame and the file. An error number without wording of its own, 99 here, falls to a general line
// in the top row.
TEST(DiskErrorDialogue, MessagesAndRetryWritesOnce) {
  const ErrorCase cases[] = {
      {61, 7, 24, 36, "Disk Full"},
      {61, 1, 24, 36, "Disk Full {61}"},
      {70, 7, 24, 22, "Disk is Write Protected - Remove Tab"},
      {70, 1, 24, 22, "Disk is Write Protected - Remove Tab {70}"},
      {71, 7, 24, 16, "Disk Drive Not Ready - Check Drive Door and Disk"},
      {72, 7, 24, 26, "Data Error - Check Disk Media"},
      {57, 7, 24, 24, "Disk Error - Check Drive and Disk"},
      {68, 1, 24, 24, "Disk Error - Check Drive and Disk {68}"},
      {53, 7, 24, 25, "PLEASE PUT DATA DISK IN DRIVE B:"},
      {99, 7, 1, 1, "ERROR: 1 3 99"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "error " << c.error << " expert " << c.expert);
    Machine m;
    m.state().ExpertMode = static_cast<Int>(c.expert);
    m.files().InjectFault("ACT0.DAT", 2, c.error);  // the Put of the first try
    m.Type("{Enter}");
    WriteAccountRecord(m, "RECORD THREE....");

    const platform::TextScreen& dialogue = m.frames().back();
    EXPECT_EQ(dialogue.RowText(c.row).substr(static_cast<size_t>(c.col - 1), c.text.size()), c.text);
    EXPECT_EQ(dialogue.RowText(25).substr(3, 11), "(\x11\xc4\xd9) Retry");
    EXPECT_EQ(dialogue.RowText(24).find("Exit"), std::string::npos);  // only for the help files
    // The file name is shown only for expert value 1. A find result of 28 means column 29.
    const bool names_file = dialogue.RowText(25).find("{ Using File - B:ACT0.DAT }") == 28;
    EXPECT_EQ(names_file, c.expert == 1);
    EXPECT_EQ(m.Beeps(), 1u);
    EXPECT_EQ(m.Clicks(), 1u);
    EXPECT_EQ(m.s().step.file, entry::kAccounts);
    EXPECT_EQ(m.s().step.operation, op::kWrite);

    // Retry ran the routine once more from its beginning: the record is
    // there, once, and nothing else was written.
    const auto path = m.DataDir() / "ACT0.DAT";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 48u);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.substr(32, 16), "RECORD THREE....");
    EXPECT_EQ(m.files().OperationCount("ACT0.DAT"), 4);  // open, put (failed), open, put
  }
}

// An append has no fixed position, so text left behind by a failed try would show up as a second
// copy. The fault strikes twice, each Enter answers one dialogue, and the third try writes the ten
// bytes.
TEST(DiskErrorDialogue, AppendedLineIsNotDoubled) {
  Machine m;
  m.files().InjectFault("TIME.LOG", 2, platform::dos_error::kWriteProtected, 2);
  m.Type("{Enter}{Enter}");
  diskerr::Run(m.s(), entry::kTimeLog, op::kWrite, [&] {
    m.files().Open(2, "B:TIME.LOG", DosFiles::Mode::kAppend);
    m.files().PrintLine(2, "one line");
    m.files().Close(2);
  });
  std::ifstream in(m.DataDir() / "TIME.LOG", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, "one line\r\n");
  EXPECT_EQ(m.Beeps(), 2u);
}

// The open routine: an existence test for input, then random access.
void OpenAccounts(Machine& m) {
  // The order of the two opens matters: input mode fails when the file is absent, whereas random
  // access would create it. Testing first keeps a wrong diskette from receiving an empty accounts
  // file.
  diskerr::Run(m.s(), entry::kAccounts, op::kOpen, [&] {
    DosFiles& f = m.files();
    const std::string& name = m.state().ModuleTable[entry::kAccounts];
    // A retry can arrive here with the channel still open from the failed run, so it is closed
    // before the first Open.
    f.Close(3);
    f.Open(3, name, DosFiles::Mode::kInput);
    f.Close(3);
    f.Open(3, name, DosFiles::Mode::kRandom, 16);
  });
}

TEST(DiskErrorDialogue, WrongDisketteThenTheRightOne) {
  for (const std::string_view drive : {"B:", ""}) {
    SCOPED_TRACE(std::string(drive));
    Machine m;
    SetDataDrive(m.state(), drive);
    // A name without a drive letter is looked up on the current drive, so B has to be current.
    if (drive.empty()) m.files().SetCurrentDrive('B');
    m.Type("x");
    // The x is refused and the script is then empty, so the run stops inside the dialogue and
    // RunUntilIdle reports true.
    ASSERT_TRUE(m.RunUntilIdle([&] { OpenAccounts(m); }));
    const std::string expected = drive.empty() ? "PLEASE PUT DATA DISK IN THE DRIVE" : "PLEASE PUT DATA DISK IN DRIVE B:";
    EXPECT_EQ(m.Text(24, 25, expected.size()), expected);
    EXPECT_EQ(m.Beeps(), 3u);  // message, KEY NOT AVAILABLE, message again
    EXPECT_FALSE(std::filesystem::exists(m.DataDir() / "ACT0.DAT"));  // never created by accident

    // The name is in lower case, so the open below also shows that file names match whatever their
    // case. Sixteen bytes make exactly one record, which Get reads as record 1.
    std::ofstream(m.DataDir() / "act0.dat") << std::string(16, 'A');  // the right diskette
    m.Type("{Enter}");
    OpenAccounts(m);
    EXPECT_TRUE(m.files().IsOpen(3));
    EXPECT_EQ(m.files().Get(3, 1), std::string(16, 'A'));
  }
}

// An absent directory stands for an empty drive. It must be told apart from a missing file: the
// dialogue gives the drive-not-ready text here, not the request for the data disk.
TEST(DiskErrorDialogue, DisketteOutOfTheDrive) {
  Machine m;
  std::ofstream(m.DataDir() / "ACT0.DAT") << std::string(16, 'A');
  const std::string out = m.DataDir().string() + ".out";
  std::filesystem::rename(m.DataDir(), out);
  m.Type("{F5}");
  ASSERT_TRUE(m.RunUntilIdle([&] { OpenAccounts(m); }));
  EXPECT_EQ(m.Text(24, 16, 48), "Disk Drive Not Ready - Check Drive Door and Disk");
  std::filesystem::rename(out, m.DataDir());
  m.Type("{Enter}");
  OpenAccounts(m);
  EXPECT_EQ(m.files().Get(3, 1), std::string(16, 'A'));
}

// The help index was never written, so the open fails. F5 is refused, which costs two of the three
// beeps, and Esc then leaves Run by throwing FileAbandoned instead of running the routine again.
TEST(DiskErrorDialogue, HelpFilesCanBeGivenUp) {
  Machine m;
  m.Type("{F5}{Esc}");
  EXPECT_THROW(diskerr::Run(m.s(), entry::kHelpIndex, op::kOpen,
                            [&] { m.files().Open(15, m.state().ModuleTable[entry::kHelpIndex], DosFiles::Mode::kInput); }),
               diskerr::FileAbandoned);
  EXPECT_EQ(m.Beeps(), 3u);
  bool exit_offered = false;
  for (const auto& f : m.frames()) exit_offered = exit_offered || f.RowText(24).substr(3, 10) == "(Esc) Exit";
  EXPECT_TRUE(exit_offered);

  // Last Menu means nothing for the other files.
  Machine n;
  // For the accounts file Esc is refused just as F5 was above, and only the Enter after it goes
  // on.
  n.files().InjectFault("ACT0.DAT", 2, platform::dos_error::kMediaError);
  n.Type("{Esc}{Enter}");
  WriteAccountRecord(n, "0123456789ABCDEF");
  EXPECT_EQ(n.Beeps(), 3u);
}

// The file layer's own refusals of a write (a record beyond the end of the
// file, 63; a value too large for its field, 6) say in words what was
// refused, and besides Retry offer Last Menu, which leaves for the master
// menu: the run goes on, and the routine wrote nothing.
TEST(DiskErrorDialogue, ARefusedWriteSaysWhatAndCanGoBackToTheMasterMenu) {
  struct Case {
    int error;
    std::string detail;
    const char* keys;
    int runs;  // of the routine: Retry runs it again
  } cases[] = {
      {63, "record 40 is beyond the end of B:ACT0.DAT (3 records)", "{Esc}", 1},
      {6, "amount of 3000000000 cents is out of range for a 4-byte amount", "{Esc}", 1},
      {6, "amount of 3000000000 cents is out of range for a 4-byte amount", "{Enter}{Esc}", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail + " " + c.keys);
    Machine m;
    m.InstallProgram(entry::kMainMenu);
    m.Type(c.keys);
    int runs = 0;
    int switched_to = 0;
    // Esc makes Run throw a ModuleSwitch that carries the entry to go to. In the third case Enter
    // first runs the routine again, it fails again, and Esc ends the second dialogue: two runs.
    try {
      diskerr::Run(m.s(), entry::kAccounts, op::kWrite, [&] {
        ++runs;
        throw platform::FileError(c.error, "B:ACT0.DAT", c.detail);
      });
    } catch (const ModuleSwitch& to) {
      switched_to = to.entry;
    }
    EXPECT_EQ(switched_to, entry::kMainMenu);
    EXPECT_EQ(runs, c.runs);
    const platform::TextScreen& dialogue = m.frames().back();
    // Fourteen characters are compared in either case: 11 before the number, then one digit and
    // two blanks for 6, or two digits and one blank for 63.
    EXPECT_EQ(dialogue.RowText(1).substr(0, 14), "ERROR: 1 3 " + std::to_string(c.error) + std::string(c.error < 10 ? 2 : 1, ' '));
    // The words right of the key labels, centred in columns 16 to 79.
    const size_t at = dialogue.RowText(24).find(c.detail);
    ASSERT_NE(at, std::string::npos) << dialogue.RowText(24);
    // The find result counts from 0, so 15 is column 16. The 53 characters of the first detail
    // leave 11 of 64 free, 5 of them on the left, and begin at 20; the 62 of the other begin at
    // 16.
    EXPECT_EQ(at, 15 + (64 - c.detail.size()) / 2);
    EXPECT_EQ(dialogue.RowText(24).substr(3, 10), "(Esc) Menu");
    EXPECT_EQ(dialogue.RowText(25).substr(3, 11), "(\x11\xc4\xd9) Retry");
  }
}

// FileStep announces the work on row 25 and notes the file in the step. Status line mode 4
// suppresses only the announcement; the step is still set.
TEST(DiskErrorDialogue, WorkingWithDisk) {
  Machine m;
  diskerr::FileStep(m.s(), entry::kPayees, op::kRead);
  EXPECT_EQ(m.Text(25, 30, 19), " Working With Disk ");
  EXPECT_EQ(m.Attr(25, 30), attr::kBar);
  Machine q;
  q.state().StatusLineMode = 4;
  diskerr::FileStep(q.s(), entry::kPayees, op::kRead);
  EXPECT_EQ(q.Text(25, 30, 19), std::string(19, ' '));
  EXPECT_EQ(q.s().step.file, entry::kPayees);
}

// The dialogue answers with an action and may change the name it was given: for 64, Retry keeps
// the name and restarts, while Menu replaces it by B:TWRPT.PRN. For 61 and 72 both keys lead to
// the report menu. The message itself makes no beep here, only a refused key such as x.
TEST(ReportErrorDialogue, Cases) {
  struct Case {
    int error;
    std::string_view script;
    diskerr::ReportErrorAction action;
    std::string_view message;
    std::string_view name_after;
    size_t beeps;
  } cases[] = {
      {64, "{Esc}", diskerr::ReportErrorAction::kReportMenu, " Please correct : B:MY.PRN ", "B:TWRPT.PRN", 0},
      {64, "{Enter}", diskerr::ReportErrorAction::kRestartReport, " Please correct : B:MY.PRN ", "B:MY.PRN", 0},
      {61, "{Enter}", diskerr::ReportErrorAction::kReportMenu, " Diskette Full Writing B:MY.PRN ", "B:MY.PRN", 0},
      {61, "{Esc}", diskerr::ReportErrorAction::kReportMenu, " Diskette Full Writing B:MY.PRN ", "B:MY.PRN", 0},
      {67, "{Enter}", diskerr::ReportErrorAction::kReportMenu, " Disk Directory Full - Try Another Disk ", "B:MY.PRN", 0},
      {70, "{Enter}", diskerr::ReportErrorAction::kRestartReport, " Disk is Write Protected - Remove Tab ", "B:MY.PRN", 0},
      {71, "x{Enter}", diskerr::ReportErrorAction::kRestartReport, " Drive Not Ready - Check Drive Door and Disk ",
       "B:MY.PRN", 1},
      {72, "{Enter}", diskerr::ReportErrorAction::kReportMenu, " Data Error - Check Disk Media ", "B:MY.PRN", 0},
      {72, "{Esc}", diskerr::ReportErrorAction::kReportMenu, " Data Error - Check Disk Media ", "B:MY.PRN", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.error << " " << c.script);
    Machine m;
    m.Type(c.script);
    std::string name = "B:MY.PRN";
    const diskerr::ReportErrorAction a = diskerr::ReportErrorDialogue(m.s(), platform::FileError(c.error, name), name);
    EXPECT_EQ(a, c.action);
    EXPECT_EQ(name, c.name_after);
    EXPECT_EQ(m.Beeps(), c.beeps);
    const platform::TextScreen& dialogue = m.frames().back();
    // Centred over 80 columns: the 27 characters of the message for 64 leave 53, half of which is
    // 26, so it begins in column 27.
    const size_t col = (80 - c.message.size()) / 2 + 1;
    EXPECT_EQ(dialogue.RowText(24).substr(col - 1, c.message.size()), c.message);
    EXPECT_EQ(dialogue.Shown(24, static_cast<int>(col)).attr, attr::kKeyLabel);
    EXPECT_EQ(dialogue.RowText(24).substr(3, 10), "(Esc) Menu");
    EXPECT_EQ(dialogue.RowText(25).substr(3, 11), "(\x11\xc4\xd9) Retry");
  }
}

TEST(ReportErrorDialogue, FullDisketteClosesTheReportFile) {
  Machine m;
  m.files().Open(1, "B:MY.PRN", DosFiles::Mode::kOutput);
  m.Type("{Enter}");
  std::string name = "B:MY.PRN";
  diskerr::ReportErrorDialogue(m.s(), platform::FileError(61, name), name);
  EXPECT_FALSE(m.files().IsOpen(1));
}

}  // namespace
}  // namespace tw::test
