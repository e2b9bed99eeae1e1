#pragma once

#include "veldra-engine/scene/transform.hpp"

#include <cstdint>
#include <optional>

namespace veldra::render {

/// Which of the player's volumes applies.
enum class SoundCategory : std::uint8_t { Effects, Music, Ambience };

/// Component: asks for a sound of the game data to be played at this entity.
struct PlaySound {
    using Requires = Required<Transform>;

    /// A FileDataID. It wins over `kit`.
    std::optional<std::uint32_t> file{};
    /// A `SoundKit` row, one of whose files is picked.
    std::uint32_t kit = 0;
    /// Seconds of the sound to skip.
    float start = 0.0f;
    bool spatial = false;
    /// A kit's own flags can ask for it too.
    bool looping = false;
    SoundCategory category = SoundCategory::Effects;
    /// The entity is there for this sound alone, and is despawned when that has ended or failed.
    bool despawn_when_done = false;
};

/// Component: the sounds that this entity and everything below it ask for are dropped unheard. For actors of a scene
/// that nobody listens to, such as a race staged to be filmed while the player waits on another screen.
struct Unheard {};

} // namespace veldra::render
