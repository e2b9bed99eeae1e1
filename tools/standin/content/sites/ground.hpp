#pragma once

#include "standin/content/content.hpp"
#include "standin/content/sites/site_maps.hpp"
#include "standin/writers/terrain.hpp"

#include <array>
#include <span>

namespace standin::sites {

/// The ground of a basin and its hills, at a world x and y. Cheap, and safe from any thread.
float ground_height(const Basin& basin, veldra::Vec2 point);

/// A basin's four ground textures: shore, ground, rock and its own accent. `with_relief` adds height textures, which
/// make the whole map blend by height.
inline constexpr std::size_t textures_per_mood = 4;
std::array<GroundTexture, textures_per_mood> add_ground_textures(Content& content, Mood mood, bool with_relief);

/// Sets the weights of a basin's four textures, from `first` on, at a point of its ground.
void paint_ground(const Basin& basin, const GroundPoint& point, std::span<float> weights);

/// Smooth noise over the world from 0 to 1, whose features are about `wavelength` yards across.
float world_noise(veldra::Vec2 point, float wavelength, std::uint32_t seed = 0);

} // namespace standin::sites
