// Tallywick platform layer: the DOS file model on Linux.
//
// Names are DOS names: an optional drive prefix "A:".."H:" and a file name.
// Each drive letter maps to a directory; a name without prefix is on the
// current drive. Names are matched case-insensitively on disk, so files
// copied from old media in either case open. Files are used through channel
// numbers 1..15, as sequential files (input, output, append) or as
// random-access files of fixed record length. The character devices "SCRN:",
// "LPT1:" and "LPT2:" open like files.
//
// Every failure is a FileError carrying the DOS error number (see
// docs/ARCHITECTURE.md for how each errno maps). A fault-injection seam fails
// the n-th operation on a named file with a chosen number, so every disk-error
// dialogue can be driven from a test.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_error.h"
#include "platform/new_files.h"

namespace tw::platform {

class TextScreen;

// Thrown by a file operation once a simulated crash has stopped the machine
// (see DosFiles::CrashAfter). Not a std::exception: nothing in a module may
// catch it and go on.
struct SimulatedCrash {};

// The name of the change journal in a diskette's directory. A leading dot
// is no DOS name, so no DOS file name ever reaches it.
inline constexpr std::string_view kJournalName = ".tallywick-journal";
// The redo log of a diskette held for a run: the record writes of committed
// changes whose files are not synced yet (see CommitChange).
inline constexpr std::string_view kRedoLogName = ".tallywick-redo";

class DosFiles {
 public:
  enum class Mode { kInput, kOutput, kAppend, kRandom };
  static constexpr int kMaxChannel = 15;

  DosFiles();
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // --- Configuration -------------------------------------------------------
  void SetDrive(char letter, std::filesystem::path dir);
  void ClearDrive(char letter);
  std::optional<std::filesystem::path> DriveDir(char letter) const;
  void SetCurrentDrive(char letter);
  char CurrentDrive() const { return current_drive_; }
  // Where program files live: "NAME.EXE" without a drive is the executable
  // "name" (lower case) in this folder.
  void SetProgramDir(std::filesystem::path dir) { program_dir_ = std::move(dir); }
  const std::filesystem::path& ProgramDir() const { return program_dir_; }
  // Printer n (1 or 2): a device or spool file path, or "|command args" to
  // pipe the output into a command started without a shell. Empty: none.
  void SetPrinter(int n, std::string target);
  const std::string& Printer(int n) const;
  // How long a printer may take no output (or a printer command may take to
  // end once its output is complete) before it counts as not available.
  void SetPrinterTimeout(std::chrono::milliseconds timeout) { printer_timeout_ = timeout; }
  std::chrono::milliseconds PrinterTimeout() const { return printer_timeout_; }
  void AttachScreen(TextScreen* screen) { screen_ = screen; }

  // --- Files ---------------------------------------------------------------
  void Open(int channel, std::string_view name, Mode mode, int record_length = 128);
  void Close(int channel);
  // Ends the output of a device channel and says whether it printed: a
  // printer command must take all of it and end with exit status 0, or this
  // throws FileError 25 and, called again, starts the command over with the
  // whole output. Other channels have nothing to finish.
  void Finish(int channel);
  void CloseAll();
  bool IsOpen(int channel) const;

  // Random access. Records count from 1; a read past the end gives a blank
  // (zero) record.
  void Get(int channel, long record, std::span<uint8_t> out);
  std::string Get(int channel, long record);
  // Records first .. first + count - 1, each read as one Get (one operation,
  // a record past the end all zeros), handed to `visit` in order. A file
  // whose image is not loaded is read in blocks straight from the disk, so a
  // pass over a whole file holds no copy of it. `visit` must not write to
  // the file.
  static constexpr size_t kReadBlock = 64 * 1024;
  void GetRecords(int channel, long first, long count,
                  const std::function<void(long record, std::span<const uint8_t> bytes)>& visit);
  // The same handed on in runs: `records` records from `record` on, their
  // bytes one after the other, so a caller decodes a block with one call.
  // Each record is still one operation: when one fails, the records before
  // it are handed on first.
  void GetRecordRuns(int channel, long first, long count,
                     const std::function<void(long record, long records, std::span<const uint8_t> bytes)>& visit);
  void Put(int channel, long record, std::span<const uint8_t> data);
  void Put(int channel, long record, std::string_view data);
  long Lof(int channel);  // length in bytes
  int RecordLength(int channel) const;

