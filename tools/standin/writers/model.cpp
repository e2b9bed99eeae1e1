/*
 * Writes a model as a set of files: the .m2, its skin, and skeleton or animation files as needed.
 * write_model first completes and checks its copy of the model, then fills one block with
 * geometry, emitters and materials. MaterialTables gathers the textures, materials and tracks that
 * emitters and surfaces share, and hands out indices while the records are made, so its lists are
 * written after the last of them. The .m2 gets its bytes at the very end, because the steps before
 * still add to the block.
 */
#include "standin/writers/model.hpp"

#include "standin/writers/emitter_records.hpp"
#include "standin/writers/skeleton.hpp"
#include "veldra-base/fatal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace standin {
namespace {

using namespace veldra;

constexpr std::uint32_t model_version = 274;
constexpr std::size_t model_header_size = 0x138;
constexpr std::size_t skin_header_size = 64;
constexpr std::size_t max_textures_per_surface = 4;
/// Vertex numbers, and the index count of one part, have 16 bits.
constexpr std::size_t max_count = 0xFFFF;
// Marks a surface that has no colour track or no UV motion.
constexpr std::uint16_t no_index = 0xFFFF;

constexpr std::uint16_t material_unlit = 0x1;
constexpr std::uint16_t material_two_sided = 0x4;

// Drops the higher bits without a check. write_skin relies on this to split an index offset in
// two.
constexpr std::uint16_t u16(std::size_t value) {
    return static_cast<std::uint16_t>(value);
}

/// Adds what every model needs, and orders the animations as a skeleton with a parent needs them.
void complete(Model& model) {
    // write_skin reads the first vertex of each part, which a part without triangles need not
    // have.
    std::erase_if(model.parts, [](const ModelPart& part) { return part.mesh.indices.empty(); });
    if (model.bones.empty()) model.bones.emplace_back();
    // An empty list passes this test too, so a model without animations gets a default one. If the
    // default id is itself inherited, nothing is added, and Checker rejects the model.
    if (std::ranges::all_of(model.animations, &Animation::inherited) &&
        std::ranges::find(model.animations, AnimationId{}, &Animation::id) == model.animations.end())
        model.animations.emplace_back();
    // The game never reads an alias's .anim file.
    for (Animation& animation : model.animations)
        animation.external = animation.external && !animation.alias_of;
    // The model's own animations move to the front and the inherited ones behind them, both in
    // their old order. What is returned is the inherited group.
    const auto inherited = std::ranges::stable_partition(model.animations, std::not_fn(&Animation::inherited));
    // Inheriting needs a skeleton file, even if the caller did not ask for one.
    model.skeleton_file = model.skeleton_file || !inherited.empty();
}

/// Turns the mistakes that the game would swallow without a word into a fatal error.
class Checker {
public:
    explicit Checker(const Model& model) : model_(model) {}

    // Expects a model that has been through complete: the list of animations is then not empty,
    // and an inherited one in front means that there are no others.
    void check_all() const {
        for (const Animation& animation : model_.animations)
            check(animation);
        require(!model_.animations.front().inherited, "all of its animations are inherited");
        for (std::size_t index = 0; index < model_.bones.size(); ++index) {
            const Bone& bone = model_.bones[index];
            // Parents have lower numbers than their children, which also rules out cycles.
            require(!bone.parent || *bone.parent < index, "a bone comes before its parent");
            check_tracks(bone.translation, bone.rotation, bone.scale);
        }
        for (const ModelPart& part : model_.parts)
            check(part);
        check(model_.collision);
        for (const Attachment& attachment : model_.attachments)
            check_bone(attachment.bone);
        for (const Particles& emitter : model_.particles) {
            check_bone(emitter.bone);
            check_tracks(emitter.rate, emitter.speed, emitter.enabled);
        }
        for (const Ribbon& ribbon : model_.ribbons) {
            check_bone(ribbon.bone);
            check_tracks(ribbon.color, ribbon.alpha, ribbon.half_height, ribbon.cell, ribbon.visible);
        }
    }

private:
    // Ends in fatal, which must not return: animation() goes on to dereference its search result.
    void require(bool condition, std::string_view problem) const {
        if (!condition) fatal(fmt::format("model {}: {}", model_.name, problem));
    }

