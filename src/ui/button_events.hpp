// How buttons answer the pointer: a click raises the button's `Action`, and the button lights up while the pointer
// is on it. `UiPlugin` registers these.
#pragma once

#include "base/action.hpp"
#include "base/prelude.hpp"
#include "ui/marks.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ecs/observer.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-engine/ui/style.hpp"

namespace halvoria {

/// Observer: the innermost node with an `Action` on the clicked path raises it, once, whatever the mouse button.
void click_to_action(On<PointerClick> click, Query<const Action> buttons, Query<const ChildOf> parents,
                     UiActions& actions, Commands commands);

using HoverButtons = Query<Mut<Style>, const OwnGround*, Has<Primary>, With<Action>>;

/// Observer. While the gamepad is in use, the pointer changes nothing.
void hover_enter(On<PointerEnter> enter, HoverButtons buttons, const PadNav* pad);

/// Observer. The button with the gamepad focus keeps its look.
void hover_leave(On<PointerLeave> leave, HoverButtons buttons, const PadNav* pad);

/// Whether a button shows its lit colour: the one with the gamepad focus while the gamepad is in use, else the one
/// under the pointer.
bool is_lit(const PadNav* pad, Entity node, bool pointer_over);

/// A screen that changes the colours of an `OwnGround` sees the new one at once, even under the pointer.
void follow_own_ground(Query<Entity, Mut<Style>, const OwnGround, Changed<OwnGround>> grounds, const UiPointer& pointer,
                       const PadNav* pad);

} // namespace halvoria
