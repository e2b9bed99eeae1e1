// The gamepad drives every screen through its buttons: the d-pad and left stick move a focus from button to button,
// A presses the focused one, and B is the Escape key.
#pragma once

#include "base/action.hpp"
#include "base/pause_menu.hpp"
#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "ui/marks.hpp"
#include "ui/pad/focus_rules.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/input/gamepad.hpp"
#include "veldra-engine/input/keyboard.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-engine/ui/pointer.hpp"

#include <string>
#include <vector>

namespace halvoria {

using PadButtons = Query<Entity, const Action, const ComputedNode, Has<Primary>, Has<Preferred>>;
using AsideNodes = Query<Entity, With<Aside>>;

/// The buttons that the gamepad can reach, in spawn order. `trace`, when given, gets one word per button on why it
/// is or is not one: "Start=ok", "Quit=hidden", "Menu=nothing", "Again=under 12v1".
std::vector<PadCandidate> pad_candidates(const PadButtons& buttons, const UiStack& stack,
                                         const Query<const ChildOf>& parents, const AsideNodes& asides,
                                         std::vector<std::string>* trace = nullptr);

/// System, in `PreUpdate` after the input: works out the device in use, and moves and presses the focus in the
/// menus, on the results and in the pause overlay. What it handles is taken from the gamepads' presses.
void navigate_pad(const RealClock& clock, const State<Phase>& phase, const race::PauseMenu* pause, Keyboard& keys,
                  const MouseButtons& mouse, const MouseMotion& motion, const UiStack& stack, PadButtons buttons,
                  Query<const ChildOf> parents, AsideNodes asides, Query<Gamepad> pads, PadNav& nav, UiActions& actions,
                  Commands commands);

} // namespace halvoria
