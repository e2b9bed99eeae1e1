#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/render/color.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace veldra {

/// Resource: lines in the world that last for one frame. They are two pixels wide, unlit, hidden by what stands in
/// front of them, and seen by the cameras of render layer 0.
class Gizmos {
public:
    struct Segment {
        Vec3 from;
        Vec3 to;
        /// In linear light.
        Vec4 color;
    };

    void line(Vec3 from, Vec3 to, Color color);

    /// Joins each point to the next.
    void line_strip(std::span<const Vec3> points, Color color);

    /// An outline in the x-y plane of `rotation`.
    void ellipse(Vec3 center, Quat rotation, Vec2 radii, Color color, std::uint32_t segments = 32);
    void circle(Vec3 center, Quat rotation, float radius, Color color, std::uint32_t segments = 32);

    /// A circle that lies flat, as on the ground.
    void level_circle(Vec3 center, float radius, Color color, std::uint32_t segments = 32);

    /// What this frame has drawn so far.
    std::span<const Segment> segments() const { return segments_; }
    void clear() { segments_.clear(); }

private:
    std::vector<Segment> segments_;
};

} // namespace veldra
