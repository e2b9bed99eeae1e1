/*
 * Checks animation from key lookup to shader inputs on tiny models built in memory, so no asset is
 * loaded. The helpers build a model whose entry numbers equal its sequence positions, and tracks
 * with one fixed value. The tests then go from sampling a track, through the animator's choice and
 * timing of entries, to composed bone matrices and the colours, weights and shader pairs of a
 * batch. No state is shared between tests, but within the animator tests each step starts from the
 * time, clock and fade that the previous one left.
 */
#include "veldra-base/coordinates.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/batch_material.hpp"
#include "veldra-render/models/batch_tracks.hpp"
#include "veldra-render/models/pose.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

using formats::M2Bone;
using formats::M2Sequence;
using formats::M2Track;

constexpr float close = 1e-4f;

// Every sequence goes into source 0, so entry `i` is sequence `i`. The entries are counted before
// `sequences` is moved from.
std::shared_ptr<M2Data> model_with(std::vector<M2Sequence> sequences, std::vector<M2Bone> bones = {}) {
    auto model = std::make_shared<M2Data>();
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        model->entries.push_back({0, i});
    }
    model->sources.push_back({std::move(sequences), {}});
    model->bones = std::move(bones);
    return model;
}

// One key list with a single key at time 0, so sequence 0 gives `value` at whatever time it is
// sampled.
template <class T>
M2Track<T> constant(T value) {
    return {.keys = {{{0}, {value}}}};
}

TEST(TrackSampling, FindsTheValueForEveryKindOfTime) {
    // Sequence 0 has two keys at time 100, of which the later wins; between 100 and 200 time 150
    // gives 4 + (8 - 4) / 2 = 6. Sequence 1 has three times but two values, so time 15 stays at
    // the last value, 3. Sequence 2 has no keys and yields nothing, as does a sequence out of
    // range.
    const M2Track<float> linear{.keys = {{{50, 100, 100, 200}, {1, 2, 4, 8}}, {{0, 10, 20}, {1, 3}}, {}},
                                .interpolation = 3};
    M2Track<float> held = linear;
    held.interpolation = 0;
    M2Track<float> looped = linear;
    looped.global_sequence = 0;
    const std::uint32_t loops[] = {1000};

    EXPECT_EQ(sample_f32_track(linear, {.time = 0}), 1);
    EXPECT_EQ(sample_f32_track(linear, {.time = 100}), 4);
    EXPECT_EQ(sample_f32_track(linear, {.time = 150}), 6);
    EXPECT_EQ(sample_f32_track(linear, {.sequence = 1, .time = 15}), 3);
    EXPECT_EQ(sample_f32_track(linear, {.sequence = 2}), std::nullopt);
    EXPECT_EQ(sample_f32_track(linear, {.sequence = 7}), std::nullopt);
    EXPECT_EQ(sample_f32_track(held, {.time = 150}), 4);
    // A global loop ignores the sequence and its time: 2150 modulo 1000 is 150, which gives 6 from
    // the first key list. Without the loop table the next line gets the first key's value instead.
    EXPECT_EQ(sample_f32_track(looped, {.global_loops = loops, .sequence = 7, .clock = 2150}), 6);
    EXPECT_EQ(sample_f32_track(looped, {.clock = 2150}), 1);
}

TEST(TrackSampling, RotationsTakeTheShortWay) {
    // A quaternion and its negative are the same rotation, so the halfway point must not move, and
    // the sign of the dot product is dropped.
    EXPECT_NEAR(std::abs(dot(slerp_shortest(rotation_y(1), -rotation_y(1), 0.5f), rotation_y(1))), 1, close);
    EXPECT_NEAR(std::abs(dot(slerp_shortest(rotation_y(0), -rotation_y(2), 0.25f), rotation_y(0.5f))), 1, close);
}

