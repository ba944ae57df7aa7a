// Tallywick framework: the user record USR0.DAT (file identity 11).
// Record 1 of 254 bytes, and record 2 when the number in its bytes 243-254
// reads above 256. Reading keeps the bytes as read, so writing the record
// back changes only the fields the caller changed. Writing the user record
// is not a change of the books: it leaves DataChanged alone.
#pragma once

#include <optional>

#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::files {

// A file shorter than a record reads with blanks for the missing bytes.
UserRecord ReadUserRecord(Session& s);   // operation 1
void WriteUserRecord(Session& s, const UserRecord& user);  // operation 3

// The disk report file's stem from the user record's field: an optional
// drive "A:".."H:", a name of 1 to 8 characters a DOS file name may hold,
// and its "." (what follows the "." is dropped: ".PRN" is added). Anything
// else gives "REPORT.", the start-up's own stem.
std::string DiskReportStem(std::string_view stored);

// The password of bytes 97-104: "________" when none is set; otherwise each
// of the eight characters (letters in upper case, blanks after the last)
// stored with the block's offset of its position added (mod 256). Decoding
// gives nullopt for no password (eight underscores, or a field left blank on
// a damaged record); a position stored as a plain blank is a blank.
inline constexpr std::string_view kNoPassword = "________";
std::string ScramblePassword(const SharedState& state, std::string_view password);
std::optional<std::string> DecodePassword(const SharedState& state, std::string_view stored);

}  // namespace tw::files
