#pragma once

#include <cstdint>
#include <string>

#include "standin/art/canvas.hpp"
#include "standin/content/content.hpp"

namespace standin {

enum class SpellShape : std::uint8_t {
    /// Sparks that fly apart once.
    Burst,
    /// A ring that races outwards over the ground.
    Nova,
    /// Streaks blown forwards in a cone.
    Gale,
    /// A glowing ball with a ribbon and a trail of sparks.
    Missile,
    /// Motes that keep rising around the body.
    Motes,
    /// Stars that circle.
    Stars,
    /// A turning ring of runes on the ground.
    Circle,
    Wings,
};

/// The animation in which wings unfold, and the one in which they carry.
constexpr std::uint16_t unfold_animation = 127;
constexpr std::uint16_t glide_animation = 158;

/// Adds the model of this shape and colour unless it is there, and returns its FileDataID.
std::uint32_t add_spell_model(Content& content, SpellShape shape, std::uint32_t color,
                              std::optional<std::uint32_t> file_id = std::nullopt);

} // namespace standin
