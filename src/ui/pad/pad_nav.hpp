#pragma once

#include "shell/prelude.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <optional>

namespace halvoria {

/// Resource: the device in use, and the button that the gamepad is on. Written in `PreUpdate`.
///
/// Screens need not know of it: any node with an `Action` can be reached and pressed, and B arrives as Escape.
struct PadNav {
    /// The gamepad was used more recently than mouse and keyboard.
    bool active = false;
    /// Buttons go by their PlayStation names.
    bool playstation = false;
    std::optional<Entity> focused_node{};
    /// The place of `focused_node`, in logical pixels.
    std::optional<Rect> ring{};

    bool operator==(const PadNav&) const = default;
};

} // namespace halvoria
