#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/gpu/tests/stage.hpp"
#include "veldra-engine/render/auto_exposure.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"

namespace veldra {
namespace {

using Shading = Stage3d;

constexpr float full_light = 1 / default_exposure;

Color grey(float linear) {
    return Color::linear(linear, linear, linear);
}

TEST_F(Shading, SunAndAmbientLightAddUpToTheTexturesOwnColour) {
    const Color paint = Color::hex(0xc08040);
    StandardMaterial painted = matt(Color::white);
    painted.base_color_texture = add(Image::filled(2, 2, paint));
    card(painted);
    StandardMaterial glowing = matt(Color::black);
    glowing.emissive = green;
    card(glowing, {3, 0, 0});
    world.spawn(DirectionalLight{.illuminance = 0.75f * full_light * pi});
    world.spawn(DirectionalLight{}, RenderLayers::layer(1));
    app.insert_resource(AmbientLight{.brightness = 0.25f * full_light});
    EXPECT_TRUE(looks_like(seen(shoot()), paint));

    lens().exposure /= 2;
    const Image dimmed = shoot();
    EXPECT_TRUE(looks_like(seen(dimmed), paint.brightened(0.5f)));
    EXPECT_TRUE(looks_like(seen(dimmed, {3, 0, 0}), green));
}

TEST_F(Shading, RoughnessAndMetalShapeTheHighlightOfAShiningMaterial) {
    // Seen and lit head-on, the reflection model comes to the diffuse share plus f0 / (4 alpha^2), alpha being the
    // roughness squared. A reflectance of 0.5 gives the f0 of most non-metals, 0.04; half metal takes it halfway to the
    // base colour and halves the diffuse share.
    world.spawn(DirectionalLight{.illuminance = full_light * pi});
    struct Case {
        float roughness, metallic, expected;
    };
    for (const auto& [roughness, metallic, expected] :
         {Case{1, 0, 0.5f + 0.04f / 4}, Case{0.6f, 0, 0.5f + 0.04f / (4 * square(0.36f))},
          Case{1, 0.5f, 0.25f + 0.27f / 4}, Case{0.6f, 0.5f, 0.25f + 0.27f / (4 * square(0.36f))}}) {
        const Entity shining =
            card(StandardMaterial{.base_color = grey(0.5f), .roughness = roughness, .metallic = metallic});
        EXPECT_TRUE(looks_like(seen(shoot()), grey(expected), 1)) << roughness << " " << metallic;
        world.despawn(shining);
    }
}

TEST_F(Shading, PointLightsFallOffAndEndAtTheirRange) {
    card(matt(Color::white), Vec3(0), 12);
    // Enough lamps in view that the one that matters lies in the upper half of the mask.
    for (int i = 0; i < 40; ++i)
        world.spawn(PointLight{.range = 1}, Transform::from_xyz(0, 0, 5));
    const float lumen_for_white_at_one_unit = 4 * pi * pi * full_light;
    world.spawn(PointLight{.intensity = lumen_for_white_at_one_unit, .range = 4}, Transform::from_xyz(0, 0, 2));

    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture), grey(square(1 - 1 / 16.0f) / 4)));
    EXPECT_TRUE(looks_like(seen(picture, {3.7f, 0, 0}), Color::black));
}

TEST_F(Shading, BackFacesAreCulledOrLitByTheFlippedNormal) {
    world.spawn(DirectionalLight{.illuminance = full_light * pi});
    const auto turned_away = [&](float x, CullMode cull_mode, bool double_sided) {
        StandardMaterial material = matt(red);
        material.cull_mode = cull_mode;
        material.double_sided = double_sided;
        world.edit<Transform>(card(material, {x, 0, 0}))->rotate_y(pi);
    };
    turned_away(-3, CullMode::Back, true);
    turned_away(0, CullMode::None, false);
    turned_away(3, CullMode::None, true);
    world.edit<Transform>(card(matt(red), {0, 3, 0}))->scale.x = -1;
    lens().clear_color = blue;

    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-3, 0, 0}), blue));
    EXPECT_TRUE(looks_like(seen(picture, {0, 0, 0}), Color::black));
    EXPECT_TRUE(looks_like(seen(picture, {3, 0, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {0, 3, 0}), red)) << "a mirrored mesh keeps its front";
}

