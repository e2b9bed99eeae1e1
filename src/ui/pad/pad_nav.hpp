#pragma once

#include "base/action.hpp"
#include "base/prelude.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace halvoria {

/// The button that the gamepad is on, known by its action so that it is found again in a rebuilt screen.
struct FocusSlot {
    Action action;
    /// Logical pixels.
    Rect rect;
    /// The global z-index that the button stands in.
    int layer = 0;

    bool operator==(const FocusSlot&) const = default;
};

/// A direction of the d-pad or stick that is held, and when it moves the focus again.
struct HeldDirection {
    IVec2 direction{0};
    /// Real seconds.
    float next_at = 0.0f;

    bool operator==(const HeldDirection&) const = default;
};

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

    // What the navigation remembers between frames.

    /// Earlier focuses that went with their screen, newest last, with their centres.
    std::vector<std::pair<Action, Vec2>> history{};
    std::optional<HeldDirection> repeat{};
    /// Real seconds since when `focus` has been missing.
    std::optional<float> lost_since{};
    std::optional<FocusSlot> focus{};
    /// To be focused as soon as a button carrying it shows, such as the join button of a lobby just picked.
    std::optional<Action> wanted{};
    float wanted_since = 0.0f;
    /// A press while the focus was being looked for; it acts once the focus is found.
    bool pending_press = false;
    /// Escape was pressed for B, and is let go in the next frame.
    bool release_escape = false;
    /// The cursor was hidden because of the gamepad; it is shown again only then.
    bool cursor_hidden = false;
    /// `playstation` has been decided once.
    bool style_known = false;

    bool operator==(const PadNav&) const = default;
};

} // namespace halvoria
