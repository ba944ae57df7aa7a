// Tallywick framework: the user record USR0.DAT.
#include "framework/files/user_record.h"

#include <algorithm>
#include <cctype>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/data_file.h"

namespace tw::files {

namespace {
// Record n of the open file, its missing bytes read as blanks.
std::string UserBytes(Session& s, long length, long n) {
  std::string rec = s.files().Get(channel::kWholeFile, n);
  // Bytes of record n that lie inside a file of `length` bytes, held between 0 and a full record.
  // With 300 bytes and records of 254, record 1 has all 254 and record 2 has 300 - 254 = 46; a
  // 100-byte file gives 100 and 0.
  const long have = std::clamp<long>(length - (n - 1) * kUserLength, 0, kUserLength);
  std::fill(rec.begin() + have, rec.end(), ' ');
  return rec;
}
}  // namespace

UserRecord ReadUserRecord(Session& s) {
  return diskerr::Run(s, entry::kUser, diskerr::op::kOpen, [&] {
    const long length = OpenRandom(s, entry::kUser, channel::kWholeFile, kUserLength);
    const std::string rec1 = UserBytes(s, length, 1);
    std::string rec2;
    // Index 242 is byte 243 counted from 1. At 256 or below, record 2 is not read and
    // DecodeUserRecord gets an empty string for it.
    if (TextNumber(std::string_view(rec1).substr(242, 12)) > 256) rec2 = UserBytes(s, length, 2);
    s.files().Close(channel::kWholeFile);
    return DecodeUserRecord(rec1, rec2);
  });
}

void WriteUserRecord(Session& s, const UserRecord& user) {
  change::Change change(s, {entry::kUser});
  diskerr::Run(s, entry::kUser, diskerr::op::kWrite, [&] {
    // Named copies, not a structured binding: clang before 16 cannot capture one.
    const auto records = EncodeUserRecord(user);
    const std::string& rec1 = records.first;
    const std::string& rec2 = records.second;
    OpenRandom(s, entry::kUser, channel::kWholeFile, kUserLength);
    s.files().Put(channel::kWholeFile, 1, rec1);
    // When the encoder gives no second string, only record 1 is put.
    if (!rec2.empty()) s.files().Put(channel::kWholeFile, 2, rec2);
    s.files().Close(channel::kWholeFile);
  });
  // Reached only once Run has returned, so an exception out of the write skips the commit.
  change.Commit();
}

std::string DiskReportStem(std::string_view stored) {
  constexpr std::string_view kDefault = "REPORT.";
  const size_t dot = stored.find('.');
  // The "." is required: "LEDGER" gives "REPORT.", while "b:ledger.prn" gives "B:ledger.", as only
  // the drive letter is raised to upper case.
  if (dot == std::string_view::npos) return std::string(kDefault);
  std::string_view name = stored.substr(0, dot);
  std::string drive;
  if (name.size() >= 2 && name[1] == ':') {
    const char d = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (d < 'A' || d > 'H') return std::string(kDefault);
    drive = std::string{d, ':'};
    name.remove_prefix(2);
  }
  // The drive is already taken off, so "A:." comes here as an empty name and gets the default
  // without its drive.
  if (name.empty() || name.size() > 8) return std::string(kDefault);
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 127 || std::string_view("/\\:*?\"<>|.").find(c) != std::string_view::npos)
      return std::string(kDefault);
  }
  return drive + std::string(name) + ".";
}

namespace {
constexpr size_t kPasswordLength = 8;
int Offset(const SharedState& state, size_t position) { return state.PasswordOffsets[position] & 0xFF; }
}  // namespace

std::string ScramblePassword(const SharedState& state, std::string_view password) {
  std::string stored(kPasswordLength, ' ');
  for (size_t i = 0; i < kPasswordLength; ++i) {
    char c = i < password.size() ? password[i] : ' ';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The sum is cut to one byte: with offset 5, "a" is raised to "A" and 65 + 5 = 70 is stored; a
    // byte of 250 with offset 10 makes 260, stored as 4. Positions past the end of the password
    // hold a blank plus their offset.
    stored[i] = static_cast<char>((static_cast<unsigned char>(c) + Offset(state, i)) & 0xFF);
  }
  return stored;
}

std::optional<std::string> DecodePassword(const SharedState& state, std::string_view stored) {
  if (stored == kNoPassword || stored.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  std::string password(kPasswordLength, ' ');
  // A shorter stored field leaves the remaining positions blank, so a decoded password has eight
  // characters, trailing blanks included.
  for (size_t i = 0; i < kPasswordLength && i < stored.size(); ++i) {
    const int b = static_cast<unsigned char>(stored[i]);
    // Undoes the addition mod 256: 70 - 5 = 65 is "A" again, and 4 - 10 = -6 becomes 250.
    password[i] = b == ' ' ? ' ' : static_cast<char>((b - Offset(state, i)) & 0xFF);
  }
  return password;
}

}  // namespace tw::files