  // Sequential output: text as given, or a line ending in CR LF. Output to a
  // disk file is gathered in memory and written in large blocks: when the
  // block is full, by Flush, at Close, and before a failure of the channel
  // is reported, so the disk holds every byte printed before the failure.
  // Devices are written at once.
  void Print(int channel, std::string_view text);
  void PrintLine(int channel, std::string_view text);
  // Sequential input: the next line without its end, or nothing at the end.
  std::optional<std::string> LineInput(int channel);
  bool Eof(int channel);
  // Output width of a device channel: a CR LF is put in after that many
  // characters of one line. 0 or 255: no limit.
  void SetWidth(int channel, int width);
  // Writes what a sequential disk file holds in memory. A failure keeps the
  // unwritten bytes for the next attempt (the next Print, Flush or Close).
  void Flush(int channel);
  // Flush of every channel, as before waiting for a key: a failure is left
  // for the channel's next operation to report.
  void FlushAll() noexcept;
  // Bytes a disk-file channel gathers before it writes them; 0 writes each
  // Print at once.
  static constexpr size_t kOutputBlock = 64 * 1024;
  void SetOutputBlock(size_t bytes) { output_block_ = bytes; }

  void Kill(std::string_view name);
  void Rename(std::string_view from, std::string_view to);

  // The host path a DOS name stands for (matched case-insensitively when the
  // file exists). Throws FileError for a bad name or an unavailable drive.
  std::filesystem::path Resolve(std::string_view name) const;
  // The drive letter of a name (its prefix, or the current drive).
  char DriveOf(std::string_view name) const;

  // --- Changes -------------------------------------------------------------
  // A change makes the writes to the files of one drive's directory all or
  // nothing. What a change is about to overwrite goes to the journal
  // kJournalName in the same directory first: for a record write, the old
  // bytes of the 512-byte blocks it covers and the file's old length; for an
  // operation on a whole file (emptied, created, deleted, renamed, appended
  // to), the whole old contents or the fact that it did not exist. Record
  // writes are held in memory (reads of the file see them) until the journal
  // entries that cover them are synced: at Commit, or before an operation
  // that goes to the disk at once. Commit then syncs the changed files and
  // deletes the journal. A journal found later is played back
  // (RecoverChange), which puts every journaled byte and length back as it
  // was. A directory that this run has not locked (a system folder other
  // runs share) is locked for the change only, waiting briefly for another
  // run's change to end.
  //
  // A change of a diskette this run holds (LockDrive) that only wrote
  // records commits through the redo log kRedoLogName instead: its new bytes
  // go to the log with one sync, then to the files, which are synced later,
  // together: when the run lets go of the diskette, before a change that
  // needs the journal, before a write outside a change to a file the log
  // names, and when the log grows past kRedoLogLimit. Until then the log is
  // what makes the change durable: RecoverChange (and a later commit)
  // writes every record that checks out to the files again, which is
  // harmless when they hold it already and completes them after a power cut.
  // A log left by the program before (the programs of a run exec each other)
  // or by a run that stopped is settled by RecoverChange.
  static constexpr uint64_t kRedoLogLimit = 1024 * 1024;
  void BeginChange(char drive, const std::vector<std::string>& names = {});
  void CommitChange(char drive);
  // Puts every file of an open change back as it was and ends the change.
  void UndoChange(char drive);
  // The open change commits through the journal even if it only writes
  // records: a stop in it undoes it rather than completing it.
  void CommitByJournal(char drive);
  bool InChange(char drive) const;

  enum class Recovery {
    kNone,     // no journal: nothing to do
    kCleared,  // a journal of a change that had written nothing: removed
    kUndone,   // an unfinished change was played back
    kDamaged,  // the journal cannot be trusted: nothing was touched
  };
  Recovery RecoverChange(char drive);
  // Syncs (files and directories) and journal bytes written since this
  // file model began: what a change costs the disk.
  long SyncCount() const { return sync_count_; }
  long JournalBytes() const { return journal_bytes_; }
  // How long BeginChange waits for another run's change of a shared
  // directory before it gives up with error 71.
  void SetChangeLockWait(std::chrono::milliseconds wait) { change_lock_wait_ = wait; }

  // --- Diskette lock --------------------------------------------------------
  // An advisory lock on a drive's directory, held while this process and the
  // programs it execs run (the descriptor is inherited across exec).
  enum class Lock { kHeld, kInUse, kUnavailable };
  Lock LockDrive(char drive);
  // Takes over a lock descriptor inherited from the program before; false
  // when it is not a held lock on `dir`.
  bool AdoptLock(const std::filesystem::path& dir, int fd);
  // Lets go of every lock but the one of `keep` (empty: all).
  void ReleaseLocksExcept(const std::filesystem::path& keep = {});
  // Held locks: directory and descriptor, to hand on to the next program.
  std::map<std::filesystem::path, int> Locks() const { return locks_; }

