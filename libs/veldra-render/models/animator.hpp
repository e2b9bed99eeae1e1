#pragma once

#include "veldra-base/math.hpp"
#include "veldra-data/creature.hpp"
#include "veldra-render/materials/bone_palette.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace veldra::render {

struct M2Data;
struct SampleTime;

/// What happens at the end of an animation.
struct PlayMode {
    enum class Kind : std::uint8_t { Loop, Once, Then };

    Kind kind = Kind::Loop;
    std::size_t next = 0;

    static constexpr PlayMode loop() { return {Kind::Loop}; }
    /// Holds the last frame.
    static constexpr PlayMode once() { return {Kind::Once}; }
    /// Fades into another entry, which loops.
    static constexpr PlayMode then(std::size_t entry) { return {Kind::Then, entry}; }

    bool operator==(const PlayMode&) const = default;
};

/// Component of a model's root: what it plays, and its pose. An entry is an index into `M2Data::entries`, and times
/// are milliseconds of game time. Advanced and posed in `RenderStep::PoseModels`.
struct M2Animator {
    /// An entry on its way out.
    struct CrossFade {
        std::size_t from = 0;
        float from_time = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
    };

    /// Starts looping the standing animation. Only a skinned model has bone matrices.
    M2Animator(std::shared_ptr<const M2Data> shared_model, bool skinned, std::vector<PaletteSlot> slots = {});

    /// Both start an entry from its beginning, and ignore one that is out of range.
    void play(std::size_t entry, PlayMode play_mode);
    void blend_to(std::size_t entry, PlayMode play_mode);

    void advance(float milliseconds);

    /// Of the current entry.
    float duration() const;
    /// The current entry's bounds radius, at least 1; 1 without such an entry.
    float bounds_radius() const;
    /// Now, for the tracks of the model file itself: materials and emitters.
    SampleTime sample_time() const;

    /// From a point relative to the bone's pivot to model space; the rest pose for a baked model.
    /// Nothing for a bone that the model lacks.
    std::optional<Mat4> bone_matrix(std::size_t bone) const;

    std::shared_ptr<const M2Data> model;
    /// One per bone; empty for a baked model. Whoever writes them gives `pose_stamp` a `next_pose_stamp`.
    std::vector<Mat4> bone_matrices;
    /// Tells the poses of `bone_matrices` apart: two that have one stamp, of this animator or another, are equal.
    std::uint64_t pose_stamp = 0;
    std::vector<PaletteSlot> palette_slots;
    std::optional<CrossFade> fade;
    PlayMode mode;
    std::size_t current = 0;
    float time = 0.0f;
    /// Factor on `time` and on the cross-fade.
    float speed = 1.0f;
    /// Drives the global loops: it never wraps, and neither `speed` nor `paused` affects it.
    float clock = 0.0f;
    bool paused = false;
    /// The skeleton moves at all.
    bool animated = false;
    /// Something drawn of the model follows `time` or `clock`: a material's colour, weight or texture motion, an
    /// emitter, or a piece worn on it. Without that and a moving skeleton, nothing shown depends on either.
    bool timed = false;
    /// A pose has been worked out at least once.
    bool posed = false;

private:
    /// What was last looked up of the current entry. Every model of the world is advanced on every frame, and the
    /// lookup follows the model's aliases through memory that is seldom near.
    struct KnownEntry {
        const M2Data* model = nullptr;
        std::size_t entry = 0;
        float milliseconds = 0.0f;
        float radius = 1.0f;
    };
    const KnownEntry& known_entry() const;
    mutable KnownEntry known_entry_;
};

/// A stamp that no animator's pose has had before.
std::uint64_t next_pose_stamp();

/// Resource: for an animation id, the one to try when a model lacks it.
struct AnimFallbacks {
    data::AnimationFallbacks table;
};

/// The first entry with this animation id.
std::optional<std::size_t> find_sequence_by_id(const M2Data& model, std::uint16_t animation_id);

/// The entry of this animation id, or of the nearest substitute that the model has.
std::optional<std::size_t> resolve_sequence_with_fallback(const AnimFallbacks& fallbacks, const M2Data& model,
                                                          std::uint16_t animation_id);

} // namespace veldra::render
