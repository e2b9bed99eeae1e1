/*
 * Builds the rock spires and the houses of a site from simple solids, and returns each file id
 * with the reach that callers may plan around. Both entry points make a Kit for the mood, which
 * paints the materials and adds the finished building. The local helpers for towers, huts and
 * obelisks only assemble meshes and materials, with the foot at z = 0 and the middle on the z
 * axis. Sizes and reaches are paired by hand in add_houses, so a change to one calls for a look at
 * the other.
 */
#include "standin/content/sites/buildings.hpp"

#include "standin/art/materials.hpp"
#include "standin/art/noise.hpp"
#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/sites/moods.hpp"
#include "standin/content/sites/site_files.hpp"

#include <fmt/format.h>

namespace standin::sites {
namespace {

using namespace veldra;
using namespace art;

constexpr std::uint32_t texture_size = 256;
/// Yards of a spire's face that one texture covers.
constexpr float rock_tile_size = 8.0f;

// It adds no data to SiteKit, so it stays an aggregate and can be made from the content and a look
// in nested braces.
struct Kit : SiteKit {
    [[nodiscard]] BuildingMaterial material(std::string_view name, Paint paint) const {
        return {.texture = texture(name, std::move(paint), texture_size)};
    }

    [[nodiscard]] BuildingMaterial glowing(std::string_view name) const {
        // The local variable hides the method of the same name, hence the explicit this.
        BuildingMaterial material = this->material(name, crystal(look.glow, 9));
        material.unlit = true;
        return material;
    }

