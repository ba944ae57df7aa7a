// Tallywick platform layer: all-or-nothing changes, the diskette lock and
// the crash simulation of the DOS file model.
//
// The journal of a change (kJournalName in the changed directory):
//   bytes 0..511   header: "TWJOURNL", version word (32 bits), entry count
//                  (32 bits), salt, end of the entries, checksum of the
//                  entries, checksum of the header (64 bits each, little-
//                  endian); the rest of the sector is zero
//   from byte 512  the entries, one per journaled file: name length (32
//                  bits), name, 1 if the file existed, its old length (64
//                  bits), its old bytes
// The entries are written and synced before the header that counts them, so
// a header of zeros (or a journal shorter than its header) belongs to a
// change that never wrote a data file, and a header that checks out names
// exactly the entries that must be played back. A checksum that fails, a
// header that is neither zero nor sound, or entries that end early mark a
// damaged journal: it is refused and the files are left as they are.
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

#include "platform/dos_files.h"
#include "platform/new_files.h"

namespace tw::platform {

namespace fs = std::filesystem;
using namespace dos_error;

namespace {

constexpr size_t kHeaderSize = 512;
constexpr std::string_view kMagic = "TWJOURNL";
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderFields = 40;  // bytes covered by the header checksum

// FNV-1a, 64 bits, started from the journal's salt.
uint64_t Hash(uint64_t salt, std::string_view bytes, uint64_t h = 0) {
  if (h == 0) h = 14695981039346656037ull ^ salt;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

void PutLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

uint64_t GetLe(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
  return v;
}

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

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool SoundName(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." && name != kJournalName &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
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
}

void DosFiles::Alive() const {
  if (crashed_) throw SimulatedCrash{};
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
    throw SimulatedCrash{};
  }
  ++disk_steps_;
  Track(path);
  // The journal's own operations can be made to fail like any file's.
  if (path.filename() == kJournalName) {
    std::string key(kJournalName);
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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(DosErrorFromErrno(errno), path.filename().string());
  const int rc = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (rc != 0) throw FileError(DosErrorFromErrno(err), path.filename().string());
  if (auto it = durable_.find(path); it != durable_.end())
    if (auto bytes = ReadWhole(path)) it->second.content = std::move(*bytes);
}

void DosFiles::SyncDir(const fs::path& dir) {
  DiskStep(dir);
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

void DosFiles::Touch(const fs::path& file) {
  Change* c = ChangeOf(file);
  if (!c || file.filename() == kJournalName) return;
  const fs::path path = c->dir / file.filename();
  if (c->journaled.count(path)) return;
  Journal(*c, {path});
}

void DosFiles::Journal(Change& c, const std::vector<fs::path>& files) {
  std::vector<JournalEntry> added;
  std::string bytes;
  for (const fs::path& path : files) {
    if (c.journaled.count(path) || std::any_of(added.begin(), added.end(), [&](const JournalEntry& e) {
          return e.name == path.filename().string();
        }))
      continue;
    JournalEntry e;
    e.name = path.filename().string();
    std::error_code ec;
    if (fs::exists(path, ec)) {
      auto content = ReadWhole(path);
      if (!content) throw FileError(kDeviceIo, e.name);
      e.existed = true;
      e.content = std::move(*content);
    }
    PutLe(bytes, e.name.size(), 4);
    bytes += e.name;
    bytes += static_cast<char>(e.existed ? 1 : 0);
    PutLe(bytes, e.content.size(), 8);
    bytes += e.content;
    added.push_back(std::move(e));
  }
  if (added.empty()) return;

  const fs::path journal = c.dir / std::string(kJournalName);
  const bool first = c.fd < 0;
  if (first) {
    // The journal holds copies of the books: it is the owner's alone.
    c.fd = CreateOpen(journal, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerFileMode);
    if (c.fd < 0) {
      // A journal already there belongs to another change: never write over it.
      throw FileError(errno == EEXIST ? kPathFileAccess : DosErrorFromErrno(errno), journal.filename().string());
    }
    std::random_device random;
    c.salt = (static_cast<uint64_t>(random()) << 32) ^ random();
    c.hash = 0;
  }
  try {
    // Entries first, synced; then the header that counts them, synced; for
    // a new journal then its directory entry.
    WriteAt(c.fd, journal, static_cast<long>(c.end), bytes.data(), bytes.size());
    if (first) {
      const std::string zero(kHeaderSize, '\0');
      WriteAt(c.fd, journal, 0, zero.data(), zero.size());
    }
    SyncFile(journal);
    const uint64_t hash = Hash(c.salt, bytes, c.hash == 0 ? 0 : c.hash);
    const uint64_t end = c.end + bytes.size();
    const std::string header =
        Header(static_cast<uint32_t>(c.entries.size() + added.size()), c.salt, end, hash);
    WriteAt(c.fd, journal, 0, header.data(), header.size());
    SyncFile(journal);
    if (first) SyncDir(c.dir);
    c.hash = hash;
    c.end = end;
  } catch (const FileError&) {
    if (first) {
      // Nothing has been written to a data file: the change never began.
      ::close(c.fd);
      c.fd = -1;
      std::error_code ec;
      fs::remove(journal, ec);
    }
    throw;
  }
  for (JournalEntry& e : added) {
    c.journaled.insert(c.dir / e.name);
    c.entries.push_back(std::move(e));
  }
}

void DosFiles::BeginChange(char drive, const std::vector<std::string>& names) {
  Alive();
  const fs::path dir = DirKey(drive);
  if (changes_.count(dir)) throw std::logic_error("a change of " + dir.string() + " is already open");
  // A journal left by an undo that failed in this run (the diskette is
  // ours while we hold its lock) is played back before the next change.
  std::error_code ec;
  if (locks_.count(dir) && fs::exists(dir / std::string(kJournalName), ec) &&
      RecoverChange(drive) == Recovery::kDamaged)
    throw FileError(kPathFileAccess, std::string(kJournalName));
  std::vector<fs::path> files;
  for (const std::string& name : names) {
    const fs::path path = Resolve(name);
    std::error_code ec;
    fs::path parent = fs::weakly_canonical(path.parent_path(), ec);
    if (parent != dir) throw std::logic_error(name + " is not on the drive of the change");
    files.push_back(dir / path.filename());
  }
  auto change = std::make_unique<Change>();
  change->dir = dir;
  Change& c = *change;
  changes_[dir] = std::move(change);
  try {
    Journal(c, files);
  } catch (...) {
    changes_.erase(dir);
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
  if (c.fd >= 0) {
    std::error_code ec;
    for (const JournalEntry& e : c.entries)
      if (fs::exists(dir / e.name, ec)) SyncFile(dir / e.name);
    SyncDir(dir);
    const fs::path journal = dir / std::string(kJournalName);
    if (fs::exists(journal, ec)) Unlink(journal);
    SyncDir(dir);
    ::close(c.fd);
  }
  changes_.erase(it);
}

void DosFiles::PlayBack(const fs::path& dir, const std::vector<JournalEntry>& entries) {
  // Channels on the directory would hold images of the changed contents.
  CloseChannelsIn(dir);
  std::error_code ec;
  for (const JournalEntry& e : entries) {
    const fs::path path = dir / e.name;
    const bool exists = fs::exists(path, ec);
    if (!e.existed) {
      if (exists) Unlink(path);
      continue;
    }
    if (exists) {
      if (auto now = ReadWhole(path); now && *now == e.content) continue;
    }
    const int fd = CreateOpen(path, O_RDWR | O_CREAT | O_CLOEXEC);
    if (fd < 0) throw FileError(DosErrorFromErrno(errno), e.name);
    try {
      WriteAt(fd, path, 0, e.content.data(), e.content.size());
      Truncate(fd, path, static_cast<long>(e.content.size()));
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
  if (c->fd < 0) return;  // nothing was written
  ::close(c->fd);
  PlayBack(dir, c->entries);
  Unlink(dir / std::string(kJournalName));
  SyncDir(dir);
}

DosFiles::Recovery DosFiles::RecoverChange(char drive) {
  Alive();
  const fs::path dir = DirKey(drive);
  const fs::path journal = dir / std::string(kJournalName);
  std::error_code ec;
  if (changes_.count(dir) || !fs::exists(journal, ec)) return Recovery::kNone;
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
  if (header.substr(0, kMagic.size()) != kMagic || GetLe(header, 8, 4) != kVersion) return Recovery::kDamaged;
  const uint64_t salt = GetLe(header, 16, 8);
  if (Hash(salt, header.substr(0, kHeaderFields)) != GetLe(header, kHeaderFields, 8)) return Recovery::kDamaged;
  const uint64_t count = GetLe(header, 12, 4);
  const uint64_t end = GetLe(header, 24, 8);
  if (end < kHeaderSize || end > j.size()) return Recovery::kDamaged;
  const std::string_view body(j.data() + kHeaderSize, end - kHeaderSize);
  if (Hash(salt, body) != GetLe(header, 32, 8)) return Recovery::kDamaged;

  std::vector<JournalEntry> entries;
  std::set<std::string> names;
  size_t at = 0;
  for (uint64_t k = 0; k < count; ++k) {
    if (body.size() - at < 4) return Recovery::kDamaged;
    const uint64_t name_length = GetLe(body, at, 4);
    at += 4;
    if (body.size() - at < name_length + 9) return Recovery::kDamaged;
    JournalEntry e;
    e.name = std::string(body.substr(at, name_length));
    at += name_length;
    const unsigned char existed = static_cast<unsigned char>(body[at]);
    const uint64_t length = GetLe(body, at + 1, 8);
    at += 9;
    if (existed > 1 || !SoundName(e.name) || !names.insert(e.name).second || body.size() - at < length ||
        (!existed && length != 0))
      return Recovery::kDamaged;
    e.existed = existed == 1;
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
    ::close(it->second);
    it = locks_.erase(it);
  }
}

}  // namespace tw::platform
