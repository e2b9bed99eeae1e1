/*
 * Builds rotations, matrices and transformed boxes, with fallbacks for directions that are
 * parallel, opposite or too short to normalise.
 */
#include "veldra-base/math.hpp"

namespace veldra {

Vec3 any_orthonormal(Vec3 v) {
    // Duff et al., "Building an Orthonormal Basis, Revisited".
    const float sign = signum(v.z);
    // `sign` matches the sign of `v.z`, so the divisor is at least 1 in size; for z = -1, `a` is
    // 0.5.
    const float a = -1.0f / (sign + v.z);
    return {v.x * v.y * a, sign + v.y * v.y * a, -v.y};
}

Quat rotation_arc(Vec3 from, Vec3 to) {
    constexpr float parallel_cosine = 1.0f - 2.0f * std::numeric_limits<float>::epsilon();
    const float cosine = dot(from, to);
    if (cosine > parallel_cosine) return quat_identity;
    // For opposite vectors the sum below would be about zero, so any perpendicular axis serves.
    if (cosine < -parallel_cosine) return glm::angleAxis(pi, any_orthonormal(from));
    return normalize(Quat(1.0f + cosine, cross(from, to)));
}

Quat look_rotation(Vec3 direction, Vec3 up) {
    const Vec3 back = normalize_or(-direction, axis_z);
    const Vec3 right = normalize_or(cross(normalize_or(up, axis_y), back), any_orthonormal(back));
    return glm::quat_cast(Mat3(right, cross(back, right), back));
}

Mat4 compose_matrix(Vec3 translation, Quat rotation, Vec3 scale) {
    const Mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0.0f), Vec4(axes[1] * scale.y, 0.0f), Vec4(axes[2] * scale.z, 0.0f),
            Vec4(translation, 1.0f)};
}

Aabb Aabb::transformed(const Mat4& matrix) const {
    // The infinities of an empty box would give a NaN centre.
    if (empty()) return {};
    const Mat3 reach(abs(Vec3(matrix[0])), abs(Vec3(matrix[1])), abs(Vec3(matrix[2])));
    return from_center(transform_point(matrix, center()), reach * half_extents());
}

} // namespace veldra
