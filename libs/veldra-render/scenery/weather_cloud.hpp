#pragma once

#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/materials/quads.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"
#include "veldra-render/scenery/weather.hpp"

// How rain and snow look and move. Safe from any thread.

namespace veldra::render {

/// What a row of the `Weather` table changes. The default changes nothing.
struct RowLook {
    std::optional<WeatherKind> kind;
    /// Both scale the number of particles.
    float strength = 1.0f;
    float count = 1.0f;
    /// 0 leaves it to the kind.
    float opacity = 0.0f;
    /// Factors on a particle's size and speed.
    float scale = 1.0f;
    float fall = 1.0f;
    /// Turns per second of a snowflake.
    float spin = 0.0f;
    Vec3 color{1.0f};
    /// A FileDataID; 0 leaves it to the kind.
    std::uint32_t texture = 0;
};

std::string debug_form(const RowLook& look);

/// The default look, and a warning, for a row that cannot be read.
RowLook load_row_look(const Install& install, std::uint32_t row);

/// What rain and snow are like where the row does not say otherwise.
struct Precipitation {
    /// World units per second.
    float fall_speed;
    /// From a particle's centre to its edges, in world units.
    float half_width;
    float half_height;
    float opacity;
    std::uint32_t texture;
};

const Precipitation& precipitation(WeatherKind kind);

/// Factors that bring out a particle texture which is only a faint mask.
struct MaskBoost {
    float light = 1.0f;
    float alpha = 1.0f;
};

/// `texture` is RGBA8.
MaskBoost mask_boost(const DecodedTexture& texture);

/// The particles around `eye` at `seconds`, relative to it. They keep their paths through the world as it moves.
std::vector<Quad> cloud_quads(const Weather& weather, const RowLook& look, const GlobalTransform& eye, float seconds);

} // namespace veldra::render
