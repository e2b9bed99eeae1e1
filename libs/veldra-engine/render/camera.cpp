/*
 * Builds a camera's projection and frustum, and converts between world points and logical pixels.
 * The frustum and `world_to_viewport` both go through `clip_from_world`, so they agree on what is
 * in view. `viewport_to_world` undoes the projection by hand, from the field of view and the
 * aspect ratio.
 */
#include "veldra-engine/render/camera.hpp"

namespace veldra {

Mat4 Projection::clip_from_view(float aspect_ratio) const {
    const float focal_length = 1 / std::tan(fov / 2);
    return {Vec4(focal_length / aspect_ratio, 0, 0, 0), Vec4(0, focal_length, 0, 0), Vec4(0, 0, 0, -1),
            Vec4(0, 0, near_plane, 0)};
}

float Camera::aspect_ratio() const {
    // Before the target is measured its size is zero; at least one pixel a side keeps the ratio
    // finite.
    const Vec2 size = glm::max(Vec2(target_size), 1.0f);
    return size.x / size.y;
}

Mat4 Camera::clip_from_world(const GlobalTransform& place) const {
    return projection.clip_from_view(aspect_ratio()) * place.inverse_matrix();
}

Frustum Camera::frustum(const GlobalTransform& place) const {
    const Vec3 back = place.back();
    // The normal points backwards, so a point d ahead of the camera scores `far_plane` - d and is
    // inside up to that distance.
    return Frustum::from_clip(clip_from_world(place),
                              Vec4(back, projection.far_plane - dot(back, place.translation())));
}

std::optional<Vec2> Camera::world_to_viewport(const GlobalTransform& place, Vec3 point) const {
    const Vec4 clip = clip_from_world(place) * Vec4(point, 1);
    // The projection sets w to -z in view space, so `clip.w` is the distance ahead of the camera.
    if (target_size.x == 0 || !is_finite(clip) || clip.w < projection.near_plane) return std::nullopt;
    return (Vec2(clip.x, -clip.y) / clip.w * 0.5f + 0.5f) * logical_size();
}

std::optional<Ray> Camera::viewport_to_world(const GlobalTransform& place, Vec2 point) const {
    // A size of zero leaves no finite number here, and `try_normalize` then yields no direction.
    const Vec2 centered = point / logical_size() * 2.0f - 1.0f;
    const Vec3 in_view(Vec2(centered.x * aspect_ratio(), -centered.y) * std::tan(projection.fov / 2), -1);
    const auto direction = try_normalize(place.transform_vector(in_view));
    if (!direction) return std::nullopt;
    // `in_view` has a depth of exactly 1, so scaling it by `near_plane` puts the origin on that
    // plane.
    return Ray{place.transform_point(in_view * projection.near_plane), *direction};
}

} // namespace veldra
