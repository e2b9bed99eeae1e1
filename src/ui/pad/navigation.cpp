/*
 * Runs the gamepad focus once a frame, with `PadNav` holding what must last between frames.
 * `navigate_pad` notes the device in use, turns B into Escape, lists the reachable buttons, finds
 * the focus among them, moves it, presses it, and finally publishes the focused node and the
 * ring's rectangle. The focus is remembered by action, rectangle and layer rather than by entity,
 * so it survives a screen that is rebuilt with new nodes. Indices into the candidates hold for one
 * frame only.
 */
#include "ui/pad/navigation.hpp"

#include "ui/pad/glyphs.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"

#include <fmt/format.h>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::pad"};

/// Logical pixels of mouse travel in one frame that count as the mouse being used; a desk that shakes moves less.
constexpr float mouse_motion_threshold = 3.0f;
/// Of a stick's full travel: further counts as the gamepad being used.
constexpr float stick_use_threshold = 0.55f;
constexpr std::uint16_t sony_vendor_id = 0x054C;
/// A node must be larger than this in both directions, in physical pixels, to be reached or to cover another.
constexpr float least_node_size = 1.0f;

using enum GamepadButton;

// Screen y grows downwards, so up is -1. The order matters when several are held: see
// `held_direction`.
constexpr std::pair<GamepadButton, IVec2> dpad_directions[] = {
    {DPadUp, {0, -1}}, {DPadDown, {0, 1}}, {DPadLeft, {-1, 0}}, {DPadRight, {1, 0}}};

// The clip test drops nodes that lie wholly outside their clip rectangle, such as a row scrolled
// out of a list.
bool is_shown(const ComputedNode& node) {
    return node.visible && node.size.x > least_node_size && node.size.y > least_node_size &&
           !node.rect().intersection(node.clip.rect).empty();
}

/// Whether `node` or one of the nodes that it lies in is one that `wanted` picks.
template <class Wanted>
bool found_upwards(Entity node, const Query<const ChildOf>& parents, Wanted wanted) {
    for (Entity at = node;;) {
        if (wanted(at)) return true;
        // The search starts at the node itself and ends at the root, which has no `ChildOf`.
        const ChildOf* parent = parents.get(at);
        if (!parent) return false;
        at = parent->parent;
    }
}

// A button's own label is usually in front of it, so the label has to count as the button.
bool is_within(Entity node, Entity button, const Query<const ChildOf>& parents) {
    return found_upwards(node, parents, [&](Entity at) { return at == button; });
}

bool stands_aside(Entity button, const Query<const ChildOf>& parents, const AsideNodes& asides) {
    return found_upwards(button, parents, [&](Entity at) { return asides.contains(at); });
}

/// The front node that stops the pointer at a point, as the pointer would find it.
Entity front_node_at(const UiStack& stack, Vec2 point) {
    // The entries are walked from the end because the front node is the last one. With no hit, the
    // null entity returned is what `pad_candidates` tests for.
    for (auto entry = stack.entries.rbegin(); entry != stack.entries.rend(); ++entry) {
        if (is_shown(entry->node) && entry->node.contains(point)) return entry->entity;
    }
    return {};
}

// Clears the presses on every gamepad, matching `any_pad_just_pressed`, which accepts a press from
// any of them.
void forget_presses(const Query<Gamepad>& pads, std::initializer_list<GamepadButton> buttons) {
    for (auto [pad] : pads) {
        for (const GamepadButton button : buttons)
            pad.buttons.clear_just_pressed(button);
    }
}

bool is_sony(const Gamepad& pad) {
    return pad.vendor_id == sony_vendor_id;
}

/// Steps 2 to 5: which device the player uses, and how the gamepad's buttons are named.
void note_device(PadNav& nav, const Query<Gamepad>& pads, const Keyboard& keys, const MouseButtons& mouse,
                 const MouseMotion& motion) {
    // Only a button press picks the gamepad that decides the names; moving a stick makes the
    // gamepad active but leaves the names alone.
    const Gamepad* pressed_pad = nullptr;
    bool pad_used = false;
    for (auto [pad] : pads.in_spawn_order()) {
        if (pad.buttons.any_just_pressed() && !pressed_pad) pressed_pad = &pad;
        pad_used |= pad.buttons.any_just_pressed() || length(pad.left_stick()) > stick_use_threshold ||
                    length(pad.right_stick()) > stick_use_threshold;
    }
    const bool desk_used =
        length(motion.delta) > mouse_motion_threshold || mouse.any_just_pressed() || keys.any_just_pressed();
    // In a frame with both, the gamepad wins.
    if (desk_used || pad_used) nav.active = pad_used;
    if (pressed_pad) {
        nav.playstation = is_sony(*pressed_pad);
        nav.style_known = true;
    }
    // Before the first press, the first gamepad found gives the names. After that only a press
    // changes them.
    if (!nav.style_known) {
        if (const auto first = pads.first()) {
            nav.playstation = is_sony(*first);
            nav.style_known = true;
        }
    }
}