TEST(Animator, LoopsHoldsOrFadesOnAtTheEnd) {
    M2Animator animator(model_with({{.id = 5, .duration = 400},
                                    {.id = 0, .duration = 1000, .blend_time_in = 200},
                                    {.id = 4, .flags = M2Sequence::alias, .alias_next = 0}}),
                        false);
    // Play starts at entry 1, the one with id 0, and not at the first entry: 2500 wraps at its
    // 1000 to 500.
    animator.advance(2500);
    EXPECT_EQ(std::pair(animator.current, animator.time), std::pair(1uz, 500.0f));

    // `alias_next` is a position, not an id: position 0 lasts 400, while id 0 lasts 1000 and would
    // have let the time reach 900.
    animator.play(2, PlayMode::once());
    animator.advance(900);
    EXPECT_EQ(animator.time, 400) << "an alias lasts as long as its target";

    animator.play(0, PlayMode::then(1));
    animator.speed = 2;
    // At speed 2 this step covers exactly the 400 of entry 0, so entry 1 takes over from time 0.
    // The next step covers 100, half of the 200 that entry 1 takes to blend in.
    animator.advance(200);
    animator.advance(50);
    EXPECT_EQ(std::pair(animator.current, animator.mode), std::pair(1uz, PlayMode::loop()));
    EXPECT_EQ(animator.fade.value().elapsed / animator.fade->duration, 0.5f);

    animator.paused = true;
    animator.advance(350);
    // The clock adds up every step, 2500 + 900 + 200 + 50 + 350 = 4000, regardless of speed and
    // pause; only `time` stands still.
    EXPECT_EQ(std::pair(animator.time, animator.clock), std::pair(100.0f, 4000.0f));
    // The model has no entry 9, so the request leaves the current entry playing.
    animator.blend_to(9, PlayMode::once());
    EXPECT_EQ(animator.current, 1u);
    animator.paused = false;
    animator.advance(50);
    EXPECT_FALSE(animator.fade);
}

TEST(Animator, TheDurationFollowsTheEntryAndTheModelHoweverTheyAreSet) {
    M2Animator animator(model_with({{.id = 0, .duration = 400}, {.id = 1, .duration = 1000}}), false);
    // The fields are written directly, without `play`, so a duration stored when an entry starts
    // would be out of date here.
    animator.current = 1;
    EXPECT_EQ(animator.duration(), 1000);
    animator.current = 0;
    EXPECT_EQ(animator.duration(), 400);
    animator.model = model_with({{.id = 0, .duration = 250}});
    EXPECT_EQ(animator.duration(), 250);
    animator.current = 5;
    EXPECT_EQ(animator.duration(), 0) << "an entry that the model lacks";
}

TEST(Animator, FollowsSubstitutesButNotInCircles) {
    const auto model = model_with({{.id = 9}, {.id = 0}, {.id = 0}});
    // Ids 5 and 4 are both absent, so the chain runs 5 to 4 to 0 and ends at the first entry with
    // id 0. In the circle below, the search has to end without a result.
    EXPECT_EQ(resolve_sequence_with_fallback({{{5, 4}, {4, 0}}}, *model, 5), 1u);
    EXPECT_EQ(resolve_sequence_with_fallback({{{5, 6}, {6, 5}}}, *model, 5), std::nullopt);
}

TEST(Pose, AChildSwingsAboutItsParentsPivot) {
    const auto model = model_with(
        {{}}, {{.rotation = constant(rotation_z(half_pi)), .pivot = {1, 0, 0}}, {.parent = 0, .pivot = {3, 0, 0}}});
    // The child's pivot lies 2 along x from its parent's; a quarter turn about z swings that to 2
    // along y, giving (1, 2, 0). The matrix's translation is thus the posed pivot itself, with no
    // inverse bind applied.
    EXPECT_LT(distance(Vec3(baked_bone_matrices(*model)[1][3]), wow_to_engine(Vec3(1, 2, 0))), close);
}

