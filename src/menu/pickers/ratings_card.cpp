/*
 * Adds a clickable card with one line per bracket, and a window that shows the rank badges at
 * several sizes. Both hang their nodes under the builder they are given and keep no state, so the
 * card shows the ratings as they were when it was built. The card works out each rank from its
 * rating on the spot, while the badge sheet walks the rank table and needs no career.
 */
#include "menu/pickers/ratings_card.hpp"

#include "base/ranks.hpp"
#include "menu/menu_lists.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/pickers/picker_window.hpp"
#include "ui/badges/badge.hpp"

#include <array>
#include <string>

namespace halvoria::menu {
namespace {

constexpr float ratings_card_width = 400;
constexpr float rating_badge_size = 28;
constexpr float badge_sheet_width = 1500;
constexpr std::array<float, 3> sheet_badge_sizes{150, 64, 32};
/// Only badges this large have room for their name below them.
constexpr float named_badge_size = 100;

void rating_row(UiBuilder column, std::uint8_t bracket, std::int32_t rating) {
    const profile::Rank& rank = profile::rank_of(rating);
    // The row leaves the pointer to the card around it, which carries the action.
    const UiBuilder row = column.row({.align = Align::Center, .gap = 10, .pick = Pick::Ignore});
    badge::rank_badge(row, rank, rating_badge_size);
    // The fixed width keeps the rank titles of all rows in one column, however long the bracket's
    // name is.
    row.text(profile::bracket_name(bracket), body_text(14, picker_colors::body),
             {.width = 92, .shrink = 0, .pick = Pick::Ignore});
    row.text(rank.title(), body_text(15, rank.color), {.grow = 1, .pick = Pick::Ignore});
    row.text(std::to_string(rating), body_text(15, picker_colors::light));
}

} // namespace

void spawn_ratings_card(UiBuilder parent, const halvoria::profile::Profile& career) {
    const UiBuilder card = action_card(parent, ratings_card_width, automatic, Action::OpenProfile);
    const UiBuilder column = card.column({.gap = 5, .padding = {12, 16}, .pick = Pick::Ignore});
    const UiBuilder head = column.row({.align = Align::Center, .justify = Justify::SpaceBetween, .pick = Pick::Ignore});
    caption(head, translate("menu-ratings"));
    TextStyle link = body_text(12, picker_colors::muted);
    link.spacing = 1.68f;
    head.text(translate("menu-profile") + " \u203a", link);
    for (const auto& [bracket, rating] : bracket_ratings(profile::all_brackets, career))
        rating_row(column, bracket, rating);
}

void spawn_badge_sheet(UiBuilder parent) {
    const UiBuilder window = spawn_picker_window(parent, "Rangabzeichen", badge_sheet_width);
    for (const float size : sheet_badge_sizes) {
        // Seven cells of 180 and six gaps of 24 take 1404 pixels, which fits the sheet's 1500.
        const UiBuilder row = window.row({.justify = Justify::SpaceAround, .gap = 24});
        for (const profile::Rank& rank : profile::all_ranks) {
            const UiBuilder cell = row.column({.width = 180, .align = Align::Center, .gap = 6});
            badge::rank_badge(cell, rank, size);
            // Of the sizes 150, 64 and 32 just the first passes 100, so the names stand in the top
            // row alone.
            if (size > named_badge_size) cell.text(std::string(rank.name), body_text(18, rank.color));
        }
    }
}

} // namespace halvoria::menu