    [[nodiscard]] const Animation& animation(AnimationId id) const {
        const auto found = std::ranges::find(model_.animations, id, &Animation::id);
        if (found == model_.animations.end()) require(false, fmt::format("it lacks animation {}", id.id));
        return *found;
    }

    void check_bone(std::size_t bone) const { require(bone < model_.bones.size(), "it lacks a bone that it uses"); }

    template <class... Values>
    void check_tracks(const Track<Values>&... tracks) const {
        // Looking up the id also rejects keys for an animation that the model does not have. A
        // track without keys by animation passes.
        const auto check_track = [&](const auto& track) {
            for (const auto& [id, keys] : track.by_animation)
                require(!animation(id).alias_of && !keys.empty(), "a track has keys for an alias, or an empty list");
        };
        (check_track(tracks), ...);
    }

    void check(const Animation& entry) const {
        // The lookup finds the first entry with this id, so a second one with the same id sees an
        // address other than its own.
        require(&animation(entry.id) == &entry, "an animation is listed twice");
        // An animation of the model's own may only be an alias of another of its own. For an
        // inherited alias the target is not looked up.
        if (entry.alias_of)
            require(entry.inherited || !animation(*entry.alias_of).inherited, "an alias reaches into the parent");
    }

    void check(const Mesh& mesh) const {
        require(mesh.indices.size() % 3 == 0, "a mesh ends in half a triangle");
        require(mesh.vertices.size() <= max_count, "a mesh has more than 65535 vertices");
        // Together with the removal of empty parts, this ensures that a part has at least one
        // vertex.
        for (const std::uint32_t index : mesh.indices)
            require(index < mesh.vertices.size(), "a triangle names a vertex that is not there");
    }

    void check(const Surface& surface) const {
        // The first texture is stored apart from the others, so up to three more make four.
        require(surface.more_textures.size() < max_textures_per_surface, "a surface has more than four textures");
        check_tracks(surface.color, surface.alpha);
        for (const UvMotion* motion : {&surface.uv_motion, &surface.uv2_motion})
            check_tracks(motion->translation, motion->rotation, motion->scale);
        for (const Track<float>& weight : surface.texture_weights)
            check_tracks(weight);
    }

    void check(const ModelPart& part) const {
        check(part.mesh);
        // 21845 triangles have 65535 indices, the most that 16 bits can count.
        require(part.mesh.indices.size() <= max_count, "a part has more than 21845 triangles");
        for (const Vertex& vertex : part.mesh.vertices) {
            // Testing the higher of the two numbers covers both bones. The second counts only if
            // it has a share: with bones 2 and 9 and a share of 0, just 2 is tested.
            check_bone(std::max(vertex.bone, vertex.second_share > 0 ? vertex.second_bone : vertex.bone));
            require(is_finite(vertex.position) && is_finite(vertex.normal), "a vertex is not a number");
        }
        check(part.surface);
        for (const Surface& overlay : part.overlays)
            check(overlay);
    }

    const Model& model_;
};

// A combiner that is named outright wins. Otherwise the id is put together from bits: a blended
// surface with one texture gives 0x10, and with a second one 0x4011.
std::uint16_t shader_id(const Surface& surface) {
    constexpr std::uint16_t uses_alpha = 0x10;
    constexpr std::uint16_t multiplies_second_texture = 0x4001;
    if (surface.combiner != Combiner::Plain) return std::to_underlying(surface.combiner);
    return (surface.blend == Blend::Opaque ? 0 : uses_alpha) |
           (surface.more_textures.empty() ? 0 : multiplies_second_texture);
}

/// The lists of a model that its surfaces and emitters point into.
class MaterialTables {
public:
    explicit MaterialTables(AnimatedBlock& block) : block_(block) {}

    // Public because emitters intern their textures here as well, and because write_model lists
    // the file ids in this order.
    std::vector<TextureRef> textures;

