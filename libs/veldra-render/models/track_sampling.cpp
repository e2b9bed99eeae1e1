/*
 * Reads animation tracks of floats, vectors and rotations by handing `sample_track` the right way
 * to blend two keys. Floats and vectors blend linearly, rotations through `slerp_shortest`.
 */
#include "veldra-render/models/track_sampling.hpp"

#include <limits>

namespace veldra::render {

Quat slerp_shortest(Quat from, Quat to, float fraction) {
    float cosine = dot(from, to);
    // A quaternion and its negative are the same rotation, so flipping one end takes the shorter
    // way round.
    if (cosine < 0.0f) {
        to = -to;
        cosine = -cosine;
    }
    // The sine below vanishes for equal rotations.
    if (cosine > 1.0f - std::numeric_limits<float>::epsilon()) {
        return normalize(from * (1.0f - fraction) + to * fraction);
    }
    // Here the cosine lies between 0 and just under 1, so the sine divided by is above zero.
    const float angle = std::acos(cosine);
    return (from * std::sin((1.0f - fraction) * angle) + to * std::sin(fraction * angle)) / std::sin(angle);
}

std::optional<float> sample_f32_track(const formats::M2Track<float>& track, const SampleTime& when) {
    return sample_track(track, when, [](float from, float to, float fraction) { return lerp(from, to, fraction); });
}

std::optional<Vec3> sample_vec3_track(const formats::M2Track<Vec3>& track, const SampleTime& when) {
    return sample_track(track, when, [](Vec3 from, Vec3 to, float fraction) { return lerp(from, to, fraction); });
}

std::optional<Quat> sample_quat_track(const formats::M2Track<Quat>& track, const SampleTime& when) {
    return sample_track(track, when, slerp_shortest);
}

} // namespace veldra::render
