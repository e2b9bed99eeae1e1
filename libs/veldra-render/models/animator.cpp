/*
 * Keeps what one model instance plays and finds entries by animation id. Playback starts in
 * `blend_to`, which `play` calls too, and `advance` then moves the times on and acts on the play
 * mode once the entry has run out, which may start another entry. Lengths and radii come through a
 * small cache in `known_entry`. The searches at the end only read a model's entries, so a caller
 * turns an id into an entry with them before playing it.
 */
#include "veldra-render/models/animator.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-render/models/batch_tracks.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/pose.hpp"
#include "veldra-render/models/track_sampling.hpp"

#include <atomic>
#include <glm/gtc/matrix_transform.hpp>

namespace veldra::render {
namespace {

/// Milliseconds of cross-fade into a sequence that names none.
constexpr float default_blend_time = 150.0f;

/// Ids tried for one request. The client's table of substitutes has rings.
constexpr int most_fallback_searches = 12;

Mat4 rest_matrix(const formats::M2Bone& bone) {
    return glm::translate(mat4_identity, wow_to_engine(bone.pivot));
}

bool model_is_timed(const M2Data& model) {
    if (!model.particle_emitters.empty() || !model.ribbon_emitters.empty() || !model.extras.empty() ||
        !model.item_attachments.empty())
        return true;
    return std::ranges::any_of(model.skin.batches,
                               [&](const formats::SkinBatch& batch) { return describe_batch(model, batch).animated; });
}

} // namespace

// Members are set in the order of their declaration, so `model` holds the data before the others
// read through it. `shared_model` has been moved from by then, and must not have been null.
M2Animator::M2Animator(std::shared_ptr<const M2Data> shared_model, bool skinned, std::vector<PaletteSlot> slots)
    : model(std::move(shared_model)),
      palette_slots(std::move(slots)),
      current(standing_entry(*model)),
      animated(model_is_animated(*model)),
      timed(model_is_timed(*model)) {
    if (!skinned) return;
    bone_matrices.resize(model->bones.size());
    std::ranges::transform(model->bones, bone_matrices.begin(), rest_matrix);
    // The rest matrices are a pose as well, so they get a stamp; a baked model returns above and
    // keeps 0.
    pose_stamp = next_pose_stamp();
}

std::uint64_t next_pose_stamp() {
    // Models are put together on loading tasks too.
    static std::atomic<std::uint64_t> last{0};
    // The first stamp is 1, which leaves 0 to animators without matrices. Relaxed order is enough,
    // as only the uniqueness of the number counts.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void M2Animator::play(std::size_t entry, PlayMode play_mode) {
    blend_to(entry, play_mode);
    fade.reset();
}

void M2Animator::blend_to(std::size_t entry, PlayMode play_mode) {
    const formats::M2Sequence* sequence = model->sequence(entry);
    if (!sequence) return;
    const auto blend_time = static_cast<float>(sequence->blend_time_in);
    // Has to come before `current` and `time` are overwritten, as it records the outgoing entry. A
    // fade that is still running is replaced, so its own outgoing entry drops out at once.
    fade = {.from = current, .from_time = time, .duration = blend_time > 0.0f ? blend_time : default_blend_time};
    current = entry;
    mode = play_mode;
    time = 0.0f;
}

void M2Animator::advance(float milliseconds) {
    clock += milliseconds;
    if (paused) return;

    const float step = speed * milliseconds;
    time += step;
    if (fade) {
        // The outgoing entry stops at its end and does not wrap, even if it was looping.
        fade->from_time = std::min(fade->from_time + step, model->duration(fade->from));
        fade->elapsed += step;
        if (fade->elapsed >= fade->duration) fade.reset();
    }

    const float end = duration();
    // An entry without length always gets past this, which is why the loop below guards `fmod`
    // against a zero divisor. At speed 2, a step of 100 ms takes a looping entry of 1000 ms from
    // 900 to 1100, which wraps to 100.
    if (time < end) return;
    switch (mode.kind) {
    case PlayMode::Kind::Loop: time = end > 0.0f ? std::fmod(time, end) : 0.0f; break;
    case PlayMode::Kind::Once: time = end; break;
    case PlayMode::Kind::Then: blend_to(mode.next, PlayMode::loop()); break;
    }
}

float M2Animator::duration() const {
    return known_entry().milliseconds;
}

float M2Animator::bounds_radius() const {
    return known_entry().radius;
}

// The key is the model and the entry, so writing `current` directly is noticed at the next call.
// It fills the cache although it is const, so one animator must not be asked from two threads at
// once.
const M2Animator::KnownEntry& M2Animator::known_entry() const {
    // The model is shared as const, so what an entry has stays what it was.
    if (known_entry_.model != model.get() || known_entry_.entry != current) {
        const formats::M2Sequence* sequence = model->sequence(current);
        known_entry_ = {.model = model.get(),
                        .entry = current,
                        .milliseconds = model->duration(current),
                        .radius = sequence ? std::max(sequence->bounds_radius, 1.0f) : 1.0f};
    }
    return known_entry_;
}

SampleTime M2Animator::sample_time() const {
    return {model->m2.global_loops, model->played_sequence(current), time, clock};
}

std::optional<Mat4> M2Animator::bone_matrix(std::size_t bone) const {
    if (bone >= model->bones.size()) return std::nullopt;
    // The first test is against the model's bones, this one against the matrices, which only a
    // skinned model has.
    return bone < bone_matrices.size() ? bone_matrices[bone] : baked_bone_matrices(*model)[bone];
}

std::optional<std::size_t> find_sequence_by_id(const M2Data& model, std::uint16_t animation_id) {
    for (std::size_t entry = 0; entry < model.entries.size(); ++entry) {
        if (model.sequence(entry)->id == animation_id) return entry;
    }
    return std::nullopt;
}

std::optional<std::size_t> resolve_sequence_with_fallback(const AnimFallbacks& fallbacks, const M2Data& model,
                                                          std::uint16_t animation_id) {
    // The requested id is the first search, so at most eleven substitutes follow. With a table of
    // 10 to 5 and 5 to 0, a request for 10 tries 10, 5 and 0; a ring ends in nothing.
    for (int search = 0; search < most_fallback_searches; ++search) {
        if (const auto entry = find_sequence_by_id(model, animation_id)) return entry;
        const std::uint16_t* substitute = find_value(fallbacks.table, animation_id);
        if (!substitute) break;
        animation_id = *substitute;
    }
    return std::nullopt;
}

} // namespace veldra::render
