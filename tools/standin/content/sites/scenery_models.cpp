/*
 * Builds the plants and stones of one mood out of simple shapes and painted textures, and returns
 * their model ids. Three boulders come first, then a switch on the mood adds its trees and, for
 * some moods, crystals. The builders join shapes into a mesh and pass it to a Kit, which files
 * models and textures under the mood's own folder. Plant and crystal sizes are shares of the
 * height passed in. Boulders and crystals get a collision mesh, trees none.
 */
#include "standin/content/sites/scenery_models.hpp"

#include "standin/art/materials.hpp"
#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/sites/moods.hpp"
#include "standin/content/sites/site_files.hpp"

#include <fmt/format.h>

namespace standin::sites {
namespace {

using namespace veldra;
using namespace art;

constexpr std::uint32_t texture_size = 128;

struct Kit : SiteKit {
    // Hides the three-argument version of the base, so the builders here can't choose another
    // size. The call must name SiteKit, since this version would be found first and takes no size.
    [[nodiscard]] std::uint32_t texture(std::string_view name, Paint paint) const {
        return SiteKit::texture(name, std::move(paint), texture_size);
    }

    std::uint32_t model(std::string_view name, Model model) const {
        return add_model(content, {IdRange::Sites, path(fmt::format("{}.m2", name))}, std::move(model));
    }
};

// The profile flares at the foot and narrows upwards: radius 0.55 and height 5.5 give 0.715 at the
// ground, 0.55 at 1.65 and 0.33 at the top.
Mesh trunk(float radius, float height) {
    return lathe({{radius * 1.3f, 0}, {radius, 0.3f * height}, {radius * 0.6f, height}}, 7);
}

/// Cones of needles stacked on a trunk; `snowy` tips them white.
std::uint32_t pine(const Kit& kit, std::string_view name, float height, bool snowy) {
    Mesh crown;
    // Tiers start 0.22 of the height apart but are 0.42 tall, so they overlap and leave no gap. At
    // height 11 the cones are 3.3, 2.53 and 1.76 wide in radius, from 2.42, 4.84 and 7.26 up.
    for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        crown.add(faceted(cone(height * (0.3f - 0.07f * t), height * 0.42f, 8)),
                  at({0, 0, height * (0.22f + 0.22f * t)}) * turned_z(0.7f * t));
    }
    const Color needles = snowy ? lit(kit.look.leaves, 1.05f) : kit.look.leaves;
    const Color tips = snowy ? rgb(0xF2F6FF) : lit(kit.look.leaves, 1.35f);
    // The two kinds of needles need two texture names, because a name used before gives the
    // earlier texture.
    return kit.model(
        name,
        {.parts = {{trunk(height * 0.05f, height * 0.5f), {.texture = kit.texture("bark", bark(kit.look.bark, 1))}},
                   {crown, {.texture = kit.texture(snowy ? "needles_snow" : "needles", dabs(needles, tips, 10, 2))}}}});
}

/// Round crowns of leaves.
std::uint32_t leafy(const Kit& kit, std::string_view name, float height, std::uint32_t seed) {
    Mesh crown;
    for (int blob = 0; blob < 3; ++blob) {
        // 2.1 radians is about a third of a turn, so three blobs ring the trunk; the seed turns
        // the ring, so that two trees of one mood differ.
        const float angle = static_cast<float>(blob) * 2.1f + static_cast<float>(seed);
        const Vec3 place(0.18f * height * std::cos(angle), 0.18f * height * std::sin(angle),
                         height * (0.6f + 0.12f * static_cast<float>(blob)));
        crown.add(faceted(ellipsoid(Vec3(0.28f, 0.28f, 0.22f) * height, 7, 5)), at(place));
    }
    return kit.model(
        name,
        {.parts = {{trunk(height * 0.05f, height * 0.7f), {.texture = kit.texture("bark", bark(kit.look.bark, 1))}},
                   {crown,
                    {.texture = kit.texture("leaves",
                                            dabs(lit(kit.look.leaves, 0.75f), lit(kit.look.leaves, 1.3f), 12, 3))}}}});
}

/// A bare trunk with crooked branches, for ash and blight.
std::uint32_t dead_tree(const Kit& kit, std::string_view name, float height) {
    Mesh wood = trunk(height * 0.06f, height);
    for (int branch = 0; branch < 4; ++branch) {
        const float angle = static_cast<float>(branch) * 1.7f;
        const float from = height * (0.45f + 0.12f * static_cast<float>(branch));
        const Vec3 out(std::cos(angle), std::sin(angle), 0);
        // Leaves the trunk level, then bends up: at height 13 the first branch starts at 5.85 and
        // ends 3.9 higher and 4.55 out, thinning to a point.
        wood.add(tube(curve(Vec3(0, 0, from), Vec3(0, 0, from) + out * height * 0.25f,
                            Vec3(0, 0, from + height * 0.3f) + out * height * 0.35f, 5),
                      {height * 0.045f, 0.0f}, 5));
    }
    // Has its own texture name because a mood may also have a pine, whose "bark" is painted
    // differently.
    return kit.model(name, {.parts = {{wood, {.texture = kit.texture("dead_wood", bark(kit.look.bark, 4))}}}});
}

/// Crystals that shine in the dark.
std::uint32_t crystals(const Kit& kit, std::string_view name, float height) {
    Mesh cluster;
    for (int spike = 0; spike < 4; ++spike) {
        const float angle = static_cast<float>(spike) * 1.6f;
        const float lean = spike == 0 ? 0.0f : 0.35f;
        // The first spike stands upright in the middle, as the comparison turns its offset to
        // zero. The others are shorter and lean outwards, since offset and lean share one angle.
        cluster.add(
            shard(height * 0.12f, height * (spike == 0 ? 1.0f : 0.6f)),
            at({0.15f * height * std::cos(angle) * (spike > 0), 0.15f * height * std::sin(angle) * (spike > 0), 0}) *
                turned_z(angle) * turned_y(lean));
    }
    return kit.model(
        name, {.parts = {{cluster, {.texture = kit.texture("crystal", crystal(kit.look.glow, 5)), .unlit = true}}},
               .collision = cluster});
}

std::uint32_t boulder(const Kit& kit, std::string_view name, Vec3 radii, std::uint32_t seed) {
    // The seed varies the shape, while all boulders of a mood share one texture.
    const Mesh mesh = box_mapped(rock(radii, seed), 2.0f);
    return kit.model(
        name, {.parts = {{mesh, {.texture = kit.texture("boulder", stone(kit.look.stone, 6))}}}, .collision = mesh});
}

} // namespace

