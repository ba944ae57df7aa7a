// Tallywick launcher: the demo data diskette.
#include "outside/demo.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "outside/settings.h"
#include "platform/new_files.h"

// POSIX leaves this declaration to the program; it is passed on so that the tool inherits the
// launcher's environment.
extern char** environ;

namespace tw::outside {

namespace fs = std::filesystem;

// A folder that already holds USR0.DAT is returned as it is, so the tool runs only when that file
// is absent. Failure gives an empty path and a message in `error`.
std::filesystem::path DemoDiskette(const fs::path& program_dir, std::string& error) {
  const fs::path dir = UserDataDir() / "demo";
  std::error_code ec;
  if (fs::exists(dir / "USR0.DAT", ec)) return dir;

  // The description: where TALLYWICK_SAMPLES says, else beside an installed
  // launcher (libexec/tallywick -> share/tallywick/samples), else the source tree.
  fs::path samples = TALLYWICK_SAMPLES_DIR;
  if (const fs::path installed = program_dir / ".." / ".." / "share" / "tallywick" / "samples";
      fs::exists(installed / "household.toml", ec))
    samples = installed;
  // Tested last so that it overrides both other places; a variable set to nothing counts as unset.
  if (const char* env = std::getenv("TALLYWICK_SAMPLES"); env && *env) samples = env;
  const fs::path description = samples / "household.toml";
  const fs::path tool = program_dir / "tallywick-disk";
  if (!fs::exists(description, ec) || !fs::exists(tool, ec)) {
    error = "cannot make the demo diskette: missing " + (fs::exists(tool, ec) ? description : tool).string();
    return {};
  }
  platform::MakeFolders(dir.parent_path(), ec);
  // The argument array needs writable characters, so these strings own them and must outlive the
  // spawn call.
  std::string a0 = tool.string(), a1 = "create", a2 = description.string(), a3 = dir.string();
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, a0.c_str(), nullptr, nullptr, argv, environ) != 0) {
    error = "cannot start " + a0;
    return {};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit code means something only after a normal exit, so that is tested first; a tool ended
  // by a signal counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "the demo diskette could not be made (tallywick-disk create " + a2 + ")";
    return {};
  }
  return dir;
}

}  // namespace tw::outside
