#pragma once

#include "course/build_job.hpp"
#include "course/model_roles.hpp"
#include "course/site.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-render/actors/collision/triangle.hpp"
#include "veldra-render/actors/testing/shapes.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Courses without game data, for tests and benchmarks: every model is a block, and the ground is a formula.
namespace halvoria::course {

/// A block centred on its origin, with its top at height 0. Its length lies along model x, which is engine -z.
inline SharedShape box_shape(float length, float width, float thickness) {
    const Vec2 half(length / 2.0f, width / 2.0f);
    return std::make_shared<const Shape>(Shape::flat(Vec3(-half, -thickness), Vec3(half, 0.0f)));
}

/// A block, in yards at the middle of its model's scale range.
struct BoxSize {
    float length = 0.0f;
    float width = 0.0f;
    float thickness = 0.0f;
    /// The width of a ledge around the foot. A walk gets up onto a higher piece only by luck unless it has one.
    float ledge = 0.0f;
};

inline SharedShape box_with_ledge(const BoxSize& size, float scale) {
    const Vec2 half = Vec2(size.length, size.width) / (2.0f * scale);
    const float bottom = -size.thickness / scale;
    std::vector<Triangle> triangles;
    for (const Vec3& corner : {Vec3(half - size.ledge / scale, 0.0f), Vec3(half, bottom)}) {
        const Vec3 opposite = corner * Vec3(-1.0f, -1.0f, 1.0f);
        triangles.push_back({corner, corner * Vec3(-1.0f, 1.0f, 1.0f), opposite});
        triangles.push_back({corner, corner * Vec3(1.0f, -1.0f, 1.0f), opposite});
    }
    return std::make_shared<const Shape>(Shape::from_triangles(Vec3(-half, bottom), Vec3(half, 0.0f), triangles));
}

/// Sizes with which every site succeeds. The endless tower needs some luck, which any change here draws anew.
inline BoxSize box_size(ModelRole role) {
    switch (role) {
    case ModelRole::StartDock: return {18.0f, 13.2f, 1.4f};
    case ModelRole::LaunchPad: return {2.8f, 2.8f, 0.5f};
    case ModelRole::Beam: return {10.0f, 1.0f, 0.5f};
    case ModelRole::Deck: return {14.0f, 3.5f, 0.6f, 0.3f};
    case ModelRole::Stair: return {3.3f, 3.3f, 1.2f, 0.28f};
    default: return {2.6f, 2.6f, 1.0f};
    }
}

/// A block for each model of the layout, sized as a stair if it is one, and else for the first role that it has.
inline ShapeLookup box_shapes(BoxSize (*size_of)(ModelRole) = box_size) {
    std::map<std::uint32_t, SharedShape> shapes;
    for (const ModelUse& use : layout_model_uses()) {
        const float middle_scale = 0.5f * (use.model.scale_min + use.model.scale_max);
        SharedShape& shape = shapes[use.model.fdid];
        if (!shape || use.role == ModelRole::Stair) shape = box_with_ledge(size_of(use.role), middle_scale);
    }
    return [shapes](std::uint32_t fdid) { return shapes.contains(fdid) ? shapes.at(fdid) : nullptr; };
}

/// Deep water everywhere, and a steep cone where the site has a rock.
inline GroundQuery open_water(const Site& site) {
    return [&site](Vec3 point) {
        const float floor = site.water_level - 20.0f;
        if (!site.rock) return floor;
        return std::max(floor, site.water_level + 4.0f * (30.0f - horizontal_distance(point, site.start_position())));
    };
}

inline BuildInputs box_world(SiteId site) {
    static const ShapeLookup shapes = box_shapes();
    return {.load_shape = shapes, .ground = open_water(site_row(site))};
}

/// The triangles of a piece's block, in the space of its entity.
inline std::vector<render::Triangle> piece_triangles(const PlacedPiece& piece) {
    std::vector<render::Triangle> triangles = render::testing::box_triangles(piece.shape->min, piece.shape->max);
    for (render::Triangle& triangle : triangles)
        triangle = {wow_to_engine(triangle.a), wow_to_engine(triangle.b), wow_to_engine(triangle.c)};
    return triangles;
}

} // namespace halvoria::course
