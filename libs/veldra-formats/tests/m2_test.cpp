/*
 * Checks the readers for models, skins, skeletons and tracks, and the sampling of Bezier paths.
 * Some tests write a sample model, parse it and follow its indices from one table or file to the
 * next; others parse bytes placed by hand, where a mistake shared by reader and writer would show.
 * Files owns the written bytes and hands out views, so it must outlive the use of them. The tests
 * for damaged input compare whole messages, so the wording of an error is checked too.
 */
#include "standin/writers/samples.hpp"
#include "veldra-formats/m2/bezier_path.hpp"
#include "veldra-formats/m2/model.hpp"
#include "veldra-formats/m2/skeleton.hpp"
#include "veldra-formats/m2/skin.hpp"
#include "veldra-formats/tests/fixtures.hpp"

namespace veldra::formats {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
namespace samples = standin::samples;

struct Files {
    explicit Files(standin::Model model) : all(write_model(std::move(model), 1, samples::counting_ids())) {}

    // Returns a view into the stored file. The ID must belong to a file that was written, since
    // there is no answer for another one.
    ByteView operator[](std::uint32_t id) const {
        return std::ranges::find(all, id, &standin::WrittenFile::file_id)->bytes;
    }

    std::vector<standin::WrittenFile> all;
};

// The smallest model that parses: magic, version and zeros, which read as empty lists. A larger
// size leaves room for data from 0x130 on.
Blank bare_model(std::size_t size = 0x130) {
    return Blank(size).text(0, "MD20").at(4, 274);
}

TEST(M2Writer, ABareBoxGetsWhatItNeedsToDraw) {
    const Files files({.parts = {{standin::Mesh::box({-1, -2, 0}, {1, 2, 3}), {.texture = 7}}}});
    const M2File model = M2File::parse(files[1]).value();
    EXPECT_EQ(model.bones()->size(), 1u);
    EXPECT_EQ(model.sequences.at(0).flags, M2Sequence::keys_in_file);
    EXPECT_EQ(model.bounds_max, Vec3(1, 2, 3));
    // (0, 0, 1.5) is the centre of the box, so a positive product means that the normal points
    // outwards.
    for (const M2Vertex& vertex : model.vertices)
        EXPECT_GT(dot(vertex.normal, vertex.position - Vec3(0, 0, 1.5f)), 0.0f);
}

TEST(M2Writer, KeysForAnUnlistedAnimationAreRefused) {
    standin::Model model = samples::torch();
    model.bones[0].scale.in(99, {{0, Vec3(1)}});
    // The writer ends the process instead of returning an error, hence a death test.
    EXPECT_DEATH(Files{model}, "model torch: it lacks animation 99");
}

TEST(M2, AnimationsAndMaterialsSurviveARoundTrip) {
    const Files files(samples::torch());
    const M2File model = M2File::parse(files[1]).value();
    EXPECT_EQ(model.name, "torch");
    EXPECT_EQ(model.sequences.at(2).alias_next, 1);
    EXPECT_EQ(model.collision_indices.size(), 36u);
    // Without its animation file, sequence 1 keeps its place in the track but has no keys.
    EXPECT_THAT(model.bones()->at(1).rotation.keys.at(1).values, IsEmpty());

    // Blocks go by sequence index: sequence 0 needs none, and sequence 1 takes its keys from the
    // first animation file. The list may be shorter than the list of sequences.
    const std::vector<std::optional<ByteView>> blocks{{}, anim_payload(files[model.anim_file_ids.at(0).file_data_id])};
    const M2Bone head = model.bones(blocks).value().at(1);
    EXPECT_EQ(head.pivot, Vec3(0, 0, 2));
    EXPECT_THAT(head.rotation.keys.at(1).values, ElementsAre(CloseTo(quat_identity), CloseTo(rotation_z(1.0f))));
    // A track on a global loop has its keys in list 0 and follows the loop's length, 300, instead
    // of a sequence.
    EXPECT_EQ(model.global_loops.at(head.scale.global_sequence.value()), 300u);
    EXPECT_THAT(head.scale.keys.at(0).values, ElementsAre(Vec3(1), Vec3(2)));

    const SkinProfile skin = SkinProfile::parse(files[model.skin_file_ids.at(0)]).value();
    const SkinBatch flame = skin.batches.at(1);
    EXPECT_EQ(skin.submeshes.at(flame.submesh_index).id, 101);
    EXPECT_EQ(model.vertices.at(skin.indices.at(skin.submeshes[1].index_start)).bone_indices[0], 1);
    // A texture is reached in two steps: the batch gives a slot in the lookup, and the slot gives
    // the texture.
    EXPECT_EQ(model.textures.at(model.texture_lookup.at(skin.batches[0].texture_combo_index)).file_data_id, 7u);
    EXPECT_EQ(model.textures.at(model.texture_lookup.at(flame.texture_combo_index)).kind, 11u);
    EXPECT_EQ(model.materials.at(flame.material_index).blend_mode, 4);

    const M2MaterialTracks tracks = model.colors_and_texture_anims(blocks).value();
    const auto& alpha = tracks.colors.at(flame.color_index).alpha.keys;
    EXPECT_THAT(alpha.at(0).values, ElementsAre(1.0f));
    EXPECT_THAT(alpha.at(1).values, ElementsAre(FloatNear(0.5f, 1e-4f)));
    const auto motion = model.texture_transform_lookup.at(flame.texture_transform_combo_index);
    EXPECT_EQ(tracks.texture_transforms.at(motion).translation.keys.at(0).values.at(1), Vec3(0, 1, 0));
}

TEST(M2, EmittersSurviveARoundTrip) {
    // The written files are gone after this statement, so the calls below rely on the model
    // holding its own data.
    const M2File model = M2File::parse(Files(samples::torch())[1]).value();
    const auto emitters = model.particle_emitters().value();
    EXPECT_THAT(emitters.at(0).emission_rate.keys.at(0).values, ElementsAre(20.0f));
    EXPECT_THAT(emitters[0].color.times, ElementsAre(0.0f, 1.0f));
    EXPECT_EQ(emitters[0].color.values.at(1), Vec3(255, 0, 0));
    EXPECT_EQ(emitters[0].alpha_multiplier, 0.5f);
    // Texture indices are packed five bits each, so 1 << 5 is index 0 followed by index 1.
    EXPECT_EQ(emitters.at(1).texture_packed, 1 << 5);
    EXPECT_EQ(emitters[1].multi_texture[0].param0, Vec2(1, -2));
    EXPECT_EQ(emitters[1].multi_texture[1].param_x, 1.5f);
    // These four bytes are not meant as one plain float, so they are compared as bits.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(emitters[1].gravity.keys.at(0).values.at(0)), 100u << 16);
    EXPECT_EQ(emitters[1].spline_points.size(), 4u);

    const RibbonEmitter ribbon = model.ribbon_emitters().value().at(0);
    EXPECT_EQ(model.textures.at(ribbon.texture_indices.at(0)).file_data_id, 9u);
    EXPECT_THAT(ribbon.height_below.keys.at(0).values, ElementsAre(0.25f));
    EXPECT_THAT(ribbon.visibility.keys.at(0).values, ElementsAre(1));
}

TEST(M2Skeleton, AParentHoldsTheInheritedAnimations) {
    const Files files(samples::torch_with_skeleton());
    const M2File model = M2File::parse(files[1]).value();
    const M2Skeleton child = M2Skeleton::parse(files[model.skeleton_file_id.value()]).value();
    EXPECT_EQ(child.sequences.size(), 3u);
    EXPECT_EQ(child.attachments.at(0).id, 11u);

    const M2Skeleton parent = M2Skeleton::parse(files[child.parent_skeleton_file_id.value()]).value();
    ASSERT_EQ(parent.sequences.at(3).id, samples::wave.id);
    // Sequence 3 lies past the child's three sequences and exists in the parent, so the list needs
    // four entries, of which the last is filled.
    std::vector<std::optional<ByteView>> blocks(4);
    blocks[3] = skeleton_anim_payload(files[parent.anim_file_ids.at(0).file_data_id]);
    EXPECT_THAT(parent.bones(blocks).value().at(1).translation.keys.at(3).values, ElementsAre(Vec3(0, 1, 0)));
    EXPECT_THAT(model.colors_and_texture_anims().value().colors.at(0).alpha.keys.at(3).values, ElementsAre(1.0f));
}

TEST(M2, ReadsAHandWrittenFile) {
    Blank data = bare_model(0x500);
    // The length 5 takes in two zeros after "rat", which are dropped. Textures are 16 bytes each,
    // so 0x150 is the second one.
    data.at(0x08, 5, 0x130).text(0x130, "rat").at(0x50, 2, 0x140).at(0x150, 11, 3);
    data.at(0x3C, 1, 0x160).at(0x160, 1.f, 2.f, 3.f, 255, 4, 0.f, 0.f, 1.f, 0.25f, 0.5f);
    // 0x0C41 is 1 | 2 << 5 | 3 << 10, so the first texture is 1. 0xFF counts in steps of 1/32 and
    // gives 7.96875.
    data.at(0x128, 1, 0x200).at(0x200 + 22, 0x0C41_u16).at(0x200 + 44, 0xFF_u16).at(0x200 + 372, 0.5f);
    // Both lists of the alpha track claim 1000 entries from 0x4FC, four bytes before the end,
    // which leaves two 16-bit times. Then 0x0200 / 512 is 1, and 0x8400 is a sign bit with 0x0400
    // / 512, so -2.
    data.at(0x200 + 276, 1000, 0x4FC, 1000, 0x4FC).at(0x200 + 484, 0x0200_u16, 0x8400_u16);
    // TXID names one file for two textures, so the second gets 0, and a SKID of 0 means no
    // skeleton. EXP2 claims five entries and has bytes for one; its multiplier 2 wins over the 9
    // in EXPT.
    const Bytes file = joined({chunk("MD21", data.bytes()), chunk("TXID", words(77)), chunk("SKID", words(0)),
                               chunk("EXP2", words(5, 8, 0.f, 2.f, 3.f)), chunk("EXPT", words(1, 8, 0.f, 9.f, 9.f))});

    const M2File model = M2File::parse(file).value();
    EXPECT_EQ(model.name, "rat");
    EXPECT_EQ(model.textures.at(0).file_data_id, 77u);
    EXPECT_THAT(model.textures.at(1), ::testing::FieldsAre(11u, 3u, 0u));
    EXPECT_EQ(model.vertices.at(0).bone_indices[0], 4);
    EXPECT_EQ(model.vertices[0].uv, Vec2(0.25f, 0.5f));
    EXPECT_FALSE(model.skeleton_file_id);

    const ParticleEmitter emitter = model.particle_emitters().value().at(0);
    EXPECT_EQ(std::tuple(emitter.texture, emitter.tile_rows, emitter.drag, emitter.color_multiplier),
              std::tuple(1, 1, 0.5f, 2.0f));
    EXPECT_THAT(emitter.multi_texture[0], ::testing::FieldsAre(Vec2(0), Vec2(1, -2), 7.96875f));
    EXPECT_EQ(emitter.alpha.times.size(), 2u);
    EXPECT_THAT(emitter.alpha.values, IsEmpty());
}

TEST(M2, ReadsAHandWrittenSkinAndSkeleton) {
    Blank skin(120);
    // The submesh's second number is the high half of its first index: 1 << 16 | 100 is 65636.
    // 0xFFFF is -1 as a signed colour index.
    skin.text(0, "SKIN").at(28, 1, 48, 1, 96).at(48, 7_u16, 1_u16, 0, 100_u16).at(96 + 8, 0xFFFF_u16, 3_u16);
    const SkinProfile profile = SkinProfile::parse(skin.bytes()).value();
    EXPECT_EQ(profile.submeshes.at(0).index_start, 65636u);
    EXPECT_EQ(std::pair(profile.batches.at(0).color_index, profile.batches[0].material_index),
              (std::pair<std::int16_t, std::uint16_t>(-1, 3)));

    const Bytes bones = Blank(96).at(0, 1, 8, 6).at(8 + 76, 1.f, 2.f, 3.f).bytes();
    const M2Skeleton skeleton =
        M2Skeleton::parse(joined({chunk("SKL1", {}), chunk("SKB1", bones), chunk("SKPD", words(0, 0, 55))})).value();
    EXPECT_EQ(skeleton.parent_skeleton_file_id, 55u);
    EXPECT_EQ(skeleton.bones().value().at(0).key_bone_id, 6);
    EXPECT_EQ(skeleton.bones().value().at(0).pivot, Vec3(1, 2, 3));
}

TEST(M2, NamesWhatIsWrongWithADamagedFile) {
    // An empty list may start right at the end, 0x130, but not a byte later. Two times -1 makes
    // count and offset 0xFFFFFFFF, so the range check must not wrap round.
    const std::pair<Bytes, std::string> cases[] = {
        {{}, R"(M2: bad magic "", expected "MD21")"},
        {{0x00, '"', ' ', 0xFF}, R"(M2: bad magic ".\"..", expected "MD21")"},
        {to_bytes("MD21"), "M2: MD21 file without an MD21 chunk"},
        {chunk("MD21", to_bytes("MD2")), R"(M2: bad magic "MD2", expected "MD20")"},
        {to_bytes("MD20"), "M2: truncated while reading header"},
        {bare_model().at(4, 275).bytes(), "M2: unsupported version 275 (supported: 264..=274 (Legion and later))"},
        {bare_model(200).bytes(), "M2: truncated while reading attachments"},
        {bare_model().at(0x3C, 0, 0x131).bytes(), "M2: truncated while reading vertices"},
        {bare_model().at(0x3C, 0, 0x130).bytes(), "no error"},
        {bare_model().at(0x1C, -1, -1).bytes(), "M2: truncated while reading sequences"},
    };
    for (const auto& [bytes, error] : cases)
        EXPECT_EQ(error_of(M2File::parse(bytes)), error);
    EXPECT_EQ(error_of(SkinProfile::parse(Blank(40).text(0, "SKIN").bytes())), "skin: truncated while reading batches");
    EXPECT_EQ(error_of(M2Skeleton::parse(joined({chunk("SKL1", {}), chunk("SKS1", Bytes(20))}))),
              "M2: truncated while reading sequence lookup");
}

TEST(M2Track, ChecksEveryRange) {
    // One sequence with one key in 48 bytes: the lists are described at 20 and 28, the time lies
    // at 36 and the eight-byte value at 40.
    const auto one_key = [] { return Blank(48).at(0, 1_u16, 0xFFFF_u16, 1, 20, 1, 28, 1, 36, 1, 40); };
    const auto read = [](const Blank& data, std::uint64_t at = 0) {
        return read_track<stored::CompressedQuat>({data.bytes(), {}, {}, "skel", 0}, at);
    };
    // The stored value is all zeros, which decodes to four parts of -0.5, a unit quaternion, and
    // not to zeros.
    EXPECT_THAT(read(one_key()).value().keys.at(0).values, ElementsAre(CloseTo(Quat(-0.5f, -0.5f, -0.5f, -0.5f))));
    // An empty list of keys may point outside the file, as nothing is read from it.
    EXPECT_EQ(error_of(read(one_key().at(20, 0, 999))), "no error");
    EXPECT_EQ(error_of(read(one_key(), ~0ull)), "M2: truncated while reading track");
    // From 41, seven bytes are left for a value of eight.
    EXPECT_EQ(error_of(read(one_key().at(16, 41))), "M2: truncated while reading track values");
    EXPECT_EQ(error_of(read(one_key().at(4, 3))), "M2: track at 0x0: 3 timestamp arrays vs 1 value arrays");
    EXPECT_EQ(error_of(read(one_key().at(32, 41))), "skel: track at 0x0, sequence 0: keys out of bounds (skel source)");
}

TEST(M2Track, RefusesToDecodeTheSameKeysWithoutEnd) {
    // Each list covers 16000 values of four bytes from offset 0, and those 64000 bytes fit the
    // 64020 here. No single range is wrong, but together they would decode to 128 million keys, so
    // the sum has to be limited.
    constexpr int lists = 8000;
    Blank data(20 + 8 * lists);
    data.at(4, lists, 20, lists, 20);
    for (int list = 0; list < lists; ++list)
        data.at(20 + 8 * list, 2 * lists, 0);
    EXPECT_EQ(error_of(read_track<stored::Float>({data.bytes(), {}, {}, "M2", 0}, 0)),
              "M2: tracks decode to far more keys than the file holds");
}

TEST(BezierPath, IsSampledByDistance) {
    // Curves share their end points, so two of them need seven points and six are refused. They
    // are straight, 3 and 9 long: 0.125 of 12 is 1.5 along the first, and 0.5 is 6, or 3 into the
    // second.
    std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 3, 0}, {3, 6, 0}};
    EXPECT_FALSE(BezierPath::from_points(points));
    points.emplace_back(3, 9, 0);
    const BezierPath path = BezierPath::from_points(points).value();
    EXPECT_THAT(path.point_at(0.125f), ::testing::FieldsAre(CloseTo(Vec3(1.5f, 0, 0)), CloseTo(Vec3(3, 0, 0))));
    EXPECT_THAT(path.point_at(0.5f).position, CloseTo(Vec3(3, 3, 0)));
    // A position past 1 stops at the last point.
    EXPECT_THAT(path.point_at(2.0f).position, CloseTo(points.back()));
    // Four equal points make a path of length zero, which must still give a position.
    EXPECT_THAT(BezierPath::from_points(std::vector(4, axis_x))->point_at(0.5f).position, CloseTo(axis_x));
}

} // namespace
} // namespace veldra::formats
