// Tallywick framework: the integer of the shared state block and the data
// diskette, 16 bits and signed.
#pragma once

#include <cstdint>

namespace tw {

using Int = int16_t;

}  // namespace tw
