#pragma once

#include <cstdint>

#include "standin/art/canvas.hpp"

namespace standin {

enum class Emblem : std::uint8_t {
    Boot,
    Spark,
    Arc,
    Chevrons,
    Speed,
    Bolt,
    Swirl,
    Claw,
    Sun,
    Snowflake,
    Flame,
    Shard,
    Sheep,
    Stars,
    Rocket,
    Retreat,
    Hook,
    Feather,
    Wings,
    Rune,
};

/// A spell's icon: a light emblem on a ground of the spell's colour.
art::Canvas paint_spell_icon(Emblem emblem, art::Color color);

} // namespace standin
