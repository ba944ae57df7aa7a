// Tallywick platform layer: the DOS file model on Linux.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstring>
#include <exception>
#include <thread>

#include "platform/new_files.h"
#include "platform/text_screen.h"

extern char** environ;

namespace tw::platform {

namespace fs = std::filesystem;
using namespace dos_error;

FileError::FileError(int code, std::string name)
    : std::runtime_error("DOS error " + std::to_string(code) + " on " + name), code_(code),
      name_(std::move(name)) {}

FileError::FileError(int code, std::string name, std::string detail)
    : std::runtime_error(detail), code_(code), name_(std::move(name)), detail_(std::move(detail)) {}

int DosErrorFromErrno(int err, bool parent_missing) {
  switch (err) {
    case ENOENT: return parent_missing ? kPathNotFound : kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENXIO:
    case ENODEV: return kDeviceUnavailable;
    case EISDIR:
    case ELOOP: return kPathFileAccess;  // ELOOP: a symlink where a file of the diskette belongs
    case ENAMETOOLONG:
    case EINVAL: return kBadFileName;
    case EBUSY:
    case EAGAIN: return kNotReady;
    case EIO: return kMediaError;
    default: return kDeviceIo;
  }
}

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

enum class Device { kNone, kScreen, kPrinter1, kPrinter2 };

Device DeviceOf(std::string_view name) {
  const std::string u = Upper(name);
  if (u == "SCRN:") return Device::kScreen;
  if (u == "LPT1:" || u == "PRN:") return Device::kPrinter1;
  if (u == "LPT2:") return Device::kPrinter2;
  return Device::kNone;
}

// Splits a printer command into words; quotes group words, nothing else is
// interpreted (no shell ever sees the text).
std::vector<std::string> SplitCommand(std::string_view cmd) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (char c : cmd) {
    if (quote) {
      if (c == quote) quote = 0; else word += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      in_word = true;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace

struct DosFiles::Channel {
  std::string name;   // the DOS name as opened
  std::string key;    // fault-injection key: upper-case name without drive
  long* count = nullptr;  // its operation count (a node of op_counts_, which stays put)
  fs::path path;
  Mode mode = Mode::kInput;
  Device device = Device::kNone;
  int fd = -1;
  pid_t child = -1;   // printer command
  bool read_only = false;
  int record_length = 128;
  // Random files: the whole file image, loaded on the second read so that a
  // report reads a file with a handful of system calls, not one per record,
  // while a look at one record (a header) reads only that record.
  bool loaded = false;
  bool read_once = false;
  std::vector<uint8_t> image;
  // Sequential input, read on the first access.
  bool input_read = false;
  std::string input;
  size_t input_pos = 0;
  // Device output width.
  int width = 0;
  int column = 0;
  bool broken = false;  // a printer that failed: reopened on the next write
  // Sequential output to a disk file: bytes printed but not yet written.
  bool buffered = false;
  std::string pending;
  // A printer command: everything fed to it in this job, fed again from the
  // start when the command is started again after a failure.
  bool command = false;
  std::string job;
};

DosFiles::DosFiles() {
  // A printer command that goes away must give an error, not end the run.
  std::signal(SIGPIPE, SIG_IGN);
}

DosFiles::~DosFiles() {
  try {
    CloseAll();  // a change still open stays journaled: the next run undoes it
  } catch (...) {
    // Closing at teardown must never throw.
  }
  // A change still open keeps its journal on the disk; its held writes
  // never reach the files, and its lock goes.
  for (const auto& [dir, c] : changes_) {
    if (c->fd >= 0) ::close(c->fd);
    if (c->lock_fd >= 0) ::close(c->lock_fd);
  }
  // The run lets go of its diskettes: what their logs hold is synced.
  SettleLogsAtEnd();
  for (const auto& [dir, log] : logs_) ::close(log.fd);
  for (const auto& [dir, fd] : locks_) ::close(fd);
}

void DosFiles::SetDrive(char letter, fs::path dir) {
  const int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i >= 0 && i < 8) drives_[static_cast<size_t>(i)] = std::move(dir);
}

void DosFiles::ClearDrive(char letter) {
  const int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i >= 0 && i < 8) drives_[static_cast<size_t>(i)].reset();
}

std::optional<fs::path> DosFiles::DriveDir(char letter) const {
  const int i = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (i < 0 || i >= 8) return std::nullopt;
  return drives_[static_cast<size_t>(i)];
}

void DosFiles::SetCurrentDrive(char letter) {
  const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (u >= 'A' && u <= 'H') current_drive_ = u;
}

void DosFiles::SetPrinter(int n, std::string target) {
  if (n == 1 || n == 2) printers_[static_cast<size_t>(n - 1)] = std::move(target);
}

const std::string& DosFiles::Printer(int n) const {
  static const std::string none;
  return (n == 1 || n == 2) ? printers_[static_cast<size_t>(n - 1)] : none;
}

char DosFiles::DriveOf(std::string_view name) const {
  if (name.size() >= 2 && name[1] == ':')
    return static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return current_drive_;
}

fs::path DosFiles::Resolve(std::string_view name) const {
  const std::string shown(name);
  std::string_view file = name;
  bool has_drive = false;
  if (name.size() >= 2 && name[1] == ':') {
    file = name.substr(2);
    has_drive = true;
  }
  // Trailing blanks are not part of a DOS name.
  while (!file.empty() && file.back() == ' ') file.remove_suffix(1);
  if (file.empty() || file.front() == '.' || file.size() > 64 ||
      file.find_first_of("/\\:*?\"<>|") != std::string_view::npos ||
      std::any_of(file.begin(), file.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
    throw FileError(kBadFileName, shown);

  // Program files: "NAME.EXE" on no drive is an executable of the program folder.
  if (!has_drive && !program_dir_.empty() && file.size() > 4 && IEquals(file.substr(file.size() - 4), ".EXE")) {
    std::string stem(file.substr(0, file.size() - 4));
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return program_dir_ / stem;
  }

  const char letter = DriveOf(name);
  if (letter < 'A' || letter > 'H') throw FileError(kDeviceUnavailable, shown);
  const auto dir = drives_[static_cast<size_t>(letter - 'A')];
  if (!dir) throw FileError(kNotReady, shown);
  std::error_code ec;
  if (!fs::is_directory(*dir, ec)) throw FileError(kNotReady, shown);

  fs::path exact = *dir / std::string(file);
  if (fs::exists(exact, ec)) return exact;
  // The directory scan may fail half-way (a diskette taken out, a damaged
  // folder): a media error, never an exception of the library.
  fs::directory_iterator it(*dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    if (IEquals(it->path().filename().string(), file)) return it->path();
  if (ec) throw FileError(kMediaError, shown);
  return exact;
}

void DosFiles::InjectFault(std::string_view file, long nth, int error, long times) {
  faults_[Upper(file)].push_back(Fault{nth, nth + times - 1, error});
}

void DosFiles::ClearFaults() {
  faults_.clear();
}

long DosFiles::OperationCount(std::string_view file) const {
  auto it = op_counts_.find(Upper(file));
  return it == op_counts_.end() ? 0 : it->second;
}

void DosFiles::Step(const std::string& key) { Step(key, ++op_counts_[key]); }

void DosFiles::Step(const std::string& key, long n) {
  if (faults_.empty()) return;  // the usual case: no map lookup per operation
  auto it = faults_.find(key);
  if (it == faults_.end()) return;
  for (const Fault& f : it->second)
    if (n >= f.first && n <= f.last) throw FileError(f.error, key);
}

namespace {
std::string FaultKey(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && DeviceOf(name) == Device::kNone) name = name.substr(2);
  return Upper(name);
}
}  // namespace

DosFiles::Channel& DosFiles::Use(int channel, std::string_view) {
  if (channel < 1 || channel > kMaxChannel || !channels_[static_cast<size_t>(channel)])
    throw FileError(kBadFileNumber, "#" + std::to_string(channel));
  Channel& ch = *channels_[static_cast<size_t>(channel)];
  Alive();
  Step(ch.key, ++*ch.count);
  return ch;
}

bool DosFiles::IsOpen(int channel) const {
  return channel >= 1 && channel <= kMaxChannel && channels_[static_cast<size_t>(channel)] != nullptr;
}

void DosFiles::Open(int channel, std::string_view name, Mode mode, int record_length) {
  if (channel < 1 || channel > kMaxChannel) throw FileError(kBadFileNumber, std::string(name));
  if (channels_[static_cast<size_t>(channel)]) Close(channel);
  auto ch = std::make_unique<Channel>();
  ch->name = std::string(name);
  ch->key = FaultKey(name);
  ch->mode = mode;
  ch->device = DeviceOf(name);
  ch->record_length = std::max(1, record_length);
  Alive();
  ch->count = &op_counts_[ch->key];
  Step(ch->key, ++*ch->count);

  if (ch->device != Device::kNone) {
    if (mode == Mode::kInput || mode == Mode::kRandom) throw FileError(kBadFileMode, ch->name);
    ch->width = 80;
    if (ch->device == Device::kScreen) {
      if (!screen_) throw FileError(kDeviceUnavailable, ch->name);
    } else {
      ch->broken = true;  // opened on first use below
      WriteRaw(*ch, {});
    }
    channels_[static_cast<size_t>(channel)] = std::move(ch);
    return;
  }

  ch->path = Resolve(name);
  // Another channel's output to the same file reaches the disk first.
  for (auto& other : channels_)
    if (other && !other->pending.empty() && other->path == ch->path) FlushPending(*other);
  std::error_code ec;
  const bool parent_missing = !fs::is_directory(ch->path.parent_path(), ec);
  int flags = 0;
  switch (mode) {
    case Mode::kInput: flags = O_RDONLY; break;
    case Mode::kOutput: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::kAppend: flags = O_WRONLY | O_CREAT | O_APPEND; break;
    case Mode::kRandom: flags = O_RDWR | O_CREAT; break;
  }
  // Files of a diskette are plain files: a symlink is not followed, and a
  // FIFO or device is refused (opened without blocking, then checked).
  flags |= O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  if (struct stat link {}; ::lstat(ch->path.c_str(), &link) == 0 && !S_ISREG(link.st_mode))
    throw FileError(kPathFileAccess, ch->name);
  int fd = -1;
  if (mode == Mode::kInput) {
    fd = ::open(ch->path.c_str(), flags);
  } else {
    // Creating or emptying a file is a change of its directory.
    if (mode == Mode::kOutput || !fs::exists(ch->path, ec)) Touch(ch->path);
    fd = CreateOpen(ch->path, flags);
  }
  if (fd < 0 && mode == Mode::kRandom && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A write-protected diskette still reads; writes then fail with 70.
    fd = ::open(ch->path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    ch->read_only = fd >= 0;
  }
  if (fd < 0) throw FileError(DosErrorFromErrno(errno, parent_missing), ch->name);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(kPathFileAccess, ch->name);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ch->fd = fd;
  ch->buffered = mode == Mode::kOutput || mode == Mode::kAppend;
  channels_[static_cast<size_t>(channel)] = std::move(ch);
}

void DosFiles::Close(int channel) {
  if (channel < 1 || channel > kMaxChannel) return;
  auto& slot = channels_[static_cast<size_t>(channel)];
  if (!slot) return;
  std::unique_ptr<Channel> ch = std::move(slot);
  // The channel closes even when its last block cannot be written; the
  // failure is reported after.
  std::exception_ptr failed;
  try {
    FlushPending(*ch);
  } catch (...) {
    failed = std::current_exception();
  }
  StopPrinter(*ch);
  if (ch->fd >= 0) ::close(ch->fd);
  if (failed) std::rethrow_exception(failed);
}

void DosFiles::FlushPending(Channel& ch) {
  if (ch.pending.empty()) return;
  Alive();
  Touch(ch.path, ch.mode == Mode::kAppend);
  DiskStep(ch.path);
  size_t done = 0;
  while (done < ch.pending.size()) {
    const ssize_t n = ::write(ch.fd, ch.pending.data() + done, ch.pending.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ch.pending.erase(0, done);  // what reached the disk is not written twice
      throw FileError(DosErrorFromErrno(err), ch.name);
    }
    done += static_cast<size_t>(n);
  }
  ch.pending.clear();
}

void DosFiles::Flush(int channel) {
  if (!IsOpen(channel)) throw FileError(kBadFileNumber, "#" + std::to_string(channel));
  FlushPending(*channels_[static_cast<size_t>(channel)]);
}

void DosFiles::FlushOutputOf(Change& c) {
  for (auto& ch : channels_)
    if (ch && !ch->pending.empty() && ChangeOf(ch->path) == &c) FlushPending(*ch);
}

void DosFiles::FlushAll() noexcept {
  for (auto& ch : channels_) {
    if (!ch || ch->pending.empty()) continue;
    try {
      FlushPending(*ch);
    } catch (...) {
      // Kept: the channel's next operation writes it again or reports why not.
    }
  }
}

void DosFiles::CloseChannelsIn(const fs::path& dir) {
  for (int i = 1; i <= kMaxChannel; ++i) {
    const auto& ch = channels_[static_cast<size_t>(i)];
    if (!ch || ch->device != Device::kNone) continue;
    std::error_code ec;
    if (fs::weakly_canonical(ch->path.parent_path(), ec) != dir) continue;
    ch->pending.clear();  // the directory's files are put back as they were
    Close(i);
  }
}

void DosFiles::ForgetImagesIn(const fs::path& dir) {
  for (auto& ch : channels_) {
    if (!ch || ch->device != Device::kNone || ch->mode != Mode::kRandom) continue;
    std::error_code ec;
    if (fs::weakly_canonical(ch->path.parent_path(), ec) != dir) continue;
    ch->loaded = false;
    ch->read_once = true;  // the next read loads the image from the disk
    ch->image.clear();
  }
}

void DosFiles::CloseAll() {
  for (int i = 1; i <= kMaxChannel; ++i) Close(i);
}

void DosFiles::EnsureLoaded(Channel& ch) {
  if (ch.loaded) return;
  struct stat st {};
  if (::fstat(ch.fd, &st) != 0) throw FileError(DosErrorFromErrno(errno), ch.name);
  ch.image.assign(static_cast<size_t>(st.st_size), 0);
  size_t done = 0;
  while (done < ch.image.size()) {
    const ssize_t n = ::pread(ch.fd, ch.image.data() + done, ch.image.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(DosErrorFromErrno(errno), ch.name);
    }
    if (n == 0) {
      ch.image.resize(done);
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Record writes a change still holds belong to the image.
  if (!changes_.empty()) {
    if (const auto* held = HeldFor(ch.path)) {
      uint64_t end = ch.image.size();
      for (const HeldWrite& w : *held) end = std::max<uint64_t>(end, w.offset + w.bytes.size());
      size_t have = ch.image.size();
      ch.image.resize(static_cast<size_t>(end), 0);
      Overlay(ch.path, 0, ch.image.data(), ch.image.size(), have);
    }
  }
  ch.loaded = true;
}

void DosFiles::Get(int channel, long record, std::span<uint8_t> out) {
  Channel& ch = Use(channel, "GET");
  if (ch.mode != Mode::kRandom) throw FileError(kBadFileMode, ch.name);
  if (record < 1) throw FileError(kBadRecordNumber, ch.name);
  std::fill(out.begin(), out.end(), 0);
  const size_t len = std::min(out.size(), static_cast<size_t>(ch.record_length));
  const size_t offset = static_cast<size_t>(record - 1) * static_cast<size_t>(ch.record_length);
  if (!ch.loaded && !ch.read_once) {
    ch.read_once = true;
    size_t done = 0;
    while (done < len) {
      const ssize_t n = ::pread(ch.fd, out.data() + done, len - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        throw FileError(DosErrorFromErrno(errno), ch.name);
      }
      if (n == 0) break;  // past the end: the rest stays zero
      done += static_cast<size_t>(n);
    }
    if (!changes_.empty()) Overlay(ch.path, offset, out.data(), len, done);
    return;
  }
  EnsureLoaded(ch);
  if (offset < ch.image.size()) {
    const size_t n = std::min(len, ch.image.size() - offset);
    std::memcpy(out.data(), ch.image.data() + offset, n);
  }
}

void DosFiles::GetRecords(int channel, long first, long count,
                          const std::function<void(long, std::span<const uint8_t>)>& visit) {
  GetRecordRuns(channel, first, count, [&](long record, long records, std::span<const uint8_t> bytes) {
    const size_t len = bytes.size() / static_cast<size_t>(records);
    for (long i = 0; i < records; ++i) visit(record + i, bytes.subspan(static_cast<size_t>(i) * len, len));
  });
}

void DosFiles::GetRecordRuns(int channel, long first, long count,
                             const std::function<void(long, long, std::span<const uint8_t>)>& visit) {
  if (count <= 0) return;
  Channel& ch = Use(channel, "GET");  // the first record's operation
  if (ch.mode != Mode::kRandom) throw FileError(kBadFileMode, ch.name);
  if (first < 1) throw FileError(kBadRecordNumber, ch.name);
  const size_t len = static_cast<size_t>(ch.record_length);
  const long end = first + count;
  auto step = [&](long r) {
    if (r > first) {
      Alive();
      Step(ch.key, ++*ch.count);
    }
  };
  // Whole records from `base` on, each one operation; a failing one hands
  // on those before it first.
  auto run = [&](long r, long n, const uint8_t* base) {
    if (n <= 0) return;
    // No fault armed and no crash to come (reads never bring one): the
    // run's operations are counted at once.
    if (faults_.empty() && !crashed_) {
      *ch.count += r == first ? n - 1 : n;
      visit(r, n, std::span<const uint8_t>(base, static_cast<size_t>(n) * len));
      return;
    }
    long stepped = 0;
    try {
      for (; stepped < n; ++stepped) step(r + stepped);
    } catch (...) {
      if (stepped > 0) visit(r, stepped, std::span<const uint8_t>(base, static_cast<size_t>(stepped) * len));
      throw;
    }
    if (n > 0) visit(r, n, std::span<const uint8_t>(base, static_cast<size_t>(n) * len));
  };
  std::vector<uint8_t> rec(len, 0);
  // Blocks of whole records read from the disk when no image is loaded.
  const size_t per_block = std::max<size_t>(1, kReadBlock / len);
  std::vector<uint8_t> block;
  for (long r = first; r < end;) {
    const size_t offset = static_cast<size_t>(r - 1) * len;
    const uint8_t* base = nullptr;
    size_t have = 0;  // bytes of the file from record r on, within this pass
    long span_records = 0;
    if (ch.loaded) {
      span_records = end - r;
      if (offset < ch.image.size()) {
        base = ch.image.data() + offset;
        have = ch.image.size() - offset;
      }
    } else {
      span_records = std::min<long>(static_cast<long>(per_block), end - r);
      block.resize(static_cast<size_t>(span_records) * len);
      while (have < block.size()) {
        const ssize_t n = ::pread(ch.fd, block.data() + have, block.size() - have, static_cast<off_t>(offset + have));
        if (n < 0) {
          if (errno == EINTR) continue;
          throw FileError(DosErrorFromErrno(errno), ch.name);
        }
        if (n == 0) break;  // past the end: the rest stays zero
        have += static_cast<size_t>(n);
      }
      if (!changes_.empty()) Overlay(ch.path, offset, block.data(), block.size(), have);
      base = block.data();
    }
    const long whole = std::min<long>(span_records, static_cast<long>(have / len));
    run(r, whole, base);
    // A record the file cuts short, then records past its end: zeros after
    // whatever bytes there are.
    for (long k = r + whole; k < r + span_records; ++k) {
      std::fill(rec.begin(), rec.end(), 0);
      const size_t at = static_cast<size_t>(k - r) * len;
      if (at < have) std::memcpy(rec.data(), base + at, std::min(len, have - at));
      step(k);
      visit(k, 1, rec);
    }
    r += span_records;
  }
  // A read after this one loads the image, as after any first read.
  ch.read_once = true;
}

std::string DosFiles::Get(int channel, long record) {
  const int len = RecordLength(channel);
  std::string out(static_cast<size_t>(std::max(len, 0)), '\0');
  Get(channel, record, std::span<uint8_t>(reinterpret_cast<uint8_t*>(out.data()), out.size()));
  return out;
}

void DosFiles::Put(int channel, long record, std::span<const uint8_t> data) {
  Channel& ch = Use(channel, "PUT");
  if (ch.mode != Mode::kRandom) throw FileError(kBadFileMode, ch.name);
  if (record < 1) throw FileError(kBadRecordNumber, ch.name);
  if (ch.read_only) ReopenForWriting(ch);
  std::vector<uint8_t> rec(static_cast<size_t>(ch.record_length), 0);
  std::memcpy(rec.data(), data.data(), std::min(data.size(), rec.size()));
  const off_t offset = static_cast<off_t>(record - 1) * ch.record_length;
  // In a change the write waits until the journal of what it overwrites is
  // on the disk (see Settle).
  if (Change* c = TouchRange(ch.path, static_cast<uint64_t>(offset), rec.size()))
    c->held[c->dir / ch.path.filename()].push_back(
        {static_cast<uint64_t>(offset), std::string(reinterpret_cast<const char*>(rec.data()), rec.size())});
  else
    WriteAt(ch.fd, ch.path, static_cast<long>(offset), rec.data(), rec.size());
  // Keep every image of this file current.
  for (auto& other : channels_) {
    if (!other || !other->loaded || other->path != ch.path) continue;
    const size_t end = static_cast<size_t>(offset) + rec.size();
    if (other->image.size() < end) other->image.resize(end, 0);
    std::memcpy(other->image.data() + offset, rec.data(), rec.size());
  }
}

void DosFiles::Put(int channel, long record, std::string_view data) {
  Put(channel, record, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

// A random file opened on a write-protected diskette: the protection may be
// off by now (the user took it off and answered Retry), so each write tries
// the file for writing again before it fails with 70.
void DosFiles::ReopenForWriting(Channel& ch) {
  const int fd = ::open(ch.path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) throw FileError(kWriteProtected, ch.name);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(kPathFileAccess, ch.name);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ::close(ch.fd);
  ch.fd = fd;
  ch.read_only = false;
}

long DosFiles::Lof(int channel) {
  Channel& ch = Use(channel, "LOF");
  if (ch.device != Device::kNone) return 0;
  if (ch.mode == Mode::kInput) {
    EnsureInput(ch);
    return static_cast<long>(ch.input.size());
  }
  struct stat st {};
  if (::fstat(ch.fd, &st) != 0) throw FileError(DosErrorFromErrno(errno), ch.name);
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (const auto* held = HeldFor(ch.path))
    for (const HeldWrite& w : *held) size = std::max<uint64_t>(size, w.offset + w.bytes.size());
  return static_cast<long>(size) + static_cast<long>(ch.pending.size());
}

int DosFiles::RecordLength(int channel) const {
  if (!IsOpen(channel)) throw FileError(kBadFileNumber, "#" + std::to_string(channel));
  return channels_[static_cast<size_t>(channel)]->record_length;
}

void DosFiles::WriteRaw(Channel& ch, std::string_view bytes) {
  if (ch.device == Device::kScreen) {
    screen_->WriteStream(bytes);
    return;
  }
  const bool printer = ch.device == Device::kPrinter1 || ch.device == Device::kPrinter2;
  if (printer) {
    if (ch.broken) ConnectPrinter(ch);
    if (bytes.empty()) return;
    if (ch.command) ch.job.append(bytes);
    if (WriteAllTimed(ch.fd, bytes) != 0) {
      // A printer that does not take the output in time, or a command that
      // went away, is not available; the next write starts over.
      StopPrinter(ch, true);
      throw FileError(kDeviceFault, ch.name);
    }
    return;
  }
  if (ch.device == Device::kNone) {
    Touch(ch.path, ch.mode == Mode::kAppend);
    if (!bytes.empty()) DiskStep(ch.path);
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(ch.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(DosErrorFromErrno(errno), ch.name);
    }
    done += static_cast<size_t>(n);
  }
}

// Writes all of bytes to a descriptor opened without blocking; 0, or an
// errno (ETIMEDOUT when the reader takes nothing for the printer timeout).
int DosFiles::WriteAllTimed(int fd, std::string_view bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return errno;
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(printer_timeout_.count()));
    if (ready == 0) return ETIMEDOUT;
    if (ready < 0 && errno != EINTR) return errno;
  }
  return 0;
}

// (Re)connects a printer: a path opened for appending, or a command started
// without a shell and fed the job so far.
void DosFiles::ConnectPrinter(Channel& ch) {
  StopPrinter(ch, true);
  const std::string& target = printers_[ch.device == Device::kPrinter1 ? 0 : 1];
  if (target.empty()) throw FileError(kDeviceFault, ch.name);
  if (target[0] != '|') {
    // Without blocking: a FIFO nobody reads is not available at once.
    ch.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, kNewFileMode);
    if (ch.fd < 0) throw FileError(kDeviceFault, ch.name);
    ch.broken = false;
    return;
  }
  ch.command = true;
  auto words = SplitCommand(std::string_view(target).substr(1));
  if (words.empty()) throw FileError(kDeviceFault, ch.name);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw FileError(kDeviceFault, ch.name);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  for (const auto& [dir, lock_fd] : locks_) posix_spawn_file_actions_addclose(&actions, lock_fd);
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devnull >= 0) {
    posix_spawn_file_actions_adddup2(&actions, devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
  }
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (devnull >= 0) ::close(devnull);
  if (rc != 0) {
    ::close(fds[1]);
    throw FileError(kDeviceFault, ch.name);
  }
  ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  ch.fd = fds[1];
  ch.child = pid;
  ch.broken = false;
  if (WriteAllTimed(ch.fd, ch.job) != 0) {
    StopPrinter(ch, true);
    throw FileError(kDeviceFault, ch.name);
  }
}

// Ends the printer connection: the command's input is closed and it is given
// the printer timeout to finish (then it is killed). True when the command
// ended by itself with exit status 0, or there was none.
bool DosFiles::StopPrinter(Channel& ch, bool kill) {
  if (ch.fd >= 0 && ch.device != Device::kNone) {
    ::close(ch.fd);
    ch.fd = -1;
  }
  ch.broken = true;
  if (ch.child <= 0) return true;
  const pid_t pid = ch.child;
  ch.child = -1;
  int status = 0;
  if (!kill) {
    const auto deadline = std::chrono::steady_clock::now() + printer_timeout_;
    for (;;) {
      const pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (r < 0 && errno != EINTR) return false;
      if (std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

void DosFiles::Finish(int channel) {
  if (!IsOpen(channel) || !channels_[static_cast<size_t>(channel)]->command) return;
  Channel& ch = Use(channel, "PRINT");
  if (ch.broken) ConnectPrinter(ch);
  if (!StopPrinter(ch)) throw FileError(kDeviceFault, ch.name);
  ch.job.clear();  // printed: a further write starts a new job
}

void DosFiles::WriteDevice(Channel& ch, std::string_view bytes) {
  if (ch.width <= 0 || ch.width >= 255) {
    if (ch.buffered && output_block_ > 0) ch.pending.append(bytes);
    else WriteRaw(ch, bytes);
    return;
  }
  std::string out;
  out.reserve(bytes.size() + 8);
  for (char c : bytes) {
    if (c == '\r' || c == '\n') {
      ch.column = 0;
      out += c;
      continue;
    }
    if (ch.column >= ch.width) {
      out += "\r\n";
      ch.column = 0;
    }
    out += c;
    ++ch.column;
  }
  if (ch.buffered && output_block_ > 0) ch.pending += out;
  else WriteRaw(ch, out);
}

void DosFiles::Print(int channel, std::string_view text) { PrintText(channel, text, {}); }

void DosFiles::PrintLine(int channel, std::string_view text) { PrintText(channel, text, "\r\n"); }

// One PRINT: the text and its line end are one step of the file, one
// write to an unbuffered device, and wait together in the buffer.
void DosFiles::PrintText(int channel, std::string_view text, std::string_view end) {
  Channel* used = nullptr;
  try {
    used = &Use(channel, "PRINT");
  } catch (const FileError&) {
    // A failure of the channel: what it printed before goes to disk first
    // (and a failure of that write is the one reported).
    if (IsOpen(channel)) FlushPending(*channels_[static_cast<size_t>(channel)]);
    throw;
  }
  Channel& ch = *used;
  if (ch.mode == Mode::kInput || ch.mode == Mode::kRandom) throw FileError(kBadFileMode, ch.name);
  // A full block is written before the text is taken, so a failed write
  // leaves the text for the retry of this Print and nothing twice.
  if (!ch.pending.empty() && ch.pending.size() + text.size() + end.size() > output_block_) FlushPending(ch);
  if (end.empty()) {
    WriteDevice(ch, text);
  } else if (ch.buffered && output_block_ > 0 && (ch.width <= 0 || ch.width >= 255)) {
    ch.pending.append(text).append(end);
  } else {
    std::string line;
    line.reserve(text.size() + end.size());
    line.append(text).append(end);
    WriteDevice(ch, line);
  }
}

std::optional<std::string> DosFiles::LineInput(int channel) {
  Channel& ch = Use(channel, "INPUT");
  if (ch.mode != Mode::kInput) throw FileError(kBadFileMode, ch.name);
  EnsureInput(ch);
  if (ch.input_pos >= ch.input.size()) return std::nullopt;
  const size_t end = ch.input.find_first_of("\r\n", ch.input_pos);
  std::string line = ch.input.substr(ch.input_pos, end == std::string::npos ? std::string::npos : end - ch.input_pos);
  if (end == std::string::npos) {
    ch.input_pos = ch.input.size();
  } else {
    ch.input_pos = end + 1;
    if (ch.input[end] == '\r' && ch.input_pos < ch.input.size() && ch.input[ch.input_pos] == '\n') ++ch.input_pos;
  }
  return line;
}

bool DosFiles::Eof(int channel) {
  Channel& ch = Use(channel, "EOF");
  if (ch.mode != Mode::kInput) return true;
  EnsureInput(ch);
  return ch.input_pos >= ch.input.size();
}

// An input file is read whole on its first read, not when it is opened: a
// presence test (open and close) reads nothing.
void DosFiles::EnsureInput(Channel& ch) {
  if (ch.input_read) return;
  if (HeldFor(ch.path)) Settle(*ChangeOf(ch.path));
  std::string text;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(ch.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(DosErrorFromErrno(errno), ch.name);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  // Ctrl-Z ends a DOS text file.
  if (auto z = text.find('\x1a'); z != std::string::npos) text.resize(z);
  ch.input = std::move(text);
  ch.input_read = true;
}

void DosFiles::SetWidth(int channel, int width) {
  if (!IsOpen(channel)) throw FileError(kBadFileNumber, "#" + std::to_string(channel));
  channels_[static_cast<size_t>(channel)]->width = width;
}

void DosFiles::Kill(std::string_view name) {
  Alive();
  Step(FaultKey(name));
  const fs::path path = Resolve(name);
  std::error_code ec;
  if (!fs::exists(path, ec))
    throw FileError(fs::is_directory(path.parent_path(), ec) ? kFileNotFound : kPathNotFound, std::string(name));
  Touch(path);
  if (Change* c = ChangeOf(path)) c->dir_changed = true;
  try {
    Unlink(path);
  } catch (const FileError& e) {
    throw FileError(e.code(), std::string(name));
  }
}

void DosFiles::Rename(std::string_view from, std::string_view to) {
  Alive();
  Step(FaultKey(from));
  const fs::path a = Resolve(from);
  const fs::path b = Resolve(to);
  std::error_code ec;
  if (!fs::exists(a, ec)) throw FileError(kFileNotFound, std::string(from));
  if (fs::exists(b, ec)) throw FileError(kFileExists, std::string(to));
  Touch(a);
  Touch(b);
  try {
    RenamePath(a, b);
  } catch (const FileError& e) {
    throw FileError(e.code(), std::string(from));
  }
}

}  // namespace tw::platform
