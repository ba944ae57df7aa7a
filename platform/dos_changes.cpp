// Tallywick platform layer: all-or-nothing changes, the diskette lock and
// the crash simulation of the DOS file model.
//
// The journal of a change (kJournalName in the changed directory):
//   bytes 0..511   header: "TWJOURNL", version word (32 bits), entry count
//                  (32 bits), salt, end of the entries, checksum of the
//                  entries, checksum of the header (64 bits each, little-
//                  endian); the rest of the sector is zero
//   from byte 512  the entries: name length (32 bits), name, 1 if the file
//                  existed, its old length (64 bits), the offset and the
//                  length (64 bits each) of the old bytes that follow. A
//                  file has an entry for its old length when first touched
//                  and one for each run of 512-byte blocks a record write
//                  first covers, or one with its whole contents.
// The entries are written and synced before the header that counts them, so
// a header of zeros (or a journal shorter than its header) belongs to a
// change that never wrote a data file, and a header that checks out names
// exactly the entries that must be played back. A checksum that fails, a
// header that is neither zero nor sound, or entries that end early mark a
// damaged journal: it is refused and the files are left as they are.
// Journals of whole files (version 1) are still played back.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

#include "platform/dos_files.h"
#include "platform/journal_bytes.h"
#include "platform/new_files.h"

namespace tw::platform {

namespace fs = std::filesystem;
using namespace dos_error;
using journal::GetLe;
using journal::Hash;
using journal::PutLe;
using journal::ReadWhole;
using journal::SoundName;

namespace {

constexpr size_t kHeaderSize = 512;
constexpr std::string_view kMagic = "TWJOURNL";
constexpr uint32_t kVersion = 2;           // entries of old bytes at an offset
constexpr uint32_t kWholeFileVersion = 1;  // entries of whole files, still played back
constexpr size_t kHeaderFields = 40;  // bytes covered by the header checksum

std::string Header(uint32_t count, uint64_t salt, uint64_t end, uint64_t entries_hash) {
  std::string h(kMagic);
  PutLe(h, kVersion, 4);
  PutLe(h, count, 4);
  PutLe(h, salt, 8);
  PutLe(h, end, 8);
  PutLe(h, entries_hash, 8);
  PutLe(h, Hash(salt, h), 8);
  h.resize(kHeaderSize, '\0');
  return h;
}

}  // namespace

// --- Disk steps and the crash simulation ----------------------------------------

void DosFiles::CrashAfter(long steps, bool power_cut, unsigned seed) {
  crash_after_ = steps;
  power_cut_ = power_cut;
  cut_seed_ = seed;
  crashed_ = false;
  disk_steps_ = 0;
  durable_.clear();
}

void DosFiles::StopNow() {
  if (crashed_) return;
  crashed_ = true;
  if (power_cut_) PowerCut();
  DropChangeLocks();
}

// A stopped machine holds no lock, as a process that died holds none: not
// a change's, nor its diskettes'.
void DosFiles::DropChangeLocks() {
  for (auto& [dir, c] : changes_) {
    if (c->lock_fd >= 0) ::close(c->lock_fd);
    c->lock_fd = -1;
  }
  for (const auto& [dir, fd] : locks_) ::close(fd);
  locks_.clear();
}

void DosFiles::Track(const fs::path& path) {
  if (!power_cut_ || durable_.count(path)) return;
  Durable d;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return;
  if (auto bytes = ReadWhole(path); bytes && fs::exists(path, ec)) {
    d.exists = true;
    d.content = std::move(*bytes);
  }
  durable_[path] = std::move(d);
}

void DosFiles::DiskStep(const fs::path& path) {
  Alive();
  if (crash_after_ >= 0 && disk_steps_ >= crash_after_) {
    crashed_ = true;
    if (power_cut_) PowerCut();
    DropChangeLocks();
    throw SimulatedCrash{};
  }
  ++disk_steps_;
  Track(path);
  // The journal's and the log's own operations can be made to fail like
  // any file's.
  if (const std::string name = path.filename().string(); name == kJournalName || name == kRedoLogName) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Step(key);
  }
}