    std::uint32_t building(std::string_view name, const Building& building) const {
        return add_building(content, {IdRange::Sites, path(fmt::format("{}.wmo", name))}, building);
    }
};

/// A ring of rock about the z axis at `height`, wider or narrower by the noise of its angle.
std::vector<Vec3> rock_ring(float radius, float height, std::uint32_t seed) {
    constexpr int corners = 18;
    std::vector<Vec3> ring;
    for (int corner = 0; corner < corners; ++corner) {
        const float angle = tau * static_cast<float>(corner) / corners;
        // The hash mixes the corner with the whole yards of the height, so each level bulges
        // differently but the same on every run. A radius of 10 comes out between 7.5 and 12.5.
        // Two rings within the same whole yard would share their bulges.
        const float bulge = 0.75f + 0.5f * hash({corner, static_cast<int>(height)}, seed);
        ring.emplace_back(radius * bulge * std::cos(angle), radius * bulge * std::sin(angle), height);
    }
    return ring;
}

/// Walls of `sides` sides with a pointed roof, and a band of light under the eaves.
Building tower(const Kit& kit, float radius, float height, int sides, const BuildingMaterial& walls,
               const BuildingMaterial& roof) {
    // The roof overhangs the walls by a quarter of the radius. A tower of radius 9 and height 70
    // gets eaves of 11.25, a roof 14.4 high, and its band at 59.5.
    const Mesh body = box_mapped(prism(regular_polygon(radius, sides), 0, height), 4.0f);
    Mesh cap = faceted(cone(radius * 1.25f, radius * 1.6f, sides));
    cap = transformed(cap, at({0, 0, height}));
    const Mesh band =
        transformed(faceted(torus(radius * 1.02f, radius * 0.06f, sides * 2, 4)), at({0, 0, height * 0.85f}));
    return {.groups = {{.parts = {{body, walls}, {cap, roof}, {band, kit.glowing("glow"), false}}}},
            .ambient = Vec3(0.3f)};
}

Building hut(const Kit& kit, Vec3 size) {
    const Mesh walls = box_mapped(Mesh::box({-size.x / 2, -size.y / 2, 0}, {size.x / 2, size.y / 2, size.z}), 3.0f);
    const std::vector<Vec2> gable{{-size.x / 2 - 0.6f, 0}, {size.x / 2 + 0.6f, 0}, {0, size.z * 0.7f}};
    Mesh roof = prism(gable, -size.y / 2 - 0.6f, size.y / 2 + 0.6f);
    roof = transformed(roof, at({0, 0, size.z}) * turned_x(-half_pi));
    return {.groups = {{.parts = {{walls, kit.material("planks", planks(rgb(0x9A6A3E), 5, 1))},
                                  {box_mapped(roof, 3.0f),
                                   kit.material("thatch", dabs(rgb(0x8A6A34), rgb(0xC8A050), 20, 2))}}}}};
}

Building obelisk(const Kit& kit, float height, const BuildingMaterial& stone_material) {
    // The shaft narrows from 5 yards across to 2.4, and the crystal stands on top of the given
    // height. A corner of the foot is about 3.5 yards from the middle, within the reach of 4 that
    // add_houses gives.
    Mesh body = loft({{{-2.5f, -2.5f, 0}, {2.5f, -2.5f, 0}, {2.5f, 2.5f, 0}, {-2.5f, 2.5f, 0}},
                      {{-1.2f, -1.2f, height}, {1.2f, -1.2f, height}, {1.2f, 1.2f, height}, {-1.2f, 1.2f, height}}});
    body = box_mapped(body, 3.0f);
    const Mesh top = transformed(shard(1.4f, 5.0f), at({0, 0, height}));
    return {.groups = {{.parts = {{body, stone_material}, {top, kit.glowing("glow"), false}}}}};
}

} // namespace

SiteBuilding add_rock_spire(Content& content, Mood mood, float height, float radius) {
    const Kit kit{{content, look_of(mood)}};
    constexpr int rings = 16;
    constexpr int snowline = 10;
    std::vector<std::vector<Vec3>> lower;
    std::vector<std::vector<Vec3>> upper;
    // The loop includes the last ring, so there are 17, from the foot to the full height. The top
    // one shrinks to 0.112 of the radius: 0.28 from the taper, times 0.4.
    for (int ring = 0; ring <= rings; ++ring) {
        const float t = static_cast<float>(ring) / rings;
        // Steep all the way, and narrow near the top, so that a course can wind round it.
        const float ring_radius = radius * (1.0f - 0.72f * t) * (ring == rings ? 0.4f : 1.0f);
        const auto points = rock_ring(ring_radius, height * t, 7);
        // The ring at the snowline goes into both lists, so foot and crown share an edge and no
        // gap opens between them. It lies at 10/16 of the height: on a spire of 160 yards, the
        // snow starts at 100.
        if (ring <= snowline) lower.push_back(points);
        if (ring >= snowline) upper.push_back(points);
    }
    // The course starts a few yards from the foot and climbs along it, so the stone is seen close up.
    const Mesh foot = box_mapped(loft(lower), rock_tile_size);
    const Mesh crown = box_mapped(loft(upper), rock_tile_size);
    const Building building{.groups = {{.parts = {{foot, kit.material("spire_rock", stone(kit.look.rock, 31))},
                                                  {crown, kit.material("spire_snow", dabs(lit(kit.look.rock, 1.6f),
                                                                                          rgb(0xF4F8FF), 14, 32))}}}},
                            .ambient = Vec3(0.35f)};
    // The radius is handed back as it came in; single corners of the foot can bulge to 1.25 times
    // that.
    return {kit.building("spire", building), radius};
}

std::vector<SiteBuilding> add_houses(Content& content, Mood mood) {
    const Kit kit{{content, look_of(mood)}};
    // There is no default, so a compiler can warn when a mood lacks a case. A value that matches
    // none ends in the empty list below.
    switch (mood) {
    case Mood::ArcaneCity: {
        const BuildingMaterial walls = kit.material("white_stone", masonry(kit.look.stone, {2, 4}, 41));
        const BuildingMaterial roof = kit.material("violet_slate", masonry(rgb(0x6A3AA8), {4, 8}, 42));
        // Each reach covers the eaves, not just the walls: 11.25 rounds up to 12, 8.75 to 9 and
        // 6.25 to 7.
        return {{kit.building("spire_tower", tower(kit, 9, 70, 8, walls, roof)), 12},
                {kit.building("round_tower", tower(kit, 7, 42, 10, walls, roof)), 9},
                {kit.building("small_tower", tower(kit, 5, 26, 6, walls, roof)), 7}};
    }
    case Mood::Lake:
        return {{kit.building("boathouse", hut(kit, {9, 6, 4})), 6}, {kit.building("hut", hut(kit, {6, 5, 3.5f})), 4}};
    case Mood::SnowPeak: return {{kit.building("lodge", hut(kit, {8, 6, 3.5f})), 6}};
    case Mood::Volcano:
        return {
            {kit.building("basalt_obelisk", obelisk(kit, 24, kit.material("basalt", stone(kit.look.stone, 43)))), 4}};
    case Mood::FelCoast:
        // Both buildings ask for "dark_stone" with the same pattern and seed. Keep the two calls
        // alike, as one name should stand for one picture.
        return {{kit.building("fel_obelisk",
                              obelisk(kit, 30, kit.material("dark_stone", masonry(kit.look.stone, {2, 6}, 44)))),
                 4},
                {kit.building("fel_shrine",
                              tower(kit, 6, 14, 5, kit.material("dark_stone", masonry(kit.look.stone, {2, 6}, 44)),
                                    kit.material("fel_slate", masonry(rgb(0x3A5A22), {4, 8}, 45)))),
                 8}};
    }
    return {};
}

} // namespace standin::sites