TEST(Pose, BillboardsFaceTheViewerAsFarAsTheirAxisAllows) {
    const Quat view_from_model = rotation_yxz(0.7f, 0.4f, -0.3f);
    // The direction in view space of an axis of bone 1, whose parent is turned by 1 radian. With
    // flags 0 it just follows the parent, which is the reference for the locked axes below.
    const auto in_view = [&](std::uint32_t flags, Vec3 file_axis) {
        const auto model = model_with({{}}, {{.rotation = constant(rotation_z(1))}, {.flags = flags, .parent = 0}});
        std::vector<Mat4> matrices(2);
        compose_bones(*model, sample_pose(*model, 0, 0, 0), view_from_model, matrices);
        return view_from_model * transform_vector(matrices[1], wow_to_engine(file_axis));
    };
    EXPECT_LT(distance(in_view(M2Bone::billboard_spherical, axis_x), axis_z), close);
    EXPECT_LT(distance(in_view(M2Bone::billboard_spherical, axis_z), axis_y), close);

    const std::tuple<std::uint32_t, Vec3, Vec3> cylinders[] = {{M2Bone::billboard_about_x, axis_x, axis_y},
                                                               {M2Bone::billboard_about_y, axis_y, axis_x},
                                                               {M2Bone::billboard_about_z, axis_z, axis_y}};
    // The locked axis must stay where the parent puts it, so the bone can only turn about it until
    // the second axis lies in the screen's plane, at view z 0.
    for (const auto& [flags, locked, on_screen] : cylinders) {
        EXPECT_LT(distance(in_view(flags, locked), in_view(0, locked)), close) << flags;
        EXPECT_NEAR(in_view(flags, on_screen).z, 0, close) << flags;
    }
}

TEST(BatchTracks, FeedColourWeightsAndTextureMatrices) {
    M2Data model{
        .colors = {{constant(Vec3(1, 0, 0)), constant(0.5f)}},
        .transparencies = {{constant(0.5f)}},
        .texture_transforms = {{.translation = constant(Vec3(0.25f, 0, 0)), .scaling = constant(Vec3(2, 2, 1))}}};
    model.m2.transparency_lookup = {0, 0};
    model.m2.texture_transform_lookup = {0, 0xFFFF};

    const BatchTracks tracks = describe_batch(model, {.color_index = 0});
    const M2Params params = batch_uniforms(model, tracks, {});
    // The alpha is the colour's 0.5 times the transparency's 0.5.
    EXPECT_EQ(params.mesh_color, Vec4(1, 0, 0, 0.25f));
    EXPECT_EQ(params.tex_weights, Vec4(0.5f, 1, 1, 1));
    // Scaling is about the texture's centre, after the translation: x gives (0 + 0.25 - 0.5) * 2 +
    // 0.5 = 0, and y gives (0 - 0.5) * 2 + 0.5 = -0.5.
    EXPECT_EQ(transform_point(params.tex_matrix1, Vec3(0)), Vec3(0, -0.5f, 0));
    EXPECT_EQ(params.tex_matrix2, mat4_identity);
    EXPECT_FALSE(tracks.animated);
    EXPECT_FALSE(params.tinted) << "a colour that stays is chosen by its value";

    // Each key list still holds a single key, but the alpha now differs between sequences, which
    // is enough to count as animated.
    model.colors[0].alpha.keys.push_back({{0}, {1.0f}});
    EXPECT_TRUE(describe_batch(model, {.color_index = 0}).animated);
    EXPECT_TRUE(batch_uniforms(model, describe_batch(model, {.color_index = 0}), {}).tinted);
    // The model has one colour, so index 1 is out of range and contributes no track.
    EXPECT_FALSE(describe_batch(model, {.color_index = 1}).animated);
}

TEST(BatchMaterial, DecodesShaderIds) {
    // Each row is an id, the number of textures and the expected pair. The count matters as much
    // as the id: 0x0000 gives {0, 0} with one texture and {5, 7} with two. An id may also have no
    // pair, as 0x8024.
    const std::tuple<std::uint16_t, std::size_t, std::optional<ShaderPair>> cases[] = {
        {0x0000, 1, {{0, 0}}},  {0x4010, 1, {{1, 10}}}, {0x0090, 1, {{1, 1}}},   {0x0000, 2, {{5, 7}}},
        {0x4014, 2, {{7, 2}}},  {0x000E, 2, {{4, 3}}},  {0x0087, 3, {{13, 4}}},  {0x009F, 2, {{10, 5}}},
        {0x8000, 2, {{12, 3}}}, {0x8020, 1, {{0, 0}}},  {0x8023, 2, {{36, 12}}}, {0x8024, 2, std::nullopt},
    };
    for (const auto& [id, textures, expected] : cases) {
        EXPECT_EQ(shaders_for(id, textures), expected) << std::hex << id;
    }
}

} // namespace
} // namespace veldra::render