// `pause` may be null. The editor is not listed: there B still acts as Escape, but no focus moves.
bool navigation_enabled(Phase phase, const race::PauseMenu* pause) {
    return phase == Phase::Loading || phase == Phase::Title || phase == Phase::Results || (pause && pause->open);
}

// The d-pad goes before any stick. Of several held d-pad buttons the last one checked wins: up and
// right together give right.
std::optional<IVec2> held_direction(const Query<Gamepad>& pads) {
    std::optional<IVec2> direction;
    for (auto [pad] : pads) {
        for (const auto& [button, towards] : dpad_directions) {
            if (pad.pressed(button)) direction = towards;
        }
    }
    if (direction) return direction;
    for (auto [pad] : pads) {
        if (const auto stick = stick_direction(pad.left_stick())) return stick;
    }
    return std::nullopt;
}

/// Whether a held direction moves the focus in this frame: at once, then after a delay, then at every interval.
bool repeat_fires(PadNav& nav, std::optional<IVec2> direction, float now) {
    // Held from 0 s, a direction fires at 0, 0.38, 0.49 and 0.60 s, each at the first frame that
    // reaches the time. Letting go resets this, so the next push fires at once.
    if (!direction) {
        nav.repeat.reset();
        return false;
    }
    if (nav.repeat && nav.repeat->direction == *direction) {
        if (now < nav.repeat->next_at) return false;
        // Counted from `now`, not from the missed time, so a slow frame is not followed by a burst
        // of moves.
        nav.repeat->next_at = now + repeat_interval;
        return true;
    }
    nav.repeat = HeldDirection{*direction, now + first_repeat_delay};
    return true;
}

FocusSlot slot_of(const PadCandidate& candidate) {
    return {candidate.action, candidate.rect, candidate.layer};
}

/// The focused candidate of this frame, or none while a vanished focus is waited for.
struct Found {
    // An index into this frame's candidates; empty while waiting, and also when there are no
    // candidates.
    std::optional<std::size_t> focused;
    bool waiting = false;
};

/// Steps 11 to 13: finds the focus again, or what takes its place.
Found find_focus(PadNav& nav, std::span<const PadCandidate> candidates, float now) {
    // A wanted button takes the focus even if the old one is still there. With several matches,
    // the one nearest the screen's origin wins; until one appears, the old focus carries on.
    if (nav.wanted) {
        if (const auto wanted = nearest_with(candidates, *nav.wanted, Vec2(0.0f))) {
            nav.focus = slot_of(candidates[*wanted]);
            nav.wanted.reset();
        } else if (now - nav.wanted_since > wanted_timeout) {
            nav.wanted.reset();
        }
    }
    if (nav.focus) {
        // Several buttons may carry the same action, so the last known place decides. Storing the
        // slot again lets the focus follow a button that moves.
        if (const auto again = nearest_with(candidates, nav.focus->action, nav.focus->rect.center())) {
            nav.focus = slot_of(candidates[*again]);
            nav.lost_since.reset();
            return {again};
        }
    }
    // Set only in the first frame of the loss, so the wait is measured from there: lost at 10.0 s,
    // the focus is waited for until 10.3 s. Without a remembered focus there is no wait.
    if (!nav.lost_since) nav.lost_since = now;
    if (nav.focus && now - *nav.lost_since < focus_grace) return {.waiting = true};

    // Newest first, so closing a dialog leads back to the button focused before it, if that button
    // is reachable again.
    for (auto entry = nav.history.rbegin(); entry != nav.history.rend(); ++entry) {
        const auto back = nearest_with(candidates, entry->first, entry->second);
        if (!back) continue;
        // `std::next(entry).base()` is the forward iterator to the element that `entry` refers to;
        // `entry.base()` would be one past it. The erase invalidates `entry`, so the loop must end
        // here.
        nav.history.erase(std::next(entry).base());
        nav.focus = slot_of(candidates[*back]);
        nav.lost_since.reset();
        return {back};
    }
    if (nav.focus) {
        if (const auto same = look_alike(candidates, *nav.focus)) {
            nav.focus = slot_of(candidates[*same]);
            return {same};
        }
        // A focus enters the history only once the wait is over and nothing has replaced it.
        remember(nav.history, *nav.focus);
        nav.focus.reset();
    }
    // Placed afresh every frame, until a move or a press makes it the remembered focus.
    return {first_focus(candidates)};
}

// "want" prints `nav.focus`, which is empty while `first_focus` places the focus, even though a
// button is shown as focused.
void log_focus(const PadNav& nav, const PadCandidate* focused, float now) {
    logger.info("pad focus: {} at {} (want {}, before {}, t {:.2f})",
                focused ? debug_text(focused->action) : std::string("None"),
                focused ? debug_text(focused->rect.center()) : std::string("None"),
                debug_text(nav.focus ? std::optional(nav.focus->action) : std::nullopt), debug_text(nav.history), now);
}

} // namespace

