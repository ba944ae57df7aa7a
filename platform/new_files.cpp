// Tallywick platform layer: the permissions of the folders and files a run creates.
#include "platform/new_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tw::platform {

namespace fs = std::filesystem;

// Works from the top down by recursion: for a/b/c with only a present, b is made before c. An
// empty path counts as done, which also ends the climb of a relative path.
bool MakeFolders(const fs::path& dir, std::error_code& ec) {
  ec.clear();
  if (dir.empty()) return true;
  if (fs::is_directory(dir, ec)) return true;
  ec.clear();
  const fs::path parent = dir.parent_path();
  // The root is its own parent, so the comparison stops the recursion there.
  if (!parent.empty() && parent != dir && !MakeFolders(parent, ec)) return false;
  // EEXIST is no failure yet: another process may have made the folder since the check above. The
  // check below then tells a folder from a file of that name.
  if (::mkdir(dir.c_str(), kNewFolderMode) != 0 && errno != EEXIST) {
    ec.assign(errno, std::generic_category());
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  return true;
}

bool WriteNewFile(const fs::path& file, std::string_view bytes, mode_t mode) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) return false;
  size_t done = 0;
  bool good = true;
  // write may take fewer bytes than asked, so the loop goes on from `done`.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      good = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // close comes first in the test so that the descriptor is released after a failed write too; an
  // error reported by close also counts as failure.
  return ::close(fd) == 0 && good;
}

}  // namespace tw::platform
