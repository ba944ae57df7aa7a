// Tallywick framework: the six movement keys of CursorControl.
#include "framework/screen/movement_keys.h"

#include <array>
#include <string_view>

#include "platform/keys.h"

namespace tw::screen {

namespace {

// The six movement keys: function keys, or the cursor keys of the key pad.
struct MovementKey {
  CommandKey SharedState::*member;
  int function_scan;
  std::string_view function_label;
  int pad_scan;
  std::string_view pad_label;
};
constexpr std::array<MovementKey, 6> kMovementKeys = {{
    {&SharedState::DownKey, 68, "F10", platform::scan::kDown, " \x19 "},
    {&SharedState::LeftKey, 63, "F5 ", platform::scan::kLeft, "\x11\xc4\xc4"},
    {&SharedState::PageDownKey, 66, "F8 ", platform::scan::kPgDn, "PgD"},
    {&SharedState::PageUpKey, 65, "F7 ", platform::scan::kPgUp, "PgU"},
    {&SharedState::RightKey, 64, "F6 ", platform::scan::kRight, "\xc4\xc4\x10"},
    {&SharedState::UpKey, 67, "F9 ", platform::scan::kUp, " \x18 "},
}};

}  // namespace

void SetMovementKeys(SharedState& b) {
  const bool pad = b.CursorControl == 1;
  for (const MovementKey& k : kMovementKeys) {
    CommandKey& key = b.*k.member;
    key.key = platform::ExtendedKey(pad ? k.pad_scan : k.function_scan);
    key.label = std::string(pad ? k.pad_label : k.function_label);
  }
}

}  // namespace tw::screen
