// Tallywick framework: all-or-nothing changes of a data diskette.
// Every write to a data diskette is part of a change. A change journals what
// it writes over (old bytes, old lengths) before the writes reach the disk
// and deletes the journal once the new contents are on the disk (see
// DosFiles::BeginChange), so a run that stops at any moment leaves a
// diskette that the next start-up puts back exactly as it was before the
// change; a completed change stays.
//
//   change::Change c(s, {entry::kTransactions, entry::kBatchIndex});
//   ... write records, lengthen or shorten files, write the header ...
//   c.Commit();
//
// Leaving the scope without Commit (an exception, a module switch) undoes
// the change at once. A Change opened while another is open on the same
// diskette joins it: only the outermost one commits or undoes, so the
// framework's writers (user record, indexes, header) can sit inside a
// module's larger change.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/state/session.h"

namespace tw::change {

// The drive of the file of module-table entry `identity` (its prefix, or
// the current drive).
char DriveOf(Session& s, int identity);

class Change {
 public:
  // Opens a change on the drive of the files `identities` (module-table
  // indexes, at least one) and starts its journal at once. A disk error
  // there (a disk too full for the journal, a shared folder another run
  // keeps changing) goes to the disk-error dialogue of the first file before
  // anything is written; with `dialogue` false it is thrown to the caller
  // instead.
  Change(Session& s, std::initializer_list<int> identities, bool dialogue = true);
  // The same for files named as DOS names on one drive (a time log on a
  // chosen drive, a temporary file); `identity` names them in the dialogue.
  Change(Session& s, int identity, const std::vector<std::string>& names, bool dialogue = true);
  ~Change();
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;

  // Makes the change durable and ends it (a joined change: nothing).
  void Commit();
  // Undoes the change now and ends it.
  void Undo();
  // A rewrite of many records (a new year) commits through the journal, so
  // a run stopped in it finds it undone, not completed; an ordinary change
  // of records commits through the diskette's redo log.
  void ByJournal();
  bool Owner() const { return owner_; }

 private:
  void Begin(const std::vector<std::string>& names, bool dialogue);

  Session& s_;
  int identity_;
  char drive_;
  bool owner_ = false;
  bool open_ = false;
};

enum class Outcome {
  kClean,    // nothing was waiting
  kUndone,   // an interrupted change was undone
  kDamaged,  // the journal is damaged: nothing was touched
  kInUse,    // another run has the diskette: nothing was touched
};

// Locks the diskette in `drive` for this run (letting go of any other
// diskette's lock) and plays back an interrupted change found on it. No
// screen output. Disk errors go to the disk-error dialogue of USR0.DAT.
Outcome Recover(Session& s, char drive);

// What start-up and every writing module call before their first read of
// the data diskette: Recover, then a short message when a change was undone
// (a key goes on); a damaged journal or a diskette in use is explained and
// the run ends at once (RunEnd with status 1) without a write.
void OpenDiskette(Session& s);

// The lines of the message for an outcome (empty for kClean).
std::vector<std::string> OutcomeMessage(Outcome outcome);

}  // namespace tw::change
