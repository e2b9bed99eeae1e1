/*
 * Checks colours, mips, dirty ranges, shapes, cameras, culling and exposure against numbers that
 * can be worked out by hand, and the screenshot savers against a real folder. The tests share no
 * state and can run in any order. Those about bounds step an `App`, because the components they
 * read are written by the engine during a frame.
 */
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/render/auto_exposure.hpp"
#include "veldra-engine/render/dirty_ranges.hpp"
#include "veldra-engine/render/screenshot.hpp"
#include "veldra-engine/render/view_visibility.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-engine/testing/photo_studio.hpp"

#include <optional>
#include <thread>

namespace veldra {
namespace {

TEST(Colors, ConvertBetweenTheirSpaces) {
    EXPECT_TRUE(looks_like(Color::hsl(210, 0.5f, 0.4f), Color::hex(0x336699), 0));
    // A hue outside the circle wraps: -240 is 120, pure green.
    EXPECT_TRUE(looks_like(Color::hsl(-240, 1, 0.5f), Color::hex(0x00ff00), 0));
    EXPECT_NEAR(Color::hex(0x808080).to_linear().x, 0.2159f, 1e-4f);
    // Linear values above 1 must survive, as bright light needs them.
    EXPECT_NEAR(Color::linear(7, 0, 0).to_linear().x, 7, 1e-4f);
    EXPECT_LT(distance(Color::hex(0xff0000).to_oklab(), Vec4(0.628f, 0.2249f, 0.1258f, 1)), 1e-3f);
    // Halfway in Oklab is a lightness of 0.5, which is 0.5 cubed = 0.125 in linear light and 99
    // (0x63) in sRGB.
    EXPECT_TRUE(looks_like(mix_oklab(Color::black, Color::white, 0.5f), Color::hex(0x636363), 0));
}

TEST(Images, MipsAverageInLinearLightAndIgnoreTheColourOfHoles) {
    Image image = Image::rgba8(2, 2, {255, 255, 255, 255, 0, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0});
    image.generate_mips();
    // The first 16 bytes are the full-size level. In the next, the opaque white and black average
    // to 0.5 in linear light, which is 188 in sRGB; the two transparent reds add no colour, but
    // halve the alpha to 128.
    EXPECT_EQ(Bytes(image.pixels.begin() + 16, image.pixels.end()), (Bytes{188, 188, 188, 128}));
    // BC1 takes 8 bytes for each block of 4x4, and a smaller level still fills one block. The
    // levels 8x2, 4x1, 2x1 and 1x1 thus take 2, 1, 1 and 1 blocks, and offset 4 is the end of them
    // all.
    EXPECT_EQ((Image{.width = 8, .height = 2, .format = PixelFormat::Bc1}.mip_offset(4)), 16u + 8 + 8 + 8);
}

TEST(DirtyRanges, JoinWhatMeetsOrComesNearAndKeepTheRestApart) {
    using Range = DirtyRanges::Range;
    struct Case {
        std::vector<Range> added;
        std::vector<Range> kept;
    };
    const Case cases[] = {
        {{{10, 20}, {40, 50}, {0, 5}}, {{0, 5}, {10, 20}, {40, 50}}},
        {{{10, 20}, {20, 30}}, {{10, 30}}},
        {{{10, 20}, {23, 30}}, {{10, 30}}},
        {{{10, 20}, {24, 30}}, {{10, 20}, {24, 30}}},
        {{{0, 2}, {10, 12}, {20, 22}, {30, 32}, {11, 21}}, {{0, 2}, {10, 22}, {30, 32}}},
        {{{40, 50}, {10, 20}, {5, 60}}, {{5, 60}}},
        {{{10, 20}, {12, 14}, {7, 7}}, {{10, 20}}},
    };
    for (const auto& [added, kept] : cases) {
        // Ranges up to 3 apart join: 20 to 23 does, 20 to 24 does not. An added range may bridge
        // several kept ones, as {11, 21} does, and an empty one such as {7, 7} leaves no trace.
        DirtyRanges ranges(3);
        for (const Range& range : added)
            ranges.add(range.begin, range.end);
        EXPECT_EQ(std::vector(ranges.ranges().begin(), ranges.ranges().end()), kept) << added.size();
        EXPECT_EQ(ranges.covering(), (Range{kept.front().begin, kept.back().end}));
    }
}

TEST(Screenshots, TellWhetherTheirFileWasWrittenOnTheThreadThatWroteIt) {
    const TempFolder folder;
    // A plain file where the second path needs a folder makes that save fail.
    const Path blocker = folder.write("file", "");
    const Path paths[] = {folder.path() / "shot.png", blocker / "shot.png"};
    const struct {
        ecs::System (*saver)(Path, SaveDone);
        bool on_this_thread;
    } savers[] = {{save_to_file, true}, {save_to_file_unwaited, false}};
    for (const auto& [saver, on_this_thread] : savers) {
        World world;
        // Declared outside the frame's scope, because tasks write to these by reference until the
        // frame ends.
        std::optional<bool> outcomes[std::size(paths)];
        std::thread::id writers[std::size(paths)];
        {
            // As in a fixed-step frame, whose end waits for the loading tasks begun in it.
            const tasks::LockstepFrame frame;
            for (std::size_t index = 0; index < std::size(paths); ++index) {
                const Entity request = world.spawn();
                // `index` is captured by value: a task may call back after the loop has moved on.
                world.observe(request, saver(paths[index], [&, index](bool saved) {
                                  outcomes[index] = saved;
                                  writers[index] = std::this_thread::get_id();
                              }));
                world.trigger(ScreenshotCaptured{std::make_shared<const RgbaImage>(
                                  RgbaImage{.width = 1, .height = 1, .pixels = {9, 8, 7, 255}})},
                              request);
            }
        }
        // Read only after the frame has closed; before that, the unwaited saver may still be
        // writing.
        EXPECT_EQ(outcomes[0], true) << on_this_thread;
        EXPECT_EQ(outcomes[1], false) << on_this_thread;
        for (const std::thread::id writer : writers)
            EXPECT_EQ(writer == std::this_thread::get_id(), on_this_thread);
        EXPECT_EQ(decode_png(read_file(paths[0]).value()).value().pixels, (Bytes{9, 8, 7, 255}));
        // Otherwise the second saver could pass on the file that the first one left.
        ASSERT_TRUE(remove_file(paths[0]));
    }
}

TEST(Meshes, ShapesHaveTheirSizeAndFaceOutwards) {
    const Vec3 size(2, 4, 2);
    const std::pair<Mesh, Vec3> shapes[] = {{Mesh::rectangle({2, 4}), {2, 4, 0}},
                                            {Mesh::cuboid(size), size},
                                            {Mesh::cylinder(1, 4), size},
                                            {Mesh::sphere(1), Vec3(2)}};
    for (const auto& [mesh, extent] : shapes) {
        EXPECT_LT(distance(mesh.bounds().size(), extent), 1e-5f);
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto corner = [&](std::size_t k) { return mesh.positions[mesh.indices[i + k]]; };
            const Vec3 normal = mesh.normals[mesh.indices[i]];
            // The winding must agree with the normal. The small tolerance admits rounding and
            // triangles without area.
            ASSERT_GE(dot(cross(corner(1) - corner(0), corner(2) - corner(0)), normal), -1e-6f);
            // The shapes are centred on the origin, so an outward normal never points back past
            // it; for the flat rectangle the product is zero.
            ASSERT_GE(dot(corner(0), normal), 0);
        }
    }
}

TEST(Cameras, ProjectToLogicalPixelsAndBack) {
    // The target is 400x200 logical pixels. The point lies 10 ahead, 10 to the right and 5 up; at
    // that depth the view reaches 20 sideways and 10 upwards, so the point is halfway to the right
    // and top edges, at (300, 50).
    const Camera camera{.projection = {.fov = half_pi}, .target_size = {800, 400}, .scale_factor = 2};
    const GlobalTransform place(Transform::from_xyz(5, 1, 0).looking_to(-axis_x));
    const Vec3 point(-5, 6, -10);
    EXPECT_LT(distance(camera.world_to_viewport(place, point).value(), Vec2(300, 50)), 1e-3f);
    EXPECT_FALSE(camera.world_to_viewport(place, {6, 1, 0}));
    const Ray ray = camera.viewport_to_world(place, {300, 50}).value();
    // Holds only if the ray's direction has unit length, so that its parameter is a distance.
    EXPECT_LT(distance(ray.at(distance(ray.origin, point)), point), 1e-3f);
    EXPECT_FALSE(Camera{}.viewport_to_world(place, {0, 0}));

    const Frustum frustum = camera.frustum(place);
    // At a depth of 10 the view's top is at y = 11. It slants by 45 degrees, so a centre 1 above
    // it is about 0.71 from the plane and one 2 above it about 1.41, on either side of the radius.
    EXPECT_TRUE(frustum.intersects_sphere({-5, 12, 0}, 1));
    EXPECT_FALSE(frustum.intersects_sphere({-5, 13, 0}, 1));
    EXPECT_FALSE(frustum.intersects_sphere({-1000, 0, 0}, 1));
    // The last argument switches off the far plane, which alone had ruled this sphere out.
    EXPECT_TRUE(frustum.intersects_sphere({-1000, 0, 0}, 1, false));
    EXPECT_TRUE(frustum.contains_box({-5, 1, 0}, Vec3(1)));
    EXPECT_FALSE(frustum.contains_box({-5, 1, 0}, {1, 10.5f, 1})) << "through the top";
    EXPECT_FALSE(frustum.contains_box({5, 1, 0}, Vec3(0.5f))) << "through the near plane";
    EXPECT_FALSE(frustum.contains_box({-5, 13, 0}, Vec3(1))) << "outside";
    EXPECT_TRUE(frustum.contains_box({-1000, 1, 0}, Vec3(1))) << "nothing is clipped beyond the far plane";
}

TEST(Bounds, FollowTheMeshAndDecideWhatIsInViewWithoutADevice) {
    App app;
    World& world = app.add_plugin<RenderCorePlugin>().world();
    auto& meshes = world.edit_resource<Assets<Mesh>>();
    const auto mesh = meshes.add(Mesh::cuboid(Vec3(1)));
    world.spawn(Camera{});
    const Entity box = world.spawn(MeshInstance{mesh}, Transform::from_xyz(20, 0, -10));
    const auto in_view = [&] {
        // Visibility is that of the last finished frame, so each change needs an update before it
        // can be seen.
        app.update();
        bool found = false;
        world.run([&](ViewVisibility visibility) { found = visibility.contains(box); });
        return found;
    };
    EXPECT_FALSE(in_view());
    world.insert(box, NoFrustumCulling{});
    EXPECT_TRUE(in_view());
    world.remove<NoFrustumCulling>(box);
    EXPECT_FALSE(in_view());
    *meshes.edit(mesh) = Mesh::cuboid({40, 1, 1});
    // The box now spans x from 0 to 40 and so touches the line straight ahead of the camera,
    // though its entity has not moved.
    EXPECT_TRUE(in_view());
    EXPECT_EQ(world.get<MeshBounds>(box)->box.size().x, 40);
    world.insert(box, RenderLayers::layer(2));
    // The camera is still on its default layers, which share no bit with layer 2.
    EXPECT_FALSE(in_view());
}

TEST(Bounds, AreMeasuredInARunThatShowsNothingWhoseDrawablesStayAsSpawned) {
    App app;
    World& world = app.add_plugin<RenderCorePlugin>().world();
    world.insert_resource(NothingShown{});
    auto& meshes = world.edit_resource<Assets<Mesh>>();
    const auto mesh = meshes.add(Mesh::cuboid(Vec3(3)));
    world.spawn(Camera{});
    const Entity box = world.spawn(MeshInstance{mesh}, Transform::from_xyz(0, 0, -10));
    app.update(2);
    EXPECT_EQ(world.get<MeshBounds>(box)->box.size().x, 3) << "culling by distance reads the bounds";
    EXPECT_EQ(world.get<Drawable>(box)->layers, 0u);
    // The entity stands at z = -10, so a centre of zero shows that the bounds were not copied into
    // the drawable.
    EXPECT_EQ(world.get<Drawable>(box)->center, Vec3(0));
}

TEST(Exposure, MeteringDropsOutliersAndAdaptationKeepsItsSpeed) {
    std::vector<Vec3> pixels(100, Vec3(0.25f));
    std::fill_n(pixels.begin(), 9, Vec3(0));
    std::fill_n(pixels.rbegin(), 9, Vec3(1000));
    const AutoExposure eye;
    // Without the 9 black and 9 glaring pixels, the rest are 0.25, which is -2 in powers of two.
    EXPECT_NEAR(eye.meter(pixels), -2, 0.07f);
    // The exposure heads for the negated metered value: up at 3 a second, down at 1 a second.
    EXPECT_FLOAT_EQ(eye.adapt(0, -4, 0.1f), 0.3f);
    EXPECT_FLOAT_EQ(eye.adapt(0, 4, 0.1f), -0.1f);
    // Near its goal of 0.75 it eases in, covering 0.15 where full speed would cover 0.3.
    EXPECT_FLOAT_EQ(eye.adapt(0, -0.75f, 0.1f), 0.15f);
    // A long step stops at the goal instead of overshooting it.
    EXPECT_FLOAT_EQ(eye.adapt(0, -4, 100), 4);
    // Points whose first coordinates descend are refused.
    EXPECT_FALSE(CompensationCurve::from_points({{1, 0}, {0, 0}}));
}

} // namespace
} // namespace veldra
