#include "veldra-engine/scene/transform.hpp"

#include <cmath>

namespace veldra {

Transform Transform::from_matrix(const Mat4& matrix) {
    const Mat3 axes(matrix);
    const float handedness = determinant(axes) < 0.0f ? -1.0f : 1.0f;
    const Mat3 turn(normalize_or(axes[0] * handedness, axis_x), normalize_or(axes[1], axis_y),
                    normalize_or(axes[2], axis_z));
    return {Vec3(matrix[3]), normalize(glm::quat_cast(turn)),
            Vec3(length(axes[0]) * handedness, length(axes[1]), length(axes[2]))};
}

float Transform::yaw() const {
    return EulerAngles::of(rotation).yaw;
}

EulerAngles EulerAngles::of(Quat rotation) {
    // Closer to the vertical than this, yaw and roll turn about the same axis and cannot be told apart.
    constexpr float least_level_part = 1e-5f;
    const Mat3 axes = glm::mat3_cast(rotation);
    const Vec3& back = axes[2];
    const float level_part = length(xz(back));
    const float pitch = std::atan2(-back.y, level_part);
    if (level_part < least_level_part) return {std::atan2(-axes[0].z, axes[0].x), pitch, 0.0f};
    return {std::atan2(back.x, back.z), pitch, std::atan2(axes[0].y, axes[1].y)};
}

} // namespace veldra