    std::uint16_t material(Blend blend, bool two_sided, bool unlit) {
        // Equal combinations share one entry, whether they come from surfaces or ribbons.
        const auto flags = u16((two_sided ? material_two_sided : 0) | (unlit ? material_unlit : 0));
        return intern(materials_, {flags, std::to_underlying(blend)});
    }

    /// The skin's record for one pass over a part.
    Bytes batch(const Surface& surface, std::uint16_t part, std::uint16_t layer) {
        // The starts are taken before the lists grow. If a first surface has three textures, the
        // batch after it starts at texture 3 and at transform 2, as two transforms are added per
        // batch.
        const std::uint16_t first_texture = u16(texture_lookup_.size());
        const std::uint16_t first_transform = u16(transform_lookup_.size());
        const std::uint16_t texture_count = u16(1 + surface.more_textures.size());
        // Textures and weights are added in step, so one start serves both lists in the record
        // below. A texture without a weight of its own gets the shared full weight.
        for (std::size_t index = 0; index < texture_count; ++index) {
            texture_lookup_.push_back(
                intern(textures, index == 0 ? surface.texture : surface.more_textures[index - 1]));
            weight_lookup_.push_back(index < surface.texture_weights.size() ? weight(surface.texture_weights[index])
                                                                            : full_weight());
        }
        transform_lookup_.insert(transform_lookup_.end(),
                                 {transform(surface.uv_motion), transform(surface.uv2_motion)});
        return packed(u16(0), shader_id(surface), part, part, color(surface),
                      material(surface.blend, surface.two_sided, surface.unlit), layer, texture_count, first_texture,
                      u16(0), first_texture, first_transform);
    }

    // Must run after the last batch and emitter, since entries added later would be missing from
    // the file. The numbers are offsets in the model's header.
    void write() {
        constexpr std::uint32_t wraps = formats::M2Texture::wrap_u | formats::M2Texture::wrap_v;
        block_.set(0x48, block_.add(colors_));
        // The empty reference leaves the texture without a name; its file id stands at the same
        // position in the TXID chunk.
        block_.set(0x50, block_.add_records(textures, [](const TextureRef& texture) {
            return packed(texture.slot, texture.repeats ? wraps : 0, ArrayRef{});
        }));
        block_.set(0x58, block_.add(weights_));
        block_.set(0x60, block_.add(transforms_));
        block_.set(0x70, block_.add(materials_));
        block_.set(0x80, block_.add(texture_lookup_));
        block_.set(0x90, block_.add(weight_lookup_));
        block_.set(0x98, block_.add(transform_lookup_));
    }

private:
    std::uint16_t color(const Surface& surface) {
        // With just one of the two given, the other is stored as a constant 1, which changes
        // nothing.
        if (surface.color.empty() && surface.alpha.empty()) return no_index;
        colors_.push_back({block_.track<stored::Vec3>(surface.color, Vec3(1.0f)),
                           block_.track<stored::Fraction>(surface.alpha, 1.0f)});
        return u16(colors_.size() - 1);
    }

    std::uint16_t weight(const Track<float>& track) {
        weights_.push_back(block_.track<stored::Fraction>(track, 1.0f));
        return u16(weights_.size() - 1);
    }

    std::uint16_t full_weight() {
        // Made on first use and then shared, so that surfaces without weights do not add a track
        // apiece.
        if (!full_weight_) full_weight_ = weight(1.0f);
        return *full_weight_;
    }

    std::uint16_t transform(const UvMotion& motion) {
        if (motion.empty()) return no_index;
        transforms_.push_back({block_.track<stored::Vec3>(motion.translation),
                               block_.track<stored::Quat>(motion.rotation), block_.track<stored::Vec3>(motion.scale)});
        return u16(transforms_.size() - 1);
    }

