/*
 * Turns clicks on nodes with an Action into pushed actions, and pointer movement into button
 * looks. An active pad takes precedence over the pointer: the node it focuses is the lit one, and
 * hovering lights nothing until the pad is inactive again.
 */
#include "ui/button_events.hpp"

#include "ui/button_looks.hpp"

namespace halvoria {
namespace {

bool pad_in_use(const PadNav* pad) {
    return pad && pad->active;
}

bool has_pad_focus(const PadNav* pad, Entity node) {
    return pad_in_use(pad) && pad->focused_node == node;
}

/// Whether a node below `node` on the path from `origin` carries an action of its own.
bool inner_button_on_path(Entity origin, Entity node, const Query<const Action>& buttons,
                          const Query<const ChildOf>& parents) {
    // Climbs from the clicked node towards the button and stops before testing the button itself,
    // so a click directly on it finds nothing in between.
    for (Entity at = origin; at != node;) {
        if (buttons.contains(at)) return true;
        const ChildOf* parent = parents.get(at);
        if (!parent) return false;
        at = parent->parent;
    }
    return false;
}

// Nodes that HoverButtons does not match are passed over. The look is worked out from the current
// style.
void show(HoverButtons& buttons, Entity node, Style (*look)(Style, ButtonKind)) {
    const auto button = buttons.get(node);
    if (!button) return;
    auto [style, own, primary] = *button;
    style.set(look(*style, {.primary = primary, .own = own}));
}

} // namespace

void click_to_action(On<PointerClick> click, Query<const Action> buttons, Query<const ChildOf> parents,
                     UiActions& actions, Commands commands) {
    const Action* action = buttons.get(click.entity());
    // With a button inside a clickable card, a click on the inner one is ignored when handled for
    // the card, so one click does not push both actions.
    if (!action || inner_button_on_path(click.origin(), click.entity(), buttons, parents)) return;
    push_action(*action, actions, commands);
}

void hover_enter(On<PointerEnter> enter, HoverButtons buttons, const PadNav* pad) {
    if (pad_in_use(pad)) return;
    show(buttons, enter.entity(), focus_look);
}

// Unlike entering, leaving still counts while a pad is active: a node lit by the pointer before
// the pad took over has to return to rest, unless the pad now focuses it.
void hover_leave(On<PointerLeave> leave, HoverButtons buttons, const PadNav* pad) {
    if (has_pad_focus(pad, leave.entity())) return;
    show(buttons, leave.entity(), rest_look);
}

bool is_lit(const PadNav* pad, Entity node, bool pointer_over) {
    return pad_in_use(pad) ? has_pad_focus(pad, node) : pointer_over;
}

// Visits only nodes whose OwnGround changed, so a button already under the pointer or focus takes
// its new colour without a fresh enter event.
void follow_own_ground(Query<Entity, Mut<Style>, const OwnGround, Changed<OwnGround>> grounds, const UiPointer& pointer,
                       const PadNav* pad) {
    for (auto [entity, style, own] : grounds) {
        // The fill is compared first so that the style is opened for editing only when it really
        // differs.
        if (const Color fill = is_lit(pad, entity, pointer.is_over(entity)) ? own.hover : own.rest; style->fill != fill)
            style.edit().fill = fill;
    }
}

} // namespace halvoria
