#pragma once

#include "veldra-base/math.hpp"

#include <cstdint>
#include <string_view>

namespace veldra {
class App;
}

namespace veldra::render {

enum class WeatherKind : std::uint8_t { Clear, Rain, Snow };

std::string_view debug_form(WeatherKind kind);

/// Resource: what falls around the orbit camera. `amount` and `wind` may change every frame; a change of anything
/// else builds a new cloud.
struct Weather {
    /// Scales the number of particles; at 0 there are none.
    float amount = 0.0f;
    /// World units per second, along x and z.
    Vec2 wind{0.0f};
    /// Multiplies the particles' colour, in linear light.
    Vec3 tint{1.0f};
    /// A row of the `Weather` table, or 0.
    std::uint32_t row = 0;
    /// The FileDataID of a texture to use in place of the row's, or 0.
    std::uint32_t texture = 0;
    /// Used when the row names no kind.
    WeatherKind kind = WeatherKind::Clear;

    bool operator==(const Weather&) const = default;
};

/// Draws the `Weather`.
struct WeatherPlugin {
    void build(App& app);
};

} // namespace veldra::render
