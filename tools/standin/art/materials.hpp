#pragma once

#include "standin/art/canvas.hpp"

#include <cstdint>

// Materials in a hand-painted manner, lit from the top left. All of them tile:
//
//     add_texture(content, name, [] { return Canvas(256, 256, planks(rgb(0xA9743F))).image(); });

namespace standin::art {

/// Boards that run along u, with joints and nails.
Paint planks(Color wood, int boards = 4, std::uint32_t seed = 0);
/// One piece of timber whose grain runs along u.
Paint wood_grain(Color wood, std::uint32_t seed = 0);
/// Furrows that run along v.
Paint bark(Color wood, std::uint32_t seed = 0);
/// Dressed blocks in staggered rows; give an even number of rows.
Paint masonry(Color stone, veldra::IVec2 blocks = {2, 4}, std::uint32_t seed = 0);
/// Irregular flagstones. A bright `joint` gives cracks full of lava or magic.
Paint cobbles(Color stone, Color joint, int cells = 4, std::uint32_t seed = 0);
/// Bare, weathered rock.
Paint stone(Color color, std::uint32_t seed = 0);
/// Hammered metal.
Paint metal(Color color, std::uint32_t seed = 0);
Paint ice(Color color, std::uint32_t seed = 0);
Paint crystal(Color color, std::uint32_t seed = 0);
/// Woven, with soft folds that run along v.
Paint cloth(Color color, std::uint32_t seed = 0);
/// Brush dabs between two colours: grass, sand, snow, leaves, fur, leather.
Paint dabs(Color dark, Color light, int cells = 16, std::uint32_t seed = 0);

} // namespace standin::art
