/*
 * Renders a crowded 3D scene with an interface over it and judges the outcome by colours at chosen
 * pixels, by counts in the frame statistics and by validation messages in the captured log. The
 * fixture sets up the lights, the fog and a separate camera for the interface; each test then adds
 * what it needs and steps the app before it looks at the statistics. Several tests lay a
 * full-window interface over the world and check that its camera is skipped, or that its pipelines
 * are ready before the cover goes.
 */
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/gpu/tests/stage.hpp"
#include "veldra-engine/render/auto_exposure.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"

namespace veldra {
namespace {

// Shared by the ambient light, the clear colour and the fog, so that the far lawn fades into the
// background instead of ending at a visible edge.
const Color sky = Color::hex(0x9cc4e8);

/// Everything at once, with every frame drawn, so that frames overlap on the device.
class WholeScene : public Stage3d {
protected:
    WholeScene() : Stage3d({960, 540}, DrawMode::On) {
        app.add_plugin<InterfacePlugin>();
        app.insert_resource(AmbientLight{.color = sky, .brightness = 1600});
        world.insert(camera, Camera{.clear_color = sky}, Transform::from_xyz(0, 4, 11).looking_at({0, 1, 0}),
                     DistanceFog{.color = sky, .start = 20, .end = 90});
        world.spawn(DirectionalLight{.illuminance = 9000, .shadows = true}, Transform{}.looking_to({-4, -5, -2}));
        world.spawn(PointLight{.color = Color::hex(0xff8030), .intensity = 300'000, .range = 6},
                    Transform::from_xyz(5, 1, 3));
        // The interface has a camera of its own, which is why the statistics still count one when
        // the world is covered.
        world.spawn(Camera::overlay(), DefaultUiCamera{});
    }

    // Each square is side / squares texels wide, and a texel is odd when its column and row of
    // squares add up to an odd number. With 4 squares a square is 128 texels: texel 128 is in
    // column 1, row 0, so odd; texel 128 of row 128 is in column 1, row 1, so even.
    Handle<Image> chequer(std::uint32_t squares, Color even, Color odd) {
        constexpr std::uint32_t side = 512;
        Image image = Image::filled(side, side, even);
        const auto odd_bytes = odd.to_srgb8();
        for (std::uint32_t at = 0; at < side * side; ++at) {
            const bool is_odd = (at % side * squares / side + at / side * squares / side) % 2 == 1;
            if (is_odd) std::ranges::copy(odd_bytes, image.pixels.begin() + at * 4);
        }
        // The smaller levels are derived from the pixels, so this has to follow the loop that
        // writes them.
        image.generate_mips();
        return add(std::move(image));
    }

    void lay_out_the_world() {
        StandardMaterial lawn = matt(Color::white);
        lawn.base_color_texture = chequer(64, Color::hex(0x6a9a4a), Color::hex(0x5c8a42));
        // A quarter turn about x carries +z to +y, which lays the upright card flat as the ground
        // at height 0.
        world.edit<Transform>(card(lawn, Vec3(0), 200))->rotation = rotation_x(-half_pi);
        place(Mesh::cuboid(Vec3(2)), matt(Color::hex(0xc08040)), {-4, 1, -3});
        place(Mesh::sphere(1), StandardMaterial{.base_color = Color::hex(0xd03030), .roughness = 0.3f}, {0, 1, -3});
        place(Mesh::cylinder(0.8f, 3), StandardMaterial{.base_color = Color::hex(0xe8c060), .metallic = 1},
              {4, 1.5f, -3});

        const Color tint = Color::hex(0x3070ff, 0.6f);
        // The step is added before each use, so the four cards stand at x = -3.3, -1.6, 0.1 and
        // 1.8, and the masked one below at 3.5. At 1.4 wide they leave gaps of 0.3 and never
        // overlap one another.
        float x = -5;
        for (const AlphaMode mode : {AlphaMode::Blend, AlphaMode::Premultiplied, AlphaMode::Add, AlphaMode::Multiply}) {
            card(flat(tint, mode), {x += 1.7f, 0.7f, 2}, 1.4f);
        }
        // The mask cuts the transparent squares out, which takes the alpha-tested path rather than
        // blending.
        card(StandardMaterial{.base_color_texture = chequer(4, Color::white, Color::transparent),
                              .cull_mode = CullMode::None,
                              .alpha_mode = AlphaMode::Mask},
             {x + 1.7f, 0.7f, 2}, 1.4f);
        // The circle runs around the sphere of radius 1, and its height of 0.05 keeps it from
        // coinciding with the lawn.
        app.add(Update, [](Gizmos& gizmos) { gizmos.level_circle({0, 0.05f, -3}, 1.6f, Color::hex(0xffe040)); });
    }

    // A second small scene, kept apart from the world by render layer 1: camera, light and sphere
    // all carry it. The camera draws into the returned image, which the panel then shows, and its
    // order of -1 is there to have the portrait drawn before it is sampled.
    Handle<Image> open_a_studio() {
        const auto portrait = add(Image::render_target(128, 128));
        const auto layer = RenderLayers::layer(1);
        world.spawn(Camera{.order = -1, .target = portrait, .clear_color = Color::transparent},
                    Transform::from_xyz(0, 0, 3), layer);
        world.spawn(DirectionalLight{}, Transform{}.looking_to({1, -1, -2}), layer);
        world.insert(place(Mesh::sphere(1), StandardMaterial{.base_color = green}), layer);
        return portrait;
    }

    /// Its warnings too, which are no render errors.
    LogCapture validation_log;
};

TEST_F(WholeScene, DrawsWithoutAComplaintFromTheValidationLayer) {
    lay_out_the_world();
    const Color navy = Color::hex(0x14243c);
    const auto panel = UiBuilder::root(
        world.commands(),
        {.absolute = true, .left = 20, .top = 20, .gap = 12, .padding = 10, .radius = 14, .fill = navy});
    panel.image(open_a_studio(), {.width = 100, .height = 100});
    panel.text("Every pass", {.size = 28, .color = Color::white});
    app.update(4);

    // Without multisampling the interface is drawn in the last pass of the meshes beneath it.
    for (const bool multisampling : {true, false}) {
        world.edit<Camera>(camera)->multisampling = multisampling;
        const Image picture = shoot();
        EXPECT_TRUE(looks_like(picture.pixel(900, 10), sky));
        // Both points lie on the lawn. From the first, the way back to the sun, along (4, 5, 2),
        // meets the crate's side x = -5 at a height of about 0.9; from the second it passes x = -5
        // at about 3.1, above the crate's top at 2. The lawn's two greens differ by 14 / 255,
        // about 0.05, so the margin of 0.12 can't come from the chequer alone.
        EXPECT_LT(seen(picture, {-5.7f, 0, -3}).g, seen(picture, {-7.5f, 0, 0}).g - 0.12f) << "the crate's shadow";
        // The panel's offset of 20 and padding of 10 put the portrait at 30 to 130 on both axes.
        // Pixel 33 is just inside its corner, where the sphere doesn't reach, and pixel 75 is near
        // its middle, on the green sphere.
        EXPECT_TRUE(looks_like(picture.pixel(33, 33), navy)) << "the portrait's corner is clear";
        EXPECT_GT(picture.pixel(75, 75).g, 0.7f);
        // The text begins after the portrait and the gap, at about 130 + 12 = 142. Navy has very
        // little red, so bright red values along this row can only be strokes of the white
        // letters.
        int ink = 0;
        for (std::uint32_t x = 145; x < 290; ++x)
            ink += picture.pixel(x, 50).r > 0.8f;
        EXPECT_GT(ink, 10);
    }

    // An opaque cover hides the world's camera, which leaves the portrait's and the interface's.
    UiBuilder::root(world.commands(), {.width = 100_pct, .height = 100_pct, .fill = navy});
    app.update();
    EXPECT_EQ(stats().cameras, 2u) << "an interface that hides the world spares its camera";
    EXPECT_EQ(validation_log.count("validation:"), 0);
}

// A software device keeps each pipeline's compiled shaders apart, several megabytes apiece.
TEST_F(WholeScene, TheInterfaceCompilesItsPipelinesOnceWhateverPassItIsDrawnIn) {
    const auto panel = UiBuilder::root(world.commands(), {.absolute = true, .padding = 10, .fill = Color::black});
    panel.text("Once", {.size = 28, .color = Color::white});
    // No meshes: each pipeline is the interface's, but the transfer out of high dynamic range.
    world.edit<Camera>(camera)->multisampling = false;
    app.update(2);
    // The baseline for the rest of the test: moving the interface into another pass must not add
    // to it.
    const std::uint32_t in_the_pass_of_meshes = stats().pipelines;
    ASSERT_GT(in_the_pass_of_meshes, 0u);

    world.edit<Camera>(camera)->multisampling = true;
    app.update(2);
    EXPECT_EQ(stats().pipelines, in_the_pass_of_meshes) << "in a pass of its own after multisampled meshes";

    world.edit<Camera>(camera)->multisampling = false;
    // Exposure accounts for the single extra pipeline; a second one would mean that the interface
    // had compiled again for this pass.
    world.insert(camera, AutoExposure{});
    app.update(2);
    EXPECT_EQ(stats().pipelines, in_the_pass_of_meshes + 1) << "in the pass out of high dynamic range";

    UiBuilder::root(world.commands(), {.width = 100_pct, .height = 100_pct, .fill = sky});
    app.update(2);
    EXPECT_EQ(stats().cameras, 1u);
    EXPECT_EQ(stats().pipelines, in_the_pass_of_meshes + 1) << "in a pass of its own over the whole window";
    EXPECT_EQ(validation_log.count("validation:"), 0);
}

TEST_F(WholeScene, WhatAScreenOverTheWholeWindowHidesIsReadyToDrawWhenItLifts) {
    const Color navy = Color::hex(0x14243c);
    const Entity cover = UiBuilder::root(world.commands(), {.width = 100_pct, .height = 100_pct, .fill = navy});
    world.insert(camera, PreparesWhileCovered{});
    card(flat(Color::hex(0xc08040)), {-1.5f, 1, 0}, 2);
    card(flat(Color::hex(0x40a0ff, 0.5f), AlphaMode::Blend), {1.5f, 1, 1}, 2);
    // Summed over the frames, because the statistics tell of one frame and the work may fall in
    // any of the four.
    std::uint32_t rehearsed = 0;
    for (int frame = 0; frame < 4; ++frame) {
        app.update();
        rehearsed += stats().rehearsals;
        EXPECT_EQ(stats().cameras, 1u) << "the world stays undrawn behind the screen";
    }
    EXPECT_FALSE(stats().is_preparing());
    // Rehearsals are expected on a software device alone; on others the pipelines must be ready
    // without them.
    const bool is_software = world.resource<AdapterInfo>().device_type == DeviceType::Cpu;
    // Each card's, and the shadow of the opaque one.
    EXPECT_EQ(rehearsed, is_software ? 3u : 0u);
    const std::uint32_t pipelines = stats().pipelines;

    world.commands().despawn(cover);
    const Image picture = shoot();
    EXPECT_EQ(stats().pipelines, pipelines) << "nothing left to compile once the world shows";
    EXPECT_EQ(stats().rehearsals, 0u);
    // Proves that the cover is really gone; otherwise the unchanged counts above would say
    // nothing.
    EXPECT_FALSE(looks_like(seen(picture, {-1.5f, 1, 0}), navy));
    EXPECT_EQ(validation_log.count("validation:"), 0);
}

TEST_F(WholeScene, WhatArrivesInLargeNumbersBehindAScreenCountsAsPreparedOnlyOnceAllOfItIs) {
    const Entity cover = UiBuilder::root(world.commands(), {.width = 100_pct, .height = 100_pct, .fill = sky});
    world.insert(camera, PreparesWhileCovered{});
    // Lets the cover and the camera settle first, so that the preparing seen below is due to the
    // cards.
    app.update(2);
    // More than a frame asks pipelines for; the last of them with a look of its own, far out of view.
    for (int row = 0; row < 100; ++row)
        card(flat(Color::hex(0xc08040)), {row % 10 - 5.0f, 1, -row / 10.0f}, 0.5f);
    card(flat(Color::hex(0x40a0ff, 0.5f), AlphaMode::Add), {0, -500, 0}, 0.5f);
    int frames = 0;
    // The first update lets the cards arrive, and the loop counts those needed after it. A count
    // of zero would mean that preparation was reported complete too early, and the limit of 60
    // ends the test if it never completes.
    for (app.update(); stats().is_preparing() && frames < 60; ++frames)
        app.update();
    EXPECT_GT(frames, 0);
    EXPECT_EQ(stats().warming_up, 0u);
    const std::uint32_t pipelines = stats().pipelines;

    world.commands().despawn(cover);
    app.update(2);
    EXPECT_EQ(stats().pipelines, pipelines) << "nothing left to compile once the world shows";
}

TEST_F(WholeScene, AScreenOverAViewThatCopiesThePictureRehearsesItsReadersOutsideThePassOfTheRest) {
    UiBuilder::root(world.commands(), {.width = 100_pct, .height = 100_pct, .fill = Color::hex(0x14243c)});
    // ScreenTransmission makes the view copy its picture for the glass to sample. The cover stays
    // throughout, so the glass card is exercised by preparation and not by ordinary drawing.
    world.insert(camera, PreparesWhileCovered{}, ScreenTransmission{});
    card(flat(Color::hex(0xc08040)), {-1.5f, 1, 0}, 2);
    card(PuppetMaterial{.is_glass = true}, {1.5f, 1, 1}, 2);
    app.update(3);
    // The copy that the readers sample is readied for them between two passes, never inside one.
    EXPECT_EQ(validation_log.count("validation:"), 0);
}

} // namespace
} // namespace veldra
