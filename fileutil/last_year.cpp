// fileutil: "Delete Last Year's Transactions".
#include "fileutil/last_year.h"

#include <string>

#include "fileutil/frame.h"
#include "fileutil/writes.h"
#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/data_file.h"
#include "framework/files/transactions.h"
#include "framework/screen/basic.h"
#include "framework/text/text.h"
#include "framework/screen/input.h"

namespace tw::fileutil {

namespace {

constexpr int kQuestionRow = 22;

// A question at row 22, its answer at column `col`; true for Y (echoed).
bool Ask(Session& s, std::string_view question, int col) {
  ClearRow(s, kQuestionRow);
  screen::PrintAt(s, kQuestionRow, 1, question);
  if (screen::AskYesNo(s, kQuestionRow, col) != "Y") return false;
  screen::Normal(s);
  screen::PrintAt(s, kQuestionRow, col, "Y");
  return true;
}

// Moves `count` records of `file` from record `from` down to record `to`,
// one at a time, with the counter at row/column 38.
void MoveDown(Session& s, files::DataFile& file, long from, long to, long count, int row) {
  file.Open();
  for (long i = 1; i <= count; ++i) {
    const std::string record = file.ReadRaw(from + i - 1);
    screen::Normal(s);
    screen::PrintAt(s, row, 38, text::RightAligned(i, 5) + " of " + text::RightAligned(count, 5));
    diskerr::Run(s, file.Identity(), diskerr::op::kWrite, [&] {
      if (!s.files().IsOpen(file.Channel())) file.Open();
      PutRecord(s, file.Channel(), to + i - 1, record);
    });
  }
  file.Close();
}

}  // namespace

void DeleteLastYear(Session& s) {
  s.files().CloseAll();
  files::BatchHeader h = files::ReadBatchHeader(s);
  const int first_transaction = h.Word(1), first_batch = h.Word(4);
  const int next_transaction = h.Word(5), next_batch = h.Word(8);
  if (first_batch == 1 || first_transaction == 1) {
    screen::Normal(s);
    screen::PrintAt(s, 22, 1, "No transactions from last year!");
    screen::Click(s);
    screen::CursorOff(s);
    screen::LastMenuWait(s);
    return;
  }

  files::TransactionFile transactions(s);
  files::BatchFile batches(s);
  // Counters that do not describe the files would move records that are
  // not there over ones that are: such a header is refused before anything
  // is written.
  const bool sound = first_transaction >= 1 && first_batch >= 1 && next_transaction >= first_transaction &&
                     next_batch >= first_batch && next_transaction - 1 <= transactions.OpenRecordCount() &&
                     next_batch - 1 <= batches.OpenRecordCount() - files::kBatchHeaderRecords;
  transactions.Close();
  batches.Close();
  if (!sound) {
    screen::Normal(s);
    screen::PrintAt(s, 22, 1, "The counters of BAT0.IDX do not match the files: nothing was moved.");
    screen::Beep(s);
    screen::CursorOff(s);
    screen::LastMenuWait(s);
    return;
  }

  screen::ClearStatusRows(s);
  if (!Ask(s, "Do you want to delete last year's transactions? (Y/N) ", 56)) return;
  if (!Ask(s, "Is your data disk backed up? (Y/N) ", 36)) return;
  ClearRow(s, kQuestionRow);

  // The move and the new counters are one change: until it is complete the
  // header describes the old layout, so a stop in between undoes it all.
  change::Change change(s, {entry::kTransactions, entry::kBatchIndex});
  // The progress rows hold the menu's description: clear them first.
  screen::Normal(s);
  ClearRow(s, 19);
  ClearRow(s, 21);
  screen::PrintAt(s, 19, 20, "Transaction file");
  MoveDown(s, transactions, first_transaction, 1, next_transaction - first_transaction, 19);
  screen::Normal(s);
  screen::PrintAt(s, 21, 20, "Batch file");
  MoveDown(s, batches, files::kBatchHeaderRecords + first_batch, files::kBatchHeaderRecords + 1,
           next_batch - first_batch, 21);

  h.SetWord(5, static_cast<Int>(next_transaction - first_transaction + 1));
  h.SetWord(1, 1);
  h.SetWord(8, static_cast<Int>(next_batch - first_batch + 1));
  h.SetWord(4, 1);
  SaveBatchHeader(s, h);
  change.Commit();
  for (int w : {1, 4, 5, 8}) s.state.BatchHeader[static_cast<size_t>(w)] = h.Word(w);
  screen::CursorOff(s);
  screen::LastMenuWait(s);
}

}  // namespace tw::fileutil
