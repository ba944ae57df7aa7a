// Test support: pieces of hand-made data files, written with the
// framework's record encoders, and the stand-in for mainmenu that ends a
// module's run where the master menu would start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/files/records.h"
#include "framework/state/session.h"

namespace tw::test {

// A run of a module that reached mainmenu ends with this status.
inline constexpr int kMenuReached = 42;
// Stands in for mainmenu: throws RunEnd{kMenuReached}.
void MenuReached(Session&);

// An account record with `number` and `name` (blank-padded to 26), the
// rest as the encoder starts it.
files::AccountRecord Account(int number, std::string_view name);
// A 2-byte word as the files store it.
std::string Word(int value);
// An index file: the count of entries, then each entry, as words.
std::string IndexFile(const std::vector<int>& entries);

}  // namespace tw::test
