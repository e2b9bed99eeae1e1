#pragma once

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace veldra::data {

/// The light tables count the time of day in half-minutes from midnight.
inline constexpr std::uint32_t half_minutes_per_day = 2880;

/// The look of sky, fog and water at one place and time. Colours are sRGB, 0 to 1.
struct LightValues {
    float water_shallow_alpha = 0.5f;
    float water_deep_alpha = 1.0f;
    float ocean_shallow_alpha = 0.75f;
    float ocean_deep_alpha = 1.0f;
    glm::vec3 direct{0.0f};
    glm::vec3 ambient{0.0f};
    glm::vec3 sky_top{0.0f};
    glm::vec3 sky_middle{0.0f};
    glm::vec3 sky_band1{0.0f};
    glm::vec3 sky_band2{0.0f};
    glm::vec3 sky_smog{0.0f};
    glm::vec3 sky_fog{0.0f};
    glm::vec3 sun{0.0f};
    glm::vec3 ocean_close{0.0f};
    glm::vec3 ocean_far{0.0f};
    glm::vec3 river_close{0.0f};
    glm::vec3 river_far{0.0f};
    /// World units.
    float fog_end = 0.0f;
    float fog_scaler = 0.0f;
    float fog_density = 0.0f;
    float glow = 0.0f;

    bool operator==(const LightValues&) const = default;
};

/// Every value moved from `from` towards `to` by the share `t`.
LightValues lerp(const LightValues& from, const LightValues& to, float t);

/// The values at one time of day.
struct LightKey {
    /// Half-minutes, below `half_minutes_per_day`.
    std::uint32_t time = 0;
    LightValues values;

    bool operator==(const LightKey&) const = default;
};

/// A sky model.
struct Skybox {
    /// FileDataID.
    std::uint32_t file = 0;
    std::uint32_t flags = 0;

    /// Whether the time of day, rather than the clock, drives the model's animation.
    [[nodiscard]] bool follows_day() const { return (flags & 0x1U) != 0; }

    bool operator==(const Skybox&) const = default;
};

/// One parameter set: light values keyed over the day.
struct LightParamsInfo {
    std::uint32_t id = 0;
    /// Sorted by time and never empty.
    std::vector<LightKey> keys;
    std::optional<Skybox> skybox;

    /// The values at `time`, interpolated across midnight too.
    [[nodiscard]] LightValues sample(std::uint32_t time) const;

    bool operator==(const LightParamsInfo&) const = default;
};

/// The light of a whole map, or of a sphere with a soft edge.
struct ZoneLight {
    std::uint32_t id = 0;
    /// A parameter set for each slot; 0 is none.
    std::array<std::uint32_t, 8> params{};
    /// World of Warcraft world coordinates.
    glm::vec3 position{0.0f};
    float falloff_start = 0.0f;
    float falloff_end = 0.0f;

    [[nodiscard]] bool is_global() const { return falloff_end <= 0.0f && position == glm::vec3(0.0f); }

    /// The parameter set of `slot`; slot 0 stands in for one that is empty or does not exist.
    [[nodiscard]] std::uint32_t slot_params(std::size_t slot) const {
        return slot < params.size() && params[slot] != 0 ? params[slot] : params[0];
    }

    bool operator==(const ZoneLight&) const = default;
};

/// All lights of one map. Positions are World of Warcraft world coordinates. Safe to query from any thread.
struct LightSet {
    std::uint32_t map_id = 0;
    std::vector<ZoneLight> lights;
    /// By id: the sets that some light names and that have keys.
    std::unordered_map<std::uint32_t, LightParamsInfo> params;

    /// The global light with every local light in reach blended over it, the strongest last.
    [[nodiscard]] std::optional<LightValues> sample(glm::vec3 position, std::uint32_t time, std::size_t slot) const;

    /// The skybox of the light that governs `position`.
    [[nodiscard]] std::optional<Skybox> params_at(glm::vec3 position, std::size_t slot) const;

    bool operator==(const LightSet&) const = default;
};

} // namespace veldra::data
