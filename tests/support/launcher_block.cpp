// Test support: the block as the launcher fills it.
#include <stdexcept>

#include "outside/block.h"
#include "outside/settings.h"
#include "tests/support/headless_session.h"

namespace tw::test {

void FillLauncherBlock(SharedState& b) {
  if (const std::string err = outside::FillBlock(outside::DefaultSettings(), b); !err.empty())
    throw std::runtime_error(err);
}

}  // namespace tw::test
