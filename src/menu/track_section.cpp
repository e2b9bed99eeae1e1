/*
 * Builds the track section of the setup page, whose content follows the chosen mode: a row of
 * small site cards with an own-course card at its end, or one wide card for a tower. The wide
 * cards are made in two steps: one function gathers the texts from the profile and the week into a
 * FeatureCard, and `feature_card` lays them out. Nothing here changes the choice; the small cards
 * only carry the action that a click stands for. Best times are looked up by key, so the keys
 * built here must match those the times are stored under.
 */
#include "menu/track_section.hpp"

#include "base/editor_run.hpp"
#include "base/menu_state.hpp"
#include "base/profile.hpp"
#include "course/site.hpp"
#include "menu/menu_widgets.hpp"
#include "menu/setup_labels.hpp"
#include "menu/setup_sections.hpp"
#include "race/boards.hpp"
#include "race/race_key.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

namespace halvoria::menu {
namespace {

using course::SiteId;

// Shared by the site cards and the own-course card, so that their texts begin at the same height.
constexpr float small_cover_height = 112;

// A site may have no theme; its title is then empty.
std::string_view theme_title(SiteId site) {
    const course::Site& row = course::site_row(site);
    return row.theme ? row.theme->title : std::string_view{};
}

void world_card(UiBuilder row, SiteId site, const MenuParams& menu) {
    // The enum's own value goes into both the action and the choice marker, so the two name the
    // same site wherever the card stands in the row.
    const auto index = static_cast<std::size_t>(site);
    // A basis of 0 with equal growth and no minimum width gives the cards equal shares of the row,
    // however long their texts are.
    const UiBuilder card = row.column(choice_card({.height = 100_pct, .min_width = 0, .grow = 1, .basis = 0}))
                               .with(Action(Action::PickSite, index), card_grounds(), Hover{},
                                     Choice{.kind = Choice::Site, .index = index});
    cover_picture(card, site_cover(site), {.width = 100_pct, .height = small_cover_height});
    // The best time must be that of this card's site, not of the site chosen now, so the key comes
    // from a changed copy. An own course is dropped from it, while the mode and the rest stay.
    RaceChoice on_site = menu.choice;
    on_site.own_course.reset();
    on_site.site = site;
    const std::string key = race::race_key(on_site, editor::EditorRun{}, menu.week);
    pick_card_text(card, named("site", course::site_row(site).title), named("trap-theme", theme_title(site)),
                   translate("menu-fact-best", {{"time", best_time_text(menu.profile.best_times, key)}}));
}

// Opens the page of own courses instead of choosing a site, hence no choice marker as on the site
// cards.
void own_course_card(UiBuilder row, const MenuParams& menu) {
    const UiBuilder card = row.column(choice_card({.height = 100_pct, .min_width = 0, .grow = 1, .basis = 0}))
                               .with(Action(Action::OpenOwn), card_grounds(), Hover{});
    // Takes the place and size of a cover picture. It ignores the pointer, so that hover and
    // clicks go to the card that holds the action.
    const UiBuilder picture = card.centered(
        {.width = 100_pct,
         .height = small_cover_height,
         .gradients = {linear_gradient(to_bottom, {{palette::indigo, 0}, {palette::ink.with_alpha(0.9f), 100}})},
         .pick = Pick::Ignore});
    picture.text("+", display_text(54, palette::cyan));
    pick_card_text(card, translate("setup-own-course"),
                   translate("menu-fact-own-count", {{"n", menu.own_tracks.size()}}),
                   translate("setup-own-course-blurb"));
}

} // namespace

// The views need to live only during the call, since each text is copied; callers may pass
// temporary strings. The capitals are made here, so `second` comes in normal spelling.
UiBuilder pick_card_text(UiBuilder card, std::string_view name, std::string_view second, std::string_view third) {
    const UiBuilder block = card.column({.gap = 3, .padding = {9, 12}, .pick = Pick::Ignore});
    block.text(std::string(name), display_text(18));
    block.text(to_upper(second), label_text(10, palette::grey_blue));
    block.text(std::string(third), body_text(12, palette::key_text));
    return block;
}

// The card carries no action and ignores the pointer: in the tower modes there is no other track
// to pick.
UiBuilder feature_card(UiBuilder parent, const FeatureCard& spec) {
    const UiBuilder card = parent.row({.height = 100_pct,
                                       .grow = 1,
                                       .border = 2,
                                       .radius = 10,
                                       .overflow = Overflow::Clip,
                                       .fill = palette::ink.with_alpha(0.86f),
                                       .border_color = palette::cyan,
                                       .pick = Pick::Ignore});
    cover_picture(card, spec.cover, {.width = 46_pct, .height = 100_pct});
    const UiBuilder words =
        card.column({.grow = 1, .justify = Justify::Center, .gap = 6, .padding = {16, 26}, .pick = Pick::Ignore});
    words.text(spec.tag, label_text(11, palette::cyan));
    words.text(spec.title, display_text(28));
    words.text(spec.blurb, body_text(14, palette::key_text));
    // The facts wrap onto further lines, so long translations do not widen the card.
    const UiBuilder facts = words.row({.wrap = true, .gap = {6, 8}, .margin = edge::top(4), .pick = Pick::Ignore});
    for (const Fact& fact : spec.facts)
        tab_button(facts, fact.text, fact.highlighted);
    return card;
}

FeatureCard sky_ladder_card(const halvoria::profile::Profile& profile) {
    const BestTimeFact best = best_time_fact(profile.best_times, halvoria::profile::endless_board_key);
    // `found` becomes the highlight of the first fact, so it stands out only when there is a best
    // time.
    FeatureCard card{.tag = translate("setup-endless-tag"),
                     .title = translate("setup-endless-title"),
                     .blurb = translate("setup-endless-blurb"),
                     .facts = {{best.text, best.found}, {translate("menu-fact-no-limit")}},
                     .cover = std::string(site_cover(SiteId::Himmelsleiter))};
    // A value of 0 adds no third fact. Otherwise the text names the next number: a stored 4 is
    // shown as section 5.
    if (profile.endless_reached > 0) {
        const std::string section = translate("rule-start-section", {{"n", profile.endless_reached + 1}});
        card.facts.push_back({translate("setup-endless-reached", {{"section", section}})});
    }
    return card;
}

FeatureCard weekly_tower_card(const halvoria::profile::Profile& profile, std::uint64_t week) {
    // The remainder walks through the race sites week by week and starts over after the last one.
    // With five race sites, for example, week 12 would take index 2.
    const SiteId site = course::all_sites[week % course::race_site_count];
    // The running week number is part of the key, as in "woche-12", so each week's tower has a
    // best time of its own.
    const BestTimeFact best = best_time_fact(profile.best_times, fmt::format("woche-{}", week));
    return {.tag = translate("setup-week-now", {{"week", iso_week(week)}}),
            .title = named("site", course::site_row(site).title),
            .blurb = translate("setup-tower-blurb", {{"theme", named("trap-theme", theme_title(site))}}),
            .facts = {{best.text, best.found}},
            .cover = std::string(site_cover(site))};
}

void track_section(UiBuilder parent, const MenuParams& menu) {
    const Mode mode = menu.choice.mode;
    const std::string hint = translate(mode == Mode::Endlos       ? "setup-track-endless"
                                       : mode == Mode::Wochenturm ? "setup-track-tower"
                                                                  : "setup-track-sites");
    const SetupSection section = setup_section(parent, translate("setup-track"), hint, pad_words(hint));
    // The fixed height is what the cards' height of 100 percent refers to.
    section.content.with(Style{.width = 100_pct, .height = track_row_height, .gap = 12, .pick = Pick::Ignore});
    // There is no default case: a mode that is not listed here would leave the section empty.
    switch (mode) {
    case Mode::Endlos: feature_card(section.content, sky_ladder_card(menu.profile)); break;
    case Mode::Wochenturm: feature_card(section.content, weekly_tower_card(menu.profile, menu.week)); break;
    case Mode::Wettkampf:
    case Mode::Solo:
        // Only the first `race_site_count` entries of the site list are offered, the same range
        // that the weekly tower draws from.
        for (std::size_t row = 0; row < course::race_site_count; ++row)
            world_card(section.content, course::all_sites[row], menu);
        own_course_card(section.content, menu);
        break;
    }
}

} // namespace halvoria::menu
