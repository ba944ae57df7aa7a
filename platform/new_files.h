// Tallywick platform layer: the permissions of the folders and files a run
// creates. Each follows the user's umask, and group and other write are
// always removed: a new folder is 0777 and a new file 0666 less
// (umask | 022). Files holding the books themselves (written by the disk
// tool) are the owner's alone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace tw::platform {

inline constexpr mode_t kNewFolderMode = 0755;  // 0777 less group/other write, then the umask
inline constexpr mode_t kNewFileMode = 0644;    // 0666 less group/other write, then the umask
inline constexpr mode_t kOwnerFileMode = 0600;  // the books: read and written by the owner only

// Makes `dir` and each missing folder above it with kNewFolderMode. A folder
// already there is left as it is. False (and `ec`) when one cannot be made.
bool MakeFolders(const std::filesystem::path& dir, std::error_code& ec);

// Writes `bytes` as the whole of `file`; a file not yet there is created
// with `mode` (then the umask). False when it cannot be written.
bool WriteNewFile(const std::filesystem::path& file, std::string_view bytes, mode_t mode = kNewFileMode);

}  // namespace tw::platform
