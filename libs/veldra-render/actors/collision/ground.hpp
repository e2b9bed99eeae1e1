#pragma once

#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"

namespace veldra::render {

/// All that can be stood on: the terrain and the colliders.
struct Ground {
    /// How far down colliders are looked for.
    static constexpr float search_depth = 50.0f;

    const TerrainHeights& terrain;
    const WorldCollision& collision;

    /// The ground under `top`, with colliders looked for at each of `offsets` from it. Terrain above `top` counts
    /// only where there is no collider: it lifts those who sank into a hill, but not those in a cellar.
    std::optional<float> height_under(Vec3 top, std::span<const Vec2> offsets = {}) const {
        const auto land = terrain_ground_height(terrain, top.x, top.z);
        const auto floor = collision_ground_height(collision, top.x, top.z, top.y, search_depth, offsets);
        if (!land || !floor) return land ? land : floor;
        return *land > top.y ? *floor : max_num(*land, *floor);
    }
};

} // namespace veldra::render