TEST_F(Shading, EachAlphaModeCombinesInLinearLight) {
    const struct {
        AlphaMode mode;
        float alpha;
        float expected;
    } cases[] = {
        {AlphaMode::Opaque, 0.25f, 0.6f},   {AlphaMode::Mask, 0.25f, 0.2f},           {AlphaMode::Mask, 0.5f, 0.6f},
        {AlphaMode::Blend, 0.25f, 0.3f},    {AlphaMode::Premultiplied, 0.25f, 0.75f}, {AlphaMode::Add, 0.25f, 0.35f},
        {AlphaMode::Multiply, 0.25f, 0.18f}};
    lens().clear_color = grey(0.2f);
    for (float x = -4.5f; const auto& c : cases)
        card(flat(grey(0.6f).with_alpha(c.alpha), c.mode), {x += 1.1f, 0, 0}, 1);

    const Image picture = shoot();
    for (float x = -4.5f; const auto& c : cases) {
        EXPECT_TRUE(looks_like(seen(picture, {x += 1.1f, 0, 0}), grey(c.expected), 1)) << int(c.mode);
    }
}

TEST_F(Shading, DistanceLessBiasOrdersTheDraws) {
    const auto layer = [&](Color color, AlphaMode mode, Vec3 position, float bias) {
        StandardMaterial material = flat(color, mode);
        material.depth_bias = bias;
        card(material, position);
    };
    layer(green, AlphaMode::Blend, {-3, 0, 0.2f}, 0);
    layer(red, AlphaMode::Blend, {-3, 0, 0}, 0);
    layer(red, AlphaMode::Blend, {0, 0, 0.2f}, -1'000'000);
    layer(green, AlphaMode::Blend, {0, 0, 0}, 0);
    layer(green, AlphaMode::Blend, {3, 0, 0}, -999'999.9f);
    layer(red, AlphaMode::Blend, {3, 0, 0}, -1'000'000);
    layer(green, AlphaMode::Opaque, {0, 3, 0}, 1);
    layer(red, AlphaMode::Opaque, {0, 3, 0}, 0);
    layer(green, AlphaMode::Opaque, {0, -3, 0.2f}, 0);
    layer(red, AlphaMode::Blend, {0, -3, 0}, 100);

    const Image picture = shoot();
    for (const Vec3& at : {Vec3(-3, 0, 0), Vec3(0), Vec3(3, 0, 0), Vec3(0, 3, 0), Vec3(0, -3, 0)}) {
        EXPECT_TRUE(looks_like(seen(picture, at), green)) << at.x << " " << at.y;
    }
}

TEST_F(Shading, FogIsLinearAndSparesMaterialsThatOptOut) {
    world.insert(camera, DistanceFog{.color = blue, .start = 5, .end = 25});
    card(flat(red));
    StandardMaterial clear = flat(red);
    clear.fog_enabled = false;
    card(clear, {3, 0, 0});

    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture), mix_linear(red, blue, 0.25f)));
    EXPECT_TRUE(looks_like(seen(picture, {3, 0, 0}), red));

    world.edit<DistanceFog>(camera)->color = blue.with_alpha(0.5f);
    EXPECT_TRUE(looks_like(seen(shoot()), mix_linear(red, blue, 0.125f))) << "a thin fog goes half as far";
}

