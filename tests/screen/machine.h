// Test fixture: the shared headless machine with a block filled the way the
// launcher and the master menu fill it (keys on the key pad, colours that
// tell the colour routines apart) and a display that keeps a copy of every
// screen it is asked to show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/headless_session.h"

namespace tw::test {

// Attributes of the colour routines under the fixture's colours.
namespace attr {
inline constexpr uint8_t kNormal = 0x17;
inline constexpr uint8_t kReverse = 0x71;
inline constexpr uint8_t kKeyLabel = 0x70;
inline constexpr uint8_t kBar = 0x30;
inline constexpr uint8_t kRule = 0x1E;
}  // namespace attr

class Machine : public HeadlessSession {
 public:
  Machine();

  Session& s() { return session(); }
  void Type(std::string_view script) { keys().Type(script); }
  size_t KeysLeft() const { return keys().Remaining(); }
  std::string Text(int row, int col, size_t length) const { return TextAt(row, col, length); }
};

}  // namespace tw::test
