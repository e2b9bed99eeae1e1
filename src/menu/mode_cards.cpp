/*
 * Turns the player's profile and current settings into the cards of the mode page in two steps.
 * `mode_cards` gathers texts, covers, facts and actions as plain data without touching the UI, and
 * `spawn_mode_card` builds the nodes for one such spec. Best times are looked up in the profile by
 * string keys, so a fact shows a time only if its key is spelled exactly as the stored one.
 */
#include "menu/mode_cards.hpp"

#include "base/editor_run.hpp"
#include "base/menu_state.hpp"
#include "base/profile.hpp"
#include "base/ranks.hpp"
#include "course/site.hpp"
#include "menu/menu_widgets.hpp"
#include "race/boards.hpp"
#include "race/race_key.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/time_text.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::menu {
namespace {

constexpr float card_width = 340;
constexpr float card_height = 286;
// Leaves 286 - 168 = 118 pixels of card height for title, blurb and facts, before border and
// padding; what does not fit is clipped by the card.
constexpr float cover_height = 168;

using course::SiteId;

std::string best_fact(const halvoria::profile::Profile& profile, std::string_view key) {
    return translate("menu-fact-best", {{"time", best_time_text(profile.best_times, key)}});
}

// Bots are first turned into runners, and both the bracket's name and its rating come from that
// one number: 3 bots give 4 runners, so the card shows the name and rating for a field of 4.
std::string bracket_fact(const halvoria::profile::Profile& profile, std::uint8_t rival_count) {
    const std::uint32_t runners = runners_for(rival_count);
    return translate("menu-fact-bracket", {{"bracket", halvoria::profile::bracket_name(runners)},
                                           {"fame", profile.rating_in(halvoria::profile::bracket_of(runners))}});
}

} // namespace

// The enum's value is the position in the table, with no range check: the order must follow
// `SiteId`, and a new site needs an entry here.
std::string_view site_cover(SiteId site) {
    constexpr std::array<std::string_view, 6> covers{"fennhalde", "kristallsee", "sulfuron",
                                                     "dirazud",   "kueste",      "himmelsleiter"};
    return covers[static_cast<std::size_t>(site)];
}

// No bots still gives 2 runners, the same as 1 bot. From 5 bots on the result stays at 6, so 3
// gives 4 and 9 gives 6.
std::uint32_t runners_for(std::uint8_t rival_count) {
    return rival_count == 0 ? 2 : std::min<std::uint32_t>(rival_count, 5) + 1;
}

std::string solo_best_fact(const halvoria::profile::Profile& profile) {
    std::optional<float> best;
    for (std::size_t row = 0; row < course::race_site_count; ++row) {
        RaceChoice solo{.mode = Mode::Solo, .site = course::all_sites[row]};
        const auto found = profile.best_times.find(race::race_key(solo, editor::EditorRun{}, 0));
        // A NaN must not become the best: every later comparison with it would be false, so no
        // real time could replace it. With the times 65.2, NaN and 61.0 the result is 61.0.
        if (found == profile.best_times.end() || std::isnan(found->second)) continue;
        if (!best || found->second < *best) best = found->second;
    }
    if (!best) return translate("menu-fact-no-best");
    return translate("menu-fact-best", {{"time", race_time_text(*best)}});
}

std::array<CardSpec, 6> mode_cards(const ModeFacts& in) {
    const halvoria::profile::Profile& profile = in.profile;
    // The sites take turns by week and start over after `race_site_count` weeks. Only that many
    // entries at the front of `all_sites` take part, the same range that `solo_best_fact`
    // searches.
    const SiteId week_site = course::all_sites[in.week % course::race_site_count];
    const std::string week_text = translate(
        "menu-fact-week", {{"week", iso_week(in.week)}, {"site", named("site", course::site_row(week_site).title)}});
    // The week is part of the key, as in "woche-12" for week 12, so a new week starts with a dash
    // instead of the last week's time.
    const std::string tower_key = fmt::format("woche-{}", in.week);

    // The position sets the place in the grid, while `mode_slot` is independent of it: here the
    // slots run 0, 2, 1, 3. Moving a card must leave its slot unchanged.
    return {{
        {.mode_slot = 0,
         .title = translate("mode-wettkampf"),
         .blurb = translate("menu-card-wettkampf"),
         .cover = "wettkampf",
         .facts = {{translate("menu-fact-runners")},
                   {translate("menu-fact-rated"), true},
                   {bracket_fact(profile, in.rival_count)}},
         .action = {Action::OpenMode, Mode::Wettkampf}},
        {.mode_slot = 2,
         .title = translate("mode-solo"),
         .blurb = translate("menu-card-solo"),
         .cover = "solo",
         .facts = {{translate("menu-fact-worlds")}, {solo_best_fact(profile)}},
         .action = {Action::OpenMode, Mode::Solo}},
        {.mode_slot = 1,
         .title = translate("mode-endlos"),
         .blurb = translate("menu-card-endlos"),
         .cover = "endlos",
         .facts = {{translate("menu-fact-no-limit")}, {best_fact(profile, halvoria::profile::endless_board_key)}},
         .action = {Action::OpenMode, Mode::Endlos}},
        {.mode_slot = 3,
         .title = translate("mode-wochenturm"),
         .blurb = translate("menu-card-wochenturm"),
         .cover = std::string(site_cover(week_site)),
         .facts = {{week_text, true}, {best_fact(profile, tower_key)}},
         .action = {Action::OpenMode, Mode::Wochenturm}},
        {.mode_slot = std::nullopt,
         .title = translate("setup-own-title"),
         .blurb = translate("menu-card-own"),
         .cover = "closing",
         .facts = {{translate("menu-fact-own-count", {{"n", in.own_tracks}})}, {translate("menu-fact-editor")}},
         .action = Action::OpenOwn},
        {.mode_slot = std::nullopt,
         .title = translate("menu-card-friends"),
         .blurb = translate("menu-card-friends-blurb"),
         .cover = "kristallsee",
         .facts = {{translate("menu-fact-online"), true}, {translate("menu-fact-group-code")}},
         .action = Action::Friends},
    }};
}

// `number` is only printed in the title row; the caller keeps it in step with the grid. Cards
// without a slot get no `ModeCard`.
UiBuilder spawn_mode_card(UiBuilder grid, const CardSpec& spec, std::size_t number) {
    const UiBuilder card = action_card(grid, card_width, card_height, spec.action);
    if (spec.mode_slot) card.with(ModeCard{.index = *spec.mode_slot});
    spawn_gradient_panel(card, spec.cover, cover_height);

    const UiBuilder area = card.column({.grow = 1, .gap = 6, .padding = {10, 16, 14, 16}, .pick = Pick::Ignore});
    const UiBuilder title_row =
        area.row({.align = Align::Baseline, .justify = Justify::SpaceBetween, .pick = Pick::Ignore});
    title_row.text(spec.title, display_text(24));
    title_row.text(std::to_string(number), label_text(12, palette::grey_blue));
    area.text(spec.blurb, body_text(13, palette::grey_blue));

    // The automatic top margin takes up the free height, which holds the chips at the card's
    // bottom edge however long the blurb is.
    const UiBuilder facts =
        area.row({.wrap = true, .gap = {6, 6}, .margin = edge::top(automatic), .pick = Pick::Ignore});
    for (const Fact& fact : spec.facts)
        tab_button(facts, fact.text, fact.highlighted);
    return card;
}

} // namespace halvoria::menu