void DosFiles::PowerCut() {
  std::mt19937 draw(cut_seed_);
  for (const auto& [path, d] : durable_) {
    std::error_code ec;
    const bool exists_now = fs::exists(path, ec);
    // What survives: the state at the last sync, or (partial loss, by draw)
    // the state of the moment.
    const bool keep_entry = cut_seed_ != 0 && (draw() & 1) != 0;
    const bool keep_content = cut_seed_ != 0 && (draw() & 1) != 0;
    const bool exists = keep_entry ? exists_now : d.exists;
    if (!exists) {
      fs::remove(path, ec);
      continue;
    }
    if (keep_content && exists_now) continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(d.content.data(), static_cast<std::streamsize>(d.content.size()));
  }
}

void DosFiles::WriteAt(int fd, const fs::path& path, long offset, const void* data, size_t size) {
  DiskStep(path);
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(DosErrorFromErrno(errno), path.filename().string());
    }
    done += static_cast<size_t>(n);
  }
}

void DosFiles::Truncate(int fd, const fs::path& path, long length) {
  DiskStep(path);
  if (::ftruncate(fd, static_cast<off_t>(length)) != 0)
    throw FileError(DosErrorFromErrno(errno), path.filename().string());
}

void DosFiles::SyncFile(const fs::path& path) {
  DiskStep(path);
  ++sync_count_;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(DosErrorFromErrno(errno), path.filename().string());
  // The data and what it takes to read it back (the length); timestamps
  // need not wait for the disk.
  const int rc = ::fdatasync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0) throw FileError(DosErrorFromErrno(err), path.filename().string());
  if (auto it = durable_.find(path); it != durable_.end())
    if (auto bytes = ReadWhole(path)) it->second.content = std::move(*bytes);
}

void DosFiles::SyncDir(const fs::path& dir) {
  DiskStep(dir);
  ++sync_count_;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(DosErrorFromErrno(errno), dir.string());
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0 && err != EINVAL) throw FileError(DosErrorFromErrno(err), dir.string());
  std::error_code ec;
  for (auto& [path, d] : durable_)
    if (path.parent_path() == dir) d.exists = fs::exists(path, ec);
}

void DosFiles::Unlink(const fs::path& path) {
  DiskStep(path);
  if (::unlink(path.c_str()) != 0) throw FileError(DosErrorFromErrno(errno), path.filename().string());
}

void DosFiles::RenamePath(const fs::path& from, const fs::path& to) {
  DiskStep(from);
  Track(to);
  if (::rename(from.c_str(), to.c_str()) != 0) throw FileError(DosErrorFromErrno(errno), from.filename().string());
  // The contents travel with the file; its new name is durable only once
  // the directory is synced.
  if (auto a = durable_.find(from); a != durable_.end()) durable_[to].content = a->second.content;
}

int DosFiles::CreateOpen(const fs::path& path, int flags, mode_t mode) {
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  if ((!exists && (flags & O_CREAT)) || (exists && (flags & O_TRUNC))) DiskStep(path);
  return ::open(path.c_str(), flags, mode);
}

// --- Changes ----------------------------------------------------------------------

fs::path DosFiles::DirKey(char drive) const {
  const auto dir = DriveDir(drive);
  if (!dir) throw FileError(kNotReady, std::string{drive, ':'});
  std::error_code ec;
  fs::path key = fs::weakly_canonical(*dir, ec);
  return ec ? *dir : key;
}

void DosFiles::CommitByJournal(char drive) {
  const auto dir = DriveDir(drive);
  if (!dir || changes_.empty()) return;
  if (auto it = changes_.find(DirKey(drive)); it != changes_.end()) it->second->by_journal = true;
}

bool DosFiles::InChange(char drive) const {
  const auto dir = DriveDir(drive);
  if (!dir || changes_.empty()) return false;
  return changes_.count(DirKey(drive)) > 0;
}

DosFiles::Change* DosFiles::ChangeOf(const fs::path& file) {
  if (changes_.empty()) return nullptr;
  std::error_code ec;
  fs::path dir = fs::weakly_canonical(file.parent_path(), ec);
  if (ec) dir = file.parent_path();
  auto it = changes_.find(dir);
  return it == changes_.end() ? nullptr : it->second.get();
}

