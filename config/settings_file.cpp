// Tallywick configuration: the launcher's settings file.
#include "config/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <toml++/toml.h>

#include "platform/new_files.h"

namespace tw::config {

namespace fs = std::filesystem;

namespace {

// Parses the file; a missing file is an empty table.
std::string Parse(const fs::path& file, toml::table& table) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return {};
  if (!fs::is_regular_file(file, ec)) return file.string() + " is not a settings file";
  try {
    // The table is assigned only after a complete parse, so a parse error leaves it as the caller
    // passed it.
    table = toml::parse_file(file.string());
  } catch (const toml::parse_error& e) {
    return file.string() + ": " + std::string(e.description());
  }
  return {};
}

std::string Errno(const fs::path& file, const char* what) {
  return file.string() + ": cannot be " + what + " (" + std::strerror(errno) + ")";
}

// Writes `text` to a temporary file beside `file`, syncs it, renames it
// over `file` and syncs the folder.
std::string WriteAtomically(const fs::path& file, const std::string& text) {
  // A bare file name has no parent path and means the current folder. The temporary file must
  // share the target's folder, because rename cannot cross file systems.
  const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code ec;
  // The error code is not looked at here: if the folder is still missing, mkstemp fails and
  // reports it.
  platform::MakeFolders(dir, ec);
  std::string temp = (dir / ("." + file.filename().string() + ".new-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Errno(file, "written");
  // The new file keeps the old one's permissions; a first file those of a
  // new file of this system.
  struct stat st {};
  mode_t mode = st.st_mode;
  if (::stat(file.c_str(), &st) == 0) {
    // Keeps the permission bits and drops the file type bits that st_mode also holds.
    mode = st.st_mode & 07777;
  } else {
    // The mask can only be read by setting it, hence the second call that puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = platform::kNewFileMode & ~mask;
  }
  // mkstemp makes the file accessible to its owner alone, so the wanted mode has to be set
  // explicitly.
  bool good = ::fchmod(fd, mode) == 0;
  size_t done = 0;
  // write may take only part of the text, so done moves on by what was accepted; an interrupted
  // call is simply repeated.
  while (good && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    good = n > 0;
    if (good) done += static_cast<size_t>(n);
  }
  // Synced before the rename, so the settings name cannot come to stand for contents that have not
  // reached the disk.
  good = good && ::fsync(fd) == 0;
  // Built before close and unlink, either of which may change errno.
  const std::string failed = good ? std::string() : Errno(file, "written");
  ::close(fd);
  if (!good) {
    ::unlink(temp.c_str());
    return failed;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const std::string e = Errno(file, "replaced");
    ::unlink(temp.c_str());
    return e;
  }
  // Syncing the folder makes the rename itself lasting. Its failure is not reported, as the new
  // file is already in place.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace

fs::path SettingsPath() {
  const char* path = std::getenv(kSettingsVariable);
  // An unset variable and an empty one both give the empty path, which the functions below test
  // for.
  return path && *path ? fs::path(path) : fs::path();
}

std::string UpdateSettings(const fs::path& file, const std::vector<SettingsEdit>& edits) {
  if (file.empty()) return "no settings file is known to this run";
  toml::table table;
  // Stopping here means a file that does not parse is never overwritten.
  if (std::string err = Parse(file, table); !err.empty()) return err;
  for (const SettingsEdit& e : edits) {
    toml::table* target = &table;
    if (!e.table.empty()) {
      if (!table.contains(e.table)) table.insert(e.table, toml::table{});
      target = table[e.table].as_table();
      // as_table gives null when the key exists with another kind of value, such as printers =
      // "x". Earlier edits have changed only the table in memory, so the file is untouched.
      if (!target) return file.string() + ": " + e.table + " is not a table";
    }
    std::visit([&](const auto& v) { target->insert_or_assign(e.key, v); }, e.value);
  }
  std::ostringstream text;
  text << table << "\n";
  return WriteAtomically(file, text.str());
}

std::string ReadSettingText(const fs::path& file, const std::string& table, const std::string& key) {
  toml::table t;
  if (file.empty() || !Parse(file, t).empty()) return {};
  // Looking up a missing table gives an empty node, and a key in that is empty too, so no separate
  // test is needed.
  const auto node = table.empty() ? t[key] : t[table][key];
  return node.value<std::string>().value_or(std::string());
}

ColourSet ReadColourSet(const fs::path& file, bool monochrome) {
  ColourSet c = monochrome ? kMonochromeSet : kColourSet;
  toml::table t;
  if (file.empty() || !Parse(file, t).empty()) return c;
  const auto set = t[monochrome ? "monochrome_colours" : "colours"];
  const auto take = [&](const char* key, Int& out) {
    // A missing or out-of-range value leaves the default standing: 15 is taken, 16 is ignored.
    if (auto v = set[key].value<int64_t>(); v && *v >= 0 && *v <= 15) out = static_cast<Int>(*v);
  };
  take("border", c.border);
  take("back", c.back);
  take("text", c.text);
  take("alt", c.alt);
  take("bright", c.bright);
  take("line", c.line);
  take("key_fore", c.key_fore);
  take("key_back", c.key_back);
  take("bar_fore", c.bar_fore);
  take("bar_back", c.bar_back);
  return c;
}

}  // namespace tw::config
