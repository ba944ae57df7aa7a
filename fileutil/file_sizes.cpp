// fileutil: "Display File Sizes" and "Change File Sizes".
#include "fileutil/file_sizes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "fileutil/frame.h"
#include "fileutil/writes.h"
#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/data_file.h"
#include "framework/files/indexes.h"
#include "framework/files/transactions.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"
#include "framework/screen/input.h"
#include "platform/dos_files.h"

namespace tw::fileutil {

namespace ch = files::channel;

// Shows how many records six data files use, hold and may hold, and lets the user change the
// numbers they hold. ReadSizeFigures gathers the figures, DrawTable shows them, EditNumbers
// collects the new numbers, and ChangeFileSizes runs ResizeOne for the rows that differ and then
// saves the header. The row order of kSizeTable ties this together: one index picks a file's table
// row, its figures and its screen row. A full diskette during a resize travels as a DiskFull
// exception to the code that ends the resize, while other disk errors go to the dialogue.
const std::array<SizedFile, kSizedFiles> kSizeTable = {{
    {"Transactions", "Change Transaction file size", entry::kTransactions, ch::kTransactions,
     files::kTransactionLength, 0, 9, files::kMaxRecords, 45, 5},
    {"Distributions", "Change Distribution file size", entry::kDistributions, ch::kDistributions,
     files::kDistributionLength, 0, 10, files::kMaxRecords, 45, 5},
    {"Memos", "Change Memo file size", entry::kMemos, ch::kMemos, files::kMemoLength, 0, 11, files::kMaxRecords, 45, 5},
    {"Batches", "Change Batch file size", entry::kBatchIndex, ch::kBatches, files::kBatchLength,
     files::kBatchHeaderRecords, 12, files::kMaxRecords, 45, 5},
    {"Accounts", "Change Account file size", entry::kAccounts, ch::kAccounts, files::kAccountLength, 2, 14,
     files::kMaxAccounts, 47, 3},
    {"Payees/Payors", "Change Payee/Payor file size", entry::kPayees, ch::kPayees, files::kPayeeLength, 1, 13,
     files::kMaxPayees, 47, 3},
}};

namespace {

constexpr int kFirstRow = 11;
constexpr int kPromptRow = 20;
constexpr int kMessageRow = 22;
constexpr int kTemporaryChannel = ch::kFirstFree;

// The default covers entry::kBatchIndex, the one identity in kSizeTable without a case of its own.
// A new table row needs a case here, or its file is lengthened with blank batches.
std::string BlankOf(int identity) {
  switch (identity) {
    case entry::kAccounts: return files::BlankAccount();
    case entry::kPayees: return files::BlankPayee();
    case entry::kTransactions: return files::BlankTransaction();
    case entry::kDistributions: return files::BlankDistribution();
    case entry::kMemos: return files::BlankMemo();
    default: return files::BlankBatch();
  }
}

void DrawTable(Session& s, const SizeFigures& f) {
  screen::Normal(s);
  screen::PrintAt(s, 9, 20, "File");
  screen::PrintAt(s, 8, 34, "Current");
  screen::PrintAt(s, 9, 34, "Number");
  screen::PrintAt(s, 8, 43, "Allocated");
  screen::PrintAt(s, 9, 44, "Number");
  screen::PrintAt(s, 8, 54, "Maximum");
  screen::PrintAt(s, 9, 54, "Number");
  for (size_t i = 0; i < kSizedFiles; ++i) {
    const int row = kFirstRow + static_cast<int>(i);
    screen::PrintAt(s, row, 20, kSizeTable[i].label);
    screen::PrintAt(s, row, 35, text::RightAligned(f.current[i], 5));
    // The number ends at column 49. The edit field of each row in kSizeTable must end there too:
    // column 45 with length 5, or column 47 with length 3.
    screen::PrintAt(s, row, 45, text::RightAligned(f.allocated[i], 5));
    screen::PrintAt(s, row, 55, text::RightAligned(kSizeTable[i].maximum, 5));
  }
}

// Clears the screen, opens the payee and account files (so a missing
// diskette is asked for here) and draws the table.
SizeFigures SizeScreen(Session& s) {
  ModuleScreen(s);
  s.files().CloseAll();
  // Rows 5 and 4 are the payees and the accounts; if the table is reordered, these indexes must
  // follow.
  for (const SizedFile& f : {kSizeTable[5], kSizeTable[4]})
    diskerr::Run(s, f.identity, diskerr::op::kOpen, [&] { files::OpenRandom(s, f.identity, f.channel, f.record_length); });
  SizeFigures figures = ReadSizeFigures(s);
  s.files().CloseAll();
  DrawTable(s, figures);
  return figures;
}

// Row 20, column 20: a question; true for Y.
bool Ask(Session& s, std::string_view question) {
  ClearRow(s, kPromptRow);
  screen::PrintAt(s, kPromptRow, 20, question);
  // The answer field starts right behind the question: one of 31 characters puts it at column 51.
  // Any answer other than Y counts as no.
  return screen::AskYesNo(s, kPromptRow, 20 + static_cast<int>(question.size())) == "Y";
}

// What ResizeOne reports to ChangeFileSizes. With kFull, keeps_old tells the two cases apart: set,
// a shortening ran out of room and the old file stands; clear, a lengthening got as far as
// new_number.
struct Resize {
  enum class End { kDone, kStopped, kFull } end = End::kDone;
  int new_number = 0;  // with kFull after lengthening: the records the file holds
  bool keeps_old = false;
};

// Thrown in place of a FileError with the disk-full code. The exchange is made inside the callback
// given to diskerr::Run, so the dialogue does not get to handle a full diskette as an ordinary
// disk error.
struct DiskFull {};

void DisketteFull(Session& s) {
  screen::Beep(s);
  screen::Normal(s);
  screen::PrintAt(s, kMessageRow, 1, "The data diskette is full.");
}

// Opens the change of one pass of resizes; false when the diskette has no
// room even for the copy of the files kept until the pass is complete (then
// nothing has been written). Other disk errors go to the dialogue.
bool OpenPass(Session& s, std::optional<change::Change>& pass, const std::vector<std::string>& names) {
  try {
    diskerr::Run(s, entry::kBatchIndex, diskerr::op::kWrite, [&] {
      try {
        pass.emplace(s, entry::kBatchIndex, names, false);
      } catch (const platform::FileError& e) {
        if (e.code() == platform::dos_error::kDiskFull) throw DiskFull{};
        throw;
      }
    });
  } catch (const DiskFull&) {
    return false;
  }
  return true;
}

// A write inside a resize: a full diskette ends the resize, every other
// error goes to the disk-error dialogue.
template <class F>
void ResizeWrite(Session& s, int identity, F&& write) {
  diskerr::Run(s, identity, diskerr::op::kWrite, [&] {
    try {
      write();
    } catch (const platform::FileError& e) {
      if (e.code() == platform::dos_error::kDiskFull) throw DiskFull{};
      throw;
    }
  });
}

// The typed digits as a number, -1 when there are none.
long Number(std::string_view text) {
  // The start value -1 tells an empty field from a typed 0. Blanks are skipped and any other
  // non-digit rejects the whole text: " 250" builds 2, 25, 250, while "2x" gives -1. Stopping at
  // 99999 keeps long input from overflowing.
  long v = -1;
  for (char c : text) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return -1;
    v = (v < 0 ? 0 : v) * 10 + (c - '0');
    if (v > 99999) return 99999;
  }
  return v;
}

// With TestMode set the keyboard is not polled at all, because the first half of the condition
// already decides.
bool StopKey(Session& s) { return s.state.TestMode == 0 && screen::PollKey(s) == s.state.LastMenuKey.key; }

void Progress(Session& s, long i, long m) {
  screen::Normal(s);
  screen::PrintAt(s, kPromptRow, 50, text::RightAligned(i, 5) + " to " + text::RightAligned(m, 5));
}

// The division drops an incomplete record at the end, and the lower limit of 0 covers a file
// shorter than its header. An account file 52 records long has 50 data records, since 2 belong to
// the header.
long DataRecords(long length, const SizedFile& f) {
  return std::max(0L, length / f.record_length - f.header_records);
}

// Compares m with the real length of the file, not with the allocated number in the header, so a
// lengthening that was stopped goes on behind the last blank record when it is run again. A file
// that already has m records takes the copying path and keeps that number. The caller must have
// opened a change that names both the file and its temporary copy.
Resize ResizeOne(Session& s, const SizedFile& f, int m) {
  ClearRow(s, kPromptRow);
  screen::PrintAt(s, kPromptRow, 20, f.caption);
  const std::string name = s.state.ModuleTable[static_cast<size_t>(f.identity)];
  const auto open = [&] {
    return diskerr::Run(s, f.identity, diskerr::op::kOpen,
                        [&] { return files::OpenRandom(s, f.identity, f.channel, f.record_length); });
  };
  const long n = DataRecords(open(), f);
  Resize r;
  if (n < m) {
    const std::string blank = BlankOf(f.identity);
    for (long i = n + 1; i <= m; ++i) {
      if (StopKey(s)) {
        r.end = Resize::End::kStopped;
        break;
      }
      try {
        // Data records follow the header records: with 2 of those and 50 data records in the file,
        // the first blank goes to record 53.
        ResizeWrite(s, f.identity, [&] { PutRecord(s, f.channel, f.header_records + i, blank); });
      } catch (const DiskFull&) {
        DisketteFull(s);
        // The file's length tells how many blanks fitted, so the caller can record the number the
        // file really holds.
        const long held = DataRecords(open(), f);
        screen::Normal(s);
        // Five digits and nine blanks cover the 14 characters that Progress wrote here.
        screen::PrintAt(s, kPromptRow, 50, text::RightAligned(held, 5) + std::string(9, ' '));
        r.end = Resize::End::kFull;
        r.new_number = static_cast<int>(held);
        break;
      }
      Progress(s, i, m);
    }
    s.files().CloseAll();
    return r;
  }

  // Shortening: the first records go to the temporary file, which then
  // takes the file's place. One left behind by a stopped shortening is
  // removed first, so nothing of it is carried into the new file.
  const std::string temporary = TemporaryName(name);
  // This count includes the header records, so they are copied as well: m = 40 with 2 header
  // records copies records 1 to 42.
  const long last = f.header_records + static_cast<long>(m);
  try {
    ResizeWrite(s, f.identity, [&] {
      // The channel is closed first, so a temporary file still open on it is not removed while in
      // use.
      s.files().Close(kTemporaryChannel);
      RemoveFile(s, temporary);
      s.files().Open(kTemporaryChannel, temporary, platform::DosFiles::Mode::kRandom, f.record_length);
    });
    for (long i = 1; i <= last; ++i) {
      if (StopKey(s)) {
        // The data file has only been read so far, so stopping leaves it whole and the unfinished
        // copy beside it.
        s.files().CloseAll();
        r.end = Resize::End::kStopped;
        return r;
      }
      const std::string record = diskerr::Run(s, f.identity, diskerr::op::kRead, [&] {
        // Both files are opened on demand for each record, so copying can go on at record i even
        // if the channels were closed since the last one.
        if (!s.files().IsOpen(f.channel)) files::OpenRandom(s, f.identity, f.channel, f.record_length);
        return s.files().Get(f.channel, i);
      });
      ResizeWrite(s, f.identity, [&] {
        if (!s.files().IsOpen(kTemporaryChannel))
          s.files().Open(kTemporaryChannel, temporary, platform::DosFiles::Mode::kRandom, f.record_length);
        PutRecord(s, kTemporaryChannel, i, record);
      });
      if (i > f.header_records) Progress(s, i - f.header_records, m);
    }
  } catch (const DiskFull&) {
    // The data file still has all its records here. Removing the partial copy gives its room back,
    // and keeps_old tells the caller to leave the allocated number alone.
    s.files().CloseAll();
    DisketteFull(s);
    diskerr::Run(s, f.identity, diskerr::op::kWrite, [&] { RemoveFile(s, temporary); });
    r.end = Resize::End::kFull;
    r.keeps_old = true;
    return r;
  }
  // This point is reached only with a complete copy, and both files are closed before one replaces
  // the other. The replacement runs outside the try block, so a disk error in it goes to the
  // dialogue and does not count as kFull.
  s.files().CloseAll();
  diskerr::Run(s, f.identity, diskerr::op::kWrite, [&] { ReplaceFile(s, temporary, name); });
  return r;
}

// kConfirm leads to the question whether the numbers are right; kLeave ends the editing loop in
// ChangeFileSizes.
enum class Edit { kConfirm, kLeave };

// Step through the rows; Last Menu goes back a row (from the first row it
// leaves), the Master Menu key skips to the confirmation.
Edit EditNumbers(Session& s, const SizeFigures& f, std::array<int, kSizedFiles>& numbers) {
  const SharedState& st = s.state;
  const std::array<std::string, 1> master = {st.MasterMenuKey.key};
  size_t i = 0;
  while (i < kSizedFiles) {
    const SizedFile& file = kSizeTable[i];
    const int row = kFirstRow + static_cast<int>(i);
    const std::string shown = std::to_string(numbers[i]);
    const screen::FieldResult r = screen::NumberEdit(s, row, file.field_column, file.field_length, shown, {}, master);
    // Whatever was typed in this row is dropped: the stored number is drawn again before going
    // back.
    if (r.key == st.LastMenuKey.key) {
      screen::Normal(s);
      screen::PrintAt(s, row, file.field_column, text::RightAligned(numbers[i], file.field_length));
      if (i == 0) return Edit::kLeave;
      --i;
      continue;
    }
    const long v = Number(r.value);
    // An empty or unreadable entry gives -1 and keeps the stored number. An unchanged number skips
    // the limits, so the user can pass a row whose allocated number lies outside them.
    if (v >= 0 && v != numbers[i]) {
      // With 120 records in use, 119 is refused and 120 accepted. A refused entry leaves i and the
      // stored number as they were, so the same row is edited again.
      if (v > file.maximum || v < f.current[i]) {
        screen::Beep(s);
        ClearRow(s, kMessageRow);
        screen::PrintAt(s, kMessageRow, 1, v > file.maximum ? "Exceeds Maximum" : "Less than currently used");
        continue;
      }
      numbers[i] = static_cast<int>(v);
    }
    ClearRow(s, kMessageRow);
    // Tested after the limits, so a number typed before the Master Menu key is checked and stored
    // like any other.
    if (r.key == st.MasterMenuKey.key) break;
    ++i;
  }
  return Edit::kConfirm;
}

}  // namespace

