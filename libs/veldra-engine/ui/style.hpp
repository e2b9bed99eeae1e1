#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/component.hpp"
#include "veldra-engine/render/color.hpp"
#include "veldra-engine/scene/visibility.hpp"
#include "veldra-engine/ui/computed_node.hpp"
#include "veldra-engine/ui/gradient.hpp"
#include "veldra-engine/ui/length.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace veldra {

/// A line around a node, `offset` pixels outside its border. It takes no room.
struct Outline {
    float width = 0.0f;
    float offset = 0.0f;
    Color color = Color::transparent;

    bool operator==(const Outline&) const = default;
};

/// A blurred copy of a node's shape beneath it; it shows through a translucent fill.
struct BoxShadow {
    Vec2 offset{0.0f};
    /// As in CSS, twice the standard deviation.
    float blur = 0.0f;
    float spread = 0.0f;
    Color color = Color::transparent;

    bool operator==(const BoxShadow&) const = default;
};

/// Whether the pointer stops at a node. It says nothing of the node's children.
enum class Pick : std::uint8_t {
    /// `Ignore` for a text without a fill, `Block` for all else.
    Auto,
    Block,
    Ignore,
};

/// Component: makes an entity an interface node, and says how it is laid out and painted.
///
/// Layout is CSS flexbox with border-box sizes, and bare numbers are logical pixels. Initialisers must keep the order
/// of the fields: place, size, as a child, as a parent, box, paint, stacking. Write any field at any time: only a real
/// difference costs anything, and only one above `fill` costs a layout.
struct Style {
    using Requires = Required<ComputedNode, Visibility>;

    /// False takes the node and all in it out of layout and picture. (`Visibility::Hidden` keeps its room.)
    bool display = true;
    /// Out of the flow, placed by its insets against the inside of the parent's border.
    bool absolute = false;
    Length left{};
    Length top{};
    Length right{};
    Length bottom{};

    Length width{};
    Length height{};
    /// Left automatic, a node does not shrink below its content.
    Length min_width{};
    Length min_height{};
    Length max_width{};
    Length max_height{};
    /// Width over height; 0 for none.
    float aspect_ratio = 0.0f;

    float grow = 0.0f;
    float shrink = 1.0f;
    Length basis{};
    Align align_self = Align::Auto;

    FlexDirection direction = FlexDirection::Row;
    bool wrap = false;
    /// The children across the direction of flow.
    Align align = Align::Stretch;
    /// The children along it.
    Justify justify = Justify::Start;
    /// The lines of a node that wraps.
    Justify align_lines = Justify::Stretch;
    Gap gap{};

    Edges margin{};
    Edges padding{};
    Edges border{};
    Corners radius{};
    Overflow overflow = Overflow::Visible;

    Color fill = Color::transparent;
    /// Painted over the fill, the last on top.
    std::vector<Gradient> gradients{};
    Color border_color = Color::transparent;
    Outline outline{};
    BoxShadow shadow{};
    /// Moves the node and its children after layout.
    Vec2 translation{0.0f};
    /// Turns them about the node's centre: radians, clockwise.
    float rotation = 0.0f;

    /// Lifts the node out of its parent's painting order, to stand among the roots, which are at 0.
    /// Higher is in front; of equals, the one spawned later.
    std::optional<int> z{};
    Pick pick = Pick::Auto;

    bool operator==(const Style&) const = default;
};

} // namespace veldra
