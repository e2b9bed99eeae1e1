/*
 * Builds a complete `M2Data` out of game files. `assemble_m2` parses the model file and its skin,
 * decodes the tracks and bones, lists the playable entries and then loads the textures; each step
 * reads what earlier ones left in the model, so their order matters. Bones and sequences come
 * either from the model file or from a chain of skeleton files. A model, skin or skeleton file
 * that fails ends the load with an error, while a missing .anim file or texture is only logged.
 * Creature and item displays are first resolved to a model file and options, and then take the
 * same path.
 */
#include "veldra-render/models/assembly.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/try.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-formats/m2/skeleton.hpp"

#include <algorithm>

namespace veldra::render {
namespace {

using formats::M2File;
using formats::M2Sequence;
using formats::M2Skeleton;

constexpr Logger logger{"veldra_render::model"};

/// Files of one skeleton chain. Its parent links may form a ring.
constexpr int longest_skeleton_chain = 4;

/// The .anim files of one model or skeleton file.
class AnimFiles {
public:
    // Serves model files and skeleton files alike, which differ here only in how `payload_of`
    // finds the keys in an .anim file. Both vectors are as long as the sequences and share their
    // index; a sequence without a file, or whose file can't be read, keeps an empty block.
    template <class File>
    AnimFiles(const casc::CascStorage& storage, std::string_view name, const File& file,
              ByteView (*payload_of)(ByteView))
        : files_(file.sequences.size()), blocks_(file.sequences.size()) {
        for (std::size_t index = 0; index < file.sequences.size(); ++index) {
            const std::uint32_t id = anim_file_of(file.sequences[index], file.anim_file_ids);
            if (id == 0) continue;
            if (auto bytes = storage.read_file(id)) {
                // The bytes move to their final place first, because the block is a view into
                // them. `files_` has its full size from the start, so it never reallocates under
                // those views.
                files_[index] = *std::move(bytes);
                blocks_[index] = payload_of(files_[index]);
            } else {
                logger.warn("{}: sequence {} .anim {}: {}", name, index, id, bytes.error().message());
            }
        }
    }
    // The blocks of a copy would still view the bytes held by the original.
    AnimFiles(const AnimFiles&) = delete;

    // The views last only as long as this object, so it has to outlive the decoding that uses
    // them.
    formats::AnimBlocks blocks() const { return blocks_; }

private:
    /// 0 when the sequence needs or has none.
    static std::uint32_t anim_file_of(const M2Sequence& sequence, std::span<const formats::AnimFileId> files) {
        if (sequence.flags & (M2Sequence::keys_in_file | M2Sequence::alias)) return 0;
        // Variations of one animation share its id, so both numbers have to match.
        const auto found = std::ranges::find_if(files, [&](const formats::AnimFileId& file) {
            return file.animation_id == sequence.id && file.variation_index == sequence.variation_index;
        });
        return found == files.end() ? 0 : found->file_data_id;
    }

