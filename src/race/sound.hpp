#pragma once

#include "veldra-engine/ecs/commands.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <cstdint>

namespace halvoria::race {

/// Plays a sound kit once, not in any place.
inline void play_kit(Commands commands, std::uint32_t kit) {
    commands.spawn(render::PlaySound{.kit = kit, .despawn_when_done = true});
}

} // namespace halvoria::race
