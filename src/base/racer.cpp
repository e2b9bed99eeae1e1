/*
 * Asks the environment at every call; either variable alone is enough.
 */
#include "base/racer.hpp"

#include "veldra-base/environment.hpp"

namespace halvoria::race {

bool autopilot_drives() {
    return env_is_set("HALVORIA_AUTOPILOT") || env_is_set("HALVORIA_VERIFY");
}

} // namespace halvoria::race
