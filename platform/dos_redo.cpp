// Tallywick platform layer: the redo log of a diskette held for a run.
//
// The log (kRedoLogName in the diskette's directory):
//   bytes 0..511   header: "TWREDOLG", version word (32 bits), zero word,
//                  salt, checksum of the 24 bytes before it (64 bits each,
//                  little-endian); the rest of the sector is zero
//   from byte 512  records, one a committed change: body length and record
//                  number (64 bits each), the body, then the checksum of
//                  length, number and body. A body is a count of writes
//                  (32 bits), each the file's name length (32 bits), name,
//                  offset and byte count (64 bits each) and the new bytes.
// A record is synced before any of its bytes reaches a file, and the header
// goes out with the first record, so a header or record that does not check
// out (a torn write) belongs to a change that wrote nothing: the records
// before it are the log. Writing a record's bytes again is harmless, so the
// log is played forward whenever it is found, and settled (its files synced,
// then the log emptied or removed) only now and then.
#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "platform/dos_files.h"
#include "platform/journal_bytes.h"
#include "platform/new_files.h"

namespace tw::platform {

namespace fs = std::filesystem;
using namespace dos_error;
using journal::GetLe;
using journal::Hash;
using journal::PutLe;

namespace {

constexpr size_t kLogHeaderSize = 512;
constexpr std::string_view kLogMagic = "TWREDOLG";
constexpr uint32_t kLogVersion = 1;
constexpr size_t kLogHeaderFields = 24;  // bytes the header checksum covers

std::string LogHeader(uint64_t salt) {
  std::string h(kLogMagic);
  PutLe(h, kLogVersion, 4);
  PutLe(h, 0, 4);
  PutLe(h, salt, 8);
  PutLe(h, Hash(salt, h), 8);
  h.resize(kLogHeaderSize, '\0');
  return h;
}

struct LoggedWrite {
  std::string name;
  uint64_t offset = 0;
  std::string_view bytes;
};

// The writes of a record body; nothing when the body is not sound.
std::optional<std::vector<LoggedWrite>> ParseBody(std::string_view body) {
  if (body.size() < 4) return std::nullopt;
  const uint64_t count = GetLe(body, 0, 4);
  std::vector<LoggedWrite> writes;
  size_t at = 4;
  for (uint64_t k = 0; k < count; ++k) {
    if (body.size() - at < 4) return std::nullopt;
    const uint64_t name_length = GetLe(body, at, 4);
    at += 4;
    if (body.size() - at < name_length + 16) return std::nullopt;
    LoggedWrite w;
    w.name = std::string(body.substr(at, name_length));
    at += name_length;
    w.offset = GetLe(body, at, 8);
    const uint64_t length = GetLe(body, at + 8, 8);
    at += 16;
    if (!journal::SoundName(w.name) || body.size() - at < length) return std::nullopt;
    w.bytes = body.substr(at, length);
    at += length;
    writes.push_back(std::move(w));
  }
  if (at != body.size()) return std::nullopt;
  return writes;
}

}  // namespace

bool DosFiles::CanCommitByLog(const Change& c) const {
  if (c.logged) return true;
  if (c.by_journal) return false;
  // Only record writes, all still held, on a diskette the run holds: a
  // shared folder's change keeps the journal, as its lock ends with it.
  return !c.synced && !c.dir_changed && !c.held.empty() && c.lock_fd < 0 && locks_.count(c.dir) > 0;
}

DosFiles::RedoLog* DosFiles::LogOf(const fs::path& dir, bool create) {
  if (auto it = logs_.find(dir); it != logs_.end()) return &it->second;
  const fs::path path = dir / std::string(kRedoLogName);
  std::error_code ec;
  RedoLog log;
  if (fs::exists(path, ec)) {
    const auto bytes = journal::ReadWhole(path);
    if (!bytes) throw FileError(kDeviceIo, path.filename().string());
    const std::string_view b = *bytes;
    log.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (log.fd < 0) throw FileError(DosErrorFromErrno(errno), path.filename().string());
    try {
      const bool header_sound = b.size() >= kLogHeaderSize && b.substr(0, kLogMagic.size()) == kLogMagic &&
                                GetLe(b, 8, 4) == kLogVersion &&
                                Hash(GetLe(b, 16, 8), b.substr(0, kLogHeaderFields)) == GetLe(b, kLogHeaderFields, 8);
      if (header_sound) {
        log.salt = GetLe(b, 16, 8);
        log.end = kLogHeaderSize;
        // Every record that checks out, in order: its bytes to the files again.
        for (;;) {
          const size_t at = static_cast<size_t>(log.end);
          if (b.size() - at < 24) break;
          const uint64_t length = GetLe(b, at, 8);
          if (GetLe(b, at + 8, 8) != log.count + 1 || length > b.size() - at - 24) break;
          const std::string_view covered = b.substr(at, 16 + static_cast<size_t>(length));
          if (Hash(log.salt, covered) != GetLe(b, at + 16 + static_cast<size_t>(length), 8)) break;
          const auto writes = ParseBody(covered.substr(16));
          if (!writes) break;
          for (const LoggedWrite& w : *writes) {
            const fs::path file = dir / w.name;
            const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0) {
              if (errno == ENOENT) continue;  // gone since: nothing to complete
              throw FileError(DosErrorFromErrno(errno), w.name);
            }
            try {
              WriteAt(fd, file, static_cast<long>(w.offset), w.bytes.data(), w.bytes.size());
            } catch (...) {
              ::close(fd);
              throw;
            }
            ::close(fd);
            log.unsynced.insert(file);
          }
          log.end = at + 24 + length;
          ++log.count;
        }
      }
      // A torn tail (or a header never completed) is cut off, so the next
      // record follows the last sound one.
      if (b.size() > log.end) Truncate(log.fd, path, static_cast<long>(log.end));
    } catch (...) {
      ::close(log.fd);
      throw;
    }
    return &logs_.emplace(dir, std::move(log)).first->second;
  }
  if (!create) return nullptr;
  // The log holds copies of the books: it is the owner's alone.
  log.fd = CreateOpen(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kOwnerFileMode);
  if (log.fd < 0) throw FileError(DosErrorFromErrno(errno), path.filename().string());
  log.fresh = true;
  return &logs_.emplace(dir, std::move(log)).first->second;
}

