// Tallywick framework: what crosses a switch between module programs.
// The shared state block, the machine settings and the text screen (which,
// as on the old machines, stays as it was while the next program starts).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/state/state.h"
#include "platform/platform.h"

namespace tw {

struct Handover {
  std::string block;   // EncodeBlock form
  platform::MachineConfig machine;
  std::string screen;  // TextScreen::Serialize form, or empty
  bool monochrome = false;
};

std::string EncodeHandover(const Handover& h);
std::optional<Handover> DecodeHandover(std::string_view bytes);

}  // namespace tw
