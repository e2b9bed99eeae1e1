#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"

#include <boost/container/small_vector.hpp>

namespace veldra {
class App;
}

namespace veldra::render {

/// The room that a tree or another tall prop takes up in the view: an upright elliptic cylinder on a thin trunk.
struct Crown {
    /// The crown of a model with this box, given in its own engine axes. Nothing for one too small, flat or huge.
    static std::optional<Crown> around(const Aabb& box, const Mat4& to_world);

    bool contains(Vec3 point) const;
    /// Half the longer side of the model's box.
    float half_width() const { return std::max(half_extents.x, half_extents.y); }

    Vec2 center{0.0f};
    /// The model's forward axis on the ground.
    Vec2 heading{1.0f, 0.0f};
    /// Of the box, along and across the heading.
    Vec2 half_extents{0.0f};
    float bottom = 0.0f;
    float top = 0.0f;
};

class CrownIndex {
public:
    /// Replaces what `model` had before.
    void insert(Entity model, const Crown& crown);
    void remove(Entity model);

    /// The fraction of the segment at which it enters a crown, to half a unit.
    std::optional<float> hit(Vec3 from, Vec3 to) const;

private:
    bool covers(Vec3 point) const;

    HashMap<Entity, Crown> crowns_;
    /// The models whose crowns reach into each cell of the ground, which are few. Held in place, since a tile's trees
    /// arriving in one frame came to some 2,000 lists of their own, each taken from a heap shared with the loading
    /// threads.
    HashMap<IVec2, boost::container::small_vector<Entity, 4>> cells_;
};

/// Resource: what blocks the view, as opposed to the way.
struct ViewWalls {
    /// The opaque surfaces of buildings.
    WorldCollision solid;
    /// Their translucent ones.
    WorldCollision blended;
    CrownIndex crowns;
};

/// How far from `target` towards `camera` the view is free, with room to spare all around the camera.
float wall_clearance(const ViewWalls& walls, Vec3 target, Vec3 camera);

/// Keeps `ViewWalls` in step with the spawned buildings and models.
struct ViewWallsPlugin {
    void build(App& app);
};

} // namespace veldra::render
