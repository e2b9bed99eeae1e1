#include "standin/writers/samples.hpp"
#include "target.hpp"
#include "veldra-formats/adt/lights.hpp"
#include "veldra-formats/adt/objects.hpp"
#include "veldra-formats/adt/terrain.hpp"
#include "veldra-formats/adt/textures.hpp"
#include "veldra-formats/blp/blp.hpp"
#include "veldra-formats/m2/bezier_path.hpp"
#include "veldra-formats/m2/model.hpp"
#include "veldra-formats/m2/skeleton.hpp"
#include "veldra-formats/m2/skin.hpp"
#include "veldra-formats/wmo/group.hpp"
#include "veldra-formats/wmo/root.hpp"

namespace {

using namespace standin;
using namespace veldra;
using namespace veldra::formats;
using fuzz::Input;
using fuzz::Seeds;

// Ground, textures and objects are written for this same tile, so the map seeds belong together.
constexpr TileId sample_tile{32, 32};

/// Every sequence gets the input as its .anim file too.
std::vector<std::optional<ByteView>> blocks_of(std::size_t sequences, ByteView payload) {
    // At most 8 blocks come back, however many sequences the input claims. A model with 20
    // sequences therefore has fewer blocks than sequences, and the readers must cope with that.
    return {std::min<std::size_t>(sequences, 8), payload};
}

void read_model(Input bytes) {
    const auto model = M2File::parse(bytes);
    if (!model) return;
    // The payload is cut from the model's own bytes, so one input drives both the model and its
    // animation data.
    const auto blocks = blocks_of(model->sequences.size(), anim_payload(bytes));
    (void)model->bones(blocks);
    (void)model->colors_and_texture_anims(blocks);
    (void)model->ribbon_emitters(blocks);
    // A failed read becomes an empty list. `value_or` returns a list of its own, so the loop does
    // not depend on the temporary result.
    for (const auto& emitter : model->particle_emitters(blocks).value_or(std::vector<ParticleEmitter>{})) {
        if (const auto path = BezierPath::from_points(emitter.spline_points)) (void)path->point_at(emitter.drag);
    }
}

void read_skeleton(Input bytes) {
    if (const auto skeleton = M2Skeleton::parse(bytes))
        (void)skeleton->bones(blocks_of(skeleton->sequences.size(), skeleton_anim_payload(bytes)));
}

void read_building(Input bytes) {
    (void)WmoRoot::parse(bytes);
    // Root and group files are seeds of the same target, so both parsers get every input, and the
    // group is tried even when the root fails.
    if (const auto group = WmoGroup::parse(bytes)) (void)wmo_liquid_type(group->flags, *group);
}

void read_ground(Input bytes) {
    // Chunks and liquids are asked for triangles and heights only after the whole file has parsed.
    const auto root = AdtRoot::parse(bytes);
    if (!root) return;
    for (const McnkChunk& chunk : root->chunks) {
        (void)chunk.triangle_indices();
        (void)chunk.height_at(-10.0f, -20.0f);
    }
    for (const LiquidInstance& liquid : root->liquids)
        (void)liquid.heights(0);
}

void read_texture(Input bytes) {
    // The largest textures are legal whatever the file's length, and only slow the search down.
    constexpr std::uint32_t most_pixels = 512 * 512;
    const auto header = BlpHeader::parse(bytes);
    // The header is read first because it alone tells the size: 1024 by 256 pixels just fits the
    // bound, 1024 by 512 is skipped before anything is decoded.
    if (header && header->width * header->height <= most_pixels) (void)BlpImage::decode_rgba(bytes);
}

// Every file that a writer returns becomes a seed, whatever its kind. A target thus also starts
// from files meant for its neighbours, which its parser has to turn down or survive.
Seeds seeds_of(const std::vector<WrittenFile>& files) {
    Seeds seeds;
    for (const WrittenFile& file : files)
        seeds.push_back(file.bytes);
    return seeds;
}

Seeds model_seeds() {
    return seeds_of(write_model(samples::torch(), 1, samples::counting_ids()));
}

Seeds skeleton_seeds() {
    return seeds_of(write_model(samples::torch_with_skeleton(), 1, samples::counting_ids()));
}

Seeds building_seeds() {
    return seeds_of(write_building(samples::bathhouse(), 1, samples::counting_ids()));
}

/// Cut after the first chunks, since a short input is searched much faster.
Seeds map_seeds() {
    // The minimum below keeps `resize` from lengthening a short seed with zeros. A seed of 3000
    // bytes stays as it is, and one of 40000 is cut to 16384.
    constexpr std::size_t longest_seed = 16 * 1024;
    const Terrain terrain = samples::shore();
    Seeds seeds{write_tile_ground(terrain, sample_tile), write_tile_textures(terrain, sample_tile),
                write_tile_objects(terrain, sample_tile), write_map(terrain, {}), write_map_lights(terrain)};
    for (Bytes& seed : seeds)
        seed.resize(std::min(seed.size(), longest_seed));
    return seeds;
}

Seeds texture_seeds() {
    Seeds seeds;
    // Counts on encodings that are numbered from 0 without gaps and end with `Bgra`. One added
    // behind it would get no seed.
    for (std::uint8_t encoding = 0; encoding <= std::to_underlying(TextureEncoding::Bgra); ++encoding)
        seeds.push_back(write_texture(samples::gradient(9, 6), {.encoding = TextureEncoding{encoding}}));
    return seeds;
}

// "adt-textures" takes its flag from the parity of the input's length, so both settings are tried
// without spending a byte of the input on the choice.
const fuzz::Target targets[] = {
    {"m2", read_model, model_seeds},
    {"skin", [](Input bytes) { (void)SkinProfile::parse(bytes); }, model_seeds},
    {"skel", read_skeleton, skeleton_seeds},
    {"wmo", read_building, building_seeds},
    {"adt", read_ground, map_seeds},
    {"adt-textures", [](Input bytes) { (void)AdtTextures::parse(bytes, bytes.size() % 2 == 0); }, map_seeds},
    {"adt-objects", [](Input bytes) { (void)AdtObjects::parse(bytes); }, map_seeds},
    {"wdt", [](Input bytes) { (void)Wdt::parse(bytes); }, map_seeds},
    {"lgt", [](Input bytes) { (void)LgtFile::parse(bytes); }, map_seeds},
    {"blp", read_texture, texture_seeds},
};

} // namespace