TEST_F(Shading, ShadowsFollowMasksAndBonesThroughEveryCascade) {
    // The sun shines from the upper left at 45 degrees, so a caster 2 in front of the wall shades it 2 to the right.
    const Entity sun = world.spawn(DirectionalLight{.illuminance = full_light * pi * std::sqrt(2.0f),
                                                    .shadows = true,
                                                    .cascades = {.count = 2, .max_distance = 60}},
                                   Transform{}.looking_to({1, 0, -1}));
    const Entity wall = card(matt(Color::white), Vec3(0), 40);
    card(flat(red), {-2, 3, 2}, 1);
    world.insert(card(flat(red), {-2, 1.5f, 2}, 1), NotShadowCaster{});
    StandardMaterial half_cut = flat(red, AlphaMode::Mask);
    half_cut.base_color_texture = add(Image::rgba8(2, 1, {255, 255, 255, 255, 255, 255, 255, 0}));
    card(half_cut, {-2, 0, 2}, 1);
    StorageBuffer bones(sizeof(Mat4));
    set_bone(bones, 0, {0, -2, 0});
    place(skinned_square(1), PuppetMaterial{.bones = add(bones)}, {-2, 0, 2});
    // Out of view and far towards the sun.
    card(flat(red), {-297, 0, 300}, 1);

    const std::pair<Vec3, Color> expected[] = {{{0, 3, 0}, Color::black},      {{0, 1.5f, 0}, Color::white},
                                               {{-0.25f, 0, 0}, Color::black}, {{0.25f, 0, 0}, Color::white},
                                               {{0, -2, 0}, Color::black},     {{3, 0, 0}, Color::black}};
    for (const float first_far_bound : {20.0f, 11.0f, 5.0f}) {
        world.edit<DirectionalLight>(sun)->cascades.first_far_bound = first_far_bound;
        const Image picture = shoot();
        for (const auto& [at, color] : expected) {
            EXPECT_TRUE(looks_like(seen(picture, at), color)) << at.x << " " << at.y << " " << first_far_bound;
        }
    }
    world.insert(wall, NotShadowReceiver{});
    EXPECT_TRUE(looks_like(seen(shoot(), {0, 3, 0}), Color::white));
    world.remove<NotShadowReceiver>(wall);
    EXPECT_TRUE(looks_like(seen(shoot(), {0, 3, 0}), Color::black));
    world.edit<DirectionalLight>(sun)->shadows = false;
    EXPECT_TRUE(looks_like(seen(shoot(), {0, 3, 0}), Color::white));
}

/// Buffers written in place where the processor writes the device's memory, and uploaded through staging as on a
/// device whose memory is its own.
class ShadingBuffers : public Stage3d, public testing::WithParamInterface<bool> {
protected:
    ShadingBuffers() : Stage3d({160, 120}, DrawMode::Captures, GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Shading, ShadingBuffers, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Staged" : "InPlace"; });

TEST_P(ShadingBuffers, CustomMaterialsFollowTheirBuffersUniformsAndTags) {
    const auto bones = add(StorageBuffer(8 * sizeof(Mat4)));
    set_bone(edit(bones), 0, {-3, 0, 0});
    set_bone(edit(bones), 1, {3, 0, 0});
    const auto material = add(PuppetMaterial{.skin = add(Image::filled(1, 1, {1, 1, 0})), .bones = bones});
    const auto mesh = add(skinned_square(1));
    world.spawn(MeshInstance{mesh}, MeshMaterial{material}, MeshTag{0});
    const Entity second = world.spawn(MeshInstance{mesh}, MeshMaterial{material}, MeshTag{1});
    Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-3, 0, 0}), {1, 1, 0}));
    EXPECT_TRUE(looks_like(seen(picture, {3, 0, 0}), {1, 1, 0}));
    EXPECT_EQ(stats().draw_calls, 1u);

    set_bone(edit(bones), 1, {0, 3, 0});
    edit(material).tint = {0, 1, 1, 1};
    // The frame after the one that drew the change reads a copy of its own, where the processor writes in place; the
    // material's uniforms change for the first time.
    for (const int frame : {1, 2}) {
        picture = shoot();
        EXPECT_TRUE(looks_like(seen(picture, {-3, 0, 0}), green)) << frame;
        EXPECT_TRUE(looks_like(seen(picture, {3, 0, 0}), Color::black)) << frame;
        EXPECT_TRUE(looks_like(seen(picture, {0, 3, 0}), green)) << frame;
    }

    edit(bones).resize(1000 * sizeof(Mat4));
    set_bone(edit(bones), 999, {0, -3, 0});
    world.insert(second, MeshTag{999});
    picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-3, 0, 0}), green));
    EXPECT_TRUE(looks_like(seen(picture, {0, -3, 0}), green));

    // Writes far apart are sent apart, and each of them arrives.
    set_bone(edit(bones), 0, {3, 0, 0});
    set_bone(edit(bones), 999, {0, 3, 0});
    picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {3, 0, 0}), green));
    EXPECT_TRUE(looks_like(seen(picture, {0, 3, 0}), green));
    EXPECT_TRUE(looks_like(seen(picture, {-3, 0, 0}), Color::black));
    EXPECT_TRUE(looks_like(seen(picture, {0, -3, 0}), Color::black));
}