SizeFigures ReadSizeFigures(Session& s) {
  SizeFigures f;
  f.header = files::ReadBatchHeader(s);
  const std::vector<Int> payees = files::LoadIndexList(s, entry::kPayeeIndex, files::kMaxPayees);
  const std::vector<Int> accounts = files::LoadIndexList(s, entry::kAccountIndex, files::kMaxAccounts);
  // The session's lists are refreshed as a side effect, also when the user only displays the
  // sizes.
  s.state.PayeeList = payees;
  s.state.AccountList = accounts;
  // The first four table rows must stay in the order of files::Counted, because c serves as both
  // the row and the counter.
  for (int c = 0; c < 4; ++c) f.current[static_cast<size_t>(c)] = files::InUse(f.header, static_cast<files::Counted>(c));
  f.current[4] = files::HighestListedAccount(accounts);
  int highest_payee = 0;
  files::WalkList(payees, [&](int e) { highest_payee = std::max(highest_payee, files::PayeeOfEntry(e, s.state.PayeeFlagOffset)); });
  // Payee numbers can have gaps: three listed payees numbered 2, 5 and 9 need 9 records, not 3.
  f.current[5] = std::max(files::ListCount(payees), highest_payee);
  for (size_t i = 0; i < kSizedFiles; ++i) f.allocated[i] = f.header.Word(kSizeTable[i].allocated_word);
  return f;
}