void DosFiles::Stage(Change& c, const fs::path& path, Journaled& j, uint64_t offset, std::string content) {
  JournalEntry e;
  e.name = path.filename().string();
  e.existed = j.existed;
  e.old_length = j.old_length;
  e.offset = offset;
  e.content = std::move(content);
  PutLe(c.staged, e.name.size(), 4);
  c.staged += e.name;
  c.staged += static_cast<char>(e.existed ? 1 : 0);
  PutLe(c.staged, e.old_length, 8);
  PutLe(c.staged, e.offset, 8);
  PutLe(c.staged, e.content.size(), 8);
  c.staged += e.content;
  ++c.staged_count;
  c.entries.push_back(std::move(e));
}

void DosFiles::Touch(const fs::path& file, bool length_only) {
  Change* c = ChangeOf(file);
  if (!c) SettleLogFor(file);
  if (!c || file.filename() == kJournalName) return;
  const fs::path path = c->dir / file.filename();
  auto it = c->journaled.find(path);
  const bool known = it != c->journaled.end();
  if (!known || (!length_only && !it->second.whole)) {
    // Record writes held for the file go to it first, so the copy and the
    // operation that follows see them in order.
    Settle(*c);
    std::error_code ec;
    Journaled fresh;
    Journaled& j = known ? it->second : fresh;
    if (!known && fs::exists(path, ec)) {
      j.existed = true;
      j.old_length = static_cast<uint64_t>(fs::file_size(path, ec));
    }
    if (!fs::exists(path, ec)) c->dir_changed = true;  // created (or renamed to)
    if (!j.existed) {
      Stage(*c, path, j, 0, {});
      j.whole = true;
    } else if (length_only) {
      Stage(*c, path, j, 0, {});
    } else {
      auto content = ReadWhole(path);
      if (!content) throw FileError(kDeviceIo, path.filename().string());
      // Past the old length nothing needs keeping: the file is cut there.
      if (content->size() > j.old_length) content->resize(static_cast<size_t>(j.old_length));
      Stage(*c, path, j, 0, std::move(*content));
      j.whole = true;
    }
    if (!known) c->journaled[path] = j;
  }
  // What follows goes to the disk at once: the journal first.
  Settle(*c);
  c->written.insert(path);
}

