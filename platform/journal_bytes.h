// Tallywick platform layer: the byte helpers of the change journal and the
// redo log (little-endian fields, a salted checksum, whole-file reads).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

namespace tw::platform::journal {

// FNV-1a, 64 bits, started from a salt (or carried on from `h`).
inline uint64_t Hash(uint64_t salt, std::string_view bytes, uint64_t h = 0) {
  if (h == 0) h = 14695981039346656037ull ^ salt;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

inline void PutLe(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline uint64_t GetLe(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[at + static_cast<size_t>(i)]);
  return v;
}

inline std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A name a journal or log may name: a plain file of the directory, never
// the journal or the log themselves.
inline bool SoundName(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." && name != kJournalName &&
         name != kRedoLogName && name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace tw::platform::journal
