// Tallywick framework: all-or-nothing changes of a data diskette.
#include "framework/change/change.h"

#include <algorithm>
#include <filesystem>

#include "framework/diskerr/diskerr.h"
#include "framework/screen/basic.h"
#include "framework/state/module_table.h"

namespace tw::change {

// Keeps the writes to one data diskette inside a journalled change and, before the first read,
// undoes a change left unfinished. The constructors pick one drive and hand its file names to
// Begin, which starts a change there or joins the open one. From then on owner_ and open_ decide
// whether Commit, Undo and the destructor reach the disk. OpenDiskette runs Recover and turns its
// outcome into a message, after which the run goes on or ends with RunEnd.
char DriveOf(Session& s, int identity) {
  const std::string& name = s.state.ModuleTable[static_cast<size_t>(identity)];
  return s.files().DriveOf(name);
}

// The first identity fixes the drive, so the list must not be empty. Files on other drives are
// left out of the names given to Begin.
Change::Change(Session& s, std::initializer_list<int> identities, bool dialogue)
    : s_(s), identity_(*identities.begin()), drive_(DriveOf(s, identity_)) {
  std::vector<std::string> names;
  for (int id : identities)
    if (DriveOf(s, id) == drive_) names.push_back(s.state.ModuleTable[static_cast<size_t>(id)]);
  Begin(names, dialogue);
}

// With no names the drive comes from `identity`, and Begin gets an empty list.
Change::Change(Session& s, int identity, const std::vector<std::string>& names, bool dialogue)
    : s_(s), identity_(identity), drive_(names.empty() ? DriveOf(s, identity) : s.files().DriveOf(names.front())) {
  std::vector<std::string> same;
  for (const std::string& name : names)
    if (s.files().DriveOf(name) == drive_) same.push_back(name);
  Begin(same, dialogue);
}

void Change::Begin(const std::vector<std::string>& names, bool dialogue) {
  // A joined change keeps owner_ false, so its Commit and Undo just clear its own open_.
  if (s_.files().InChange(drive_)) {
    open_ = true;  // joins the change already open on this diskette
    return;
  }
  const auto begin = [&] { s_.files().BeginChange(drive_, names); };
  if (dialogue) diskerr::Run(s_, identity_, diskerr::op::kWrite, begin);
  else begin();
  // Set after BeginChange has returned. If it throws, the constructor fails and the destructor
  // does not run.
  owner_ = open_ = true;
}

Change::~Change() {
  if (!owner_ || !open_) return;
  // An exception leaving a destructor would end the program, so UndoChange runs without the
  // dialogue and its errors stop here.
  try {
    s_.files().UndoChange(drive_);
  } catch (...) {
    // The journal stays on the diskette: the next start-up undoes the change.
  }
}

void Change::Commit() {
  if (!open_) return;
  // open_ is cleared after this returns; if it throws, the destructor still undoes the change.
  if (owner_) diskerr::Run(s_, identity_, diskerr::op::kWrite, [&] { s_.files().CommitChange(drive_); });
  open_ = false;
}

void Change::ByJournal() {
  // Has an effect only before Commit or Undo, which clear open_.
  if (owner_ && open_) s_.files().CommitByJournal(drive_);
}

void Change::Undo() {
  if (!open_) return;
  if (owner_) diskerr::Run(s_, identity_, diskerr::op::kWrite, [&] { s_.files().UndoChange(drive_); });
  open_ = false;
}

Outcome Recover(Session& s, char drive) {
  platform::DosFiles& files = s.files();
  for (;;) {
    const auto lock = files.LockDrive(drive);
    if (lock == platform::DosFiles::Lock::kInUse) return Outcome::kInUse;
    if (lock == platform::DosFiles::Lock::kHeld) break;
    std::error_code ec;
    const auto dir = files.DriveDir(drive);
    if (dir && std::filesystem::is_directory(*dir, ec)) break;  // there, but cannot be locked: unguarded
    // No diskette in the drive: the disk-error dialogue asks for it, and
    // nothing is read before it is this run's.
    diskerr::Run(s, entry::kUser, diskerr::op::kOpen, [&] {
      const std::string& name = s.state.ModuleTable[entry::kUser];
      files.Close(1);
      files.Open(1, name, platform::DosFiles::Mode::kInput);
      files.Close(1);
    });
  }
  // Other locks are let go only once this drive is settled; a return with kInUse keeps them.
  if (const auto dir = files.DriveDir(drive)) files.ReleaseLocksExcept(*dir);
  const auto recovery =
      diskerr::Run(s, entry::kUser, diskerr::op::kOpen, [&] { return files.RecoverChange(drive); });
  switch (recovery) {
    case platform::DosFiles::Recovery::kUndone: return Outcome::kUndone;
    case platform::DosFiles::Recovery::kDamaged: return Outcome::kDamaged;
    default: return Outcome::kClean;
  }
}

std::vector<std::string> OutcomeMessage(Outcome outcome) {
  switch (outcome) {
    case Outcome::kUndone:
      return {"The last change to this data diskette was interrupted.",
              "It has been undone: the files are as they were before it."};
    case Outcome::kDamaged:
      return {"The record of an interrupted change on this data diskette",
              "is damaged, so the change cannot be undone.",
              "Nothing has been changed. Please use a backup copy of the diskette."};
    case Outcome::kInUse:
      return {"This data diskette is in use by another run.",
              "Nothing has been changed. Please end the other run first."};
    case Outcome::kClean: break;
  }
  return {};
}

void OpenDiskette(Session& s) {
  const Outcome outcome = Recover(s, DriveOf(s, entry::kUser));
  if (outcome == Outcome::kClean) return;
  screen::Normal(s);
  screen::ClearScreen(s);
  int row = 9;
  for (const std::string& line : OutcomeMessage(outcome)) {
    // Centres the line: 54 characters start at column 40 - 27 = 13. A very long line starts at
    // column 1.
    screen::PrintAt(s, row, std::max(1, 40 - static_cast<int>(line.size()) / 2), line);
    row += 2;
  }
  const bool go_on = outcome == Outcome::kUndone;
  const std::string_view prompt = go_on ? "Press any key to continue" : "Press any key to leave";
  screen::PrintAt(s, row + 1, 40 - static_cast<int>(prompt.size()) / 2, prompt);
  if (go_on) screen::Click(s);
  else screen::Beep(s);
  // Keys typed ahead must not dismiss the message before it is read.
  screen::FlushKeys(s);
  screen::GetKey(s);
  // The run ends here without writing: not even the exit module is asked for.
  if (!go_on) throw RunEnd{1};
  screen::ClearScreen(s);
}

}  // namespace tw::change
