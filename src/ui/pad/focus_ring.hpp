// How the gamepad's focus is shown: a ring that glides to the focused button, and the button lit as if the pointer
// were on it. The mouse cursor hides while the gamepad is in use.
#pragma once

#include "base/prelude.hpp"
#include "ui/marks.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/scene/visibility.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-engine/ui/computed_node.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/window/window.hpp"

#include <optional>

namespace halvoria {

/// The one node of the focus ring.
struct FocusRing {};

/// Per second: how fast the ring closes in on a newly focused button; at 60 frames a second, 31 % a frame.
inline constexpr float ring_glide_rate = 22.0f;
/// Radians per second of the ring's pulse.
inline constexpr float ring_pulse_rate = 3.2f;
/// Logical pixels between a button's edge and the ring.
inline constexpr float ring_margin = 4.0f;

/// System, at start.
void spawn_focus_ring(Commands commands);

/// Where the ring is drawn while it glides.
struct RingGlide {
    std::optional<Rect> drawn{};
};

/// Where the ring is drawn in this frame: `last` moved towards `target`, after `seconds`.
Rect glide(const Rect& target, const std::optional<Rect>& last, float seconds);

/// System: shows the ring round the focus while the gamepad is in use, and hides the cursor meanwhile.
void show_focus_ring(const RealClock& clock, PadNav& pad, std::optional<Mut<Window>> window,
                     Query<const ComputedNode> nodes, Query<Mut<Style>, Mut<Visibility>, With<FocusRing>> rings,
                     Local<RingGlide> glide);

struct HighlightMemory {
    std::optional<Entity> lit{};
    bool pad_was_active = false;
};

using FocusButtons = Query<Entity, Mut<Style>, const OwnGround*, Has<Primary>, With<Action>>;

/// System: the focused button shows the pointer's hover look while the gamepad is in use.
void highlight_focus(const PadNav& pad, FocusButtons buttons, Local<HighlightMemory> memory);

} // namespace halvoria