  // --- Fault injection -----------------------------------------------------
  // Operations on `file` (its name without drive, any case) count from 1;
  // operations nth .. nth + times - 1 fail with `error` before touching the
  // disk.
  void InjectFault(std::string_view file, long nth, int error, long times = 1);
  void ClearFaults();
  long OperationCount(std::string_view file) const;

  // Crash simulation. Every write, length change, creation, deletion,
  // rename and sync that reaches the disk is one disk step. After `steps`
  // of them the machine stops: the next step and every file operation after
  // it throw SimulatedCrash. With `power_cut`, the stop also loses what a
  // power cut may lose: file contents not synced since their last change
  // and directory entries not synced since theirs. A nonzero `seed` makes
  // the loss partial: each file's unsynced contents and each unsynced
  // directory entry is kept or lost by its own draw.
  void CrashAfter(long steps, bool power_cut = false, unsigned seed = 0);
  long DiskSteps() const { return disk_steps_; }
  // Stops the machine now, as the next disk step would.
  void StopNow();
  bool Crashed() const { return crashed_; }

 private:
  struct Channel;
  Channel& Use(int channel, std::string_view op);
  void Step(const std::string& key);
  // Operation `n` of `key`: a failure armed for it is thrown (with none
  // armed, the usual case, nothing is looked up: every printed line is one).
  void Step(const std::string& key, long n) {
    if (!faults_.empty()) ArmedFault(key, n);
  }
  void ArmedFault(const std::string& key, long n);
  void WriteDevice(Channel& ch, std::string_view bytes);
  void PrintText(int channel, std::string_view text, std::string_view end);
  void WriteRaw(Channel& ch, std::string_view bytes);
  void FlushPending(Channel& ch);
  int WriteAllTimed(int fd, std::string_view bytes) const;
  void ConnectPrinter(Channel& ch);
  bool StopPrinter(Channel& ch, bool kill = false);
  void EnsureLoaded(Channel& ch);
  void ReopenForWriting(Channel& ch);
  void EnsureInput(Channel& ch);

  // Disk steps: every mutation of the disk goes through these.
  void DiskStep(const std::filesystem::path& path);
  void Alive() const {
    if (crashed_) throw SimulatedCrash{};
  }
  void WriteAt(int fd, const std::filesystem::path& path, long offset, const void* data, size_t size);
  void Truncate(int fd, const std::filesystem::path& path, long length);
  void SyncFile(const std::filesystem::path& path);
  void SyncDir(const std::filesystem::path& dir);
  void Unlink(const std::filesystem::path& path);
  void RenamePath(const std::filesystem::path& from, const std::filesystem::path& to);
  // A new file gets `mode` (then the umask): kNewFileMode unless it holds
  // copies of the books.
  int CreateOpen(const std::filesystem::path& path, int flags, mode_t mode = kNewFileMode);
  void Track(const std::filesystem::path& path);
  void PowerCut();