std::string TemporaryName(std::string_view name) {
  // The last three characters are replaced without looking for a dot; a shorter name comes back
  // unchanged.
  std::string t(name);
  if (t.size() >= 3) t.replace(t.size() - 3, 3, "TMP");
  return t;
}

void DisplayFileSizes(Session& s) {
  SizeScreen(s);
  screen::LastMenuWait(s);
}

// Works in passes: edit, confirm, open the change, resize, save the header, commit. Another pass
// follows only when the user stops a resize. Finished rows have f.allocated equal to their wanted
// number by then, so the next pass skips them.
void ChangeFileSizes(Session& s) {
  SizeFigures f = SizeScreen(s);
  screen::ClearStatusRows(s);
  if (!Ask(s, "Change Allocated Number? (Y/N) ")) return;
  bool changed = false;
  if (!Ask(s, "Is your data disk backed up? (Y/N) ")) {
    ClearRow(s, kPromptRow);
    screen::PrintAt(s, kPromptRow, 20, "Please backup your data disk");
  } else {
    std::array<int, kSizedFiles> numbers = f.allocated;
    bool full = false;
    bool edit = true;
    for (;;) {
      if (edit) {
        ClearRow(s, kPromptRow);
        if (EditNumbers(s, f, numbers) == Edit::kLeave) break;
      }
      edit = true;
      if (!Ask(s, "Are all changes correct (Y/N)? ")) continue;

      // The resizes of one pass and the header that records them are one
      // change of the diskette.
      std::vector<std::string> names;
      for (size_t i = 0; i < kSizedFiles; ++i) {
        if (numbers[i] == f.allocated[i]) continue;
        const std::string& name = s.state.ModuleTable[static_cast<size_t>(kSizeTable[i].identity)];
        names.push_back(name);
        // A shortening writes the temporary file and then puts it in the data file's place, so the
        // change must know both names. ResizeOne builds the name with the same function.
        names.push_back(TemporaryName(name));
      }
      if (names.empty()) break;
      names.push_back(s.state.ModuleTable[entry::kBatchIndex]);
      std::optional<change::Change> pass;
      if (!OpenPass(s, pass, names)) {
        DisketteFull(s);
        full = true;
        break;
      }
      bool stopped = false, resized = false;
      for (size_t i = 0; i < kSizedFiles && !full; ++i) {
        if (numbers[i] == f.allocated[i]) continue;
        const Resize r = ResizeOne(s, kSizeTable[i], numbers[i]);
        if (r.end == Resize::End::kStopped) {
          stopped = true;
          break;
        }
        if (r.end == Resize::End::kFull) {
          full = true;
          // The old file stands, so the wanted number goes back to the allocated one and the
          // header word is not touched. A lengthening that ran out of room goes on below instead:
          // if 300 were wanted and 240 fit, 240 is recorded.
          if (r.keeps_old) {
            numbers[i] = f.allocated[i];
            break;
          }
          numbers[i] = r.new_number;
        }
        f.allocated[i] = numbers[i];
        f.header.SetWord(kSizeTable[i].allocated_word, static_cast<Int>(numbers[i]));
        resized = true;
      }
      // The header follows the files resized so far, also when a stopped
      // resize hands the numbers back to the user.
      if (resized) {
        // The saved header and the session's copy must agree, so the allocated words are carried
        // over right after the save.
        SaveBatchHeader(s, f.header);
        for (size_t i = 0; i < kSizedFiles; ++i)
          s.state.BatchHeader[static_cast<size_t>(kSizeTable[i].allocated_word)] = static_cast<Int>(f.allocated[i]);
      }
      // Also runs when the first resize was stopped and the header was not saved. Blank records
      // already added then count towards the file's length in the next pass.
      pass->Commit();
      changed = changed || resized;
      // A stopped resize asks again whether the numbers are right.
      if (stopped) {
        // Skipping the edit keeps the wanted numbers: Y takes up the rows that still differ, N
        // leads back to editing.
        edit = false;
        continue;
      }
      break;
    }
    if (changed) {
      ClearRow(s, kPromptRow);
      // After a full diskette the message of DisketteFull stands alone, since not every wanted
      // size was reached.
      if (!full) screen::PrintAt(s, kPromptRow, 20, "All file sizes have been changed");
      screen::Click(s);
    }
  }
  screen::CursorOff(s);
  screen::LastMenuWait(s);
}

}  // namespace tw::fileutil
