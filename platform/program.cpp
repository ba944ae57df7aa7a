// Tallywick platform layer: program control.
#include "platform/program.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace tw::platform {

void KeepFreedMemory() {
  // Large blocks from the heap rather than from mappings of their own (32 MiB
  // is the largest threshold the C library takes), and the heap's free top
  // kept up to 128 MiB.
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

std::optional<std::string> TakeHandover() {
  const char* value = std::getenv(kHandoverVariable);
  if (!value) return std::nullopt;
  char* end = nullptr;
  const long fd = std::strtol(value, &end, 10);
  ::unsetenv(kHandoverVariable);
  if (!end || *end != '\0' || fd < 3 || fd > 1023) return std::nullopt;
  // The hand-over is a memory file of a known size: anything else (a device,
  // a pipe, a file larger than any hand-over) is handed on as damaged.
  std::string bytes;
  char buf[65536];
  struct stat st {};
  if (::fstat(static_cast<int>(fd), &st) != 0) return std::nullopt;
  if (!S_ISREG(st.st_mode) || st.st_size > kMaxHandover || ::lseek(static_cast<int>(fd), 0, SEEK_SET) != 0) {
    ::close(static_cast<int>(fd));
    return std::string();
  }
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(fd), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(static_cast<int>(fd));
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    if (bytes.size() > static_cast<size_t>(kMaxHandover)) {
      bytes.clear();  // grew while read: damaged
      break;
    }
  }
  ::close(static_cast<int>(fd));
  return bytes;
}

void ExecWithHandover(const std::filesystem::path& program, const std::string& handover) {
  // Not close-on-exec: the next program must inherit it.
  const int fd = ::memfd_create("tallywick-handover", 0);
  if (fd < 0) return;
  size_t done = 0;
  while (done < handover.size()) {
    const ssize_t n = ::write(fd, handover.data() + done, handover.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return;
    }
    done += static_cast<size_t>(n);
  }
  const std::string value = std::to_string(fd);
  ::setenv(kHandoverVariable, value.c_str(), 1);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  ::execv(program.c_str(), argv);
  const int err = errno;
  ::unsetenv(kHandoverVariable);
  ::close(fd);
  errno = err;
}

std::filesystem::path SelfDirectory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace tw::platform
