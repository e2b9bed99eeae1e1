/*
 * Finds which animation tracks act on a batch and samples them into shader parameters.
 * `describe_batch` does the index checks once and notes whether anything changes over time.
 * `batch_uniforms` can then be called for any moment and uses the stored indices unchecked, so a
 * `BatchTracks` belongs to the model it was made from. Where a track is missing or gives no value,
 * the result is neutral: white, full weight or no texture movement.
 */
#include "veldra-render/models/batch_tracks.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace veldra::render {
namespace {

/// The entry of a lookup table, if it exists and names one of `track_count` tracks.
std::optional<std::uint16_t> look_up(std::span<const std::uint16_t> lookup, std::size_t index,
                                     std::size_t track_count) {
    return index < lookup.size() && lookup[index] < track_count ? std::optional(lookup[index]) : std::nullopt;
}

/// Whether the track gives more than one value, counting the default that stands in for a sequence without keys.
template <class T>
bool changes(const formats::M2Track<T>& track) {
    // The first sequence with keys supplies the value that the others are compared with. If none
    // has keys, the track gives its default throughout and does not change.
    const auto first = std::ranges::find_if(track.keys, [](const auto& keys) { return !keys.timestamps.empty(); });
    if (first == track.keys.end()) return false;
    if (first->values.empty()) return true;
    const auto differs = [&](const T& value) { return value != first->values.front(); };
    // A sequence without values counts as a change, even if the default happens to equal the other
    // values. So {0.5} and {0.5} do not change, but {0.5} and an empty sequence do.
    return std::ranges::any_of(
        track.keys, [&](const auto& keys) { return keys.values.empty() || std::ranges::any_of(keys.values, differs); });
}

// An index that is present was range-checked in `describe_batch`, so it is used directly here and
// in the two functions below.
bool color_changes(const M2Data& model, std::optional<std::uint16_t> index) {
    return index && (changes(model.colors[*index].color) || changes(model.colors[*index].alpha));
}

bool weight_changes(const M2Data& model, std::optional<std::uint16_t> index) {
    return index && changes(model.transparencies[*index].weight);
}

bool transform_changes(const M2Data& model, std::optional<std::uint16_t> index) {
    if (!index) return false;
    const formats::M2TextureTransform& transform = model.texture_transforms[*index];
    return changes(transform.translation) || changes(transform.rotation) || changes(transform.scaling);
}

bool any_track_changes(const M2Data& model, const BatchTracks& tracks) {
    const auto weight = [&](std::optional<std::uint16_t> index) { return weight_changes(model, index); };
    const auto transform = [&](std::optional<std::uint16_t> index) { return transform_changes(model, index); };
    return color_changes(model, tracks.color) || std::ranges::any_of(tracks.weights, weight) ||
           std::ranges::any_of(tracks.transforms, transform);
}

// Read from the right: the centre goes to the origin, the matrix acts, and the centre goes back. A
// scale of 2 leaves (0.5, 0.5) where it is and sends (1, 1) to (1.5, 1.5).
Mat4 about_texture_center(const Mat4& matrix) {
    const Vec3 center(0.5f, 0.5f, 0.0f);
    return glm::translate(glm::translate(mat4_identity, center) * matrix, -center);
}

} // namespace

std::size_t texture_count(const formats::SkinBatch& batch) {
    // A count of 0 becomes 1 and a count of 9 becomes 4, which keeps loops over the textures
    // inside the four weight slots.
    return std::clamp<std::size_t>(batch.texture_count, 1, 4);
}

BatchTracks describe_batch(const M2Data& model, const formats::SkinBatch& batch) {
    BatchTracks tracks;
    // The index is signed and a negative one means no colour. `std::cmp_less` compares it with the
    // unsigned size without converting the sign away.
    if (batch.color_index >= 0 && std::cmp_less(batch.color_index, model.colors.size())) {
        tracks.color = static_cast<std::uint16_t>(batch.color_index);
    }
    // Slots beyond the batch's textures stay empty and later give a weight of 1.
    for (std::size_t i = 0; i < texture_count(batch); ++i) {
        tracks.weights[i] =
            look_up(model.m2.transparency_lookup, batch.texture_weight_combo_index + i, model.transparencies.size());
    }
    // Here every slot is looked up, whatever the number of textures.
    for (std::size_t i = 0; i < tracks.transforms.size(); ++i) {
        tracks.transforms[i] = look_up(model.m2.texture_transform_lookup, batch.texture_transform_combo_index + i,
                                       model.texture_transforms.size());
    }
    tracks.animated = any_track_changes(model, tracks);
    // Of the weights only the first counts, since it alone is multiplied into the mesh colour's
    // alpha. This tells of change, not of presence: a constant colour leaves it false.
    tracks.tints = color_changes(model, tracks.color) || weight_changes(model, tracks.weights[0]);
    return tracks;
}

// Each step is multiplied on the right and so acts before those already there: offset, then scale,
// then turn. With an offset of 0.25 and a scale of 2, u = 0.5 moves to 0.75 and is then scaled
// about 0.5 to 1.0. A track that gives no value leaves its step out.
Mat4 texture_matrix(const formats::M2TextureTransform& transform, const SampleTime& when) {
    Mat4 matrix = mat4_identity;
    if (const auto turn = sample_quat_track(transform.rotation, when)) {
        matrix = about_texture_center(glm::mat4_cast(*turn));
    }
    if (const auto scale = sample_vec3_track(transform.scaling, when)) {
        matrix *= about_texture_center(glm::scale(mat4_identity, *scale));
    }
    if (const auto offset = sample_vec3_track(transform.translation, when)) matrix = glm::translate(matrix, *offset);
    return matrix;
}

// Works on its own copy of `params`; fields that do not come from tracks, such as the shader
// numbers, pass through unchanged.
M2Params batch_uniforms(const M2Data& model, const BatchTracks& tracks, const SampleTime& when, M2Params params) {
    const auto weight = [&](std::optional<std::uint16_t> index) {
        return index ? sample_f32_track(model.transparencies[*index].weight, when).value_or(1.0f) : 1.0f;
    };
    const auto matrix = [&](std::optional<std::uint16_t> index) {
        return index ? texture_matrix(model.texture_transforms[*index], when) : mat4_identity;
    };
    const auto& weights = tracks.weights;
    params.tex_weights = {weight(weights[0]), weight(weights[1]), weight(weights[2]), weight(weights[3])};
    params.tex_matrix1 = matrix(tracks.transforms[0]);
    params.tex_matrix2 = matrix(tracks.transforms[1]);

    params.mesh_color = Vec4(1.0f);
    if (tracks.color) {
        const formats::M2Color& color = model.colors[*tracks.color];
        params.mesh_color = {sample_vec3_track(color.color, when).value_or(Vec3(1.0f)),
                             sample_f32_track(color.alpha, when).value_or(1.0f)};
    }
    // Needs both the weights and the colour from above. An alpha of 0.5 and a first weight of 0.5
    // give 0.25, and the weight also stays in `tex_weights`.
    params.mesh_color.a *= params.tex_weights.x;
    params.tinted = tracks.tints;
    return params;
}

} // namespace veldra::render
