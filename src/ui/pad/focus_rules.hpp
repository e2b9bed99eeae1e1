// Where the gamepad focus goes: the rules of the navigation, on plain rectangles.
#pragma once

#include "base/action.hpp"
#include "base/prelude.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstddef>
#include <optional>
#include <span>

namespace halvoria {

/// A button that the gamepad can reach in this frame: visible, laid out and not covered at its centre.
struct PadCandidate {
    /// Logical pixels.
    Rect rect;
    Action action;
    Entity node;
    int layer = 0;
    bool primary = false;
    bool preferred = false;
    /// Within an `Aside`.
    bool aside = false;
};

/// How long a vanished focus is waited for before another takes its place. A screen rebuilt within it keeps it.
inline constexpr float focus_grace = 0.3f;
/// How long a `PadNav::wanted` action is waited for.
inline constexpr float wanted_timeout = 1.5f;
inline constexpr std::size_t history_length = 8;
/// Logical pixels: a button that stands within this of a vanished one, at about its size, is the same with a new
/// action.
inline constexpr float look_alike_distance = 12.0f;
/// Of the vanished button's larger side.
inline constexpr float look_alike_size_tolerance = 0.3f;
/// Logical pixels: buttons whose tops lie within one row count as side by side when the first focus is placed.
inline constexpr float focus_row_height = 24.0f;
/// A held direction moves once, again after the first delay, then at every interval.
inline constexpr float first_repeat_delay = 0.38f;
inline constexpr float repeat_interval = 0.11f;

/// The candidate carrying exactly `action` whose centre is nearest to `point`; of equals, the earlier.
std::optional<std::size_t> nearest_with(std::span<const PadCandidate> candidates, const Action& action, Vec2 point);

/// Where the focus starts on a screen: in the front layer, the top left `Primary`, else `Preferred`, else any button.
/// Buttons aside count only when there are no others, or when they are `Primary`: a notice that asks a question.
std::optional<std::size_t> first_focus(std::span<const PadCandidate> candidates);

/// The same button after its action changed, such as a switch that was flipped.
std::optional<std::size_t> look_alike(std::span<const PadCandidate> candidates, const FocusSlot& lost);

/// The nearest candidate in that direction (screen y grows downwards), other than `from` itself.
std::optional<std::size_t> next_in_direction(std::span<const PadCandidate> candidates, const PadCandidate& from,
                                             IVec2 direction);

/// A stick's direction on screen, or none when it lies within the dead zone. Diagonals count as vertical.
std::optional<IVec2> stick_direction(Vec2 stick);

/// What to focus next after activating `action`: the join button of a lobby that was picked, and so on.
std::optional<Action> wanted_after(const Action& action);

/// Remembers a focus that went away, keeping the newest few.
void remember(std::vector<std::pair<Action, Vec2>>& history, const FocusSlot& gone);

} // namespace halvoria
