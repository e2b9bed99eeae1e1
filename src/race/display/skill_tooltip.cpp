/*
 * Shows a card describing the ability whose slot is under the pointer or, while the pad is in use,
 * has the focus. skill_tooltip finds the slot, looks up its ability in the chosen loadout, removes
 * cards that no longer fit, and then moves the one that stays or spawns a new one. The SkillTip on
 * a card records the slot and ability it was made for, which is how a later run recognises it.
 * Positions are in the interface's own pixels.
 */
#include "base/i18n.hpp"
#include "combat/abilities.hpp"
#include "race/display/race_display.hpp"
#include "race/display/race_display_systems.hpp"
#include "ui/kit.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace halvoria::hud {
namespace {

/// The card's size before it has been laid out.
constexpr Vec2 assumed_size{320.0f, 120.0f};
/// The least room between the card and the window's edges.
constexpr float window_margin = 8.0f;
/// Above the race display and the menus.
constexpr int tooltip_layer = 50;

/// Where the card goes: beside `near` or, if it would leave the window, before `flip`.
struct Anchor {
    // The x at which the card's right edge ends when it is placed on the left.
    float flip;
    float near;
    // Added to `near` only when the card stands on the right.
    float gap;
    float top;
};

// For a pointer at x 1500 in a window 1600 wide, `near` is 1518; 1518 + 320 + 8 passes 1600, so
// the card ends at `flip` 1486 and starts at 1166. The final max wins over the limit at the
// bottom: a card taller than the window starts at the top margin.
Vec2 card_place(const Anchor& anchor, Vec2 size, Vec2 window) {
    const float left =
        anchor.near + size.x + window_margin > window.x ? anchor.flip - size.x : anchor.near + anchor.gap;
    float top = std::min(anchor.top, window.y - size.y - window_margin);
    if (std::isnan(top)) top = anchor.top;
    return {left, std::max(top, window_margin)};
}

// Asks for the text first, so that an ability without a description yields an empty string, for
// which no card is shown.
std::string description_of(const combat::AbilityDef& ability) {
    return has_text(slug("ability", ability.id)) ? ability.text() : std::string();
}

// The card and its boxes ignore picking, so that they don't take the hover from the slot beneath.
// An unknown spell leaves the name empty and the icon without an image.
void spawn_card(Commands commands, Vec2 place, std::size_t slot, std::size_t index, const combat::AbilityDef& ability,
                const combat::Spells& spells) {
    const UiBuilder tip = UiBuilder::root(commands, card({.absolute = true,
                                                          .left = place.x,
                                                          .top = place.y,
                                                          .width = assumed_size.x,
                                                          .direction = FlexDirection::Column,
                                                          .gap = 8,
                                                          .padding = 12,
                                                          .z = tooltip_layer,
                                                          .pick = Pick::Ignore}));
    tip.with(SkillTip{slot, index});
    const UiBuilder header = tip.row({.align = Align::Center, .gap = {0, 10}, .pick = Pick::Ignore});
    const combat::SpellEntry* spell = spells.find(ability.spell);
    header
        .node({.width = 40,
               .height = 40,
               .border = 1,
               .radius = 6,
               .overflow = Overflow::Clip,
               .border_color = Color::black.with_alpha(0.8f),
               .pick = Pick::Ignore})
        .with(ImageNode{.image = spell && spell->icon ? *spell->icon : Handle<Image>{}});
    const UiBuilder names = header.column({.pick = Pick::Ignore});
    names.text(spell ? spell->name : std::string(), display_text(17, palette::off_white));
    names.text(to_upper(combat::slot_label(static_cast<std::uint8_t>(slot))), label_text(11, palette::grey_blue));
    tip.text(description_of(ability), body_text(14, palette::key_text));
}

} // namespace

void skill_tooltip(Query<const SkillHover, const Hover, Entity> hovered,
                   Query<Entity, const SkillTip, Style, const ComputedNode> cards, Commands commands,
                   const combat::AbilityList& abilities, const combat::Spells& spells, const RaceChoice& choice,
                   const PadNav* pad, const Window& window, const UiScale* scale) {
    const bool by_pad = pad && pad->active;
    std::optional<std::size_t> slot;
    // The focus counts only while the pad is active, the hover only while it isn't; the first
    // match decides.
    for (auto [hover_slot, hover, entity] : hovered) {
        if (by_pad ? pad->focused_node == entity : hover.over) {
            slot = hover_slot.slot;
            break;
        }
    }
    // Set only for an ability in the loadout that has a description, so from here on it also says
    // whether a card is wanted and that `slot` and `ability` may be dereferenced.
    std::optional<std::size_t> index;
    const combat::AbilityDef* ability = nullptr;
    if (slot && *slot < choice.loadout.size()) {
        ability = abilities.at(choice.loadout[*slot]);
        if (ability && !description_of(*ability).empty()) index = choice.loadout[*slot];
    }

    std::optional<Entity> existing;
    for (auto [entity, tip, style, node] : cards) {
        // Has to run before the return below: without a wanted card this is what clears the old
        // one. Another ability in the same slot gets a new card as well.
        if (index && tip.slot == *slot && tip.ability == *index)
            existing = entity;
        else
            commands.despawn(entity);
    }
    if (!index) return;

    const float ui = scale ? scale->factor : 1.0f;
    const Vec2 screen = window.logical_size() / ui;
    Anchor anchor{};
    if (by_pad) {
        // Without a ring there is nothing to stand beside; a card that is already up stays where
        // it is.
        if (!pad->ring) return;
        const Rect ring{pad->ring->min / ui, pad->ring->max / ui};
        anchor = {ring.min.x, ring.max.x, 10.0f, ring.min.y};
    } else {
        const std::optional<Vec2> cursor = window.cursor_position;
        // The cursor is checked in the window's physical pixels, before the division by both
        // scales. Outside the window nothing is moved or spawned.
        if (!cursor || cursor->x < 0 || cursor->y < 0 || cursor->x >= static_cast<float>(window.size.x) ||
            cursor->y >= static_cast<float>(window.size.y))
            return;
        const Vec2 at = *cursor / window.scale_factor / ui;
        anchor = {at.x - 14.0f, at.x + 18.0f, 0.0f, at.y + 18.0f};
    }

    if (existing) {
        auto [entity, tip, style, node] = *cards.get(*existing);
        // A card kept from an earlier run is placed by its laid-out size; a new one has none yet
        // and uses the assumed size until the next run.
        const Vec2 place = card_place(anchor, node.logical_size(), screen);
        style.left = place.x;
        style.top = place.y;
        return;
    }
    spawn_card(commands, card_place(anchor, assumed_size, screen), *slot, *index, *ability, spells);
}

} // namespace halvoria::hud