SceneryModels add_scenery_models(Content& content, Mood mood) {
    // The inner braces fill the SiteKit base, which holds references and copies nothing.
    const Kit kit{{content, look_of(mood)}};
    SceneryModels models;
    models.rocks = {boulder(kit, "rock_round", {2.2f, 1.8f, 1.4f}, 1), boulder(kit, "rock_tall", {1.5f, 1.3f, 3.2f}, 2),
                    boulder(kit, "rock_flat", {3.5f, 2.6f, 1.0f}, 3)};
    // A new mood needs a case here: the scattering picks by the remainder of the list's size, so
    // `trees` must not stay empty.
    switch (mood) {
    case Mood::SnowPeak: models.trees = {pine(kit, "pine_snow", 11, true), pine(kit, "pine_tall", 16, true)}; break;
    case Mood::Lake:
        models.trees = {leafy(kit, "tree_round", 9, 1), leafy(kit, "tree_wide", 12, 2), pine(kit, "pine", 13, false)};
        break;
    case Mood::Volcano:
        models.trees = {dead_tree(kit, "tree_burnt", 13)};
        models.rocks.push_back(crystals(kit, "ember_crystals", 4));
        break;
    case Mood::ArcaneCity:
        models.trees = {leafy(kit, "tree_violet", 10, 3), leafy(kit, "tree_violet_tall", 14, 4)};
        models.rocks.push_back(crystals(kit, "mana_crystals", 5));
        break;
    case Mood::FelCoast:
        models.trees = {dead_tree(kit, "tree_blighted", 15), pine(kit, "pine_blighted", 12, false)};
        models.rocks.push_back(crystals(kit, "fel_crystals", 5));
        break;
    }
    return models;
}

} // namespace standin::sites