    std::vector<Bytes> files_;
    std::vector<std::optional<ByteView>> blocks_;
};

Loaded<formats::SkinProfile> load_skin(const casc::CascStorage& storage, const std::string& name, const M2File& m2,
                                       std::size_t wanted) {
    if (m2.skin_file_ids.empty()) return load_failure(name + ": no skin file (SFID chunk)");
    // An index past the end falls back to the first skin: asking for 3 of 2 files gives file 0.
    // The check above makes sure that there is a first.
    const std::uint32_t file = m2.skin_file_ids[wanted < m2.skin_file_ids.size() ? wanted : 0];
    return parse_game_file<formats::SkinProfile>(storage, file, fmt::format("{} skin {}", name, file));
}

/// Makes one file of a skeleton chain a source of the model, if it has anything to give.
Loaded<void> add_skeleton_source(const casc::CascStorage& storage, const std::string& what, M2Skeleton& skeleton,
                                 M2Data& model) {
    // This is no failure: the caller goes on to the parent, and complains only if the whole chain
    // gives no source.
    if (!skeleton.bone_data || skeleton.sequences.empty()) {
        logger.debug("{}: no bones or sequences, only its parent is used", what);
        return {};
    }
    const AnimFiles anims(storage, what, skeleton, formats::skeleton_anim_payload);
    VELDRA_TRY(auto bones, format_error_in(what + " bones", skeleton.bones(anims.blocks())));
    // Logged before the sequences and bones are moved out below.
    logger.debug("{}: {} bones, {} sequences, parent {}", what, bones.size(), skeleton.sequences.size(),
                 debug_text(skeleton.parent_skeleton_file_id));

    // The first file that gives a source provides the model's own bones, and `exchange` leaves an
    // empty list for that source. Later sources keep their bones beside their sequences. This has
    // to run before the push, which makes `sources` non-empty.
    if (model.sources.empty()) model.bones = std::exchange(bones, {});
    model.sources.push_back({std::move(skeleton.sequences), std::move(skeleton.global_loops), std::move(bones)});
    return {};
}

/// Gives the model its bones and sources, and attachments if it has none, from a skeleton file and its parents.
Loaded<void> load_skeleton_chain(const casc::CascStorage& storage, const std::string& name, M2Data& model) {
    std::optional<std::uint32_t> file = model.m2.skeleton_file_id;
    // Two files that name each other as parent are read as A, B, A, B before the limit stops them.
    // The repeated sources add no entries, since `list_entries` has met their sequences already.
    for (int depth = 0; file && depth < longest_skeleton_chain; ++depth) {
        const std::string what = fmt::format("{} skeleton {}", name, *file);
        VELDRA_TRY(M2Skeleton skeleton, parse_game_file<M2Skeleton>(storage, *file, what));
        // The attachments of the model file win, then those of the nearest skeleton file that has
        // some.
        if (model.attachments.empty()) model.attachments = std::move(skeleton.attachments);
        VELDRA_CHECK(add_skeleton_source(storage, what, skeleton, model));
        // The step above has moved the sequences and global loops out of `skeleton`, but leaves
        // the parent's id alone.
        file = skeleton.parent_skeleton_file_id;
    }
    // A file is left over only when the limit cut the chain short; a chain of exactly four files
    // ends without a warning.
    if (file) logger.warn("{}: skeleton chain deeper than {}, stopping", name, longest_skeleton_chain);
    if (model.sources.empty()) return load_failure(name + ": skeleton has no bones");
    return {};
}

/// Reads all that is animated: material tracks, emitters and bones.
Loaded<void> load_tracks(const casc::CascStorage& storage, const std::string& name, M2Data& model) {
    const M2File& m2 = model.m2;
    const AnimFiles anims(storage, name, m2, formats::anim_payload);
    const formats::AnimBlocks blocks = anims.blocks();

    // Material tracks and emitters are decoded from the model file with its own .anim files, even
    // when a skeleton file provides the bones.
    VELDRA_TRY(auto materials, format_error_in(name + " material tracks", m2.colors_and_texture_anims(blocks)));
    model.colors = std::move(materials.colors);
    model.transparencies = std::move(materials.texture_weights);
    model.texture_transforms = std::move(materials.texture_transforms);
    VELDRA_TRY(model.particle_emitters, format_error_in(name + " particle emitters", m2.particle_emitters(blocks)));
    VELDRA_TRY(model.ribbon_emitters, format_error_in(name + " ribbon emitters", m2.ribbon_emitters(blocks)));

    // A model that names a skeleton file takes its bones and sources from there alone; those in
    // the model file are not used.
    if (m2.skeleton_file_id) return load_skeleton_chain(storage, name, model);
    VELDRA_TRY(model.bones, format_error_in(name + " bones", m2.bones(blocks)));
    // The source has no bones of its own, as they are in `model.bones`, just as for the first file
    // of a skeleton chain.
    model.sources.push_back({m2.sequences, m2.global_loops});
    return {};
}

/// Every sequence of the first source, and those of its parents that it does not override.
std::vector<AnimEntry> list_entries(std::span<const AnimSource> sources) {
    std::vector<AnimEntry> entries;
    HashSet<std::pair<std::uint16_t, std::uint16_t>> listed;
    for (std::size_t source = 0; source < sources.size(); ++source) {
        for (std::size_t index = 0; index < sources[source].sequences.size(); ++index) {
            const M2Sequence& sequence = sources[source].sequences[index];
            // Runs for the first source too, so that its parents' sequences are recognised as
            // overridden.
            const bool is_new = listed.emplace(sequence.id, sequence.variation_index).second;
            // The first source is kept whole, duplicates included, so there an entry's index
            // equals its sequence's index. If it has (0, 0) and (4, 0), and its parent (0, 0) and
            // (5, 0), the result is both of its own and then the parent's second.
            if (is_new || source == 0) entries.push_back({source, index});
        }
    }
    return entries;
}

bool is_creature_skin(const formats::M2Texture& slot, const M2Options& options) {
    // The first comparison keeps the subtraction from going below zero, the second keeps the
    // result within `skin_textures`. `texture_file` relies on both when it indexes.
    return slot.kind >= texture_type::creature_skin &&
           slot.kind - texture_type::creature_skin < options.skin_textures.size();
}

// Gives nothing for a kind that the options can't fill. The id may also be 0, which
// `load_textures` treats as unresolved too.
std::optional<std::uint32_t> texture_file(const formats::M2Texture& slot, const M2Options& options) {
    if (slot.kind == texture_type::from_file) return slot.file_data_id;
    if (slot.kind == texture_type::object) return options.object_texture;
    if (is_creature_skin(slot, options)) return options.skin_textures[slot.kind - texture_type::creature_skin];
    return std::nullopt;
}

void load_textures(const casc::CascStorage& storage, const TextureCacheFolder& cache, const std::string& name,
                   const M2Options& options, M2Data& model) {
    // Has one image per texture slot from the start. A slot that stays unresolved keeps its empty
    // image, so the indices still match those of the model file.
    PendingTextures::List images(model.m2.textures.size());
    for (std::size_t index = 0; index < images.size(); ++index) {
        const formats::M2Texture& slot = model.m2.textures[index];
        const auto* given = find_value(options.texture_overrides, slot.kind);
        const std::optional<std::uint32_t> file = texture_file(slot, options);
        // Pushed for every slot, before the loop can skip one, so that this list stays parallel to
        // the textures. True marks a creature skin for which the options give neither a file nor
        // an override.
        model.unfilled_skin_slots.push_back(is_creature_skin(slot, options) && !file && !given);

        std::optional<DecodedTexture> texture;
        if (given) {
            // An override goes before any file, which is then not even read. It is copied, because
            // the wrap flags set below belong to the slot and not to the picture.
            texture = **given;
        } else if (file.value_or(0) == 0) {
            logger.debug("{}: texture {} (type {}) unresolved", name, index, slot.kind);
        } else if (auto loaded = load_texture_keep_compressed(storage, cache, *file)) {
            texture = *std::move(loaded);
        } else {
            logger.warn("{}: texture {}: {}", name, index, loaded.error().text());
        }
        if (!texture) continue;
        // Has to be set before the image is made from the texture.
        texture->wrap_u = slot.flags & formats::M2Texture::wrap_u;
        texture->wrap_v = slot.flags & formats::M2Texture::wrap_v;
        images[index] = texture_image(*texture);
    }
    model.textures = PendingTextures(std::move(images));
}

} // namespace

Loaded<M2Data> assemble_m2(const casc::CascStorage& storage, const TextureCacheFolder& cache, std::uint32_t file,
                           const M2Options& options) {
    const std::string name = file_label(storage, file);
    M2Data model{.creature_geosets = options.creature_geosets,
                 .geosets = options.geosets,
                 .geoset_codes = options.geoset_codes,
                 .collection = options.collection,
                 .solid = options.solid,
                 .path = storage.path_for_file_id(file),
                 .file_id = file};
    VELDRA_TRY(model.m2, parse_game_file<M2File>(storage, file, name));
    VELDRA_TRY(model.skin, load_skin(storage, name, model.m2, options.skin));
    // Comes before the tracks, since a skeleton chain fills in attachments only where there are
    // none yet.
    model.attachments = model.m2.attachments;
    VELDRA_CHECK(load_tracks(storage, name, model));
    // All tracks are decoded now, and the raw file would double the memory of a cached model.
    model.m2.data = Bytes();
    // Needs the sources that `load_tracks` collected, and fixes the indices that animators use as
    // entries.
    model.entries = list_entries(model.sources);
    load_textures(storage, cache, name, options, model);

    logger.debug("{}: v{}, {} vertices, {} bones, {} sequences from {} source(s), {} batches", name, model.m2.version,
                 model.m2.vertices.size(), model.bones.size(), model.entries.size(), model.sources.size(),
                 model.skin.batches.size());
    return model;
}

Loaded<M2Data> assemble_creature_display(const Install& install, std::uint32_t display_id) {
    const auto display = install.data->creature_display(display_id);
    if (!display) return load_failure(fmt::format("creature display {}: {}", display_id, display.error().text()));

    const M2Options options{.creature_geosets = display->geosets, .skin_textures = display->textures};
    VELDRA_TRY(M2Data model, assemble_m2(install.storage(), install.texture_cache, display->model_file, options));
    // Set afterwards, since `assemble_m2` knows only files and options, not the display they came
    // from.
    model.display_id = display_id;
    model.scale = display->scale;
    return model;
}

Loaded<M2Data> assemble_item_display(const Install& install, std::uint32_t display_id) {
    const auto display = install.data->item_model_files(display_id);
    if (!display) return load_failure(fmt::format("item display {}: {}", display_id, display.error().text()));
    if (display->files.empty()) return load_failure(fmt::format("item display {} has no model", display_id));

    // Only the first model of a display is built, even if it lists several; its texture fills the
    // slots of kind `object`.
    const data::ItemModelFile& first = display->files.front();
    return assemble_m2(install.storage(), install.texture_cache, first.model, {.object_texture = first.texture});
}

} // namespace veldra::render
