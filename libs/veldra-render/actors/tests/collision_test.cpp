/*
 * Checks the collision world against slower ways to the same answer: testing every triangle,
 * counting the runs of each cell, or taking a collider out and entering it anew. Random scenes use
 * fixed seeds, so a failure repeats. Much of the file is about moving a collider in place, which
 * has to leave the same filing as a fresh entry while copies of the world keep the old one. The
 * last tests go through entities and need app frames before the world reflects them.
 */
#include "veldra-render/actors/collision/collision_patch.hpp"
#include "veldra-render/actors/testing/playground.hpp"

#include "veldra-base/random.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace veldra::render {
namespace {

using namespace testing;

constexpr Entity first{1, 1};
constexpr Entity second{2, 1};

// Level and wide enough to lie over the origin and the cells around it.
Triangle floor_at(float y) {
    return {{-6, y, -6}, {6, y, -6}, {0, y, 6}};
}

TEST(Collision, TheGridFindsWhatTestingEveryTriangleFinds) {
    Xorshift32 random{7};
    // Braces evaluate from left to right, so the same seed gives the same points with any
    // compiler.
    const auto point = [&](float reach) {
        return Vec3{random.signed_unit(), random.signed_unit(), random.signed_unit()} * reach;
    };
    WorldCollision collision;
    std::vector<Triangle> all;
    std::vector<Vec3> crowds;
    for (std::uint32_t index = 0; index < 200; ++index) {
        const Vec3 center = point(15);
        std::vector<Triangle> triangles{{center + point(5), center + point(5), center + point(5)},
                                        {center, center + point(2), center + point(9)}};
        // Some crowd many triangles into a cell, which are judged in groups.
        for (int crowd = 0; index % 10 == 0 && crowd < 30; ++crowd) {
            const Vec3 corner = center + point(1.5f);
            triangles.push_back({corner, corner + point(0.5f), corner + point(0.5f)});
        }
        collision.insert({index, 1}, triangles);
        // Every third collider is taken out again below, so it is left out of the list to compare
        // with.
        if (index % 3 != 0) all.insert(all.end(), triangles.begin(), triangles.end());
        if (index % 3 != 0 && index % 10 == 0) crowds.push_back(center);
    }
    for (std::uint32_t index = 0; index < 200; index += 3)
        collision.remove({index, 1});
    const Rect everywhere{Vec2(-30), Vec2(30)};
    // Centres lie within 15 and corners at most 9 further, so the area holds everything. Equal
    // counts also show that a triangle lying in several cells is reported once.
    ASSERT_EQ(nearby_triangles(collision, everywhere).size(), all.size());
    const CollisionPatch patch(collision, everywhere);

    for (int probe = 0; probe < 500; ++probe) {
        // Every other one starts in a crowd.
        const Vec3 from = probe % 2 == 0 ? point(15) : crowds[probe / 2 % crowds.size()] + point(2);
        // Every fourth ray crosses many cells.
        const Vec3 to = from + point(probe % 4 == 0 ? 40 : 8);
        // Feet about the point, as units feel for the ground.
        const std::array feet{Vec2(0), Vec2(0.4f, 0), Vec2(-0.3f, 0.5f)};
        std::optional<float> nearest, highest, highest_under_feet;
        for (const Triangle& triangle : all) {
            if (const auto hit = segment_triangle_hit(triangle, from, to))
                nearest = std::min(*hit, nearest.value_or(1));
            for (const Vec2& foot : feet) {
                const auto height = walkable_height(triangle, xz(from) + foot);
                // An empty height compares below any number, so the second test fails and it is
                // skipped. Written as a negation, this drops a NaN too.
                if (!(height <= from.y && height >= from.y - 10)) continue;
                // An empty optional is less than any value, so the first height found needs no
                // case of its own.
                if (foot == Vec2(0)) highest = std::max(highest, height);
                highest_under_feet = std::max(highest_under_feet, height);
            }
        }
        // Compared exactly: the grid has to return the very fraction that the plain loop does, not
        // one close to it.
        EXPECT_EQ(collision_raycast(collision, from, to), nearest);
        EXPECT_EQ(patch.raycast(from, to), nearest);
        EXPECT_EQ(collision_ground_height(collision, from.x, from.z, from.y, 10), highest);
        EXPECT_EQ(collision_ground_height(collision, from.x, from.z, from.y, 10, feet), highest_under_feet);
        // Whether there is a wall has to agree; which one is reported may depend on the order in
        // which the triangles are met.
        EXPECT_EQ(patch.wall_probe(from, to, 0.4f, 0.5f).has_value(),
                  collision_wall_probe(collision, from, to, 0.4f, 0.5f).has_value());
    }
}

TEST(Collision, AColliderSpreadThinOrPackedTightIsFoundUnderEachOfItsTriangles) {
    // Two floors far apart leave most cells between them empty; many small ones crowd a few cells.
    std::vector<Triangle> spread{floor_at(0), floor_at(2)};
    for (Vec3* corner : {&spread[1].a, &spread[1].b, &spread[1].c})
        *corner += Vec3(3000, 0, -2000);
    std::vector<Triangle> packed;
    packed.reserve(40);
    for (int row = 0; row < 40; ++row)
        packed.push_back(floor_at(static_cast<float>(row) * 0.25f));
    WorldCollision collision;
    collision.insert(first, spread);
    collision.insert(second, packed, Transform::from_xyz(0, 0, 20).matrix());
    EXPECT_EQ(collision_ground_height(collision, 0, 0, 1, 5), 0.0f);
    EXPECT_EQ(collision_ground_height(collision, 3000, -2000, 3, 5), 2.0f);
    // Halfway between the two floors there is nothing, though the collider's bounds cover the
    // spot.
    EXPECT_EQ(collision_ground_height(collision, 1500, -1000, 3, 5), std::nullopt);
    // Row 20 lies at 20 * 0.25 = 5, and row 21 at 5.25 is already above the start.
    EXPECT_EQ(collision_ground_height(collision, 0, 20, 5.1f, 10), 5.0f) << "the highest of the crowd under the top";
    // The top row is at 39 * 0.25 = 9.75, which is 2 of the 12 units down the ray.
    EXPECT_NEAR(collision_raycast(collision, {0, 11.75f, 20}, {0, -0.25f, 20}).value_or(1), 2.0f / 12, 1e-5f)
        << "the topmost of the crowd";
    EXPECT_EQ(nearby_triangles(collision, {Vec2(-10, 10), Vec2(10, 30)}).size(), packed.size());
}

TEST(Collision, BandsAndSegmentsIncludeTheirEnds) {
    // The search starts at 10 and reaches 5 down, so floors at exactly 10 and 5 count and those
    // just outside do not.
    const std::pair<float, bool> floors[] = {{10.5f, false}, {10, true}, {5, true}, {4.9f, false}};
    for (const auto [y, found] : floors) {
        WorldCollision collision;
        collision.insert(first, std::array{floor_at(y)});
        EXPECT_EQ(collision_ground_height(collision, 0, 0, 10, 5), found ? std::optional(y) : std::nullopt) << y;
    }
    // Touching the triangle with the end of the segment gives 1, and with its start 0. A segment
    // that lies in the plane does not hit.
    EXPECT_EQ(segment_triangle_hit(floor_at(0), {0, 1, 0}, {0, 0, 0}), 1.0f);
    EXPECT_EQ(segment_triangle_hit(floor_at(0), {0, 0, 0}, {0, -1, 0}), 0.0f);
    EXPECT_FALSE(segment_triangle_hit(floor_at(0), {-1, 0, 0}, {1, 0, 0}));
}

TEST(Collision, WallsAreFeltAtKneeAndHeadAndFaceTheBody) {
    // The body stops at 0.3 from a thin wall at 0, so a margin of 0.4 touches it and one of 0.2
    // does not. The third wall hangs at head height and blocks; the fourth ends below the knee at
    // 0.5, and the last fits between knee and head, so both let the body through.
    const struct {
        float bottom, top, margin;
        bool blocks;
    } cases[] = {{0, 1, 0.4f, true},
                 {0, 1, 0.2f, false},
                 {1.2f, 1.8f, 0.4f, true},
                 {0, 0.45f, 0.4f, false},
                 {0.7f, 1.3f, 0.4f, false}};
    for (const auto& wall : cases) {
        WorldCollision collision;
        collision.insert(first, box_triangles({-0.01f, wall.bottom, -2}, {0.01f, wall.top, 3}));
        for (const float side : {-1.0f, 1.0f}) {
            // The normal points to the side the body comes from, whichever that is.
            EXPECT_EQ(collision_wall_probe(collision, axis_x * side, axis_x * side * 0.3f, wall.margin, 0.5f),
                      wall.blocks ? std::optional(axis_x * side) : std::nullopt);
        }
    }
}

TEST(Collision, APatchMeetsWallsRowByRow) {
    // Both walls stand across the probe's way; the one across x is filed in the first row, the other is not.
    const Triangle across_x{{1.2f, -1, 0.1f}, {1.2f, -1, 1.9f}, {1.2f, 3, 1}};
    const Triangle across_z{{0.1f, -1, 1.2f}, {1.9f, -1, 1.2f}, {1, 3, 1.2f}};
    // The wall across z is listed first, so taking the triangles in the order given would answer
    // with the other normal.
    const CollisionPatch patch({Vec2(0), Vec2(4)}, {across_z, across_x});
    EXPECT_EQ(patch.wall_probe({0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}, 0.4f, 0.5f), Vec3(-1, 0, 0));
}

TEST(Collision, ASnapshotKeepsItsWorldAndStampsTellWhereItChanged) {
    const Rect near{Vec2(-1), Vec2(1)};
    WorldCollision collision;
    collision.insert(first, std::array{floor_at(1)});
    // A copy, which later changes to `collision` must not reach.
    const WorldCollision snapshot = collision;
    // The area touches the four cells that meet at the origin, and the one triangle is counted in
    // each.
    EXPECT_EQ(collision_entry_count(collision, near), 4u);

    collision.insert(second, std::array{floor_at(0)}, Transform::from_xyz(100, 0, 0).matrix());
    // The new collider is 100 away, so the stamp here stays as it was although the world changed.
    EXPECT_EQ(collision_area_stamp(collision, near), collision_area_stamp(snapshot, near));
    // A collider left out of the count is not counted however it moves; the others still are.
    collision.insert(second, std::array{floor_at(0), floor_at(2)});
    // Three triangles in each of four cells.
    EXPECT_EQ(collision_entry_count(collision, near), 12u);
    EXPECT_EQ(collision_entry_count(collision, near, std::array{second}), 4u);
    EXPECT_EQ(collision_entry_count(collision, near, std::array{first, second}), 0u);
    collision.insert(second, std::array{floor_at(0)}, Transform::from_xyz(100, 0, 0).matrix());
    collision.remove(first);
    // Both the move out of the area and the removal touched these cells.
    EXPECT_GT(collision_area_stamp(collision, near), collision_area_stamp(snapshot, near));
    EXPECT_FALSE(collision_ground_height(collision, 0, 0, 5, 10));
    EXPECT_EQ(collision_ground_height(snapshot, 0, 0, 5, 10), 1.0f);
    EXPECT_FALSE(collision_ground_height(snapshot, 100, 0, 5, 10));
}

/// What a query can tell of the filing: each cell's runs in their order, with their bounds and triangles, and how many
/// triangles the area counts with the mover and without it.
struct Filed {
    // Triangles are held by value, since two worlds keep them at different addresses and pointers
    // would never compare equal.
    std::vector<std::tuple<IVec2, std::uint64_t, Aabb, std::vector<Triangle>>> runs;
    std::uint64_t change_count = 0;
    std::vector<Triangle> mover;
    Aabb mover_bounds;
    std::size_t entries = 0;
    std::size_t entries_without_mover = 0;
    bool operator==(const Filed&) const = default;
};

/// `collision_entry_count` as the runs of each cell tell it.
std::size_t entries_by_cell(const WorldCollision& collision, const Rect& area, std::span<const Entity> leave_out = {}) {
    const auto is_left_out = [&](const WorldCollision::Run& run) {
        return std::ranges::any_of(leave_out, [&](Entity entity) {
            // A run is told by address: it belongs to the entity if its first triangle lies in
            // that entity's own array. This relies on a run holding the triangles of one collider.
            const std::span<const Triangle> own = collision.triangles_of(entity);
            // Comparing pointers into different arrays with `<` has no dependable result;
            // `std::less` orders them all.
            const std::less<const Triangle*> before;
            return !run.triangles.empty() && !before(run.triangles.front(), own.data()) &&
                   before(run.triangles.front(), own.data() + own.size());
        });
    };
    std::size_t count = 0;
    collision.cells_under(area).for_each([&](IVec2 cell) {
        for (const WorldCollision::Run& run : collision.runs_in(cell)) {
            if (!is_left_out(run)) count += run.triangles.size();
        }
    });
    return count;
}

Filed filed(const WorldCollision& collision, Entity mover) {
    const Rect area{Vec2(-100), Vec2(100)};
    Filed seen{.change_count = collision.change_count(),
               .mover = std::vector(collision.triangles_of(mover).begin(), collision.triangles_of(mover).end()),
               .mover_bounds = collision.bounds_of(mover),
               .entries = collision_entry_count(collision, area),
               .entries_without_mover = collision_entry_count(collision, area, std::array{mover})};
    collision.cells_under(area).for_each([&](IVec2 cell) {
        for (const WorldCollision::Run& run : collision.runs_in(cell)) {
            seen.runs.emplace_back(cell, collision.stamp_at(cell), run.bounds,
                                   std::vector<Triangle>(run.triangles.size()));
            std::ranges::transform(run.triangles, std::get<3>(seen.runs.back()).begin(),
                                   [](const Triangle* triangle) { return *triangle; });
        }
    });
    // Each use also checks the quick count against the slow one, with the mover and without it.
    EXPECT_EQ(seen.entries, entries_by_cell(collision, area));
    EXPECT_EQ(seen.entries_without_mover, entries_by_cell(collision, area, std::array{mover}));
    return seen;
}

TEST(Collision, AnAreaCountsWhatTheRunsOfItsCellsHold) {
    // Colliders strewn across many blocks of cells on both sides of the origin, some large, some entered anew, moved
    // or taken out again.
    Xorshift32 random{5};
    const auto point = [&](float reach) {
        return Vec3{random.signed_unit(), random.signed_unit(), random.signed_unit()} * reach;
    };
    WorldCollision collision;
    for (std::uint32_t index = 0; index < 300; ++index) {
        const Vec3 center = point(200);
        // A triangle of the large size reaches over many cells, one of the small size over few.
        const float size = index % 25 == 0 ? 60.0f : 3.0f;
        std::vector<Triangle> triangles;
        triangles.reserve(4);
        for (int triangle = 0; triangle < 1 + static_cast<int>(index % 4); ++triangle)
            triangles.push_back({center + point(size), center + point(size), center + point(size)});
        collision.insert({index, 1}, triangles);
        // Entering the same entity again replaces what it had, here at another place.
        if (index % 7 == 0) collision.insert({index, 1}, triangles, Transform::from_xyz(30, 0, -50).matrix());
    }
    for (std::uint32_t index = 0; index < 300; index += 5)
        collision.remove({index, 1});

    // Left out with a repeat, in order and each once, and out of order.
    const std::array<std::vector<Entity>, 3> leave_outs{
        std::vector{Entity{1, 1}, Entity{14, 1}, Entity{14, 1}, Entity{25, 1}, Entity{900, 1}},
        std::vector{Entity{1, 1}, Entity{14, 1}, Entity{25, 1}, Entity{900, 1}},
        std::vector{Entity{25, 1}, Entity{14, 1}, Entity{900, 1}, Entity{1, 1}, Entity{25, 1}}};
    // The whole scene, an area that ends just short of whole numbers, a thin strip along each
    // axis, a single point and a place beyond all colliders.
    const std::array areas{Rect{Vec2(-300), Vec2(300)},      Rect{Vec2(-64, -64), Vec2(-0.5f, 63.9f)},
                           Rect{Vec2(-130, 5), Vec2(70, 9)}, Rect{Vec2(3, -200), Vec2(3.5f, 200)},
                           Rect{Vec2(0), Vec2(0)},           Rect{Vec2(1000), Vec2(2000)}};
    for (const Rect& area : areas) {
        // Names the area by its index if a check below fails.
        SCOPED_TRACE(&area - areas.data());
        EXPECT_EQ(collision_entry_count(collision, area), entries_by_cell(collision, area));
        for (const std::vector<Entity>& leave_out : leave_outs)
            EXPECT_EQ(collision_entry_count(collision, area, leave_out), entries_by_cell(collision, area, leave_out));
    }
    // Guards against a scene so sparse that the comparisons would hold between zeros.
    EXPECT_GT(entries_by_cell(collision, {Vec2(-300), Vec2(300)}), 500u);
}

TEST(Collision, AColliderMovedAgainIsFiledAsIfEnteredAnewAndSnapshotsKeepItsOldPlace) {
    // The mover shares its cells with a collider entered before it and one after it, so its place among them shows.
    const std::vector<Triangle> platform = box_triangles({-3, 0, -3}, {3, 1, 3});
    // As many triangles, elsewhere in the collider's own space.
    const std::vector<Triangle> other_platform = box_triangles({-2.9f, 0.1f, -3}, {3.3f, 1, 2.7f});
    // The same models held as a collider holds them, which a moving body knows by their holder.
    const auto shared_platform = std::make_shared<const std::vector<Triangle>>(platform);
    const auto shared_other = std::make_shared<const std::vector<Triangle>>(other_platform);
    // The platform keeps its height of 2 and its z of 1.5; steps change x, the turn and the scale.
    const auto placed = [](float x, float angle, float scale) {
        return Transform::from_xyz(x, 2, 1.5f).with_rotation(rotation_y(angle)).with_scale(scale).matrix();
    };
    WorldCollision moved, moved_shared, entered;
    for (WorldCollision* collision : {&moved, &moved_shared, &entered}) {
        collision->insert(first, std::array{floor_at(0)});
        collision->insert(second, platform, placed(0, 0, 1));
        collision->insert({3, 1}, std::array{floor_at(8)});
    }
    std::optional<WorldCollision> snapshot;
    // Small steps keep each triangle under its cells; the jump and the turn do not. The body is rewritten unless a
    // snapshot shares it. Slides without a turn, at odd distances, and the other triangles show that a body that
    // only moves along places its corners as entering them anew would, to the bit.
    const struct {
        float x, angle;
        // Whether the triangles stay in the same memory.
        bool rewritten;
        float scale = 1;
        const std::vector<Triangle>* model = nullptr;
    } steps[] = {{0.01f, 0, true},
                 {0.02f, 0, true},
                 {0.02f, 0.001f, false},
                 {9, 0, true},
                 {9.01f, 0, true},
                 {9, 1, true},
                 {9.37f, 1, true, 1.3f},
                 {9.3701f, 1, true, 1.3f},
                 {-11.9f, 1, true, 1.3f},
                 {-11.9f, 1, true, 1.3f},
                 {-7.3f, 1, true, 1.3f, &other_platform},
                 {-7.25f, 1, true, 1.3f, &other_platform},
                 {-7.2f, 1, true, 1.3f}};
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        // Taken just before the third step, so that step finds the body shared and has to leave it
        // to the snapshot. From the fourth on, the body is the world's own again.
        if (step == 2) snapshot = moved;
        const std::vector<Triangle>& model = steps[step].model ? *steps[step].model : platform;
        // Used for comparing addresses alone; it is not read after the insert.
        const Triangle* before = moved.triangles_of(second).data();
        const Mat4 place = placed(steps[step].x, steps[step].angle, steps[step].scale);
        moved.insert(second, model, place);
        moved_shared.insert(second, steps[step].model ? shared_other : shared_platform, place);
        // Taking it out and entering it puts the mover behind collider 3, so moving it in one call
        // has to do so too.
        entered.remove(second);
        entered.insert(second, model, place);
        // Change counts and stamps are compared as well, so one insert over a held collider has to
        // advance them as a removal and an entry do.
        ASSERT_EQ(filed(moved, second), filed(entered, second)) << step;
        ASSERT_EQ(filed(moved_shared, second), filed(entered, second)) << step;
        EXPECT_EQ(moved.triangles_of(second).data() == before, steps[step].rewritten) << step;
    }
    // The platform's top is at 2 + 1 = 3. The search from 5 down to 1 passes over the floors at 8
    // and 0.
    EXPECT_EQ(collision_ground_height(*snapshot, 0, 1.5f, 5, 4), 3.0f) << "a snapshot keeps the old place";
    EXPECT_EQ(collision_ground_height(*snapshot, 9, 1.5f, 5, 4), std::nullopt);
    // The last step is scaled by 1.3, which puts the top at 2 + 1.3 = 3.3.
    EXPECT_NEAR(collision_ground_height(moved, -7.2f, 1.5f, 5, 4).value_or(0), 3.3f, 1e-5f);
}

