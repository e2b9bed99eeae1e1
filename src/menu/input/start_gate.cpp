/*
 * Maps a start request and the standing course to go, a share for the curtain, or nothing.
 */
#include "menu/input/start_gate.hpp"

namespace halvoria::menu {

GateState start_gate(bool requested, const course::BuiltFrom& wanted, const CourseBuild& build) {
    if (!requested) return {};
    const bool matches = build.built && *build.built == wanted;
    const bool complete = build.exists && build.fraction >= 1.0f;
    if (matches && complete) return {.go = true};
    if (!matches) return {.progress = waiting_progress};
    // Half the models answered gives 0.25 + 0.75 * 0.5 = 0.625.
    return {.progress = matched_progress + (1.0f - matched_progress) * build.fraction};
}

} // namespace halvoria::menu
