/*
 * Checks that the quoted includes of a set of libraries follow their declared dependencies.
 * ReadManifest turns the manifest into a map of libraries, and Check gives every listed source and
 * every header beside one to a library. For each file it then compares the owner of each included
 * header with the libraries that file's own library can reach. Paths are matched as plain strings
 * relative to the root, so the manifest and the includes must spell them alike.
 */
#include "tests/layers/layer_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace tw::layers {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ';')) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// Walks the dependencies with a work list, so indirect ones count: if a needs b and b needs c, a
// yields a, b and c. The starting name is in the result, which lets a library include its own
// headers.
std::set<std::string> Closure(const std::map<std::string, Library>& libraries, const std::string& name) {
  std::set<std::string> seen;
  std::vector<std::string> todo{name};
  while (!todo.empty()) {
    const std::string next = todo.back();
    todo.pop_back();
    // A name already seen is not expanded again, so a dependency cycle still ends.
    if (!seen.insert(next).second) continue;
    const auto it = libraries.find(next);
    if (it == libraries.end()) continue;
    for (const auto& dep : it->second.deps) todo.push_back(dep);
  }
  return seen;
}

std::vector<std::string> QuotedIncludes(const fs::path& file) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, include)) found.push_back(m[1]);
  }
  return found;
}

}  // namespace

// One library a line: name, dependencies and sources parted by tabs, the two lists by semicolons.
// A missing field gives an empty list, and a repeated name replaces the earlier entry.
std::map<std::string, Library> ReadManifest(const fs::path& file) {
  std::map<std::string, Library> libraries;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string name, deps, sources;
    std::getline(fields, name, '\t');
    std::getline(fields, deps, '\t');
    std::getline(fields, sources, '\t');
    if (name.empty()) continue;
    libraries[name] = Library{SplitList(deps), SplitList(sources)};
  }
  return libraries;
}

std::string OwnerOf(const std::map<std::string, Library>& libraries, const std::string& header) {
  const fs::path h(header);
  // For net/socket.h this is net/socket.cpp; a library listing that source owns the header
  // outright.
  const std::string twin = (h.parent_path() / h.stem()).string() + ".cpp";
  for (const auto& [name, library] : libraries) {
    if (std::find(library.sources.begin(), library.sources.end(), twin) != library.sources.end()) return name;
  }
  std::vector<std::string> inFolder;
  for (const auto& [name, library] : libraries) {
    if (std::any_of(library.sources.begin(), library.sources.end(),
                    [&](const std::string& source) { return FolderOf(source) == h.parent_path().string(); })) {
      inFolder.push_back(name);
    }
  }
  if (inFolder.empty()) return "";
  // Several libraries in one folder: a header of its own belongs to the lowest.
  return *std::min_element(inFolder.begin(), inFolder.end(), [&](const auto& a, const auto& b) {
    // Without cycles, a library reaches more than anything it depends on, so the smallest closure
    // is the lowest. A tie goes to the first name in map order.
    return Closure(libraries, a).size() < Closure(libraries, b).size();
  });
}

std::vector<std::string> OwnedHeaders(const fs::path& root, const std::map<std::string, Library>& libraries) {
  std::set<std::string> folders;
  for (const auto& [name, library] : libraries) {
    for (const auto& source : library.sources) folders.insert(FolderOf(source));
  }
  std::vector<std::string> headers;
  for (const auto& folder : folders) {
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      if (entry.is_regular_file() && entry.path().extension() == ".h") {
        headers.push_back((fs::path(folder) / entry.path().filename()).string());
      }
    }
  }
  // Directory order is unspecified; sorting keeps the result stable.
  std::sort(headers.begin(), headers.end());
  return headers;
}

std::vector<Violation> Check(const fs::path& root, const std::map<std::string, Library>& libraries) {
  // Each file with the library it belongs to: the sources as listed, and
  // the headers by their owner.
  std::map<std::string, std::string> files;
  for (const auto& [name, library] : libraries) {
    for (const auto& source : library.sources) files[source] = name;
  }
  for (const auto& header : OwnedHeaders(root, libraries)) files[header] = OwnerOf(libraries, header);

  std::vector<Violation> violations;
  for (const auto& [file, library] : files) {
    const auto allowed = Closure(libraries, library);
    for (const auto& header : QuotedIncludes(root / file)) {
      if (!fs::exists(root / header)) continue;  // a generated or system header
      const std::string owner = OwnerOf(libraries, header);
      // An existing header that no library owns is reported too, with an empty owner.
      if (owner.empty() || !allowed.contains(owner)) violations.push_back({file, header, library, owner});
    }
  }
  return violations;
}

}  // namespace tw::layers
