#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/component.hpp"

namespace veldra {

class GlobalTransform;

/// Component: place, turn and size relative to the parent, or to the world for a root.
struct Transform {
    using Requires = Required<GlobalTransform>;

    Vec3 translation{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};

    static Transform from_translation(Vec3 translation) { return {.translation = translation}; }
    static Transform from_xyz(float x, float y, float z) { return from_translation({x, y, z}); }
    static Transform from_rotation(Quat rotation) { return {.rotation = rotation}; }
    static Transform from_scale(Vec3 scale) { return {.scale = scale}; }
    /// Loses any shear. A mirroring shows as a negative x scale.
    static Transform from_matrix(const Mat4& matrix);

    [[nodiscard]] Transform with_translation(Vec3 value) const { return {value, rotation, scale}; }
    [[nodiscard]] Transform with_rotation(Quat value) const { return {translation, value, scale}; }
    [[nodiscard]] Transform with_scale(Vec3 value) const { return {translation, rotation, value}; }
    [[nodiscard]] Transform with_scale(float value) const { return with_scale(Vec3(value)); }
    [[nodiscard]] Transform looking_at(Vec3 target, Vec3 up = axis_y) const {
        return looking_to(target - translation, up);
    }
    [[nodiscard]] Transform looking_to(Vec3 direction, Vec3 up = axis_y) const {
        return with_rotation(look_rotation(direction, up));
    }

    void look_at(Vec3 target, Vec3 up = axis_y) { look_to(target - translation, up); }
    void look_to(Vec3 direction, Vec3 up = axis_y) { rotation = look_rotation(direction, up); }
    /// Turns about the parent's axes.
    void rotate(Quat turn) { rotation = turn * rotation; }
    void rotate_y(float angle) { rotate(rotation_y(angle)); }

    Vec3 right() const { return rotation * axis_x; }
    Vec3 up() const { return rotation * axis_y; }
    Vec3 back() const { return rotation * axis_z; }
    Vec3 forward() const { return -back(); }
    /// The turn about the vertical: 0 faces -z, and positive turns left.
    float yaw() const;

    Mat4 matrix() const { return compose_matrix(translation, rotation, scale); }
    Vec3 transform_point(Vec3 point) const { return translation + rotation * (scale * point); }

    /// `child` as seen from outside `parent`. Exact unless a turned child has an unevenly scaled parent.
    friend Transform operator*(const Transform& parent, const Transform& child) {
        return {parent.transform_point(child.translation), parent.rotation * child.rotation,
                parent.scale * child.scale};
    }
    bool operator==(const Transform&) const = default;
};

/// Component: the transform to world space, worked out in `Stage::TransformPropagation` of `PostUpdate`.
/// Earlier in a frame it is the previous frame's, and for a new entity the identity.
class GlobalTransform {
public:
    GlobalTransform() = default;
    explicit GlobalTransform(const Mat4& matrix) : matrix_(matrix) {}
    explicit GlobalTransform(const Transform& transform) : matrix_(transform.matrix()) {}

    const Mat4& matrix() const { return matrix_; }
    Mat4 inverse_matrix() const { return glm::inverse(matrix_); }
    Transform to_transform() const { return Transform::from_matrix(matrix_); }

    Vec3 translation() const { return Vec3(matrix_[3]); }
    Quat rotation() const { return to_transform().rotation; }
    Vec3 scale() const { return to_transform().scale; }

    /// Unit vectors, whatever the scale.
    Vec3 right() const { return normalize_or(Vec3(matrix_[0]), axis_x); }
    Vec3 up() const { return normalize_or(Vec3(matrix_[1]), axis_y); }
    Vec3 back() const { return normalize_or(Vec3(matrix_[2]), axis_z); }
    Vec3 forward() const { return -back(); }

    Vec3 transform_point(Vec3 point) const { return veldra::transform_point(matrix_, point); }
    Vec3 transform_vector(Vec3 vector) const { return veldra::transform_vector(matrix_, vector); }

    friend GlobalTransform operator*(const GlobalTransform& parent, const Transform& child) {
        return GlobalTransform(parent.matrix_ * child.matrix());
    }
    bool operator==(const GlobalTransform&) const = default;

private:
    Mat4 matrix_{1.0f};
};

/// Radians: a roll about z, then a pitch about x, then a yaw about y, as `rotation_yxz` takes them.
struct EulerAngles {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;

    /// Looking straight up or down, the roll is given as zero.
    static EulerAngles of(Quat rotation);
    Quat rotation() const { return rotation_yxz(yaw, pitch, roll); }
};

} // namespace veldra
