/*
 * Checks particles, ribbons and spirits at three levels. The first tests step a `ParticleSwarm` or
 * build its quads directly, with numbers that can be worked out by hand. The `Emitters` fixture
 * runs the plugins in a headless app with a fixed frame of 1/16 s and reads the quads and meshes
 * they produce. `EffectPicture` renders whole models and compares colours at points in the world.
 * In both fixtures the model has to be described before it is spawned, and the app updated before
 * anything is read.
 */
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-render/effects/emitter_moment.hpp"
#include "veldra-render/effects/life_track.hpp"
#include "veldra-render/effects/particle_emitters.hpp"
#include "veldra-render/effects/particle_quads.hpp"
#include "veldra-render/effects/ribbon_emitters.hpp"
#include "veldra-render/effects/spirit_look.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"
#include "veldra-render/plugin.hpp"

#include <bit>

namespace veldra::render {
namespace {

using formats::ParticleEmitter;

// A track with a single key at time 0, which stands for a constant value.
template <class T = float>
formats::M2Track<T> always(T value) {
    return {.keys = {{{0}, {value}}}};
}

// Takes a distance below 0.001 as equal, and prints the seen vector on failure.
testing::AssertionResult is_near(Vec3 seen, Vec3 expected) {
    if (distance(seen, expected) < 1e-3f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << seen.x << ' ' << seen.y << ' ' << seen.z;
}

// The fifth key has no value, so the track ends with the 0 at key 1, and 1.5 reads that 0. Of the
// two keys at 0.5 the later one wins: 0.25 lies halfway from 1 to 3, but 0.75 halfway from 6 to 0.
TEST(LifeTrack, IsLinearBetweenItsKeysAndHeldBeyond) {
    const formats::LifetimeTrack<float> track{{0, 0.5f, 0.5f, 1, 2}, {1, 3, 6, 0}};
    for (const auto& [life, value] : {std::pair{-1.0f, 1.0f}, {0.25f, 2}, {0.5f, 6}, {0.75f, 3}, {1.5f, 0}}) {
        EXPECT_EQ(LifeCurve(track).at(life), value) << life;
    }
    // Integers are cut, not rounded: 10.9 becomes 10. A track without values yields the fallback,
    // here 7.
    EXPECT_EQ(LifeCurve<std::int16_t>({{0, 1}, {10, 11}}).at(0.9f), 10);
    EXPECT_EQ(LifeCurve<float>({{0}, {}}, 7).at(0.5f), 7);
}

// Ten particles a second over 0.25 s make 2.5, so the first step emits 2 and carries 0.5, and the
// second emits 3. The huge rate then fills the swarm to its limit of 2000 without overflowing the
// count. With emission off, the fourth step reaches one second and removes the 2 oldest, and the
// fifth removes the next 3.
TEST(ParticleSwarm, CarriesFractionsStopsAtTheLimitAndDiesOfAge) {
    ParticleEmitter emitter{.lifespan = always(1.0f), .emission_rate = always(10.0f)};
    ParticleSwarm swarm(emitter, 0);
    const auto after_step = [&] {
        swarm.step(emitter, {.step = 0.25f});
        return swarm.particles().size();
    };
    EXPECT_EQ(after_step(), 2u);
    EXPECT_EQ(after_step(), 5u);
    emitter.emission_rate = always(1e30f);
    EXPECT_EQ(after_step(), 2000u);
    emitter.enabled = always<std::uint8_t>(0);
    EXPECT_EQ(after_step(), 1998u);
    EXPECT_EQ(after_step(), 1995u);
}

// With this flag the rate's value is the size of a burst. The key at 100 gives 10 once, although
// the value still stands at 250. The rise to 7 at 540 is over by 560, between the steps at 500 and
// 600, and still adds its 7. The lifespan of 9 s keeps every particle countable.
TEST(ParticleSwarm, BurstsOnceForEachRiseEvenBetweenTwoFrames) {
    const ParticleEmitter emitter{.flags = 0x8000,
                                  .lifespan = always(9.0f),
                                  .emission_rate = {.keys = {{{0, 100, 400, 540, 560}, {0, 10, 0, 7, 0}}}}};
    ParticleSwarm swarm(emitter, 0);
    std::vector<std::size_t> counts;
    for (const float time : {50.0f, 150.0f, 250.0f, 500.0f, 600.0f}) {
        swarm.step(emitter, {.time = {.time = time}, .step = 0.1f});
        counts.push_back(swarm.particles().size());
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{0, 10, 10, 10, 17}));
}

// Each case emits exactly one particle, since 2 a second over half a second make 1. In "plane",
// gravity turns the speed of 2 into 2 - 8 * 0.5 = -2, and drag then halves it to -1. In "spline",
// the particle leaves (0, 0, 3) directly away from the point 4 above the origin, so a speed of 5
// splits into (0, -4, 3). A wind of (2, 4, 0) shows up as (-2, 0, -1) after half a second, and not
// at all if its time is 0.5.
TEST(ParticleSwarm, ShapesAndForcesActInTheirOwnAxes) {
    // A packed gravity has to be unpacked before it is interpolated. Halving the raw float
    // 0x01900080 would give 0x01100080, whose upper half is 272 and not 200.
    const auto packed = [](std::uint32_t bits) { return std::bit_cast<float>(bits); };
    const std::vector<Vec3> line{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}};
    const struct {
        const char* name;
        ParticleEmitter emitter;
        Vec3 start, velocity;
    } cases[] = {
        {"plane", {.emission_speed = always(2.0f), .gravity = always(8.0f), .drag = 1}, {}, {0, -1, 0}},
        {"sphere",
         {.emitter_type = 2, .emission_speed = always(2.0f), .emission_area_length = always(3.0f)},
         {-3, 0, 0},
         {-2, 0, 0}},
        {"spline",
         {.emitter_type = 3,
          .emission_speed = always(5.0f),
          .emission_area_length = always(1.0f),
          .emission_area_width = always(1.0f),
          .z_source = always(4.0f),
          .spline_points = line},
         {0, 0, 3},
         {0, -4, 3}},
        {"wind", {.wind_vector = {2, 4, 0}, .wind_time = 1}, {}, {-2, 0, -1}},
        {"wind is over", {.wind_vector = {2, 4, 0}, .wind_time = 0.5f}, {}, {}},
        {"packed gravity, halfway from nothing",
         {.flags = 0x800000, .gravity = {.keys = {{{0, 200}, {0, packed(400 << 16 | 0x80)}}}, .interpolation = 1}},
         {},
         {0, 0, -4.238648f}},
    };
    for (auto [name, emitter, start, velocity] : cases) {
        emitter.emission_rate = always(2.0f);
        ParticleSwarm swarm(emitter, 0);
        swarm.step(emitter, {.time = {.time = 100}, .step = 0.5f});
        ASSERT_EQ(swarm.particles().size(), 1u) << name;
        EXPECT_TRUE(is_near(swarm.particles()[0].velocity, velocity)) << name;
        // The position advances by the velocity after the forces have acted, not by the mean of
        // old and new.
        EXPECT_TRUE(is_near(swarm.particles()[0].position, start + velocity * 0.5f)) << name;
    }
}

// The particle is at half its life, so its colour is halfway from red to blue. The model is
// doubled and moved by 10, which puts world x = 12 at 1. The spin of a quarter turn takes the half
// extents (1, 3) to right = +y and up = -x. Head cell 13 wraps in the 8 cells to 5, which is
// column 1 of row 1, hence the offset (0.25, 0.5).
TEST(ParticleQuads, HeadsAndTailsAreShapedInTheModelsSpace) {
    ParticleEmitter emitter{.flags = 0x60000,
                            .tile_rows = 2,
                            .tile_columns = 4,
                            .color = {{0, 1}, {{255, 0, 0}, {0, 0, 255}}},
                            .scale = {{0}, {{1, 3}}},
                            .head_cell = {{0}, {13}},
                            .tail_cell = {{0}, {2}},
                            .tail_length = 2,
                            .alpha_multiplier = 0.5f};
    const Particle particle{.position = {12, 0, 0}, .velocity = {0, 4, 0}, .age = 1, .lifespan = 2, .spin = half_pi};
    const Mat4 doubled = Transform::from_xyz(10, 0, 0).with_scale(2).matrix();
    const auto shape = [&] {
        std::vector<Quad> quads;
        append_particle_quads(quads, {&particle, 1}, emitter, {doubled, doubled}, GlobalTransform());
        return quads;
    };

    const std::vector<Quad> quads = shape();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_TRUE(is_near(quads[0].center, {1, 0, 0}));
    EXPECT_TRUE(is_near(quads[0].right, {0, 1, 0}));
    EXPECT_TRUE(is_near(quads[0].up, {-3, 0, 0}));
    EXPECT_TRUE(is_near(quads[0].color, Color::srgb(0.5f, 0, 0.5f).to_linear()));
    EXPECT_EQ(quads[0].color.a, 0.5f);
    EXPECT_EQ(quads[0].uv, Vec4(0.25f, 0.5f, 0.25f, 0.5f));
    // The tail reaches back by 4 * 2 = 8 units of the world, which are 4 in the model. Its centre
    // is therefore 2 behind the head, with a half length of 2.
    EXPECT_TRUE(is_near(quads[1].center, {1, -2, 0}));
    EXPECT_TRUE(is_near(quads[1].right, {0, -2, 0}));
    EXPECT_TRUE(is_near(quads[1].up, {1, 0, 0}));
    EXPECT_EQ(quads[1].uv.x, 0.5f);

    // A track with keys of its own is read at them, and one with the colour's keys at the colour's.
    emitter.alpha = {{0, 0.75f, 1}, {1, 0.25f, 0}};
    // Life 0.5 is two thirds of the way from 1 to 0.25, which is 0.5, and the multiplier halves
    // that. The two-key track below also gives 0.5 there.
    EXPECT_FLOAT_EQ(shape().at(0).color.a, 0.25f);
    emitter.alpha = {{0, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(shape().at(0).color.a, 0.25f);

    emitter.flags = 0x1010; // flat, and kept in the emitter's frame
    EXPECT_TRUE(is_near(shape().at(0).center, {12, 0, 0}));
    EXPECT_TRUE(is_near(shape().at(0).right, {0, 0, 1}));

    emitter.twinkle_percent = -1;
    EXPECT_TRUE(shape().empty());
}

// Drives the plugins without a window. Tests fill `model` first and then call `spawn_model`,
// because the first update creates the emitter children from it.
struct Emitters : testing::Test {
    Emitters() {
        app.add_plugin<ParticlesPlugin>().add_plugin<RibbonsPlugin>();
        world.spawn(Camera{}, OrbitCamera{});
        model->sources.emplace_back();
    }

    /// Returns the model's first emitter.
    Entity spawn_model() {
        root = world.spawn(Transform{}, M2Animator(model, false), M2Model{model});
        app.update();
        return (*world.get<Children>(root))[0];
    }

    void run_at(Vec3 place, int frames = 1) {
        world.edit<Transform>(root)->translation = place;
        app.update(frames);
    }

    /// Only the live quads are drawn, from a box in the world that holds every corner of them.
    void expect_drawn_live(Entity emitter) const {
        const QuadArena& arena = world.resource<QuadArena>();
        const std::uint32_t start = world.get<MeshTag>(emitter)->value;
        // The first element of a block is not a quad: its `center.x` holds the number of live
        // quads, which follow from `start + 1`.
        const auto live = static_cast<std::uint32_t>(arena.items()[start].center.x);
        const std::vector<MeshPieces::Piece>& drawn = world.get<MeshPieces>(emitter)->pieces;
        if (live == 0) {
            EXPECT_TRUE(drawn.empty());
            return;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].first_index, 0u);
        EXPECT_EQ(drawn[0].index_count, 6 * live);
        const Aabb box = Aabb::from_center(drawn[0].center, drawn[0].half_extents);
        const Mat4& world_from_local = world.get<GlobalTransform>(emitter)->matrix();
        int outside = 0;
        for (const Quad& quad : arena.items().subspan(start + 1, live)) {
            for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                // `right` and `up` are half extents, so the corners lie at plus and minus one of
                // each. They are local to the emitter, while the box is in world space.
                const Vec3 local = Vec3(quad.center) + corner.x * Vec3(quad.right) + corner.y * Vec3(quad.up);
                outside += box.contains(transform_point(world_from_local, local)) ? 0 : 1;
            }
        }
        EXPECT_EQ(outside, 0) << "corners of " << live << " quads outside their box";
    }

    App app{RunMode::headless(0.0625)};
    World& world = app.world();
    std::shared_ptr<M2Data> model = std::make_shared<M2Data>();
    Entity root;
};

// Each frame emits 16 / 16 = 1 particle, and with this flag a particle has both a head and a tail,
// so the live count rises by 2.
TEST_F(Emitters, BlocksGrowRestOutOfSightAndAreReturned) {
    model->particle_emitters = {{.flags = 0x60000, .lifespan = always(9.0f), .emission_rate = always(16.0f)}};
    const Entity emitter = spawn_model();
    const auto live_quads = [&] {
        return world.resource<QuadArena>().items()[world.get<MeshTag>(emitter)->value].center.x;
    };
    const float first = live_quads();
    expect_drawn_live(emitter);

    run_at({0, 0, -10}, 18);
    EXPECT_EQ(live_quads(), first + 36);
    // The 18 frames add 36 quads, and by then the block has grown to 64 quads of 4 vertices each.
    EXPECT_EQ(world.resource<Assets<Mesh>>().get(world.get<MeshInstance>(emitter)->mesh)->positions.size(), 4 * 64u);
    expect_drawn_live(emitter);
    // Resting, the emitter keeps its quads, and their box follows the model.
    world.edit<Transform>(root)->rotation = rotation_x(0.5f);
    world.edit<Transform>(root)->scale = Vec3(3);
    run_at({0, 0, 26}, 5);
    EXPECT_EQ(live_quads(), first + 36) << "behind the camera";
    expect_drawn_live(emitter);

    std::vector<float> gains;
    // The first three frames only let the emitter settle after its rest. In the next three it is
    // stepped once, for all of their time together: 3 frames of 2 quads make 6. Which of the
    // frames that is does not matter, hence the permutation.
    for (int frame = 0; frame < 6; ++frame) {
        const float before = live_quads();
        run_at({0, 0, -50});
        if (frame >= 3) gains.push_back(live_quads() - before);
    }
    EXPECT_TRUE(std::ranges::is_permutation(gains, std::vector{0.0f, 0.0f, 6.0f})) << "every third frame";

    // This far away the particles are dropped, not just left to rest.
    run_at({0, 0, -121});
    EXPECT_EQ(live_quads(), 0);
    expect_drawn_live(emitter);

    const std::uint32_t block = world.get<MeshTag>(emitter)->value;
    world.despawn(root);
    // The arena hands out a freed block only for exactly its own size, so the request has to be
    // 65: 64 quads and the element with the count. Getting the old start back proves that the
    // despawn freed the block.
    EXPECT_EQ(world.edit_resource<QuadArena>().alloc_block(65), block);
}

TEST_F(Emitters, ARibbonTrailsItsModelFallsAndFadesWhenHidden) {
    model->bones = {{.pivot = {1, 1, 1}}};
    model->ribbon_emitters = {{.position = {0, 0, 3},
                               .height_above = always(1.0f),
                               .edges_per_second = 100,
                               .edge_lifetime = 0.125f,
                               .gravity = 256}};
    // The reference is kept over the following updates, so the test also relies on the strip being
    // changed in place.
    const Mesh& strip = *world.resource<Assets<Mesh>>().get(world.get<MeshInstance>(spawn_model())->mesh);
    run_at({1, 0, 0});
    run_at({2, 0, 0});

    // Only one edge is recorded per frame, although 100 a second would make 6.25. The edge from
    // the spawn is 0.125 s old by now, its whole lifetime, and is gone.
    ASSERT_EQ(strip.positions.size(), 6u) << "the current edge, its record and the one before";
    EXPECT_EQ(strip.indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5}));
    // Strip positions are relative to the model. The ribbon's height of 3 plus 1 above gives 4,
    // and the resting bone's pivot adds nothing.
    EXPECT_TRUE(is_near(strip.positions[0], {0, 4, 0}));
    // The oldest edge was left one frame ago, 1 unit behind, and has fallen by 256 / 16 / 16 = 1
    // from its height of 3.
    EXPECT_TRUE(is_near(strip.positions[5], {-1, 2, 0}));
    // Across the strip, `u` is the edge's age as a share of its lifetime: 0.0625 of 0.125 s.
    EXPECT_EQ(strip.uv0[5], Vec2(0.5f, 1));

    model->ribbon_emitters[0].visibility = always<std::uint8_t>(0);
    run_at({3, 0, 0});
    EXPECT_TRUE(strip.positions.empty());
}

