// Tallywick configuration: the two colour sets of the monitor choice.
// The launcher takes its defaults from here (a settings file may change
// either set) and fills the block from the one the monitor choice names.
#pragma once

#include "framework/state/state.h"

namespace tw::config {

struct ColourSet {
  Int border = 1, back = 1, text = 7, alt = 11, bright = 15, line = 14;
  Int key_fore = 0, key_back = 7, bar_fore = 0, bar_back = 3;
  bool operator==(const ColourSet&) const = default;
};

inline constexpr ColourSet kColourSet{};
inline constexpr ColourSet kMonochromeSet{0, 0, 7, 7, 15, 7, 0, 7, 0, 7};

// The block's colours from a set; a monochrome set has border 0, which
// also marks it as monochrome for the start-up screen.
void ApplyColours(SharedState& b, const ColourSet& c, bool monochrome);

}  // namespace tw::config