TEST_F(Shading, AMaterialCanReadThePictureBehindIt) {
    world.insert(camera, ScreenTransmission{});
    card(flat(red, AlphaMode::Blend), {0, 0, -1}, 6);
    card(PuppetMaterial{.is_glass = true}, Vec3(0), 4);
    card(flat(green), {0, 0, 1}, 1);
    for (const bool multisampling : {false, true}) {
        lens().multisampling = multisampling;
        const Image picture = shoot();
        EXPECT_TRUE(looks_like(seen(picture, {2.4f, 0, 0}), red));
        EXPECT_TRUE(looks_like(seen(picture, {1.5f, 0, 0}), blue));
        EXPECT_TRUE(looks_like(seen(picture), green)) << "depth outlasts the copy";
    }
}

TEST_F(Shading, AViewThatCopiesThePictureChangesThePipelinesOfItsReadersAlone) {
    card(flat(red), {0, 0, -1}, 6);
    card(PuppetMaterial{.is_glass = true}, Vec3(0), 4);
    shoot();
    const std::uint32_t without_copy = stats().pipelines;
    world.insert(camera, ScreenTransmission{});
    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture), blue)) << "the glass shows the red card behind it";
    EXPECT_EQ(stats().pipelines, without_copy + 1) << "the plain card keeps its pipeline";
}

TEST_F(Shading, AReaderSeesThePictureBehindItInTheColoursShownBesideIt) {
    world.insert(camera, ScreenTransmission{});
    card(flat(Color::hex(0x80c020)), {0, 0, -1}, 6);
    // Grey, so that the glass's swap of red and blue changes nothing.
    card(flat(grey(0.2f)), {0, 0, -0.5f}, 5);
    card(PuppetMaterial{.is_glass = true}, Vec3(0), 4);
    for (const bool high_range : {false, true}) {
        SCOPED_TRACE(high_range ? "high dynamic range" : "8-bit picture");
        if (high_range) world.insert(camera, AutoExposure{});
        const Image picture = shoot();
        EXPECT_TRUE(looks_like(seen(picture), seen(picture, {2.3f, 0, 0})));
        EXPECT_FALSE(looks_like(seen(picture), seen(picture, {2.8f, 0, 0}))) << "the grey card is in front";
    }
}

TEST_F(Shading, EachCopyOfThePictureLetsTheReadersBeforeItShowThoseBehind) {
    card(flat(red, AlphaMode::Blend), {0, 0, -1}, 6);
    card(PuppetMaterial{.is_glass = true}, Vec3(0), 4);
    card(PuppetMaterial{.is_glass = true}, {0, 0, 1}, 2);
    const struct {
        std::optional<std::uint32_t> steps;
        Color back_glass;
        Color front_glass;
    } cases[] = {
        {std::nullopt, Color::black, Color::black},
        {0, Color::black, Color::black},
        {1, blue, blue},
        {2, blue, red},
        {5, blue, red},
    };
    for (const auto& [steps, back_glass, front_glass] : cases) {
        SCOPED_TRACE(steps ? fmt::format("{} steps", *steps) : "no transmission");
        if (steps) {
            world.insert(camera, ScreenTransmission{.steps = *steps});
        } else {
            world.remove<ScreenTransmission>(camera);
        }
        const Image picture = shoot();
        EXPECT_TRUE(looks_like(seen(picture, {1.6f, 0, 0}), back_glass));
        EXPECT_TRUE(looks_like(seen(picture), front_glass));
        EXPECT_TRUE(looks_like(seen(picture, {2.6f, 0, 0}), red));
    }
}