TEST(Collision, AColliderOfManyTrianglesMovedBySmallStepsIsFiledAsIfEnteredAnew) {
    // A platform of small tiles, on a slope, so that each step takes a few of them across the edges of cells while
    // most stay under theirs; now and then it turns, which moves many.
    std::vector<Triangle> tiles;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 12; ++column) {
            // Tiles of 0.7 cover a square of 8.4, and each row starts 0.05 above the last.
            const Vec3 corner(static_cast<float>(column) * 0.7f - 4, static_cast<float>(row) * 0.05f,
                              static_cast<float>(row) * 0.7f - 4);
            tiles.push_back({corner, corner + Vec3(0.7f, 0, 0), corner + Vec3(0, 0.05f, 0.7f)});
            // The second half of the tile, sharing the diagonal with the first.
            tiles.push_back(
                {corner + Vec3(0.7f, 0, 0), corner + Vec3(0.7f, 0.05f, 0.7f), corner + Vec3(0, 0.05f, 0.7f)});
        }
    }
    WorldCollision moved, entered;
    for (WorldCollision* collision : {&moved, &entered}) {
        collision->insert(first, std::array{floor_at(0)});
        collision->insert(second, tiles, Transform::from_xyz(0, 2, 0).matrix());
        collision->insert({3, 1}, std::array{floor_at(8)});
    }
    Xorshift32 random{11};
    Vec3 place(0, 2, 0);
    float angle = 0;
    for (int step = 0; step < 300; ++step) {
        place += Vec3(random.signed_unit() * 0.3f, random.signed_unit() * 0.05f, random.signed_unit() * 0.3f);
        // Turns at steps 39, 79 and so on, seven times in all.
        if (step % 40 == 39) angle += 0.4f;
        const Mat4 matrix = Transform::from_translation(place).with_rotation(rotation_y(angle)).matrix();
        const Triangle* before = moved.triangles_of(second).data();
        moved.insert(second, tiles, matrix);
        entered.remove(second);
        entered.insert(second, tiles, matrix);
        // No snapshot shares the body here, so even a turn has to rewrite it in place.
        ASSERT_EQ(moved.triangles_of(second).data(), before) << step;
        ASSERT_EQ(filed(moved, second), filed(entered, second)) << step;
        // Asks at a spot up to 3 to either side of the platform, from 5 above its place down to 1
        // below it.
        const Vec3 probe = place + Vec3(random.signed_unit(), 1, random.signed_unit()) * 3.0f;
        ASSERT_EQ(collision_ground_height(moved, probe.x, probe.z, probe.y + 2, 6),
                  collision_ground_height(entered, probe.x, probe.z, probe.y + 2, 6))
            << step;
    }
}

