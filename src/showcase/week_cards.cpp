/*
 * Shows the weekly towers as three cards and finds their pictures among those of the menu.
 * show_week_cards builds the cards when there are none or the language has changed, while
 * load_week_art fills the picture slots on its own, once the menu's pictures are in. Both work out
 * the site of a slot from the same running week number, and that keeps title and picture of a card
 * in step.
 */
#include "showcase/week_cards.hpp"

#include "base/i18n.hpp"
#include "course/site.hpp"
#include "showcase/picture_marks.hpp"
#include "ui/kit.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"

#include <array>

namespace halvoria {
namespace {

// Slot 0 is the week before and slot 2 the week after. The label keys follow the same order, so
// the two must change together.
constexpr std::size_t this_week_slot = 1;
constexpr std::array<std::string_view, 3> label_keys{"show-week", "show-week-now", "show-week-soon"};

const Color light = Color::srgb(0.949f, 0.965f, 1.0f);
const Color muted = Color::srgb(0.604f, 0.651f, 0.784f);
const Color body = Color::srgb(0.776f, 0.816f, 0.918f);
const TextShadow card_shadow{.offset = Vec2(1.5f, 1.5f), .color = Color::srgb(0.043f, 0.063f, 0.149f, 0.85f)};

TextStyle card_text(float size, Color color) {
    TextStyle look = body_text(size, color);
    look.align = TextAlign::Center;
    look.shadow = card_shadow;
    return look;
}

void build_card(UiBuilder towers, std::uint64_t week, std::size_t slot) {
    const bool now = slot == this_week_slot;
    const std::uint64_t shown = card_week(week, slot);
    // The sites take turns by week, in table order, and start over after the last. load_week_art
    // repeats this formula; if only one of them changed, a card would show another site's picture.
    const course::SiteId site = course::all_sites[shown % course::race_site_count];
    // The image node starts out transparent and without a picture, and WeekCard keeps the slot
    // number with it. This week's card stands out by a border of 2 instead of 1 and by lighter
    // colours.
    const UiBuilder frame = towers
                                // A set width keeps the picture's own shape out of the layout: the cards
                                // share the overlay's room, whatever the art.
                                .node({.width = 0,
                                       .height = 100_pct,
                                       .grow = 1,
                                       .basis = 0,
                                       .direction = FlexDirection::Column,
                                       .align = Align::Center,
                                       .justify = Justify::SpaceBetween,
                                       .border = Edges(now ? 2.0f : 1.0f),
                                       .radius = Corners(8),
                                       .overflow = Overflow::Clip,
                                       .fill = Color::srgb(0.06f, 0.06f, 0.11f),
                                       .border_color = now ? light : Color::white.with_alpha(0.15f),
                                       .pick = Pick::Ignore})
                                .with(ImageNode{.tint = Color::transparent}, WeekCard{slot});
    // An empty label also loses its dark backing, so no blank strip is left across the card.
    const std::string label = week_label(week, slot);
    frame.text(label, card_text(9, now ? light : muted),
               {.width = 100_pct,
                .padding = Edges(5, 4),
                .fill = label.empty() ? Color::transparent : Color::black.with_alpha(0.55f),
                .pick = Pick::Ignore});
    // The gradient is darkest at the lower edge and fades out upwards, which gives the title a
    // dark ground without a hard edge against the picture.
    frame.text(named("site", course::site_row(site).title), card_text(13, now ? body : muted),
               {.width = 100_pct,
                .padding = Edges(14, 4, 26, 4),
                .gradients = {linear_gradient(to_top, {{Color::black.with_alpha(0.8f), 0}, {Color::transparent, 100}})},
                .pick = Pick::Ignore});
}

// A running count of weeks that does not start over at new year, so the weeks before and after are
// plain neighbours. Week 2900, for example, is calendar week 31 of 2025.
std::uint64_t current_week() {
    return veldra::week_number(unix_seconds());
}

} // namespace

// Turns the running number into the calendar week only for the text: week 2900 in slot 2 is 2901,
// shown as week 32 with "soon". A slot past the last key uses the last key.
std::string week_label(std::uint64_t week, std::size_t slot) {
    const std::uint64_t shown = card_week(week, slot);
    return translate(label_keys[std::min(slot, label_keys.size() - 1)],
                     {{"week", std::int64_t(veldra::iso_week(shown))}});
}

void show_week_cards(const RaceChoice& choice, Query<Entity, Mut<Visibility>, const Children*, With<Towers>> towers,
                     Local<WeekCardsState> state, Commands commands) {
    // The cards need exactly one overlay to go into; with none or several, nothing is done.
    if (towers.count() != 1) return;
    auto [entity, visibility, children] = *towers.single();
    const bool empty = !children || children->empty();
    // The state keeps the last value of language_changes, so a difference means that the labels
    // were made in another language.
    const bool language_changed = language_changes() != state->language;
    const bool build = empty || language_changed;
    // The old cards are queued for removal ahead of the new ones, otherwise the overlay would hold
    // both sets.
    if (!empty && language_changed)
        for (const Entity child : *children)
            commands.despawn(child);
    state->language = language_changes();
    // Set on every run, apart from building: the cards are also built while another mode hides
    // them.
    visibility.set(shown_if(choice.mode == Mode::Wochenturm));

    if (build) {
        // Read once for all three cards, so they agree even if the week turns while they are
        // built.
        const std::uint64_t week = current_week();
        for (std::size_t slot = 0; slot < 3; ++slot)
            build_card(UiBuilder(commands, entity), week, slot);
    }
}

void load_week_art(const MenuArt& menu, WeekArt& art) {
    // Waits until the menu has begun its load and has no task left, then takes the pictures in a
    // single go. As started is set before the search, a picture that is not found leaves its slot
    // empty and is not looked for again.
    if (art.started || !menu.started || menu.task) return;
    art.started = true;
    const std::uint64_t week = current_week();
    for (std::size_t slot = 0; slot < art.slots.size(); ++slot) {
        // The menu's first pictures are the sites', in the order of the site table.
        const auto site = std::size_t(course::all_sites[card_week(week, slot) % course::race_site_count]);
        // Copies the handle, so the card shares the menu's image and nothing is loaded twice.
        if (const Handle<Image>* picture = find_value(menu.pictures, menu_pictures[site].name))
            art.slots[slot] = *picture;
    }
}

} // namespace halvoria