    AnimatedBlock& block_;
    /// Flags and blend mode.
    std::vector<std::array<std::uint16_t, 2>> materials_;
    // The colour and the alpha of a surface.
    std::vector<std::array<TrackHeader, 2>> colors_;
    std::vector<TrackHeader> weights_;
    // Translation, rotation and scale, in stored order.
    std::vector<std::array<TrackHeader, 3>> transforms_;
    std::vector<std::uint16_t> texture_lookup_;
    std::vector<std::uint16_t> weight_lookup_;
    std::vector<std::uint16_t> transform_lookup_;
    std::optional<std::uint16_t> full_weight_;
};

Bytes encode_vertex(const Vertex& vertex) {
    const std::uint8_t second = unit_byte(vertex.second_share);
    // The first weight is what the second leaves of 255, so the sum is exact whatever the
    // rounding: a second weight of 64 leaves 191. The two unused places stay 0.
    const std::array<std::uint8_t, 4> weights{static_cast<std::uint8_t>(255 - second), second};
    const std::array<std::uint8_t, 4> bones{vertex.bone, vertex.second_bone};
    return packed(vertex.position, weights, bones, vertex.normal, vertex.uv, vertex.uv + vertex.uv2_offset);
}

// Narrows the indices to 16 bits, which the limits on vertex counts make possible.
ArrayRef add_indices(ModelBlock& block, const Mesh& mesh) {
    return block.add(std::vector<std::uint16_t>(mesh.indices.begin(), mesh.indices.end()));
}

/// `whole` is the parts' meshes, one after the other.
Bytes write_skin(const Model& model, const Mesh& whole, MaterialTables& tables) {
    constexpr std::uint16_t bones_per_vertex = 2;
    std::vector<Bytes> submeshes;
    std::vector<Bytes> batches;
    // Where the current part begins within `whole`. This holds because write_model joins the
    // meshes in the same order.
    std::size_t first_vertex = 0;
    std::size_t first_index = 0;
    for (const ModelPart& part : model.parts) {
        const std::uint16_t number = u16(submeshes.size());
        // The part's own surface is layer 0 and its overlays follow from 1, all of them drawing
        // the same triangles.
        batches.push_back(tables.batch(part.surface, number, 0));
        for (std::size_t overlay = 0; overlay < part.overlays.size(); ++overlay)
            batches.push_back(tables.batch(part.overlays[overlay], number, u16(overlay + 1)));

        const Aabb box = part.mesh.bounds();
        // The start of the indices can exceed 16 bits although the count of one part cannot, so
        // its upper half has a field of its own: 70000 is stored as 1 and 4464.
        submeshes.push_back(packed(part.geoset, u16(first_index >> 16), u16(first_vertex),
                                   u16(part.mesh.vertices.size()), u16(first_index), u16(part.mesh.indices.size()),
                                   u16(model.bones.size()), u16(0), bones_per_vertex, u16(part.mesh.vertices[0].bone),
                                   box.center(), box.center(), length(box.half_extents())));
        first_vertex += part.mesh.vertices.size();
        first_index += part.mesh.indices.size();
    }

    // Skin indices go through this lookup to the model's vertices. As one skin uses them all, each
    // entry is its own number.
    std::vector<std::uint16_t> vertex_lookup(whole.vertices.size());
    std::iota(vertex_lookup.begin(), vertex_lookup.end(), 0);

    ModelBlock skin(skin_header_size);
    skin.set(0, four_cc("SKIN"), skin.add(vertex_lookup));
    skin.set(12, add_indices(skin, whole));
    skin.set(28, skin.add(submeshes));
    skin.set(36, skin.add(batches), static_cast<std::uint32_t>(model.bones.size()));
    return to_bytes(skin.bytes());
}

void write_geometry(AnimatedBlock& block, const Mesh& whole, const Aabb& bounds, const Mesh& collision) {
    constexpr std::uint32_t skin_profiles = 1;
    // Checker has looked at the parts one by one, but together they can still pass the limit.
    block.require(whole.vertices.size() <= max_count, "it has more than 65535 vertices");
    block.set(0x3C, block.add_records(whole.vertices, encode_vertex), skin_profiles);
    block.set(0xA0, bounds, length(bounds.half_extents()));

    // A model without a collision mesh has no box to store, hence the fallback.
    const Aabb collision_bounds = or_origin(collision.bounds());
    block.set(0xBC, collision_bounds, length(collision_bounds.half_extents()), add_indices(block, collision));
    block.set(0xE0,
              block.add_records(collision.vertices, [](const Vertex& vertex) { return packed(vertex.position); }));
}

void write_emitters(AnimatedBlock& block, const Model& model, MaterialTables& tables) {
    // Particles go before ribbons for the same reason that emitters go before surfaces: their
    // texture indices have just 5 bits.
    block.set(0x128, block.add_records(model.particles, [&](const Particles& emitter) {
        return encode_particles(emitter, block, tables.textures);
    }));
    block.set(0x120, block.add_records(model.ribbons, [&](const Ribbon& ribbon) {
        const std::uint16_t material = tables.material(ribbon.blend, /*two_sided=*/true, /*unlit=*/true);
        return encode_ribbon(ribbon, block, intern(tables.textures, ribbon.texture), material);
    }));
}

// The counterpart of write_skeleton, for a model that keeps animations, bones and attachments in
// its own header.
void write_own_skeleton(AnimatedBlock& block, const Model& model, const Aabb& bounds) {
    block.set(0x1C, add_sequences(block, model.animations, bounds));
    block.set(0x24, add_sequence_lookup(block, model.animations));
    block.set(0x2C, add_bones(block, model.bones));
    block.set(0xF0, add_attachments(block, model.attachments));
}

/// A model with a skeleton file lists no sequences, so it keeps the keys of its remaining tracks itself.
std::vector<Animation> animations_of_model_file(const Model& model) {
    std::vector<Animation> animations = model.animations;
    for (Animation& animation : animations)
        animation.external = animation.external && !model.skeleton_file;
    return animations;
}

} // namespace

