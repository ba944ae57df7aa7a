// The layering check: every quoted #include of a library's files must name a
// header of that library or of one it links (directly or through others).
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tw::layers {

struct Library {
  std::vector<std::string> deps;     // the libraries it links
  std::vector<std::string> sources;  // paths relative to the source root
};

// The manifest the build writes: one line per library,
// "name<TAB>dep;dep...<TAB>source;source...".
std::map<std::string, Library> ReadManifest(const std::filesystem::path& file);

// The library whose header a path (relative to the root) is: the library of
// the .cpp beside it, else the library of that folder (the lowest where
// several share it); empty when no library owns the folder.
std::string OwnerOf(const std::map<std::string, Library>& libraries, const std::string& header);

// One include that crosses the layers upwards (or into no library).
struct Violation {
  std::string file;     // the including file
  std::string header;   // what it includes
  std::string library;  // the library of the including file
  std::string owner;    // the library of the header ("" for none)
};

std::vector<Violation> Check(const std::filesystem::path& root,
                             const std::map<std::string, Library>& libraries);

// Every header owned by a library, relative to the root, sorted.
std::vector<std::string> OwnedHeaders(const std::filesystem::path& root,
                                      const std::map<std::string, Library>& libraries);

}  // namespace tw::layers
