/*
 * Finds the node under the cursor and turns mouse motion, buttons and wheel into events, scrolling
 * and hover state. The search walks `UiStack` from its end, so that the front node wins, and
 * leaves the path in `UiPointer`. The later steps read that path and so must run after it. Held
 * presses stay in `HeldButtons` between frames, which lets drags reach the pressed node after the
 * pointer has left it.
 */
#include "veldra-engine/ui/picking.hpp"

#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/window/window.hpp"

namespace veldra {

Entity UiStack::node_at(Vec2 point) const {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->node.contains(point)) return entry->entity;
    }
    return {};
}

namespace ui {
namespace {

/// Logical pixels that one notch of the wheel scrolls.
constexpr float wheel_line = 68.0f;

constexpr MouseButton all_buttons[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle, MouseButton::Back,
                                       MouseButton::Forward};

bool holds(const std::vector<Entity>& path, Entity node) {
    return std::ranges::find(path, node) != path.end();
}

/// What the last search for the hovered node started from.
struct LastSearch {
    std::optional<Vec2> cursor;
};

void find_hovered(const Window& window, Ref<UiStack> stack, Query<const ChildOf> parents, Mut<UiPointer> pointer,
                  Local<LastSearch> last, Commands commands) {
    const std::optional<Vec2> cursor = window.cursor.locked ? std::nullopt : window.cursor_position;
    // The exchange comes first so that the cursor is remembered even when a changed stack forces
    // the search.
    if (std::exchange(last->cursor, cursor) == cursor && !stack.is_changed()) return;

    std::vector<Entity> path;
    if (const Entity node = cursor ? stack->node_at(*cursor) : Entity{}) {
        path = ancestors(parents, node);
        path.insert(path.begin(), node);
    }
    // An equal path returns before `edit`, leaving the pointer untouched. Nodes in both paths hear
    // nothing: from {a, panel} to {b, panel}, a gets a leave and b an enter.
    if (path == pointer->hovered) return;
    for (const Entity node : pointer->hovered) {
        if (!holds(path, node)) commands.trigger(PointerLeave{}, node);
    }
    for (const Entity node : path) {
        if (!pointer->is_over(node)) commands.trigger(PointerEnter{}, node);
    }
    pointer.edit().hovered = std::move(path);
}

/// Screens are rebuilt whole at any time; a press passes to the node that has taken the place of the pressed one.
void hand_presses_on(HeldButtons& held, const UiPointer& pointer, Query<const ComputedNode> nodes) {
    const ComputedNode* hovered = pointer.over_interface() ? nodes.get(pointer.hovered.front()) : nullptr;
    for (HeldButtons::Press& press : held.presses) {
        // The old node must be gone and the hovered one have exactly its rectangle; a successor
        // that moved or changed size does not inherit the press.
        if (hovered && !nodes.contains(press.path.front()) && hovered->rect() == press.place)
            press.path = pointer.hovered;
    }
}

void report_buttons(const Window& window, const MouseButtons& buttons, const UiPointer& pointer, HeldButtons& held,
                    Query<const ComputedNode> nodes, Commands commands) {
    for (HeldButtons::Press& press : held.presses) {
        // Without a cursor the last position stands in, so the delta is zero and no drag is sent.
        const Vec2 cursor = window.cursor_position.value_or(press.cursor);
        const Vec2 delta = cursor - std::exchange(press.cursor, cursor);
        if (delta != Vec2(0.0f)) commands.trigger(PointerDrag{press.button, cursor, delta}, press.path.front());
    }

    // Clicks only if the button was released in this frame with the pointer on the pressed node or
    // something in it; otherwise the press is dropped without an event.
    const auto end_press = [&](MouseButton button) {
        const auto press = std::ranges::find(held.presses, button, &HeldButtons::Press::button);
        if (press == held.presses.end()) return;
        if (buttons.just_released(button) && pointer.is_over(press->path.front())) {
            commands.trigger(PointerClick{button, press->cursor}, press->path.front());
        }
        held.presses.erase(press);
    };
    const ComputedNode* hovered = pointer.over_interface() ? nodes.get(pointer.hovered.front()) : nullptr;
    for (const MouseButton button : all_buttons) {
        // In a slow frame a button may go up and down again, or down and up again.
        if (buttons.just_released(button)) end_press(button);
        // A button that went down beside the interface starts no press, and so gives no click
        // later. Down and up in one frame presses here and clicks below; up and down ends the old
        // press above and leaves the new one held.
        if (buttons.just_pressed(button) && hovered && window.cursor_position) {
            held.presses.push_back({button, pointer.hovered, hovered->rect(), *window.cursor_position});
            commands.trigger(PointerPress{button, *window.cursor_position}, pointer.hovered.front());
        }
        if (!buttons.pressed(button)) end_press(button);
    }
}

void scroll_with_wheel(const MouseScroll& wheel, const UiPointer& pointer,
                       Query<Mut<ScrollPosition>, const ComputedNode> lists) {
    if (wheel.delta.y == 0.0f) return;
    // Innermost first: the first node that follows the wheel and has something to scroll takes the
    // whole movement, even at its end. A delta of 1 lowers `y` by 68 in lines, by 1 in pixels.
    for (const Entity entity : pointer.hovered) {
        const auto list = lists.get(entity);
        if (!list) continue;
        auto [scroll, node] = *list;
        if (!scroll->follows_wheel || node.max_scroll() <= 0.0f) continue;
        scroll.edit().y -= wheel.delta.y * (wheel.unit == ScrollUnit::Line ? wheel_line : 1.0f);
        return;
    }
}

void track_hover(Query<Entity, Mut<Hover>> nodes, const UiPointer& pointer, const HeldButtons& held) {
    for (auto [entity, hover] : nodes) {
        const Entity node = entity;
        const auto presses_node = [node](const HeldButtons::Press& press) { return holds(press.path, node); };
        hover.set({.over = pointer.is_over(node), .pressed = std::ranges::any_of(held.presses, presses_node)});
    }
}

void track_relative_cursor(Query<Mut<RelativeCursor>, const ComputedNode> nodes, const Window& window) {
    for (auto [relative, node] : nodes) {
        // An empty node is left out because its size is the divisor below. At a width of 200, a
        // cursor 50 right of the centre gives 0.25.
        const bool known = window.cursor_position && !node.rect().empty();
        relative.set({known ? std::optional(node.to_local(*window.cursor_position) / node.size) : std::nullopt});
    }
}

} // namespace

Systems hover_systems() {
    // Presses are handed on before `track_hover`, so a rebuilt node shows as pressed at once.
    return chain(find_hovered, hand_presses_on, track_hover, track_relative_cursor);
}

Systems pointer_systems() {
    // `track_hover` comes last to see the presses that began or ended in this frame.
    return chain(track_relative_cursor, find_hovered, report_buttons, scroll_with_wheel, track_hover);
}

} // namespace ui
} // namespace veldra