TEST_F(Shading, AReaderOfPiecesKeepsItsShareOfTheCopiesWithNoPieceInView) {
    // Three readers and two copies: the first is taken before the farthest reader, a small square in a corner, and
    // the second before the back glass, so that the front glass sees the picture without the back glass.
    const Color yellow = Color::hex(0xffff00);
    world.insert(camera, ScreenTransmission{.steps = 2});
    card(flat(yellow), {0, 0, -2}, 12);
    card(flat(red, AlphaMode::Blend), {0, 0, -1}, 6);
    card(PuppetMaterial{.is_glass = true}, Vec3(0), 4);
    card(PuppetMaterial{.is_glass = true}, {0, 0, 1}, 2);
    const Vec3 corner(-4.5f, 3.5f, -0.5f);
    const Entity reader = card(PuppetMaterial{.is_glass = true}, corner, 0.5f);
    world.insert(reader, MeshPieces{{{.center = corner, .half_extents = {0.25f, 0.25f, 0}, .index_count = 6}}});
    Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, corner), Color::hex(0x00ffff)));
    EXPECT_TRUE(looks_like(seen(picture), blue));
    EXPECT_EQ(stats().triangles, 10u);

    // Its piece said to lie out of view, it sends no triangle and the picture is copied where it was.
    world.edit<MeshPieces>(reader)->pieces[0].center.x = 60;
    picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, corner), yellow));
    EXPECT_TRUE(looks_like(seen(picture), blue));
    EXPECT_EQ(stats().triangles, 8u);

    // Hidden, it is no reader at all, as a hidden mesh is not.
    world.edit<MeshPieces>(reader)->pieces[0].is_shown = false;
    EXPECT_TRUE(looks_like(seen(shoot()), red));
}

