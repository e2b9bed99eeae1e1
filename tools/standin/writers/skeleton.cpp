/*
 * Encodes bones, attachments and animations, either into a block that the caller supplies or into
 * complete .skel files. For a file, each chunk is built as a block of its own, with offsets from
 * that block's start, and the finished blocks are then joined. Inherited animations split the
 * result into a parent and a child file, and the parent is written first because the child stores
 * its id.
 */
#include "standin/writers/skeleton.hpp"

#include "veldra-base/fnv.hpp"

#include <algorithm>

namespace standin {
namespace {

using namespace veldra;
using formats::M2Sequence;

constexpr std::int16_t none = -1;
constexpr std::uint16_t padding = 0;

std::int16_t index_of(const std::vector<Animation>& animations, AnimationId id) {
    const auto found = std::ranges::find(animations, id, &Animation::id);
    return found != animations.end() ? static_cast<std::int16_t>(found - animations.begin()) : none;
}

Bytes encode_sequence(const Animation& animation, const std::vector<Animation>& all, const Aabb& bounds) {
    constexpr std::int16_t always = 0x7FFF;
    // An alias takes its duration from its target: a run that aliases an 800 ms walk also lasts
    // 800. `alias_of` must name an animation in `all`, since the result is used as an index below.
    const std::int16_t target = index_of(all, animation.alias_of.value_or(animation.id));
    // Variations are chained by number, so a gap ends the chain: without variation 1, variation 0
    // stores -1 here.
    const std::int16_t next_variation =
        index_of(all, {animation.id.id, static_cast<std::uint16_t>(animation.id.variation + 1)});
    const std::uint32_t flags =
        (animation.external ? 0 : M2Sequence::keys_in_file) | (animation.alias_of ? M2Sequence::alias : 0);
    const Aabb box = bounds.inflated(animation.reach);
    // The game centres this sphere on the model's origin.
    const float radius = length(max(abs(box.min), abs(box.max)));
    // For a box from (-1, -1, 0) to (1, 1, 2), the radius is the length of (1, 1, 2), about 2.45.
    return packed(animation.id, all[static_cast<std::size_t>(target)].duration_ms, animation.move_speed, flags, always,
                  padding, 0u, 0u, animation.blend_ms, animation.blend_ms, box, radius, next_variation, target);
}

Bytes skeleton_file(const Model& model, const std::vector<Animation>& animations, const Aabb& bounds,
                    std::optional<std::uint32_t> parent, const AllocateId& allocate, std::vector<WrittenFile>& files) {
    ModelBlock header(16);
    header.set(0, 0x100u, header.add(model.name.size(), bytes_of(model.name)));

    AnimatedBlock bones(16, model.name, animations);
    // Has to run before the sequences are built and the .anim files written, because adding the
    // bones' tracks is what collects the global loops and the external keys.
    bones.set(0, add_bones(bones, model.bones));

    ModelBlock sequences(32);
    sequences.set(0, sequences.add(bones.global_loops()));
    sequences.set(8, add_sequences(sequences, animations, bounds));
    sequences.set(16, add_sequence_lookup(sequences, animations));

    ModelBlock attachments(16);
    attachments.set(0, add_attachments(attachments, model.attachments));

    RecordWriter file;
    file.model_chunk("SKL1", header.bytes()).model_chunk("SKS1", sequences.bytes());
    file.model_chunk("SKB1", bones.bytes()).model_chunk("SKA1", attachments.bytes());
    // Puts the .anim files into `files` and takes their ids before this skeleton gets its own.
    file.model_chunk("AFID", bones.write_anim_files("AFSB", allocate, files));
    if (parent) file.model_chunk("SKPD", packed(0u, 0u, *parent, 0u));
    return file.take();
}

} // namespace

ArrayRef add_bones(AnimatedBlock& block, const std::vector<Bone>& bones) {
    return block.add_records(bones, [&](const Bone& bone) {
        const std::uint32_t name_hash = bone.name.empty() ? 0 : Fnv1a32().add(bone.name).value();
        // The tracks' arrays enter the block while the bone records are still gathered apart, so
        // the records end up together, after the arrays they point at.
        const std::array tracks{block.track<stored::Vec3>(bone.translation),
                                block.track<stored::CompressedQuat>(bone.rotation),
                                block.track<stored::Vec3>(bone.scale)};
        return packed(bone.key_bone, bone.billboard, bone.parent ? std::int16_t{*bone.parent} : none, padding,
                      name_hash, tracks, bone.pivot);
    });
}

ArrayRef add_attachments(ModelBlock& block, const std::vector<Attachment>& attachments) {
    return block.add_records(attachments, [](const Attachment& attachment) {
        // Stores an empty track: no keys and no global loop.
        return packed(attachment.id, attachment.bone, padding, attachment.position, TrackHeader{});
    });
}

ArrayRef add_sequences(ModelBlock& block, const std::vector<Animation>& animations, const Aabb& bounds) {
    return block.add_records(
        animations, [&](const Animation& animation) { return encode_sequence(animation, animations, bounds); });
}

ArrayRef add_sequence_lookup(ModelBlock& block, const std::vector<Animation>& animations) {
    std::vector<std::int16_t> by_id;
    for (const Animation& animation : animations) {
        // Grows the table to the highest id and never shrinks it, whatever the order of the
        // animations. Ids 0, 4 and 5 in that order give 0, -1, -1, -1, 1, 2.
        by_id.resize(std::max<std::size_t>(by_id.size(), animation.id.id + 1u), none);
        // Looks up the bare id, so all variations of an animation write the same index.
        by_id[animation.id.id] = index_of(animations, animation.id.id);
    }
    return block.add(by_id);
}

std::uint32_t write_skeleton(const Model& model, const Aabb& bounds, const AllocateId& allocate,
                             std::vector<WrittenFile>& files) {
    const auto add_file = [&](std::string suffix, const std::vector<Animation>& animations,
                              std::optional<std::uint32_t> parent) {
        Bytes bytes = skeleton_file(model, animations, bounds, parent, allocate, files);
        files.push_back({allocate(), std::move(suffix), std::move(bytes)});
        return files.back().file_id;
    };

    std::vector<Animation> own = model.animations;
    // The erasure also leaves `own` with just the animations that the child plays. If nothing was
    // inherited, one file is enough.
    if (std::erase_if(own, std::mem_fn(&Animation::inherited)) == 0) return add_file(".skel", own, std::nullopt);

    // The model's own tracks are looked up by an animation's place in whichever file plays it. The parent repeats the
    // child's animations, so that the places agree.
    std::vector<Animation> all = model.animations;
    // In the parent, the child's own external animations keep their keys inside the file, so their
    // .anim files are written once, by the child.
    for (Animation& animation : all)
        animation.external = animation.external && animation.inherited;
    // The inner call finishes first. With new ids from 101, an external inherited wave and an
    // external walk of the model's own give 101 to the wave's .anim, 102 to the parent, 103 to the
    // walk's .anim and 104 to the child, whose id is returned.
    return add_file(".skel", own, add_file("_parent.skel", all, std::nullopt));
}

} // namespace standin
