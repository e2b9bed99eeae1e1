#pragma once

#include "veldra-base/math.hpp"

#include <optional>
#include <span>
#include <vector>

namespace veldra::render {

/// A smooth curve through points, travelled at an even speed.
class CameraPath {
public:
    CameraPath() = default;
    explicit CameraPath(std::vector<Vec3> points, bool closed = false);

    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    /// The point at a fraction of the length; the origin for an empty path.
    Vec3 point(float fraction) const;
    /// The direction of travel there, or zero.
    Vec3 tangent(float fraction) const;

private:
    static constexpr int samples_per_segment = 48;

    int segment_count() const { return static_cast<int>(points_.size()) - (closed_ ? 0 : 1); }
    Vec3 control_point(int index) const;
    /// `sample` counts from the start of the path, and need not be whole.
    Vec3 point_at_sample(float sample) const;

    std::vector<Vec3> points_;
    /// From the start to each sample.
    std::vector<float> lengths_;
    bool closed_ = false;
};

struct CurveKey {
    /// A fraction of the shot. Keys ascend in it.
    float time = 0.0f;
    float value = 0.0f;
};

/// A smooth curve through the keys that never overshoots them and is level beyond the ends. Nothing without keys.
std::optional<float> sample_keys(std::span<const CurveKey> keys, float time);

} // namespace veldra::render
