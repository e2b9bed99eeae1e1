/*
 * Tells a panic from other system errors by the word "panicked" in the error's text, so that
 * wording decides whether the process ends.
 */
#include "shell/system_errors.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/ecs/world.hpp"

#include <cstdlib>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria"};
constexpr int panic_status = 101;

} // namespace

void handle_system_error(const SystemError& error) {
    if (error.text.find("panicked") != std::string::npos) {
        logger.error("a system panicked ({}): the game ends", error.name);
        // `_Exit` runs no destructors and no `atexit` handlers, so the error is logged first.
        std::_Exit(panic_status);
    }
    warn_of_error(error);
}

} // namespace halvoria
