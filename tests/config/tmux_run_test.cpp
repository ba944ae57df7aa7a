// The first use in a real terminal: from an empty folder to the master menu.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

namespace tw::config::test {
namespace {
}  // namespace
}  // namespace tw::config::test
