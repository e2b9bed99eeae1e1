/*
 * Draws the gamepad's focus as a gliding, pulsing ring and gives the focused button its look. Both
 * systems read the focus from `PadNav`; `show_focus_ring` also hides the mouse cursor while the
 * pad is in use and records that there.
 */
#include "ui/pad/focus_ring.hpp"

#include "ui/button_looks.hpp"
#include "ui/palette.hpp"

#include <cmath>

namespace halvoria {
namespace {

/// Logical pixels, when the focused node has not been laid out.
constexpr float fallback_ring_radius = 10.0f;
constexpr float ring_base_alpha = 0.8f;
constexpr float ring_pulse_alpha = 0.2f;
constexpr int ring_z = 95;

void show_look(FocusButtons& buttons, Entity node, Style (*look)(Style, ButtonKind)) {
    // A node that is gone or is no button is passed over, so a remembered entity may be stale.
    if (const auto button = buttons.get(node)) {
        auto [entity, style, own, primary] = *button;
        style.set(look(*style, {.primary = primary, .own = own}));
    }
}

/// Shows or hides the cursor for the gamepad; a cursor hidden by something else is left alone.
void follow_device(PadNav& pad, const std::optional<Mut<Window>>& window) {
    if (!window) return;
    if (pad.active && !pad.cursor_hidden && (*window)->cursor.visible) {
        window->edit().cursor.visible = false;
        pad.cursor_hidden = true;
    } else if (!pad.active && pad.cursor_hidden) {
        // Reached only if the cursor was hidden here, as `cursor_hidden` records.
        window->edit().cursor.visible = true;
        pad.cursor_hidden = false;
    }
}

} // namespace

void spawn_focus_ring(Commands commands) {
    commands.spawn(Style{.absolute = true,
                         .border = 2,
                         .radius = 8,
                         .border_color = palette::cyan,
                         .outline = {.width = 3, .offset = 1, .color = palette::cyan.with_alpha(0.25f)},
                         .z = ring_z,
                         .pick = Pick::Ignore},
                   Visibility::Hidden, FocusRing{});
}

Rect glide(const Rect& target, const std::optional<Rect>& last, float seconds) {
    if (!last) return target;
    // The share of the old place that is kept shrinks exponentially with time, so two short frames
    // move the ring as far as one of their joint length.
    const float kept = std::exp(-ring_glide_rate * seconds);
    return {target.min * (1.0f - kept) + last->min * kept, target.max * (1.0f - kept) + last->max * kept};
}

void show_focus_ring(const RealClock& clock, PadNav& pad, std::optional<Mut<Window>> window,
                     Query<const ComputedNode> nodes, Query<Mut<Style>, Mut<Visibility>, With<FocusRing>> rings,
                     Local<RingGlide> glide_state) {
    follow_device(pad, window);
    const bool shown = pad.active && pad.ring;
    for (auto [style, visibility] : rings) {
        visibility.set(shown_if(shown));
        if (!shown) continue;
        const Rect drawn = glide(*pad.ring, glide_state->drawn, clock.delta());
        const ComputedNode* focused = pad.focused_node ? nodes.get(*pad.focused_node) : nullptr;
        // The scale turns the node's radius into logical pixels, and the margin keeps the ring's
        // corner parallel to it.
        const float radius = focused ? focused->radii.x * focused->inverse_scale + ring_margin : fallback_ring_radius;
        // Swings between 0.6 and 1.0.
        const float alpha = ring_base_alpha + ring_pulse_alpha * std::sin(ring_pulse_rate * clock.elapsed());
        Style next = *style;
        next.left = drawn.min.x - ring_margin;
        next.top = drawn.min.y - ring_margin;
        next.width = drawn.width() + 2 * ring_margin;
        next.height = drawn.height() + 2 * ring_margin;
        next.radius = radius;
        next.border_color = palette::cyan.with_alpha(alpha);
        style.set(std::move(next));
        glide_state->drawn = drawn;
    }
    // Forgetting the place makes the ring appear right on its target next time, instead of gliding
    // in from the old one.
    if (!shown) glide_state->drawn.reset();
}

void highlight_focus(const PadNav& pad, FocusButtons buttons, Local<HighlightMemory> memory) {
    const std::optional<Entity> key = pad.active ? pad.focused_node : std::nullopt;
    // When the pad takes over, every button but the focused one returns to rest, which clears
    // looks left from before.
    if (pad.active && !memory->pad_was_active) {
        for (auto [entity, style, own, primary] : buttons) {
            if (entity != key) style.set(rest_look(*style, {.primary = primary, .own = own}));
        }
    }
    // The old button is put to rest before the new one is lit. An unchanged focus writes no style.
    if (memory->lit && memory->lit != key) show_look(buttons, *memory->lit, rest_look);
    if (key && key != memory->lit) show_look(buttons, *key, focus_look);
    memory->lit = key;
    memory->pad_was_active = pad.active;
}

} // namespace halvoria
