#pragma once

#include "base/prelude.hpp"

namespace veldra {
struct SystemError;
}

namespace halvoria {

/// The game's handler of failing systems: a panic ends the game with status 101, anything else is warned of and the
/// game goes on.
void handle_system_error(const SystemError& error);

} // namespace halvoria