TEST(Collision, AMovedColliderKeepsTheTrianglesThatEnteringItAnewWouldKeep) {
    // A tile, a wall far taller than a triangle may be wide, and a ramp that a stretch makes too wide.
    const std::vector<Triangle> model{
        floor_at(0), {{0, 0, 0}, {1, 0, 0}, {0, 3000, 0}}, {{0, 0, 0}, {600, 0, 0}, {0, 0, 1}}};
    WorldCollision moved, entered;
    for (WorldCollision* collision : {&moved, &entered})
        collision->insert(second, model, Mat4(1.0f));
    // Whether the body stays the one it was, as moving it keeps it while every triangle stays fit to file.
    const struct {
        Vec3 place;
        // Stretches x alone. At 2 the ramp is 1200 wide and is left out; back at 1 it has to
        // return from the model, so the body changes both times.
        float stretch;
        bool kept;
    } steps[] = {{{3, 1, 2}, 1, true},      {{3, 1, 2}, 2, false},     {{3, 1, 2}, 1, false},
                 {{34000, 0, 0}, 1, false}, {{0, 40000, 0}, 1, false}, {{0, -40000, 0}, 1, false},
                 {{5, 0, -5}, 1, false},    {{5, 1, -5}, 1, true}};
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        const Mat4 place =
            Transform::from_translation(steps[step].place).with_scale({steps[step].stretch, 1, 1}).matrix();
        const Triangle* before = moved.triangles_of(second).data();
        moved.insert(second, model, place);
        // The fresh entry starts from the whole model at every step, so triangles that `moved`
        // dropped earlier must come back here as well.
        entered.remove(second);
        entered.insert(second, model, place);
        ASSERT_EQ(filed(moved, second), filed(entered, second)) << step;
        EXPECT_EQ(moved.triangles_of(second).data() == before, steps[step].kept) << step;
    }
}

