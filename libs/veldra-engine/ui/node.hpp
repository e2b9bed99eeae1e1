// What a node may carry besides its `Style` and `Text`, and the settings of the interface as a whole.
#pragma once

#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/ui/style.hpp"

#include <optional>

namespace veldra {

struct Image;

/// Component: a picture stretched over the inside of a node's border and cut by its corners.
/// A node that leaves its width or height automatic takes the picture's size and proportions.
struct ImageNode {
    using Requires = Required<Style>;

    /// Nothing is drawn while this is empty.
    Handle<Image> image{};
    Color tint = Color::white;
    /// The part that is shown, in the picture's pixels; left out, all of it.
    std::optional<Rect> source{};
    /// Fills the node with the picture in its own proportions, cut evenly where it sticks out, in place of `source`.
    /// The cut follows the node's size as laid out in the same frame.
    bool cover = false;

    bool operator==(const ImageNode&) const = default;
};

/// The centred part of a picture of `picture` pixels that fills a box of `box` size in the picture's proportions.
Rect cover_source(Vec2 picture, Vec2 box);

/// Component: how far the content of an `Overflow::Scroll` node is moved up. `UiBuilder` adds it to such a node.
struct ScrollPosition {
    /// Logical pixels; layout keeps it between 0 and `ComputedNode::max_scroll`.
    float y = 0.0f;
    /// The mouse wheel moves it while the pointer is over the node. Switch this off to scroll it yourself.
    bool follows_wheel = true;
};

/// Component of a root: the camera that draws it, and against whose target it is laid out.
struct UiTargetCamera {
    Entity camera;
};

/// Component of a camera: it draws the roots that name none. Without one, the last camera to draw to the window does.
struct DefaultUiCamera {};

/// Resource: multiplies every logical pixel, on top of the window's own scale factor.
struct UiScale {
    float factor = 1.0f;
};

} // namespace veldra
