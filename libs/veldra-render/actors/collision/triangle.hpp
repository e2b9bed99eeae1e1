#pragma once

#include "veldra-base/math.hpp"

#include <optional>

namespace veldra::render {

/// Both faces count, so the order of the corners means nothing.
struct Triangle {
    Vec3 a;
    Vec3 b;
    Vec3 c;

    Aabb bounds() const { return {glm::min(glm::min(a, b), c), glm::max(glm::max(a, b), c)}; }
    /// Nothing for a degenerate triangle.
    std::optional<Vec3> normal() const { return try_normalize(cross(b - a, c - a)); }
    float area() const { return 0.5f * length(cross(b - a, c - a)); }

    Triangle transformed(const Mat4& matrix) const {
        return {transform_point(matrix, a), transform_point(matrix, b), transform_point(matrix, c)};
    }

    bool operator==(const Triangle&) const = default;
};

/// The fraction of the way from `from` to `to` at which that segment meets the triangle.
std::optional<float> segment_triangle_hit(const Triangle& triangle, Vec3 from, Vec3 to);

/// Whether it is tilted less than 60 degrees. A ceiling is walkable too.
bool is_walkable(const Triangle& triangle);

/// The height of the triangle over a ground point. A hair's breadth beyond the edges counts, which closes seams.
std::optional<float> height_over(const Triangle& triangle, Vec2 point);

/// A triangle seen from above, for its heights over several ground points: `height_over` for each, with what does not
/// depend on the point worked out once.
class Footing {
public:
    /// In barycentric weight.
    static constexpr float edge_tolerance = 0.002f;

    /// Nothing for a triangle that covers no ground, standing upright or degenerate.
    static std::optional<Footing> of(const Triangle& triangle);

    std::optional<float> height_at(Vec2 point) const {
        const Vec2 offset = point - corner_;
        const float weight_a = perp_dot(offset, to_b_) / determinant_;
        const float weight_b = perp_dot(to_a_, offset) / determinant_;
        const float weight_c = 1.0f - weight_a - weight_b;
        if (!(weight_a >= -edge_tolerance && weight_b >= -edge_tolerance && weight_c >= -edge_tolerance))
            return std::nullopt;
        // Summed from one corner, so that a level floor has exactly one height.
        return corner_height_ + weight_a * rise_to_a_ + weight_b * rise_to_b_;
    }

private:
    /// From the third corner, on the ground, to the other two.
    Vec2 corner_;
    Vec2 to_a_;
    Vec2 to_b_;
    float determinant_ = 0.0f;
    float corner_height_ = 0.0f;
    float rise_to_a_ = 0.0f;
    float rise_to_b_ = 0.0f;
};

/// `height_over` for a walkable triangle.
std::optional<float> walkable_height(const Triangle& triangle, Vec2 point);

/// The two rays, at the knee and at the head, with which a moving body feels for walls.
class WallProbe {
public:
    /// Height above the feet of the upper ray.
    static constexpr float head_height = 1.5f;

    /// Looks `margin` beyond `to`. Nothing for a body that hardly moves.
    static std::optional<WallProbe> along(Vec3 from, Vec3 to, float margin, float knee_height);

    /// The box around both rays.
    Aabb bounds() const;

    /// If the triangle is a wall that either ray meets: its horizontal normal, facing the body.
    std::optional<Vec3> wall_normal(const Triangle& triangle) const;

private:
    Vec3 knee_;
    Vec3 head_;
    Vec3 reach_;
};

} // namespace veldra::render
