/*
 * Checks scene propagation through a whole `App` and transform conversions on plain values. The
 * propagation tests spawn small hierarchies with a bare entity in the middle, change or remove
 * components, run `update()` and read back what the descendants inherited. Inherited values are
 * worked out during `update()`, so an edit shows only after the next one.
 */
#include "veldra-engine/engine.hpp"
#include "veldra-engine/scene/scene_plugin.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace veldra {
namespace {

// NOLINTNEXTLINE(readability-identifier-naming): matchers are named like GoogleMock's own, beside which they are used.
MATCHER_P(IsNear, expected, "") {
    return distance(arg, expected) < 1e-4f;
}

TEST(Propagation, TransformsFollowEveryKindOfChangeAndNothingElseIsMarked) {
    App app;
    World& world = app.world();
    std::vector<Entity> marked;
    // Overwritten in every frame, so `marked` tells only of the latest `update()`.
    app.add(Last, [&](Query<Changed<GlobalTransform>> moved) { marked = moved.entities(); });
    const Entity root = world.spawn(Transform::from_xyz(10, 0, 0).with_rotation(rotation_y(half_pi)).with_scale(2));
    const Entity bare = world.spawn(ChildOf{root});
    const Entity still = world.spawn(Transform::from_xyz(0, 5, 0));
    app.update();

    const Entity leaf = world.spawn(ChildOf{bare}, Transform::from_xyz(0, 0, -1));
    // Each call runs a frame, so the edits made since the last call are propagated together.
    const auto leaf_position = [&] {
        app.update();
        return world.get<GlobalTransform>(leaf)->translation();
    };
    // The root doubles (0, 0, -1) to (0, 0, -2), turns it to (-2, 0, 0) and moves it by 10 to x =
    // 8.
    EXPECT_THAT(leaf_position(), IsNear(Vec3(8, 0, 0)));
    world.edit<Transform>(leaf)->translation.z = -2;
    world.edit<Transform>(root)->translation.y = 1;
    EXPECT_THAT(leaf_position(), IsNear(Vec3(6, 1, 0)));
    // Root and leaf are both stale, but the leaf is left to the descent from the root. `still` is
    // not below a change, so it stays unmarked.
    EXPECT_THAT(marked, testing::ElementsAre(root, leaf));
    world.insert(bare, ChildOf{still});
    EXPECT_THAT(leaf_position(), IsNear(Vec3(0, 5, -2)));
    // No `ChildOf` is left to show as changed; the removal itself makes `bare` stale, and its leaf
    // starts from the identity again.
    world.remove<ChildOf>(bare);
    EXPECT_THAT(leaf_position(), IsNear(Vec3(0, 0, -2)));
}

TEST(Propagation, AnEntitysPlaceIsKnownToTheBitBeforeItIsPropagated) {
    App app;
    World& world = app.world();
    const Entity root = world.spawn(Transform::from_xyz(-3.7f, 0.1f, 1e4f).with_rotation(rotation_y(0.3f)));
    const Entity bare = world.spawn(ChildOf{root});
    const Entity turned = world.spawn(ChildOf{bare}, Transform{{0.3f, -0.2f, 7}, rotation_y(-2.1f), Vec3(1.7f)});
    const Entity leaf = world.spawn(ChildOf{turned}, Transform::from_xyz(1e-3f, 5, -0.7f).with_scale(0.4f));
    GlobalTransform known;
    // Runs before the first update, so the result can come only from the local transforms and the
    // parent links.
    app.world().run([&](Query<const ChildOf> parents, Query<const Transform> transforms) {
        known = propagated_transform(leaf, parents, transforms);
    });
    app.update();
    const Mat4& placed = world.get<GlobalTransform>(leaf)->matrix();
    // Compared as bits because float equality would let 0.0 pass for -0.0.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(known.matrix()[column][row]),
                      std::bit_cast<std::uint32_t>(placed[column][row]));
    }
}

TEST(Propagation, VisibilityAndLayersReachLaterChildrenThroughABareParent) {
    App app;
    World& world = app.world();
    const Entity root = world.spawn(Visibility::Hidden, RenderLayers::layer(3));
    const Entity bare = world.spawn(ChildOf{root});
    app.update();
    const Entity follower = world.spawn(ChildOf{bare}, Visibility::Inherited);
    const Entity rebel = world.spawn(ChildOf{bare}, Visibility::Visible, RenderLayers::layer(1));
    app.update();
    EXPECT_EQ(*world.get<InheritedVisibility>(follower), (InheritedVisibility{false, RenderLayers::layer(3)}));
    EXPECT_EQ(*world.get<InheritedVisibility>(rebel), (InheritedVisibility{true, RenderLayers::layer(1)}));

    // With neither component left, the root falls back to the defaults, visible and on layer 0,
    // and hands them down through `bare`.
    world.remove<Visibility, RenderLayers>(root);
    app.update();
    EXPECT_EQ(*world.get<InheritedVisibility>(follower), InheritedVisibility{});
}

TEST(Transform, SurvivesTheWayThroughAMatrixAndThroughAngles) {
    const Vec3 probe(1, 2, 3);
    // At a pitch of `half_pi`, yaw -1 and roll 0.5 merge into a yaw of about -1.5 with roll 0, so
    // rotated points are compared, not angles.
    for (const EulerAngles angles : {EulerAngles{2.5f, -0.4f, 0.3f}, {-1.0f, half_pi, 0.5f}, {0.2f, -half_pi, 0.0f}}) {
        const Transform mirrored{{4, 5, 6}, angles.rotation(), {2, -3, 0.5f}};
        EXPECT_THAT(Transform::from_matrix(mirrored.matrix()).transform_point(probe),
                    IsNear(mirrored.transform_point(probe)));
        EXPECT_THAT(EulerAngles::of(angles.rotation()).rotation() * probe, IsNear(angles.rotation() * probe));
    }
    EXPECT_NEAR(Transform{}.looking_at({-3, 1, 0}).yaw(), half_pi, 1e-5f);
    // Zero scale leaves no axis to normalize; the fallback axes keep the rotation finite.
    EXPECT_TRUE(is_finite(GlobalTransform(Transform::from_scale(Vec3(0))).rotation() * probe));
}

} // namespace
} // namespace veldra
