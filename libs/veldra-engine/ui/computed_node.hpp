#pragma once

#include "veldra-base/math.hpp"

namespace veldra {

/// Whether a point lies in a rectangle whose corners are rounded, clockwise from the top left.
/// The right and bottom edges belong to the neighbour.
bool rounded_contains(const Rect& rect, Vec4 radii, Vec2 point);

/// The part of its target that a node's ancestors leave it, in physical pixels.
struct ClipRegion {
    Rect rect;
    /// The innermost clipping ancestor that has round corners, and their radii; all zero when there is none.
    Rect rounded;
    Vec4 radii{0.0f};

    bool contains(Vec2 point) const;
    bool operator==(const ClipRegion&) const = default;
};

/// Component: where a node ended up, in physical pixels from the top left of its target.
/// Written in `Stage::UiLayout` and marked only when it differs. All zero for a node that is not displayed.
struct ComputedNode {
    Vec2 center{0.0f};
    /// Of the border box, in whole pixels.
    Vec2 size{0.0f};
    /// How far children and padding reach, whether clipped or not.
    Vec2 content_size{0.0f};
    /// The cosine and sine of the rotation, the ancestors' included.
    Vec2 turn{1.0f, 0.0f};
    /// Clockwise from the top left.
    Vec4 radii{0.0f};
    /// Left, top, right, bottom.
    Vec4 border{0.0f};
    ClipRegion clip;
    /// Logical pixels for each physical one; it includes the interface scale.
    float inverse_scale = 1.0f;
    /// The `z` of the node, or of the nearest ancestor that has one.
    int layer = 0;
    /// Displayed and not hidden; it may still be clipped away or covered.
    bool visible = false;

    /// The border box, leaving any rotation aside.
    Rect rect() const { return Rect::from_center(center, size); }
    Rect logical_rect() const { return Rect::from_center(center * inverse_scale, logical_size()); }
    Vec2 logical_size() const { return size * inverse_scale; }

    bool is_upright() const { return turn == Vec2(1.0f, 0.0f); }

    /// The greatest useful `ScrollPosition::y`, in logical pixels.
    float max_scroll() const;

    /// A point of the target in pixels from the centre, along the node's own axes.
    Vec2 to_local(Vec2 point) const;

    /// Whether the point is on the node, minding its rotation, its corners and its clip.
    bool contains(Vec2 point) const;

    bool operator==(const ComputedNode&) const = default;
};

} // namespace veldra