DosFiles::Change* DosFiles::TouchRange(const fs::path& file, uint64_t offset, size_t size) {
  Change* c = ChangeOf(file);
  if (!c) {
    SettleLogFor(file);
    return nullptr;
  }
  const fs::path path = c->dir / file.filename();
  auto it = c->journaled.find(path);
  if (it == c->journaled.end()) {
    Journaled j;
    std::error_code ec;
    if (fs::exists(path, ec)) {
      j.existed = true;
      j.old_length = static_cast<uint64_t>(fs::file_size(path, ec));
    } else {
      j.whole = true;
    }
    it = c->journaled.emplace(path, j).first;
    // The old length (or that the file was not there) even when no old
    // byte is written over: an append is undone by cutting the file.
    Stage(*c, path, it->second, 0, {});
  }
  Journaled& j = it->second;
  const uint64_t end = std::min<uint64_t>(offset + size, j.old_length);
  if (j.whole || offset >= end) return c;
  // The old bytes of each block not journaled yet, a run of new blocks as
  // one entry. No held write covers them (a held write's blocks are
  // journaled), so the disk has them as they were.
  constexpr uint64_t kBlock = 512;
  const fs::path& p = path;
  uint64_t run_from = 0, run_to = 0;
  const auto flush = [&] {
    if (run_to <= run_from) return;
    std::string old(static_cast<size_t>(run_to - run_from), '\0');
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError(DosErrorFromErrno(errno), p.filename().string());
    size_t done = 0;
    while (done < old.size()) {
      const ssize_t n = ::pread(fd, old.data() + done, old.size() - done, static_cast<off_t>(run_from + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done != old.size()) throw FileError(kDeviceIo, p.filename().string());
    Stage(*c, p, j, run_from, std::move(old));
  };
  for (uint64_t b = offset / kBlock; b * kBlock < end; ++b) {
    if (!j.blocks.insert(b).second) {
      flush();
      run_from = run_to = 0;
      continue;
    }
    const uint64_t from = b * kBlock, to = std::min(from + kBlock, j.old_length);
    if (run_to != from) {
      flush();
      run_from = from;
    }
    run_to = to;
  }
  flush();
  return c;
}

void DosFiles::Settle(Change& c) {
  if (!c.staged.empty()) WriteJournal(c);
  ApplyHeld(c);
}

void DosFiles::WriteJournal(Change& c) {
  const fs::path journal = c.dir / std::string(kJournalName);
  // The journal undoes this change alone: what the redo log holds reaches
  // its files first.
  if (!c.synced) SettleLog(c.dir, true);
  // Entries first, synced; then the header that counts them, synced; for
  // a new journal then its directory entry.
  WriteAt(c.fd, journal, static_cast<long>(c.end), c.staged.data(), c.staged.size());
  SyncFile(journal);
  const uint64_t hash = Hash(c.salt, c.staged, c.hash == 0 ? 0 : c.hash);
  const uint64_t end = c.end + c.staged.size();
  const std::string header = Header(c.count + c.staged_count, c.salt, end, hash);
  WriteAt(c.fd, journal, 0, header.data(), header.size());
  SyncFile(journal);
  if (!c.synced) SyncDir(c.dir);
  journal_bytes_ += static_cast<long>(c.staged.size() + header.size());
  c.synced = true;
  c.hash = hash;
  c.end = end;
  c.count += c.staged_count;
  c.staged.clear();
  c.staged_count = 0;
}

void DosFiles::ApplyHeld(Change& c) {
  while (!c.held.empty()) {
    auto it = c.held.begin();
    const fs::path& path = it->first;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw FileError(DosErrorFromErrno(errno), path.filename().string());
    try {
      ForEachRun(it->second, [&](uint64_t at, const std::string& run) {
        WriteAt(fd, path, static_cast<long>(at), run.data(), run.size());
      });
    } catch (...) {
      ::close(fd);
      throw;  // held still: a retry writes them all again
    }
    ::close(fd);
    c.written.insert(path);
    c.held.erase(it);
  }
}

void DosFiles::ForEachRun(const std::vector<HeldWrite>& writes,
                          const std::function<void(uint64_t offset, const std::string& bytes)>& visit) {
  for (size_t k = 0; k < writes.size();) {
    std::string run = writes[k].bytes;
    const uint64_t at = writes[k].offset;
    size_t next = k + 1;
    while (next < writes.size() && writes[next].offset == at + run.size()) run += writes[next++].bytes;
    visit(at, run);
    k = next;
  }
}

const std::vector<DosFiles::HeldWrite>* DosFiles::HeldFor(const fs::path& path) {
  if (changes_.empty()) return nullptr;
  Change* c = ChangeOf(path);
  if (!c || c->held.empty()) return nullptr;
  auto it = c->held.find(c->dir / path.filename());
  return it == c->held.end() ? nullptr : &it->second;
}

void DosFiles::Overlay(const fs::path& path, uint64_t offset, uint8_t* bytes, size_t size, size_t& have) {
  const auto* writes = HeldFor(path);
  if (!writes) return;
  for (const HeldWrite& w : *writes) {
    const uint64_t from = std::max(offset, w.offset);
    const uint64_t to = std::min<uint64_t>(offset + size, w.offset + w.bytes.size());
    if (from >= to) continue;
    // Bytes between the end of the file and a write past it read as zeros.
    if (from - offset > have) std::fill(bytes + have, bytes + (from - offset), 0);
    std::memcpy(bytes + (from - offset), w.bytes.data() + (from - w.offset), static_cast<size_t>(to - from));
    have = std::max(have, static_cast<size_t>(to - offset));
  }
}

int DosFiles::LockForChange(const fs::path& dir) {
  // No O_CLOEXEC needed beyond the change: the lock is let go at its end.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(DosErrorFromErrno(errno, true), dir.string());
  const auto give_up = std::chrono::steady_clock::now() + change_lock_wait_;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    const int err = errno;
    if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) return fd;  // no locks here: unguarded
    if (err != EWOULDBLOCK && err != EINTR) {
      ::close(fd);
      throw FileError(DosErrorFromErrno(err), dir.string());
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      ::close(fd);
      // Another run holds the directory (its own diskette, or a long change).
      throw FileError(kNotReady, dir.string());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void DosFiles::BeginChange(char drive, const std::vector<std::string>& names) {
  Alive();
  const fs::path dir = DirKey(drive);
  if (changes_.count(dir)) throw std::logic_error("a change of " + dir.string() + " is already open");
  for (const std::string& name : names) {
    const fs::path path = Resolve(name);
    std::error_code ec;
    fs::path parent = fs::weakly_canonical(path.parent_path(), ec);
    if (parent != dir) throw std::logic_error(name + " is not on the drive of the change");
  }
  // A directory this run has not locked is shared: it is locked for the
  // change alone, so two runs never write one journal.
  const int lock_fd = locks_.count(dir) ? -1 : LockForChange(dir);
  const fs::path journal = dir / std::string(kJournalName);
  try {
    // A journal left by a change that stopped (the directory is ours while
    // we hold its lock: no other run is writing it) is played back first.
    std::error_code ec;
    if (fs::exists(journal, ec) && RecoverChange(drive) == Recovery::kDamaged)
      throw FileError(kPathFileAccess, std::string(kJournalName));
    auto change = std::make_unique<Change>();
    change->dir = dir;
    change->lock_fd = lock_fd;
    // The journal holds copies of the books: it is the owner's alone.
    change->fd = CreateOpen(journal, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerFileMode);
    if (change->fd < 0) {
      // Only on a file system without locks can another run's journal be
      // there: never write over it.
      throw FileError(errno == EEXIST ? kFileExists : DosErrorFromErrno(errno), journal.filename().string());
    }
    try {
      // A header sector of zeros: a journal that counts nothing yet.
      const std::string zero(kHeaderSize, '\0');
      WriteAt(change->fd, journal, 0, zero.data(), zero.size());
      journal_bytes_ += static_cast<long>(zero.size());
    } catch (...) {
      ::close(change->fd);
      fs::remove(journal, ec);
      throw;
    }
    std::random_device random;
    change->salt = (static_cast<uint64_t>(random()) << 32) ^ random();
    changes_[dir] = std::move(change);
  } catch (...) {
    if (lock_fd >= 0) ::close(lock_fd);
    throw;
  }
}

void DosFiles::CommitChange(char drive) {
  Alive();
  const fs::path dir = DirKey(drive);
  auto it = changes_.find(dir);
  if (it == changes_.end()) return;
  Change& c = *it->second;
  // Output still held in memory belongs to the change.
  FlushOutputOf(c);
  if (CanCommitByLog(c)) {
    CommitByLog(c);
    // The journal counts nothing: it goes without a sync.
    if (c.fd >= 0) {
      Unlink(dir / std::string(kJournalName));
      ::close(c.fd);
      c.fd = -1;
    }
    if (c.lock_fd >= 0) ::close(c.lock_fd);
    changes_.erase(it);
    if (RedoLog* log = LogOf(dir, false); log && log->end > kRedoLogLimit) SettleLog(dir, false);
    return;
  }
  Settle(c);
  const fs::path journal = dir / std::string(kJournalName);
  std::error_code ec;
  if (c.synced) {
    for (const fs::path& path : c.written)
      if (fs::exists(path, ec)) SyncFile(path);
    if (c.dir_changed) SyncDir(dir);
    Unlink(journal);
    SyncDir(dir);
  } else if (c.fd >= 0) {
    // Nothing was written: a journal that counts nothing needs no sync.
    Unlink(journal);
  }
  if (c.fd >= 0) ::close(c.fd);
  if (c.lock_fd >= 0) ::close(c.lock_fd);
  changes_.erase(it);
}

void DosFiles::PlayBack(const fs::path& dir, const std::vector<JournalEntry>& entries) {
  // Channels on the directory would hold images of the changed contents.
  CloseChannelsIn(dir);
  // The entries of each file, in the order of its first.
  std::vector<std::string> order;
  std::map<std::string, std::vector<const JournalEntry*>> of;
  for (const JournalEntry& e : entries) {
    auto& list = of[e.name];
    if (list.empty()) order.push_back(e.name);
    list.push_back(&e);
  }
  std::error_code ec;
  for (const std::string& name : order) {
    const std::vector<const JournalEntry*>& list = of[name];
    const JournalEntry& first = *list.front();
    const fs::path path = dir / name;
    const bool exists = fs::exists(path, ec);
    if (!first.existed) {
      if (exists) Unlink(path);
      continue;
    }
    if (exists) {
      // Already as it was (an undo played back before): nothing to write.
      if (auto now = ReadWhole(path); now && now->size() == first.old_length &&
                                      std::all_of(list.begin(), list.end(), [&](const JournalEntry* e) {
                                        return now->compare(e->offset, e->content.size(), e->content) == 0;
                                      }))
        continue;
    }
    const int fd = CreateOpen(path, O_RDWR | O_CREAT | O_CLOEXEC);
    if (fd < 0) throw FileError(DosErrorFromErrno(errno), name);
    try {
      // The latest entries first: where two cover the same bytes, the one
      // journaled first holds them as they were and is written last.
      for (auto e = list.rbegin(); e != list.rend(); ++e)
        if (!(*e)->content.empty()) WriteAt(fd, path, static_cast<long>((*e)->offset), (*e)->content.data(), (*e)->content.size());
      Truncate(fd, path, static_cast<long>(first.old_length));
    } catch (...) {
      ::close(fd);
      throw;
    }
    ::close(fd);
    SyncFile(path);
  }
  SyncDir(dir);
}

void DosFiles::UndoChange(char drive) {
  Alive();
  const fs::path dir = DirKey(drive);
  auto it = changes_.find(dir);
  if (it == changes_.end()) return;
  std::unique_ptr<Change> c = std::move(it->second);
  changes_.erase(it);
  // Held writes never reached the disk; images of them go with the channels.
  c->held.clear();
  if (c->fd >= 0) ::close(c->fd);
  const fs::path journal = dir / std::string(kJournalName);
  struct Unlock {
    int fd;
    ~Unlock() {
      if (fd >= 0) ::close(fd);
    }
  } unlock{c->lock_fd};
  if (c->logged) {
    // Committed in the log, then its writes failed: the old bytes go back,
    // and the log, whose last record is this change, is settled and removed.
    PlayBack(dir, c->entries);
    SettleLog(dir, true);
    return;
  }
  if (!c->synced) {
    ForgetImagesIn(dir);
    if (c->fd >= 0) Unlink(journal);
    return;
  }
  PlayBack(dir, c->entries);
  Unlink(journal);
  SyncDir(dir);
}

DosFiles::Recovery DosFiles::RecoverChange(char drive) {
  Alive();
  const fs::path dir = DirKey(drive);
  const fs::path journal = dir / std::string(kJournalName);
  std::error_code ec;
  if (changes_.count(dir)) return Recovery::kNone;
  // A redo log of a program before this one, or of a run that stopped, is
  // played forward and settled: a program's log lives only while it runs.
  if (!logs_.count(dir) && LogOf(dir, false)) SettleLog(dir, true);
  if (!fs::exists(journal, ec)) return Recovery::kNone;
  const auto bytes = ReadWhole(journal);
  if (!bytes) throw FileError(kDeviceIo, journal.filename().string());
  const std::string& j = *bytes;

  const auto clear = [&] {
    Unlink(journal);
    SyncDir(dir);
    return Recovery::kCleared;
  };
  if (j.size() < kHeaderSize) {
    // The header sector was never written: no data file was touched. Any
    // other bytes than zeros there are damage.
    return std::all_of(j.begin(), j.end(), [](char c) { return c == 0; }) ? clear() : Recovery::kDamaged;
  }
  const std::string_view header(j.data(), kHeaderSize);
  if (std::all_of(header.begin(), header.end(), [](char c) { return c == 0; })) return clear();
  const uint64_t version = GetLe(header, 8, 4);
  if (header.substr(0, kMagic.size()) != kMagic || (version != kVersion && version != kWholeFileVersion))
    return Recovery::kDamaged;
  const uint64_t salt = GetLe(header, 16, 8);
  if (Hash(salt, header.substr(0, kHeaderFields)) != GetLe(header, kHeaderFields, 8)) return Recovery::kDamaged;
  const uint64_t count = GetLe(header, 12, 4);
  const uint64_t end = GetLe(header, 24, 8);
  if (end < kHeaderSize || end > j.size()) return Recovery::kDamaged;
  const std::string_view body(j.data() + kHeaderSize, end - kHeaderSize);
  if (Hash(salt, body) != GetLe(header, 32, 8)) return Recovery::kDamaged;

  // A version 1 entry is a whole file: name, existed, length, bytes. A
  // version 2 entry is old bytes at an offset: name, existed, old length,
  // offset, length, bytes.
  const bool ranges = version == kVersion;
  std::vector<JournalEntry> entries;
  std::map<std::string, std::pair<bool, uint64_t>> first_of;  // existed, old length
  size_t at = 0;
  for (uint64_t k = 0; k < count; ++k) {
    if (body.size() - at < 4) return Recovery::kDamaged;
    const uint64_t name_length = GetLe(body, at, 4);
    at += 4;
    const size_t fixed = ranges ? 25 : 9;
    if (body.size() - at < name_length + fixed) return Recovery::kDamaged;
    JournalEntry e;
    e.name = std::string(body.substr(at, name_length));
    at += name_length;
    const unsigned char existed = static_cast<unsigned char>(body[at]);
    e.old_length = GetLe(body, at + 1, 8);
    e.offset = ranges ? GetLe(body, at + 9, 8) : 0;
    const uint64_t length = ranges ? GetLe(body, at + 17, 8) : e.old_length;
    at += fixed;
    if (existed > 1 || !SoundName(e.name) || body.size() - at < length || (!existed && e.old_length != 0) ||
        (!existed && length != 0) || e.offset > e.old_length || length > e.old_length - e.offset)
      return Recovery::kDamaged;
    e.existed = existed == 1;
    // Every entry of one file tells the same state before the change; a
    // whole-file journal has one entry a file.
    if (auto f = first_of.find(e.name); f != first_of.end()) {
      if (!ranges || !e.existed || f->second != std::pair{e.existed, e.old_length}) return Recovery::kDamaged;
    }
    first_of.emplace(e.name, std::pair{e.existed, e.old_length});
    e.content = std::string(body.substr(at, length));
    at += length;
    entries.push_back(std::move(e));
  }
  if (at != body.size()) return Recovery::kDamaged;
  if (entries.empty()) return clear();
  PlayBack(dir, entries);
  Unlink(journal);
  SyncDir(dir);
  return Recovery::kUndone;
}

// --- The diskette lock ----------------------------------------------------------------

DosFiles::Lock DosFiles::LockDrive(char drive) {
  fs::path dir;
  try {
    dir = DirKey(drive);
  } catch (const FileError&) {
    return Lock::kUnavailable;
  }
  if (locks_.count(dir)) return Lock::kHeld;
  // No O_CLOEXEC: the lock stays with the programs this one execs.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);  // NOLINT(android-cloexec-open)
  if (fd < 0) return Lock::kUnavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err != ENOLCK && err != EOPNOTSUPP && err != EINVAL) {
      ::close(fd);
      return err == EWOULDBLOCK ? Lock::kInUse : Lock::kUnavailable;
    }
    // A file system without locks: the run goes on unguarded.
  }
  locks_[dir] = fd;
  return Lock::kHeld;
}

bool DosFiles::AdoptLock(const fs::path& dir, int fd) {
  struct stat a {}, b {};
  if (fd < 0 || ::fstat(fd, &a) != 0 || ::stat(dir.c_str(), &b) != 0) return false;
  if (!S_ISDIR(a.st_mode) || a.st_dev != b.st_dev || a.st_ino != b.st_ino) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  std::error_code ec;
  fs::path key = fs::weakly_canonical(dir, ec);
  locks_[ec ? dir : key] = fd;
  return true;
}

void DosFiles::ReleaseLocksExcept(const fs::path& keep) {
  std::error_code ec;
  const fs::path k = keep.empty() ? fs::path{} : fs::weakly_canonical(keep, ec);
  for (auto it = locks_.begin(); it != locks_.end();) {
    if (!k.empty() && it->first == k) {
      ++it;
      continue;
    }
    try {
      SettleLog(it->first, true);  // the log is this run's only while it holds the diskette
    } catch (const FileError&) {
      // Left on the diskette: the next run plays it forward.
    }
    ::close(it->second);
    it = locks_.erase(it);
  }
}

}  // namespace tw::platform
