#include "standin/content/props/families.hpp"

#include "standin/art/noise.hpp"
#include "standin/art/shapes.hpp"

namespace standin::props {
namespace {

using namespace art;
using namespace veldra;
using enum Coat;

/// Yards across one repetition of a texture.
constexpr float tile = 2.6f;
/// How far inlays and straps lie above what they are fixed to, so that the two never flicker.
constexpr float proud = 0.015f;

constexpr float crate_half = 1.3f;
constexpr float round_top = 1.45f;
constexpr float beam_half_length = 5.0f;
constexpr float deck_half_length = 7.0f;
constexpr float deck_half_width = 1.75f;
constexpr float ledge_width = 0.3f;
constexpr float ledge_depth = 0.62f;

float draw(std::uint32_t seed, int index, float low, float high) {
    return lerp(low, high, hash({index, 0}, seed));
}

/// A bevelled block about the z axis.
Mesh slab(Vec2 half, float bottom, float top, float bevel = 0.06f) {
    return box_mapped(bevelled_box({-half, bottom}, {half, top}, bevel), tile);
}

/// A slab whose boards run across it.
Mesh planked(Vec2 half, float bottom, float top) {
    return transformed(slab({half.y, half.x}, bottom, top, 0.04f), turned_z(half_pi));
}

/// A squared beam with its grain along it. Of an upright or slanting one, `section.x` lies along the model's x.
Mesh timber(Vec3 from, Vec3 to, Vec2 section) {
    const Vec3 half(distance(from, to) / 2, section.y / 2, section.x / 2);
    const Mesh lying = box_mapped(Mesh::box(-half, half), tile);
    return transformed(lying, at((from + to) / 2.0f) * aimed(to - from) * turned_y(half_pi));
}

Mesh mirrored_y(const Mesh& mesh) {
    return Mesh(mesh).add(mesh, scaled({1, -1, 1}));
}

/// Copies spread evenly along x, from -reach to reach.
Mesh row_of(const Mesh& mesh, int count, float reach) {
    Mesh row;
    for (int index = 0; index < count; ++index)
        row.add(mesh, at({lerp(-reach, reach, static_cast<float>(index) / static_cast<float>(count - 1)), 0, 0}));
    return row;
}

/// A flat face that looks up and shows the whole texture.
Mesh medallion(float radius, int sides, float height = proud) {
    std::vector<Vertex> corners;
    for (const Vec2& corner : regular_polygon(radius, sides))
        corners.push_back({.position = {corner, height}, .uv = 0.5f + Vec2(1, -1) * corner / (2 * radius)});
    return Mesh().add_face(corners);
}

Mesh hoop(float radius, float height, float width, int sides) {
    const auto ring = [&](float inset, float rise) {
        std::vector<Vec3> corners;
        for (const Vec2& corner : regular_polygon(radius - inset, sides))
            corners.emplace_back(corner, height + rise * width / 2);
        return corners;
    };
    return uv_mapped(loft({ring(0.08f, -1), ring(0, -0.8f), ring(0, 0.8f), ring(0.08f, 1)}, false),
                     {{0, 0}, {3, 0.15f}});
}

Mesh gem(Vec3 place, float size) {
    return transformed(faceted(ellipsoid(Vec3(size), 4, 2)), at(place) * turned_z(pi / 4));
}

/// A trunk that lies along x.
Mesh log_along_x(float radius, float half_length, int sides = 8) {
    const Mesh trunk = uv_mapped(cylinder(radius, 2 * half_length, sides), {{0, 0}, {1, half_length}});
    return transformed(trunk, at({-half_length, 0, 0}) * turned_y(half_pi));
}

/// Swallow-tailed cloths that hang from the side facing +y.
Mesh pennants(int count, float reach, float side, float top, float drop) {
    const Mesh cloth =
        prism({{0, -drop}, {0.34f, -0.55f * drop}, {0.34f, 0}, {-0.34f, 0}, {-0.34f, -0.55f * drop}}, 0, 0.02f);
    return row_of(transformed(box_mapped(cloth, 1), at({0, side + 0.02f, top}) * turned_x(half_pi)), count, reach);
}

/// Crystals that grow down and outwards from a point.
Mesh hanging_shards(Vec3 root, float size, std::uint32_t seed) {
    Mesh cluster;
    int index = 0;
    for (const Vec2& lean : regular_polygon(0.9f, 5)) {
        const float length = size * draw(seed, index++, 0.7f, 1.0f);
        cluster.add(shard(0.2f * length, length), at(root) * aimed({lean, -1}));
    }
    return cluster.add(shard(0.26f * size, size), at(root) * turned_x(pi));
}

Prop framed_crate(float half, float height, bool crossed) {
    constexpr float bar = 0.26f;
    const float rim = half - bar / 2;
    Mesh side = timber({rim, -rim, -bar / 2}, {rim, rim, -bar / 2}, Vec2(bar));
    side.add(Mesh(side), at({0, 0, bar - height}));
    side.add(timber({rim, rim, -height}, {rim, rim, 0}, Vec2(bar - 0.02f)), scaled({1, 1, 0.99f}));
    const Mesh brace = timber({0, -rim, bar - height}, {0, rim, -bar}, {0.16f, 0.2f});
    side.add(brace, at({rim, 0, 0}));
    if (crossed) side.add(brace, at({rim + 0.01f, 0, 0}) * scaled({1, -1, 1}));

    const Mesh corner = slab(Vec2(0.19f), -0.34f, proud, 0.05f);
    const Vec3 out(half - 0.17f, half - 0.17f, 0);
    Prop prop;
    prop.solid(Boards, slab(Vec2(half - 0.09f), 0.05f - height, -0.03f, 0.01f));
    prop.ornament(Frame, repeated_around(side, 4));
    prop.ornament(Metal,
                  repeated_around(transformed(corner, at(out)).add(corner, at(out + Vec3(0, 0, 0.32f - height))), 4));
    return prop;
}

Prop crate(std::uint32_t seed) {
    return framed_crate(crate_half, draw(seed, 0, 1.25f, 1.5f), seed % 2 == 0);
}

Prop vat(std::uint32_t seed) {
    return barrel(1.6f, draw(seed, 0, 1.35f, 1.55f));
}

Prop chest(std::uint32_t /*seed*/) {
    const Vec2 half(1.42f, 1.22f);
    Prop prop;
    prop.solid(Frame, slab(half - 0.06f, -1.3f, -0.4f)).solid(Boards, slab(half, -0.42f, 0, 0.1f));
    prop.ornament(Metal, row_of(slab({0.13f, half.y + 0.03f}, -1.33f, proud, 0.09f), 2, 0.9f));
    prop.ornament(Accent, slab({0.36f, half.y + 0.02f}, -0.95f, proud, 0.1f));
    return prop.ornament(Metal, slab({0.17f, half.y + 0.07f}, -0.68f, -0.26f));
}

Prop stump(std::uint32_t seed) {
    Prop prop;
    prop.solid(Rough, uv_mapped(lathe({{0.7f, -1.25f}, {1.5f, -0.95f}, {1.38f, -0.55f}, {round_top, 0}}, 11),
                                {{0, 0}, {3, 0.7f}}));
    prop.ornament(Emblem, medallion(round_top, 11));
    const Mesh root =
        tube(curve({1.05f, 0, -0.6f}, {1.6f, 0, -1.1f}, {0.85f, 0.3f, -1.5f}, 4), {0.36f, 0.24f, 0.04f}, 5);
    prop.ornament(Rough, repeated_around(root, 5));
    return prop.ornament(Cover, transformed(rock({0.35f, 0.7f, 0.3f}, seed), at({1.2f, 0.2f, -0.6f})));
}

Prop drum(std::uint32_t /*seed*/) {
    Prop prop;
    prop.solid(Accent, uv_mapped(lathe({{1.15f, -1.25f}, {1.42f, -0.65f}, {1.4f, -0.05f}}, 12), {{0, 0}, {3, 1}}));
    prop.solid(Boards, box_mapped(lathe({{round_top, -0.2f}, {round_top, 0}}, 12), tile));
    prop.ornament(Frame, hoop(1.52f, -0.14f, 0.26f, 12)).ornament(Frame, hoop(1.27f, -1.2f, 0.22f, 12));
    const Mesh lace = tube({{1.46f, 0, -0.25f}, {1.44f, 0.2f, -0.65f}, {1.18f, 0.32f, -1.15f}}, {0.04f}, 4);
    return prop.ornament(Metal, repeated_around(mirrored_y(lace), 12));
}

Prop pedestal(std::uint32_t /*seed*/) {
    Prop prop;
    prop.solid(Frame, box_mapped(lathe({{1.25f, -0.45f}, {1.55f, -0.3f}, {1.55f, -0.06f}, {1.5f, 0}}, 8), tile));
    prop.solid(Boards, box_mapped(lathe({{0.95f, -1.05f}, {1.15f, -0.4f}}, 8), tile));
    prop.ornament(Frame, box_mapped(lathe({{0, -1.55f}, {1.05f, -1.15f}, {1.1f, -1.0f}}, 8), tile));
    prop.ornament(Emblem, medallion(1.38f, 8)).ornament(Metal, hoop(1.6f, -0.2f, 0.12f, 8));
    return prop.ornament(Accent, repeated_around(gem({1.0f, 0, -0.72f}, 0.22f), 4));
}

Prop altar(std::uint32_t /*seed*/) {
    Prop prop;
    prop.solid(Frame, slab(Vec2(crate_half + 0.03f), -0.34f, 0, 0.07f)).solid(Boards, slab(Vec2(1.1f), -1.1f, -0.3f));
    prop.ornament(Frame, slab(Vec2(1.22f), -1.32f, -1.06f, 0.1f));
    prop.ornament(Emblem, uv_mapped(medallion(1.64f, 4), {Vec2(-0.2f), Vec2(1.2f)}));
    prop.ornament(Metal, repeated_around(transformed(slab(Vec2(0.13f), -1.1f, -0.3f), at({1.08f, 1.08f, 0})), 4));
    return prop.ornament(Accent, repeated_around(gem({1.08f, 0, -0.7f}, 0.24f), 4));
}

Prop boulder(std::uint32_t seed) {
    return floating_rock(1.5f, 1.6f, seed);
}

Prop geode(std::uint32_t seed) {
    Prop prop;
    prop.solid(Rough, box_mapped(lathe({{0.8f, -0.8f}, {1.6f, -0.4f}, {1.55f, -0.08f}}, 6), tile));
    prop.solid(Boards, box_mapped(lathe({{1.6f, -0.16f}, {1.52f, 0}}, 6), tile));
    return prop.ornament(Accent, hanging_shards({0, 0, -0.4f}, 1.25f, seed));
}

Prop strapped_timber(std::uint32_t seed) {
    Prop prop;
    prop.solid(Boards, slab({beam_half_length, 0.5f}, -0.2f, 0, 0.04f));
    prop.solid(Frame, slab({beam_half_length - 0.15f, 0.4f}, -0.55f, -0.18f));
    const int straps = 3 + static_cast<int>(seed % 2);
    return prop.ornament(Metal, row_of(slab({0.12f, 0.52f}, -0.57f, proud, 0.05f), straps, beam_half_length - 0.7f));
}

Prop split_log(std::uint32_t /*seed*/) {
    Prop prop;
    const Mat4 squashed = at({0, 0, -0.3f}) * scaled({1, 1, 0.56f});
    prop.solid(Rough, transformed(log_along_x(0.56f, beam_half_length), squashed));
    prop.solid(Boards, slab({beam_half_length - 0.02f, 0.45f}, -0.2f, 0, 0.02f));
    return prop.ornament(Accent, row_of(slab({0.16f, 0.53f}, -0.61f, proud, 0.12f), 2, 3.8f));
}

Prop lintel(std::uint32_t /*seed*/) {
    Prop prop;
    prop.solid(Boards, slab({beam_half_length - 0.1f, 0.48f}, -0.45f, 0));
    prop.solid(Frame, row_of(slab({0.42f, 0.52f}, -0.6f, proud), 3, beam_half_length - 0.42f));
    return prop.ornament(Accent, row_of(mirrored_y(gem({0, 0.42f, -0.28f}, 0.15f)), 5, beam_half_length - 0.42f));
}

Prop fallen_column(std::uint32_t /*seed*/) {
    Prop prop;
    prop.solid(Rough, transformed(box_mapped(log_along_x(0.5f, beam_half_length - 0.1f, 6), tile),
                                  at({0, 0, -0.32f}) * scaled({1, 1, 0.65f})));
    prop.solid(Boards, slab({beam_half_length - 0.05f, 0.48f}, -0.14f, 0, 0.04f));
    return prop.ornament(Metal, row_of(slab({0.16f, 0.52f}, -0.62f, proud, 0.1f), 4, beam_half_length - 0.16f));
}

/// Planks on two stringers on cross-beams, the outermost of which are the ledge.
Prop walkway(Vec2 half, int cross_beams) {
    const Vec2 top = half - Vec2(ledge_width, 0.15f);
    Prop prop;
    prop.solid(Boards, planked(top, -0.18f, 0));
    prop.solid(Frame,
               mirrored_y(transformed(slab({top.x + 0.04f, 0.16f}, -ledge_depth, proud), at({0, top.y - 0.1f, 0}))));
    prop.solid(Frame, row_of(planked({0.3f, half.y}, -ledge_depth - 0.26f, -ledge_depth), cross_beams, half.x - 0.3f));
    prop.solid(Frame, row_of(planked({0.1f, top.y - 0.2f}, -ledge_depth, -0.16f), 2, top.x - 0.12f));
    const Mesh strap = transformed(slab({0.11f, 0.19f}, -ledge_depth, 2 * proud, 0.03f), at({0, top.y - 0.1f, 0}));
    return prop.ornament(Metal, row_of(mirrored_y(strap), cross_beams, top.x - 0.3f));
}

Prop boardwalk(std::uint32_t /*seed*/) {
    Prop prop = walkway({deck_half_length, deck_half_width}, 4);
    return prop.ornament(Accent, mirrored_y(pennants(3, 4.3f, deck_half_width - 0.09f, -0.08f, 0.78f)));
}

Prop carpeted_bridge(std::uint32_t /*seed*/) {
    Prop prop = walkway({deck_half_length, deck_half_width}, 5);
    return prop.ornament(Accent, slab({deck_half_length - ledge_width + 0.02f, 0.62f}, -0.45f, proud, 0.01f));
}

Prop raft(std::uint32_t seed) {
    const float reach = deck_half_length - ledge_width;
    Prop prop;
    prop.solid(Boards, slab({reach, deck_half_width - 0.2f}, -0.16f, 0, 0.04f));
    for (int index = 0; index < 5; ++index) {
        const Vec3 place(0, 0.68f * static_cast<float>(index - 2), -0.42f);
        prop.solid(Rough, transformed(log_along_x(0.37f, reach - draw(seed, index, 0.0f, 0.2f), 6), at(place)));
    }
    prop.solid(Frame, row_of(planked({0.3f, deck_half_width}, -ledge_depth - 0.26f, -ledge_depth), 2, reach));
    return prop.ornament(Frame, row_of(planked({0.14f, deck_half_width - 0.05f}, -0.84f, proud), 3, reach - 1.1f));
}

Prop stone_bridge(std::uint32_t /*seed*/) {
    const Vec2 top(deck_half_length - ledge_width, deck_half_width - 0.15f);
    Prop prop;
    prop.solid(Boards, slab(top, -ledge_depth, 0));
    prop.solid(Frame, slab({deck_half_length, deck_half_width}, -ledge_depth - 0.26f, -ledge_depth, 0.05f));
    prop.ornament(Frame,
                  mirrored_y(transformed(slab({top.x + 0.02f, 0.17f}, -0.2f, proud), at({0, top.y - 0.12f, 0}))));
    prop.ornament(Metal,
                  row_of(mirrored_y(transformed(slab({0.2f, 0.2f}, -ledge_depth, 2 * proud), at({0, top.y - 0.1f, 0}))),
                         4, top.x - 0.18f));
    prop.ornament(Accent, row_of(mirrored_y(gem({0, top.y - 0.03f, -0.4f}, 0.18f)), 3, 4.35f));
    return prop.ornament(Emblem, row_of(medallion(1.1f, 16), 2, 3.6f));
}

/// A ring around a long rectangle, its sides dented by up to `dent`.
std::vector<Vec3> ragged_ring(Vec2 half, float height, float dent, std::uint32_t seed) {
    constexpr int steps = 9;
    std::vector<Vec3> ring;
    for (const float side : {1.0f, -1.0f}) {
        for (int step = 0; step <= steps; ++step) {
            const float inset = step % steps == 0 ? dent : draw(seed, static_cast<int>(ring.size()), 0, dent);
            ring.emplace_back(side * half.x * (1 - 2 * static_cast<float>(step) / steps), side * (half.y - inset),
                              height);
        }
    }
    return ring;
}

Prop rock_shelf(std::uint32_t seed) {
    const Vec2 half(deck_half_length, deck_half_width + 0.1f);
    const Vec2 top = half - Vec2(ledge_width, 0);
    Prop prop;
    prop.solid(Cover,
               box_mapped(loft({ragged_ring(top, -0.2f, 0.3f, seed), ragged_ring(top - 0.05f, 0, 0.3f, seed)}), tile));
    prop.solid(Rough, box_mapped(loft({ragged_ring(top - Vec2(1.2f, 0.7f), -1.05f, 0.6f, seed + 1),
                                       ragged_ring(top - 0.08f, -0.6f, 0.35f, seed + 2),
                                       ragged_ring(top - 0.08f, -0.18f, 0.3f, seed)}),
                                 tile));
    prop.solid(Rough, box_mapped(loft({ragged_ring({half.x - 0.5f, 1.0f}, -0.95f, 0.3f, seed),
                                       ragged_ring({half.x, 1.5f}, -ledge_depth, 0.2f, seed)}),
                                 tile));
    for (int index = 0; index < 7; ++index) {
        const Vec3 place(1.75f * static_cast<float>(index - 3), draw(seed, index, -0.45f, 0.45f), 0);
        const Mesh flag = prism(regular_polygon(draw(seed, index + 9, 0.55f, 0.75f), 5 + index % 3), -0.05f, proud);
        prop.ornament(Frame, box_mapped(transformed(flag, at(place) * turned_z(draw(seed, index + 20, 0, tau))), tile));
    }
    return prop;
}

constexpr Family wooden_crates[] = {{"crate", crate}, {"barrel", vat}, {"stump", stump},
                                    {"chest", chest}, {"box", crate},  {"drum", drum}};
constexpr Family stone_crates[] = {{"rock", boulder}, {"pedestal", pedestal}, {"crystal", geode}, {"altar", altar}};
constexpr Family wooden_beams[] = {{"supportbeam", strapped_timber}, {"log", split_log}};
constexpr Family stone_beams[] = {{"curb", lintel}, {"column", fallen_column}};
constexpr Family wooden_decks[] = {{"boardwalk", boardwalk}, {"raft", raft}, {"bridge", carpeted_bridge}};
constexpr Family stone_decks[] = {{"bridge", stone_bridge}, {"platform", rock_shelf}};

using Families = std::span<const Family>;

} // namespace

Families crate_families(Stuff stuff) {
    return stuff == Stuff::Wood ? Families(wooden_crates) : stone_crates;
}

Families beam_families(Stuff stuff) {
    return stuff == Stuff::Wood ? wooden_beams : stone_beams;
}

Families deck_families(Stuff stuff) {
    return stuff == Stuff::Wood ? Families(wooden_decks) : stone_decks;
}

/// A crate with a shelf around it, on which a racer who comes up a stair short of its top still finds a step.
Prop stair_crate(std::uint32_t seed) {
    constexpr float half = 1.65f;
    // Stairs rise 0.35 to 0.5 from the piece before them: the shelf lies about level with that one, and a step below
    // the top that the racers' step height (0.62) takes at any scale of the stair lists.
    constexpr float shelf = 0.4f;
    Prop prop = framed_crate(half - ledge_width + 0.02f, 1.05f, seed % 2 == 0);
    prop.solid(Boards, planked(Vec2(half), -shelf - 0.12f, -shelf));
    return prop.ornament(Frame, row_of(planked({0.16f, half - 0.04f}, -shelf - 0.28f, -shelf - 0.1f), 3, half - 0.25f));
}

Prop dock(std::uint32_t /*seed*/) {
    const Vec2 half(9.0f, 6.6f);
    const Vec2 top = half - 0.5f;
    Prop prop;
    prop.solid(Boards, planked(top, -0.3f, 0)).solid(Frame, slab(top - 0.1f, -1.2f, -0.28f));
    prop.solid(Frame, row_of(planked({0.45f, half.y}, -1.55f, -1.2f), 5, half.x - 0.45f));
    prop.ornament(Frame, row_of(planked({0.25f, top.y + 0.04f}, -0.4f, proud), 2, top.x - 0.2f));
    prop.ornament(Frame, mirrored_y(transformed(slab({top.x, 0.25f}, -0.4f, 1.5f * proud), at({0, top.y - 0.18f, 0}))));
    const Mat4 to_edge = at({0, top.y, 0});
    const Mesh pile = uv_mapped(lathe({{0.36f, -1.9f}, {0.45f, -1.6f}, {0.45f, 2 * proud}}, 8), {{0, 0}, {1, 0.8f}});
    const auto along_edges = [&](const Mesh& mesh) {
        return row_of(mirrored_y(transformed(mesh, to_edge)), 5, top.x - 0.2f);
    };
    prop.solid(Rough, along_edges(pile)).ornament(Emblem, along_edges(medallion(0.45f, 8, 3 * proud)));
    prop.ornament(Metal, along_edges(hoop(0.5f, -0.4f, 0.22f, 8)));
    prop.ornament(Accent, mirrored_y(pennants(12, top.x - 1.2f, top.y + 0.08f, -0.1f, 1.0f)));
    prop.ornament(Metal, box_mapped(medallion(2.9f, 24), tile))
        .ornament(Accent, box_mapped(medallion(2.65f, 24, 2 * proud), tile));
    const Mesh ray = box_mapped(prism({{0, 0}, {0.5f, -0.5f}, {2.4f, 0}, {0.5f, 0.5f}}, 0, 3 * proud), tile);
    return prop.ornament(Metal, repeated_around(ray, 4));
}

Prop launch_pad(std::uint32_t /*seed*/) {
    Prop prop;
    prop.solid(Frame, box_mapped(lathe({{0.9f, -0.55f}, {1.45f, -0.3f}, {1.42f, 0}}, 12), tile));
    prop.ornament(Metal, hoop(1.52f, -0.12f, 0.24f, 12));
    prop.ornament(Accent, medallion(1.25f, 12)).ornament(Frame, medallion(0.42f, 12, 2 * proud));
    const Mesh vane = box_mapped(prism({{0.3f, 0}, {1.3f, -0.16f}, {1.3f, 0.16f}}, 0, 3 * proud), tile);
    prop.ornament(Metal, repeated_around(vane, 6));
    return prop.ornament(Accent, repeated_around(gem({1.38f, 0, -0.3f}, 0.16f), 6));
}

Prop rune_platform(std::uint32_t seed) {
    return pedestal(seed).transform(scaled({1.15f, 1.15f, 0.7f}));
}

Prop barrel(float radius, float height) {
    constexpr int staves = 12;
    const float rim = 0.9f * radius;
    Mesh body = lathe({{rim, -height}, {radius, -0.68f * height}, {radius, -0.32f * height}, {rim, -0.02f}}, staves);
    for (Vertex& vertex : body.vertices)
        vertex.uv = {0.6f * vertex.uv.y, 3 * vertex.uv.x};
    Prop prop;
    prop.solid(Boards, body).solid(Boards, box_mapped(medallion(rim, staves, 0), 1.6f * radius));
    for (const float share : {0.05f, 0.95f})
        prop.ornament(Frame, hoop(rim + 0.06f, -share * height, 0.12f * height, staves));
    for (const float share : {0.32f, 0.68f})
        prop.ornament(Metal, hoop(radius + 0.035f, -share * height, 0.11f * height, staves));
    return prop;
}

Prop floating_rock(float radius, float depth, std::uint32_t seed) {
    const auto ring = [&](float size, float height, float roughness, std::uint32_t salt) {
        std::vector<Vec3> corners;
        for (const Vec2& corner : regular_polygon(size * radius, 9)) {
            const auto index = static_cast<int>(corners.size());
            corners.emplace_back(corner * draw(seed + salt, index, 1 - roughness, 1),
                                 height * draw(seed + salt, index + 9, 1 - roughness, 1));
        }
        return corners;
    };
    Prop prop;
    prop.solid(Cover, box_mapped(loft({ring(1.05f, -0.26f, 0.1f, 0), ring(1.0f, 0, 0.1f, 0)}), tile));
    prop.solid(Rough, box_mapped(loft({ring(0.12f, -depth, 0.1f, 1), ring(0.62f, -0.75f * depth, 0.3f, 2),
                                       ring(1.0f, -0.42f * depth, 0.22f, 3), ring(0.98f, -0.15f, 0.1f, 0)}),
                                 tile));
    return prop;
}

} // namespace standin::props