void DosFiles::CommitByLog(Change& c) {
  if (!c.logged) {
    // A file that grows gets its room first, so a full disk is found while
    // the change can still be dropped, not after the log has committed it.
    for (const auto& [path, writes] : c.held) {
      uint64_t end = 0;
      for (const HeldWrite& w : writes) end = std::max<uint64_t>(end, w.offset + w.bytes.size());
      std::error_code ec;
      const uint64_t size = fs::file_size(path, ec);
      if (ec || end <= size) continue;
      const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
      if (fd < 0) throw FileError(DosErrorFromErrno(errno), path.filename().string());
      const int rc = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(size), static_cast<off_t>(end - size));
      const int err = errno;
      ::close(fd);
      if (rc != 0 && err != EOPNOTSUPP && err != ENOSYS && err != EINTR)
        throw FileError(DosErrorFromErrno(err), path.filename().string());
    }
    RedoLog& log = *LogOf(c.dir, true);
    std::string body;
    uint32_t count = 0;
    for (const auto& [path, writes] : c.held) {
      const std::string name = path.filename().string();
      ForEachRun(writes, [&](uint64_t at, const std::string& run) {
        PutLe(body, name.size(), 4);
        body += name;
        PutLe(body, at, 8);
        PutLe(body, run.size(), 8);
        body += run;
        ++count;
      });
    }
    std::string out;
    const bool headed = log.end != 0;
    if (!headed) {
      std::random_device random;
      log.salt = (static_cast<uint64_t>(random()) << 32) ^ random();
      out = LogHeader(log.salt);
    }
    const size_t record_at = out.size();
    PutLe(out, body.size() + 4, 8);
    PutLe(out, log.count + 1, 8);
    PutLe(out, count, 4);
    out += body;
    PutLe(out, Hash(log.salt, std::string_view(out).substr(record_at)), 8);
    const fs::path path = c.dir / std::string(kRedoLogName);
    const uint64_t at = headed ? log.end : 0;
    try {
      WriteAt(log.fd, path, static_cast<long>(at), out.data(), out.size());
      SyncFile(path);
      if (log.fresh) SyncDir(c.dir);
    } catch (const FileError&) {
      // What may have reached the log is cut off again: a change that
      // failed to commit must not be completed later.
      if (::ftruncate(log.fd, static_cast<off_t>(at)) == 0) ::fdatasync(log.fd);
      throw;
    }
    journal_bytes_ += static_cast<long>(out.size());
    log.fresh = false;
    log.end = at + out.size();
    ++log.count;
    c.logged = true;
    for (const auto& [path_of, writes] : c.held) log.unsynced.insert(path_of);
  }
  // A failure here leaves the writes held: a retry writes them all again.
  ApplyHeld(c);
}

void DosFiles::SettleLog(const fs::path& dir, bool remove) {
  RedoLog* log = LogOf(dir, false);
  if (!log) return;
  std::error_code ec;
  for (const fs::path& file : log->unsynced)
    if (fs::exists(file, ec)) SyncFile(file);
  log->unsynced.clear();
  const fs::path path = dir / std::string(kRedoLogName);
  if (remove) {
    Unlink(path);
    SyncDir(dir);
    ::close(log->fd);
    logs_.erase(dir);
    return;
  }
  Truncate(log->fd, path, 0);
  SyncFile(path);
  log->end = 0;
  log->count = 0;
}

void DosFiles::SettleLogFor(const fs::path& file) {
  if (logs_.empty()) return;
  std::error_code ec;
  fs::path dir = fs::weakly_canonical(file.parent_path(), ec);
  if (ec) dir = file.parent_path();
  auto it = logs_.find(dir);
  if (it != logs_.end() && it->second.unsynced.count(dir / file.filename())) SettleLog(dir, true);
}

void DosFiles::SettleLogsAtEnd() noexcept {
  if (crashed_) return;
  std::vector<fs::path> dirs;
  for (const auto& [dir, fd] : locks_) dirs.push_back(dir);
  for (const auto& [dir, log] : logs_) dirs.push_back(dir);
  for (const fs::path& dir : dirs) {
    try {
      SettleLog(dir, true);
    } catch (...) {
      // The log stays on the diskette: the next run plays it forward.
    }
  }
}

}  // namespace tw::platform