std::vector<PadCandidate> pad_candidates(const PadButtons& buttons, const UiStack& stack,
                                         const Query<const ChildOf>& parents, const AsideNodes& asides,
                                         std::vector<std::string>* trace) {
    std::vector<PadCandidate> candidates;
    // Spawn order keeps the choice steady: the focus rules settle ties in favour of the earlier
    // candidate.
    for (auto [entity, action, node, primary, preferred] : buttons.in_spawn_order()) {
        const auto note = [&](std::string_view status) {
            if (trace) trace->push_back(fmt::format("{}={}", to_string(action), status));
        };
        if (!is_shown(node)) {
            note("hidden");
            continue;
        }
        // Only the centre is tested: a button whose edge is covered stays reachable, one with a
        // panel over its centre does not.
        const Entity front = front_node_at(stack, node.center);
        if (!front) {
            note("nothing");
            continue;
        }
        if (!is_within(front, entity, parents)) {
            note(fmt::format("under {}", front));
            continue;
        }
        note("ok");
        // The rectangle is in logical pixels because the distances in the focus rules are.
        candidates.push_back({.rect = node.logical_rect(),
                              .action = action,
                              .node = entity,
                              .layer = node.layer,
                              .primary = primary,
                              .preferred = preferred,
                              .aside = stands_aside(entity, parents, asides)});
    }
    return candidates;
}

void navigate_pad(const RealClock& clock, const State<Phase>& phase, const race::PauseMenu* pause, Keyboard& keys,
                  const MouseButtons& mouse, const MouseMotion& motion, const UiStack& stack, PadButtons buttons,
                  Query<const ChildOf> parents, AsideNodes asides, Query<Gamepad> pads, PadNav& nav, UiActions& actions,
                  Commands commands) {
    const float now = clock.elapsed();
    // Ends the Escape press made for B in the previous run. It stands before the early return
    // because that Escape may have closed the menu, and the key would otherwise stay down.
    if (std::exchange(nav.release_escape, false)) keys.release(KeyCode::Escape);
    note_device(nav, pads, keys, mouse, motion);

    const bool enabled = navigation_enabled(phase.get(), pause);
    // This follows `note_device`, so that the made-up Escape does not count as keyboard use in
    // this frame and B still counts as gamepad use. In other phases B keeps its press, as it also
    // casts from an ability slot.
    if (any_pad_just_pressed(pads, East) && (enabled || phase == Phase::Editor)) {
        keys.press(KeyCode::Escape);
        forget_presses(pads, {East});
        nav.release_escape = true;
    }
    // `nav.focus` and the history are kept, so a menu that opens again can take up its old focus.
    if (!enabled) {
        nav.repeat.reset();
        nav.focused_node.reset();
        nav.ring.reset();
        return;
    }

    std::vector<std::string> trace;
    const bool tracing = env_is_set("HALVORIA_DEV_PAD_TRACE");
    const std::vector<PadCandidate> candidates =
        pad_candidates(buttons, stack, parents, asides, tracing ? &trace : nullptr);
    if (tracing) logger.info("pad candidates: {}", fmt::join(trace, " "));

    const Found found = find_focus(nav, candidates, now);
    std::optional<std::size_t> focused = found.focused;

    // Called even while waiting, so that the repeat times keep running; a move that fires then is
    // dropped. When it returns true, `nav.repeat` is set, which the use below relies on.
    const bool moves = repeat_fires(nav, held_direction(pads), now);
    if (moves && focused && !found.waiting) {
        if (const auto next = next_in_direction(candidates, candidates[*focused], nav.repeat->direction)) {
            focused = next;
            nav.focus = slot_of(candidates[*next]);
            play_ui_sound(commands, UiSound::Step);
        }
    }

    const bool pressed = any_pad_just_pressed(pads, South);
    if (found.waiting) {
        // A press during the wait is kept and goes to whatever has the focus once the wait ends.
        nav.pending_press |= pressed;
    } else if (std::exchange(nav.pending_press, false) || pressed) {
        if (focused) {
            const PadCandidate& chosen = candidates[*focused];
            push_action(chosen.action, actions, commands);
            nav.focus = slot_of(chosen);
            // Replaces any earlier wish, also with none, so an old one cannot pull the focus away
            // after a later press.
            nav.wanted = wanted_after(chosen.action);
            nav.wanted_since = now;
        }
    }
    // Must follow all the reads above, and comes before the return so that presses made while
    // waiting are taken as well.
    forget_presses(pads, {South, DPadUp, DPadDown, DPadLeft, DPadRight});
    // Leaves the ring and the focused node as they were, so the ring stays put during a short
    // rebuild instead of flickering.
    if (found.waiting) return;

    const PadCandidate* shown = focused ? &candidates[*focused] : nullptr;
    const std::optional<Entity> node = shown ? std::optional(shown->node) : std::nullopt;
    // Compared before `focused_node` is updated, so a line is logged only when the focus changes.
    if (env_is_set("HALVORIA_DEV_PAD") && node != nav.focused_node) log_focus(nav, shown, now);
    nav.focused_node = node;
    nav.ring = shown ? std::optional(shown->rect) : std::nullopt;
}

} // namespace halvoria
