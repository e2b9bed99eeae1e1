// The mouse over the interface. Observe the events with `On<PointerClick>` and the like; they are triggered in
// `Stage::Picking`, and enter and leave again after layout, so that a rebuilt screen never shows without its hover.
#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/ui/computed_node.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace veldra {

/// A button went down over the node. Positions are physical pixels.
struct PointerPress {
    static constexpr bool bubbles = true;
    MouseButton button = MouseButton::Left;
    Vec2 position{0.0f};
};

/// A button went down and up again on the node. A node that was rebuilt in the same place meanwhile counts as the same.
struct PointerClick {
    static constexpr bool bubbles = true;
    MouseButton button = MouseButton::Left;
    Vec2 position{0.0f};
};

/// The pointer moved, on the node or off it, with a button held that went down over the node.
struct PointerDrag {
    static constexpr bool bubbles = true;
    MouseButton button = MouseButton::Left;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
};

/// The pointer came onto the node or anything in it. Each node that this is news to gets its own event.
struct PointerEnter {};

/// The pointer is no longer on the node nor on anything in it.
struct PointerLeave {};

/// Component: tracks the pointer for systems that would rather look than listen. Marked only when it differs.
struct Hover {
    /// The pointer is on the node or on something in it.
    bool over = false;
    /// A button that went down there is still held.
    bool pressed = false;

    bool operator==(const Hover&) const = default;
};

/// Component: where the cursor is in relation to the node.
struct RelativeCursor {
    /// From -0.5 at the left and top edges to 0.5 at the right and bottom ones, and beyond outside the node.
    /// Nothing while the window has no cursor or the node no size.
    std::optional<Vec2> position{};

    bool operator==(const RelativeCursor&) const = default;
};

/// Resource: what the pointer is on.
struct UiPointer {
    /// The node that stops the pointer, then its ancestors.
    std::vector<Entity> hovered;

    bool over_interface() const { return !hovered.empty(); }
    bool is_over(Entity node) const { return std::ranges::find(hovered, node) != hovered.end(); }
};

/// Resource: the nodes that stop the pointer, back to front, as last laid out. It holds those of the window and of the
/// default interface camera, and of them only what is visible and not clipped away.
struct UiStack {
    struct Entry {
        Entity entity;
        ComputedNode node;
    };

    std::vector<Entry> entries;

    /// The front node at a point in physical pixels, or no entity.
    Entity node_at(Vec2 point) const;
};

} // namespace veldra