// Takes the model by value, as completing it changes its lists. The result starts with the .m2 and
// its skin, and later steps may append to it through `files`.
std::vector<WrittenFile> write_model(Model model, std::uint32_t file_id, const AllocateId& allocate) {
    // Checker relies on the order and the defaults that this step brings, so it comes first.
    complete(model);
    Checker(model).check_all();

    Mesh whole;
    for (const ModelPart& part : model.parts)
        whole.add(part.mesh);
    const Aabb bounds = or_origin(whole.bounds());

    AnimatedBlock block(model_header_size, model.name, animations_of_model_file(model));
    // The name is stored with its closing zero, which its length includes.
    block.set(0, four_cc("MD20"), model_version, block.add(model.name.size() + 1, packed(model.name, '\0')));
    write_geometry(block, whole, bounds, model.collision);

    // Particles come first, as they can only reach the first 32 textures.
    MaterialTables tables(block);
    write_emitters(block, model, tables);
    // The .m2 takes the first place without bytes for now. Writing the skin creates the batches,
    // and with them the entries of the tables.
    std::vector<WrittenFile> files{{file_id, ".m2", {}}, {allocate(), "00.skin", write_skin(model, whole, tables)}};
    tables.write();

    RecordWriter chunks;
    // The skin is the last file just now, so its id is taken before skeleton or animation files
    // can join the list.
    chunks.model_chunk("SFID", packed(files.back().file_id));
    // In the order of the texture records, which have no names to tell them apart.
    chunks.model_chunk("TXID", packed(tables.textures | std::views::transform(&TextureRef::file_id)));
    if (!model.particles.empty()) chunks.model_chunk("EXP2", encode_particle_multipliers(model.particles));
    if (model.skeleton_file) {
        chunks.model_chunk("SKID", packed(write_skeleton(model, bounds, allocate, files)));
    } else {
        // The bones add tracks to the block, so they are written before the animation files are
        // made from it.
        write_own_skeleton(block, model, bounds);
        chunks.model_chunk("AFID", block.write_anim_files("AFM2", allocate, files));
    }
    // Comes after the last track, so that the loops of all of them are in the list.
    block.set(0x14, block.add(block.global_loops()));

    // The block is complete now and can be wrapped, with the gathered chunks behind it.
    files.front().bytes = RecordWriter().model_chunk("MD21", block.bytes()).bytes(chunks.view()).take();
    return files;
}

} // namespace standin