TEST_F(Shading, AMaterialThatReadsTheSameAsTheOneBeforeDrawsWithItsSet) {
    const Handle<Image> yellow = add(Image::filled(1, 1, {1, 1, 0}));
    const struct {
        const char* name;
        PuppetMaterial second;
        Color seen;
        std::uint32_t binds;
    } cases[] = {
        // The view's set and the first material's.
        {"the same", {}, Color::white, 2},
        {"another tint", {.tint = blue.to_linear()}, blue, 3},
        {"another base colour", {.base = flat(red)}, red, 3},
        {"another texture", {.skin = yellow}, {1, 1, 0}, 3},
        {"another buffer", {.bones = add(StorageBuffer(sizeof(Mat4)))}, Color::white, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity first = card(PuppetMaterial{}, {-1.5f, 0, 0});
        const Entity second = card(c.second, {1.5f, 0, 0});
        const Image picture = shoot();
        EXPECT_EQ(stats().draw_calls, 2u);
        EXPECT_EQ(stats().descriptor_binds, c.binds);
        EXPECT_TRUE(looks_like(seen(picture, {-1.5f, 0, 0}), Color::white));
        EXPECT_TRUE(looks_like(seen(picture, {1.5f, 0, 0}), c.seen));
        world.despawn(first);
        world.despawn(second);
    }

    // A material whose uniforms change keeps its set, and from then on reads what the other does not.
    const auto changing = add(PuppetMaterial{});
    card(PuppetMaterial{}, {-1.5f, 0, 0});
    world.spawn(MeshInstance{add(Mesh::rectangle(Vec2(2)))}, MeshMaterial{changing}, Transform::from_xyz(1.5f, 0, 0));
    shoot();
    EXPECT_EQ(stats().descriptor_binds, 2u);
    edit(changing).tint = blue.to_linear();
    const Image picture = shoot();
    EXPECT_EQ(stats().descriptor_binds, 3u);
    EXPECT_TRUE(looks_like(seen(picture, {1.5f, 0, 0}), blue));
}

TEST_F(Shading, AFrameCountsItsBindsAndTimesEachPassOnTheDevice) {
    world.insert(camera, ScreenTransmission{.steps = 1});
    card(flat(red), {0, 0, -1}, 6);
    card(PuppetMaterial{.is_glass = true}, Vec3(0), 4);
    card(flat(green, AlphaMode::Blend), {0, 0, 1}, 1);
    shoot();
    EXPECT_EQ(stats().draw_calls, 3u);
    EXPECT_EQ(stats().pipeline_binds, 3u);
    // The view's set before and after the copy, and one set for each material.
    EXPECT_EQ(stats().descriptor_binds, 5u);
    EXPECT_GE(stats().descriptor_writes, 2u);

    ASSERT_FALSE(stats().gpu_frames.empty()) << "a capture waits for its frame";
    EXPECT_EQ(stats().gpu_frames.back().frame + 1, stats().frames_drawn);
    EXPECT_TRUE(stats().gpu_frames.back().passes.empty()) << "passes are timed only when asked";
    EXPECT_TRUE(stats().gpu_frames.back().fragments.empty());

    // Drawn without captures, a stepped run does not look for finished frames: the capture then finds two of them
    // finished at once, and each keeps its own times.
    const ScopedEnv timed("VELDRA_PASS_TIMES", "1");
    world.edit_resource<RunMode>().draw = DrawMode::On;
    const std::uint64_t first = stats().frames_drawn;
    // The pixels that a card of `side` covers, seen head-on from `distance`.
    const auto card_pixels = [&](float side, float distance) {
        const float across = side / (2 * distance * std::tan(lens().projection.fov / 2)) *
                             static_cast<float>(world.resource<Window>().size.y);
        return across * across;
    };
    std::vector<std::uint64_t> finished;
    for (int frame = 0; frame < 4; ++frame) {
        if (frame < 3) {
            app.update();
        } else {
            shoot();
        }
        for (const FramePassTimes& times : stats().gpu_frames) {
            finished.push_back(times.frame);
            std::vector<std::string> passes;
            for (const auto& [pass, ms] : times.passes) {
                passes.push_back(pass);
                EXPECT_GE(ms, 0.0f) << pass;
                EXPECT_LT(ms, 60'000.0f) << pass;
            }
            EXPECT_EQ(passes, (std::vector<std::string>{"uploads", "1:scene", "1:copy", "1:readers", "finish"}))
                << "frame " << times.frame;
            // Each card is drawn before whatever lies in front of it, so all of it is counted, where the green one
            // covers the red one too; to within a pixel along each edge.
            ASSERT_EQ(times.fragments.size(), 2u) << "frame " << times.frame;
            EXPECT_EQ(times.fragments[0].first, "standard.frag");
            const float both = card_pixels(6, 11) + card_pixels(1, 9);
            EXPECT_NEAR(static_cast<float>(times.fragments[0].second), both, 0.04f * both);
            EXPECT_EQ(times.fragments[1].first, "puppet.frag");
            EXPECT_NEAR(static_cast<float>(times.fragments[1].second), card_pixels(4, 10), 0.04f * card_pixels(4, 10));
            // The software device shades whole blocks of 4x4 pixels, so its invocations round each card's up at its
            // edges.
            ASSERT_EQ(times.invocations.size(), 2u) << "frame " << times.frame;
            for (std::size_t shader = 0; shader < 2; ++shader) {
                EXPECT_EQ(times.invocations[shader].first, times.fragments[shader].first);
                const auto shaded = static_cast<float>(times.fragments[shader].second);
                EXPECT_GE(static_cast<float>(times.invocations[shader].second), shaded);
                EXPECT_LE(static_cast<float>(times.invocations[shader].second), 1.5f * shaded);
            }
        }
    }
    EXPECT_EQ(finished, (std::vector<std::uint64_t>{first, first + 1, first + 2, first + 3}));
}

TEST_F(Shading, TimedPassesCanCountWhatThePictureKeepsOfEachOpaqueDraw) {
    // A higher layer goes after the lower ones, wherever it stands: the red card hides some of the puppet's, which was
    // shaded first.
    card(PuppetMaterial{}, {0, 0, -1}, 6);
    StandardMaterial near = flat(red);
    near.depth_bias = 1;
    card(near, Vec3(0), 2);
    // Drawn after the opaque draws without writing depth: drawn over again, they would hide it.
    card(flat(green.with_alpha(0.5f), AlphaMode::Blend), {2, 2, 0}, 1);
    const Image plain = shoot();

    const ScopedEnv timed("VELDRA_PASS_TIMES", "1");
    const ScopedEnv kept("VELDRA_COUNT_KEPT", "1");
    const Image counted = shoot();
    EXPECT_EQ(counted.pixels, plain.pixels) << "drawn once more, each draw writes only what it wrote before";
    ASSERT_FALSE(stats().gpu_frames.empty());
    const FramePassTimes& times = stats().gpu_frames.back();
    const auto pixels = [&](float side, float distance) {
        const float across = side / (2 * distance * std::tan(lens().projection.fov / 2)) *
                             static_cast<float>(world.resource<Window>().size.y);
        return across * across;
    };
    using Counts = std::vector<std::pair<std::string, std::uint64_t>>;
    const auto count_of = [](const Counts& counts, std::string_view shader) {
        const auto found = std::ranges::find(counts, shader, &Counts::value_type::first);
        return found == counts.end() ? 0.0f : static_cast<float>(found->second);
    };
    // To within a pixel along each edge of a square.
    const auto edges = [](float square) { return 4 * std::sqrt(square); };
    const float puppet = pixels(6, 11);
    const float hidden = pixels(2, 10);
    EXPECT_NEAR(count_of(times.fragments, "puppet.frag"), puppet, edges(puppet));
    EXPECT_NEAR(count_of(times.kept, "puppet.frag"), puppet - hidden, edges(puppet) + edges(hidden));
    EXPECT_NEAR(count_of(times.kept, "standard.frag"), hidden, edges(hidden));
}

TEST_F(Shading, FrostedGlassBlursThePictureBehindItMoreEvenlyAtHigherQuality) {
    card(flat(red), {-3, 0, -1}, 6);
    card(PuppetMaterial{.is_glass = true, .is_frosted = true}, Vec3(0), 20);
    // The largest step in linear light between neighbouring pixels across the edge of the red card, and the blue there.
    const auto across_the_edge = [&](TransmissionQuality quality) {
        world.insert(camera, ScreenTransmission{.quality = quality});
        const Image picture = shoot();
        const UVec2 edge(
            world.get<Camera>(camera)->world_to_viewport(*world.get<GlobalTransform>(camera), Vec3(0)).value());
        const auto blue_at = [&](std::uint32_t x) { return picture.pixel(x, edge.y).to_linear().b; };
        float largest_step = 0;
        for (std::uint32_t x = edge.x - 10; x < edge.x + 10; ++x)
            largest_step = std::max(largest_step, std::abs(blue_at(x + 1) - blue_at(x)));
        return std::pair(largest_step, blue_at(edge.x));
    };
    const auto [coarse_step, coarse_edge] = across_the_edge(TransmissionQuality::Low);
    const auto [fine_step, fine_edge] = across_the_edge(TransmissionQuality::Ultra);
    for (const float blurred : {coarse_edge, fine_edge}) {
        EXPECT_GT(blurred, 0.15f);
        EXPECT_LT(blurred, 0.85f);
    }
    // A disc of six pixels blurs an edge over twelve, in steps of at most 2 / (pi x 6) where it is sampled finely.
    EXPECT_LT(fine_step, 0.15f);
    EXPECT_GT(coarse_step, fine_step + 0.06f);
}

TEST_F(Shading, ToneMappingKeepsTheHueOfHighlightsAndLeavesMidtonesAlone) {
    card(flat(Color::linear(4, 2, 0)));
    card(flat(grey(0.4f)), {3, 0, 0});
    EXPECT_TRUE(looks_like(seen(shoot()), {1, 1, 0}));
    lens().tone_mapping = true;
    const Image picture = shoot();
    EXPECT_LT(seen(picture).g, seen(picture).r - 0.1f);
    EXPECT_TRUE(looks_like(seen(picture, {3, 0, 0}), grey(0.4f)));
}

TEST_F(Shading, AutoExposureLiftsADarkSceneByItsCurve) {
    card(flat(grey(1 / 32.0f)), Vec3(0), 20);
    const auto two_stops_up = CompensationCurve::from_points({{-8, -6}, {8, 10}});
    world.insert(camera, AutoExposure{.speed_brighten = 40, .compensation = *two_stops_up});
    EXPECT_TRUE(looks_like(seen(shoot()), grey(1 / 32.0f)));
    for (int frame = 0; frame < 14; ++frame)
        shoot();
    EXPECT_TRUE(looks_like(seen(shoot()), grey(1 / 8.0f)));
}

} // namespace
} // namespace veldra
