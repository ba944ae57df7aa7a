// Tallywick framework: the user record USR0.DAT.
#include "framework/files/user_record.h"

#include <algorithm>

#include "framework/change/change.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/data_file.h"

namespace tw::files {

namespace {
// Record n of the open file, its missing bytes read as blanks.
std::string UserBytes(Session& s, long length, long n) {
  std::string rec = s.files().Get(channel::kWholeFile, n);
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
    if (TextNumber(std::string_view(rec1).substr(242, 12)) > 256) rec2 = UserBytes(s, length, 2);
    s.files().Close(channel::kWholeFile);
    return DecodeUserRecord(rec1, rec2);
  });
}

void WriteUserRecord(Session& s, const UserRecord& user) {
  // Named copies, not a structured binding: clang before 16 cannot capture one.
  const auto records = EncodeUserRecord(user);
  const std::string& rec1 = records.first;
  const std::string& rec2 = records.second;
  change::Change change(s, {entry::kUser});
  diskerr::Run(s, entry::kUser, diskerr::op::kWrite, [&] {
    OpenRandom(s, entry::kUser, channel::kWholeFile, kUserLength);
    s.files().Put(channel::kWholeFile, 1, rec1);
    if (!rec2.empty()) s.files().Put(channel::kWholeFile, 2, rec2);
    s.files().Close(channel::kWholeFile);
  });
  change.Commit();
}

}  // namespace tw::files