// Tone mapping is off and the background black, so that sampled colours can be compared with those
// of the effects.
struct EffectPicture : PhotoStudio {
    EffectPicture() : PhotoStudio({480, 270}) {
        app.add_plugin<VeldraRenderPlugin>();
        camera = world.spawn(Camera{.clear_color = Color::black, .tone_mapping = false}, OrbitCamera{});
        OrbitCamera& orbit = *world.edit<OrbitCamera>(camera);
        orbit.focus = {0, 4, 0};
        orbit.pitch = 0;
        orbit.distance = 14;
    }

    TestData files;
    Entity camera;
};

// The box's own parts are removed, which leaves only the effects to be seen. The first bone slides
// sideways and draws out the ribbon, while the particles hang on the second one, which has no
// motion. The file's y axis points to the picture's -x, so emitters at y = 4 and y = -4 are looked
// up at x = -4 and x = 4.
TEST_F(EffectPicture, ALoadedModelShowsItsParticlesAndItsRibbon) {
    const auto white = files.texture("white.blp", Vec4(1));
    const auto blue = files.texture("blue.blp", {0, 0, 1, 1});
    standin::Model model = rising_box(white);
    model.parts.clear();
    model.bones[0].translation.in(0, {{0, Vec3(0)}, {1000, Vec3(0, -10, 0)}});
    model.bones.push_back({.name = "still"});
    model.particles = {{.texture = white,
                        .bone = 1,
                        .position = {0, 4, 3},
                        .spread = 0.5f,
                        .rate = 200.0f,
                        .speed = 8.0f,
                        .colors = {{1, 0, 0}},
                        .spin = 3},
                       {.texture = white,
                        .bone = 1,
                        .position = {0, -4, 5},
                        .speed = 0.0f,
                        .sizes = {1},
                        .layers = {{blue}, {white}}}};
    model.ribbons = {{.texture = white, .position = {0, 0, 1}, .color = Vec3(0, 1, 0), .half_height = 0.4f}};
    world.spawn(ModelRequest::m2(files.model("spells/flare.m2", model)));
    app.insert_resource(files.open());
    app.update(30);

    const Image picture = shoot();
    EXPECT_TRUE(looks_like(color_at(picture, camera, {-4, 3.3f, 0}), Color::hex(0xff0000)));
    EXPECT_TRUE(looks_like(color_at(picture, camera, {4, 5, 0}), Color::hex(0x0000ff)));
    EXPECT_TRUE(looks_like(color_at(picture, camera, {2, 1, 0}), Color::hex(0x00ff00)));
    // A point between the effects stays black, so the colours above come from the effects
    // themselves.
    EXPECT_TRUE(looks_like(color_at(picture, camera, {0, 4, 0}), Color::black));
}

// The texture is white, so a low red shows that the tint colours it.
TEST_F(EffectPicture, SpiritsGlowStayAnimatedAndShareTheirMaterial) {
    standin::Model model = rising_box(files.texture("white.blp", Vec4(1)));
    model.animations[0].reach = 10;
    const auto request = ModelRequest::m2(files.model("creature/box.m2", model));
    for (const float x : {-3.0f, 3.0f}) {
        world.spawn(request, SpiritLook{Color::hex(0x00ff00)}, Transform::from_xyz(x, 0, 0));
    }
    app.insert_resource(files.open());
    app.update(30);

    const Image picture = shoot();
    const Color spirit = color_at(picture, camera, {3, 6, 1});
    EXPECT_GT(spirit.g, 0.6f);
    EXPECT_LT(spirit.r, 0.1f);
    // The animation has carried the box up and away from here. A spirit that lost its skinning
    // would still cover its resting place.
    EXPECT_TRUE(looks_like(color_at(picture, camera, {3, 1, 1}), Color::black));
    // Both figures have the same model and tint, and so share one material.
    EXPECT_EQ(world.resource<Assets<SpiritMaterial>>().size(), 1u);
}

} // namespace
} // namespace veldra::render
