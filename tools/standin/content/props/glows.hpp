#pragma once

#include "standin/art/canvas.hpp"
#include "standin/content/content.hpp"
#include "standin/writers/model.hpp"

// The shining parts of props.
namespace standin::props {

/// Light that is added to the picture, as bright as `texture` and tinted.
Surface shining(TextureRef texture, art::Color color);

/// A soft white spot.
std::uint32_t spot_texture(Content& content);

/// Adds a halo that faces the camera, on a bone of its own.
void add_halo(Content& content, Model& model, veldra::Vec3 center, float radius, art::Color color);

/// Sparks that drift away from a point and fade from white to `color`.
Particles sparks(Content& content, veldra::Vec3 position, float size, art::Color color);

/// Streaks that shoot up from the top of a launch pad.
Particles updraught(Content& content, const veldra::Aabb& pad, art::Color color);

} // namespace standin::props