TEST(Collision, CellsAreTheFloorOfEveryCoordinate) {
    // Includes both zeros, values beyond the range of an int, infinities and NaN, for which the
    // cell still has to equal the slower function's result.
    std::vector<float> values{0.0f,    -0.0f,    0.5f, -0.5f, 4.0f,     -4.0f,     0x1p24f + 2, -0x1p24f - 2,
                              0x1p30f, -0x1p30f, 3e9f, -3e9f, infinity, -infinity, NAN};
    // Each side of integers, small and large.
    for (const float whole : {1.0f, -1.0f, 7.0f, -7.0f, 0x1p23f, -0x1p23f, 0x1p29f, -0x1p29f}) {
        // The nearest floats above and below a whole number, where rounding instead of flooring
        // shows: just below 7 belongs to cell 6, and just below -7 to -8.
        values.push_back(std::nextafter(whole, infinity));
        values.push_back(std::nextafter(whole, -infinity));
    }
    for (const float value : values)
        EXPECT_EQ(floor_to_cell(value), floor_to<int>(value)) << value;
}

TEST(Collision, HugeAndInfiniteTrianglesAndRaysDoNotHang) {
    WorldCollision collision;
    const Vec3 origin(0);
    collision.insert(first, std::array{floor_at(0), Triangle{origin, axis_x, Vec3(infinity)},
                                       Triangle{origin, axis_x, Vec3(NAN)}, Triangle{Vec3(0, NAN, 0), axis_x, axis_z},
                                       Triangle{origin, axis_x * 1e9f, axis_z * 1e9f},
                                       Triangle{origin, axis_x * 3e4f, axis_z * 3e4f}});
    // Of the six triangles the plain floor alone is kept. The others are infinite, not a number or
    // far too wide.
    EXPECT_EQ(collision.triangle_count(), 1u);
    // A collider of none but such triangles files nothing.
    collision.insert(second, std::array{Triangle{origin, axis_x, Vec3(NAN)}});
    EXPECT_EQ(collision.triangle_count(), 1u);
    // Visiting each cell along such a ray would take practically forever.
    EXPECT_FALSE(collision_raycast(collision, {-1e9f, 5, -1e9f}, {1e9f, 5, 1e9f}));
    collision.remove(first);
    // An endless area has to be counted without going through its cells, and gives zero once the
    // floor is gone.
    EXPECT_EQ(collision_entry_count(collision, {Vec2(-infinity), Vec2(infinity)}), 0u);
}

