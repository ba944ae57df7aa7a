// Tallywick configuration: the two colour sets.
#include "config/colours.h"

namespace tw::config {

// Copies a colour set into the colour fields of the shared state, forcing the border to 0 for
// monochrome whatever border the set holds.
void ApplyColours(SharedState& b, const ColourSet& c, bool monochrome) {
  b.BorderColor = monochrome ? 0 : c.border;
  b.BackColor = c.back;
  b.TextColor = c.text;
  b.AltColor = c.alt;
  b.BrightColor = c.bright;
  b.LineColor = c.line;
  b.KeyLabelFore = c.key_fore;
  b.KeyLabelBack = c.key_back;
  b.BarFore = c.bar_fore;
  b.BarBack = c.bar_back;
}

}  // namespace tw::config