  // Changes.
  struct JournalEntry {
    std::string name;  // file name within the directory
    bool existed = false;
    uint64_t old_length = 0;  // the file's length when the change began
    uint64_t offset = 0;      // where `content` stood in the old file
    std::string content;      // old bytes (the whole file: offset 0, old_length bytes)
  };
  // What the change has journaled of one file.
  struct Journaled {
    bool existed = false;
    uint64_t old_length = 0;
    bool whole = false;            // all of it: nothing more to journal
    std::set<uint64_t> blocks;     // 512-byte blocks whose old bytes are journaled
  };
  struct HeldWrite {
    uint64_t offset;
    std::string bytes;
  };
  struct Change {
    std::filesystem::path dir;
    std::vector<JournalEntry> entries;  // every entry, written or staged
    std::map<std::filesystem::path, Journaled> journaled;
    std::string staged;        // entries not yet written to the journal
    uint32_t staged_count = 0;
    uint32_t count = 0;        // entries the header counts
    // Record writes held until the journal covering them is synced.
    std::map<std::filesystem::path, std::vector<HeldWrite>> held;
    std::set<std::filesystem::path> written;  // files changed on the disk
    int fd = -1;       // the journal
    int lock_fd = -1;  // the directory's lock for this change only
    bool synced = false;       // the journal has counted entries on the disk
    bool dir_changed = false;  // a file was created, deleted or renamed
    bool logged = false;       // committed in the redo log: its writes must reach the files
    bool by_journal = false;   // never through the redo log (CommitByJournal)
    uint64_t salt = 0;
    uint64_t hash = 0;
    uint64_t end = 512;  // end of the entries written
  };
  Change* ChangeOf(const std::filesystem::path& file);
  void FlushOutputOf(Change& c);
  // Before an operation that goes to the disk at once: journals the file
  // (whole, or only its length for an append) and settles the change.
  void Touch(const std::filesystem::path& file, bool length_only = false);
  // Before a record write: stages the old bytes of the blocks it covers.
  // The change, or null when the file is in none (the write goes out at once).
  Change* TouchRange(const std::filesystem::path& file, uint64_t offset, size_t size);
  void Stage(Change& c, const std::filesystem::path& path, Journaled& j, uint64_t offset, std::string content);
  void Settle(Change& c);
  void WriteJournal(Change& c);
  void ApplyHeld(Change& c);
  // The held writes of one file in order, those that follow each other on
  // the file joined into one run.
  static void ForEachRun(const std::vector<HeldWrite>& writes,
                         const std::function<void(uint64_t offset, const std::string& bytes)>& visit);
  // Record writes held for `path`, laid over bytes read from the disk at
  // `offset`; `have` grows to cover them.
  void Overlay(const std::filesystem::path& path, uint64_t offset, uint8_t* bytes, size_t size, size_t& have);
  const std::vector<HeldWrite>* HeldFor(const std::filesystem::path& path);
  void PlayBack(const std::filesystem::path& dir, const std::vector<JournalEntry>& entries);
  void CloseChannelsIn(const std::filesystem::path& dir);
  // Drops the images of random files in `dir` (they may show writes an
  // undo threw away); the channels stay open and read the disk again.
  void ForgetImagesIn(const std::filesystem::path& dir);
  // The redo log (dos_redo.cpp).
  struct RedoLog {
    int fd = -1;
    uint64_t salt = 0;
    uint64_t end = 0;    // end of the records that check out
    uint64_t count = 0;  // records
    bool fresh = false;  // created by this run: its directory entry is not synced yet
    std::set<std::filesystem::path> unsynced;  // files its records wrote, not synced since
  };
  // Whether a commit of `c` can go through the redo log.
  bool CanCommitByLog(const Change& c) const;
  void CommitByLog(Change& c);
  // The log of `dir`: this run's, or one found on the disk (its records
  // written to the files again), or a new one when `create`; null if none.
  RedoLog* LogOf(const std::filesystem::path& dir, bool create);
  // Syncs the files the log names, then empties the log or removes it.
  void SettleLog(const std::filesystem::path& dir, bool remove);
  // Before a write outside a change: the log must not name the file.
  void SettleLogFor(const std::filesystem::path& file);
  void SettleLogsAtEnd() noexcept;
  std::filesystem::path DirKey(char drive) const;
  int LockForChange(const std::filesystem::path& dir);
  void DropChangeLocks();

  std::array<std::unique_ptr<Channel>, kMaxChannel + 1> channels_;
  std::array<std::optional<std::filesystem::path>, 8> drives_;
  char current_drive_ = 'A';
  std::filesystem::path program_dir_;
  std::array<std::string, 2> printers_;
  std::chrono::milliseconds printer_timeout_{30000};
  TextScreen* screen_ = nullptr;
  size_t output_block_ = kOutputBlock;

  struct Fault {
    long first, last;
    int error;
  };
  std::map<std::string, std::vector<Fault>> faults_;
  std::map<std::string, long> op_counts_;

  std::map<std::filesystem::path, std::unique_ptr<Change>> changes_;
  std::map<std::filesystem::path, int> locks_;
  std::map<std::filesystem::path, RedoLog> logs_;

  long sync_count_ = 0;
  long journal_bytes_ = 0;
  std::chrono::milliseconds change_lock_wait_{5000};

  long disk_steps_ = 0;
  long crash_after_ = -1;
  bool power_cut_ = false;
  unsigned cut_seed_ = 0;
  bool crashed_ = false;
  struct Durable {
    bool exists = false;
    std::string content;
  };
  std::map<std::filesystem::path, Durable> durable_;  // power-cut model
};

}  // namespace tw::platform