TEST(Collision, CollidersArrivingTogetherAreFiledAsIfEnteredOneAfterAnother) {
    // Overlapping, so that their order in each cell shows, and placed by their entities' transforms.
    Playground play;
    // Adding a box steps a frame, so this one is already entered when the others arrive.
    const Entity moved = play.add_box(Vec3(0), Vec3(1));
    WorldCollision one_by_one;
    one_by_one.insert(moved, box_triangles(Vec3(0), Vec3(1)));
    std::vector<Entity> boxes;
    for (int index = 0; index < 40; ++index) {
        // Seven to a row, 1.5 apart and 2 wide, so neighbours overlap, each 0.1 above the one
        // before.
        const int column = index % 7;
        const int row = index / 7;
        const Vec3 offset(static_cast<float>(column) * 1.5f, static_cast<float>(index) * 0.1f,
                          static_cast<float>(row) * 1.5f);
        boxes.push_back(play.world.spawn(box_collider(Vec3(0), Vec3(2, 1, 2)), Transform::from_translation(offset)));
    }
    // One already entered comes again in the same frame, with another collider.
    play.world.remove<ColliderRegistered>(moved);
    play.world.insert(moved, box_collider(Vec3(-1), Vec3(1)));
    // A single frame enters all 40 boxes and the changed one.
    play.app.update();

    // The collider entered before comes first here, since the order of entry decides the order of
    // runs in a cell.
    one_by_one.insert(moved, box_triangles(Vec3(-1), Vec3(1)));
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        one_by_one.insert(boxes[index], box_triangles(Vec3(0), Vec3(2, 1, 2)),
                          play.world.get<GlobalTransform>(boxes[index])->matrix());
    }
    const Filed together = filed(play.ground().collision, moved);
    const Filed apart = filed(one_by_one, moved);
    // The runs carry the stamps of their cells, so those have to agree too.
    EXPECT_EQ(together.runs, apart.runs);
    EXPECT_EQ(together.mover, apart.mover);
    EXPECT_EQ(play.ground().collision.triangle_count(), one_by_one.triangle_count());
}

TEST(Collision, CollidersComeAndGoWithTheirEntities) {
    Playground play;
    const WorldCollision& collision = play.ground().collision;
    const Entity crate = play.add_box(Vec3(0), Vec3(1));
    // Neither this box nor the next, a child of a unit, may be filed: the 12 triangles are the
    // crate's alone.
    play.add_box(Vec3(0), Vec3(1), NoCollision{});
    play.add_box(Vec3(0), Vec3(1), ChildOf{play.add_unit(Vec3(9))});
    EXPECT_EQ(collision.triangle_count(), 12u);

    // A collider swapped late in a frame must survive the report of the old one's removal.
    play.world.remove<ColliderRegistered>(crate);
    play.world.insert(crate, box_collider(Vec3(0), Vec3(2)));
    play.app.run_schedule(PostUpdate);
    play.app.update();
    // The new box is 2 high and the old one was 1, so this tells which of them is filed.
    EXPECT_EQ(collider_floor_height(collision, crate, 1, 1), 2.0f);

    play.world.despawn(crate);
    play.app.update();
    EXPECT_EQ(collision.triangle_count(), 0u);
}

} // namespace
} // namespace veldra::render
