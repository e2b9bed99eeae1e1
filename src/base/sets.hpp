#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/query.hpp"

#include <cstdint>

namespace halvoria {

/// Points in `Update` to order against.
enum class ShellSet : std::uint8_t {
    /// Takes the settings' actions, and all key presses while their window is open. Dispatchers run after it.
    SettingsInput,
    /// The dispatcher of `Phase::Results`.
    ResultsActions,
    /// Words the texts for the device in use. A screen built before it is right in its first frame.
    DeviceTexts,
};

/// System: despawns every entity with this marker.
template <class Marker>
void despawn_all(Query<Entity, With<Marker>> marked, Commands commands) {
    for (auto [entity] : marked)
        commands.despawn(entity);
}

} // namespace halvoria
