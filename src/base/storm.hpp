#pragma once

#include "base/mode.hpp"
#include "base/site_id.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-render/scenery/weather.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace halvoria::race {

/// Snow makes the ground slippery; the others push whoever is in the air.
enum class StormKind : std::uint8_t { Rain, Snow, Ash, Arcane };

constexpr auto enum_names(StormKind) {
    return std::to_array<EnumName<StormKind>>({
        {StormKind::Rain, "Rain"},
        {StormKind::Snow, "Snow"},
        {StormKind::Ash, "Ash"},
        {StormKind::Arcane, "Arcane"},
    });
}

struct StormWave {
    /// Seconds of race time.
    float start = 0.0f;
    float length = 0.0f;
    /// Radians from +x towards +z, the way the wind blows.
    float direction = 0.0f;
    StormKind kind = StormKind::Rain;

    float end() const { return start + length; }

    /// Rises from 0 to 1 as the wave begins, and falls again before it ends.
    float ramp(float time) const;

    bool operator==(const StormWave&) const = default;
};

/// How far a wave has been announced.
enum class StormStage : std::uint8_t { Silent, Coming, Here, Over };

/// Resource: the storm waves of the current race.
struct Storm {
    /// The wave that blows in this frame, and its ramp.
    std::optional<std::size_t> active{};
    float strength = 0.0f;
    /// In start order, with a stage for each.
    std::vector<StormWave> waves{};
    std::vector<StormStage> stages{};
    /// The looping sound of the active wave.
    std::optional<Entity> ambience{};
    /// What the world returns to between waves.
    std::optional<render::Weather> site_weather{};

    /// Null between waves.
    const StormWave* active_wave() const { return active && *active < waves.size() ? &waves[*active] : nullptr; }

    /// Enough snow is falling for every floor to be like ice.
    bool slippery() const { return active_wave() && active_wave()->kind == StormKind::Snow && strength > 0.2f; }
};

/// The storm seed that stands for a single wave from 5 s on, for an hour.
inline constexpr std::uint64_t endless_storm_seed = std::numeric_limits<std::uint64_t>::max();

/// A storm seed, or nothing for calm weather.
using StormSeed = std::optional<std::uint64_t>;

/// The storm seed of a race. `HALVORIA_WEATHER` overrules everything, and then comes what a group has `agreed` on.
StormSeed pick_weather(Mode mode, std::optional<StormSeed> agreed, bool weather_on, std::uint64_t week,
                       std::uint64_t race_seed);

/// The waves of a race with a time limit of `limit` seconds. The same on every machine.
std::vector<StormWave> storm_waves(course::SiteId site, std::uint64_t seed, float limit);

} // namespace halvoria::race
