/*
 * Fills the setup page's text lines and slot icons from the choice, the profile, the course's
 * progress and the online group. setup_lines works out each shared value once and writes it to
 * every node with the matching marker. The writes go through helpers that compare first and call
 * edit() only on a difference, so a frame in which nothing changed edits no node. The helpers that
 * build the texts only read their arguments.
 */
#include "menu/input/setup_lines.hpp"

#include "base/i18n.hpp"
#include "course/own_tracks.hpp"
#include "course/site.hpp"
#include "race/display/race_display.hpp"
#include "race/heroes.hpp"
#include "race/race_key.hpp"
#include "ui/palette.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/time_text.hpp"
#include <span>

namespace halvoria::menu {
namespace {

/// A best time that exists, and the dash-like grey of one still missing.
constexpr Color best_time_color = palette::off_white;
constexpr Color no_time_color = palette::grey_blue;

// Reading goes through the arrow and writing through edit(), so the comparison must come first;
// assigning blindly would edit each line in every frame.
void show(const Mut<Text>& text, const std::string& value) {
    if (text->value != value) text.edit().value = value;
}

void show_color(const Mut<Text>& text, Color color) {
    if (text->style.color != color) text.edit().style.color = color;
}

// Needs `online.group` to be set, since it is dereferenced unchecked. The leader counts as ready
// without an entry, and a member whose "ready" is missing counts as not ready: a leader, one ready
// member and one silent member give 2 of 3. The leader and the other members get different
// sentences.
std::string group_status(const online::Online& online) {
    const online::Group& group = *online.group;
    std::size_t ready = 0;
    for (const online::Member& member : group.members) {
        if (member.player.id == group.leader || member.state["ready"].as_bool() == true) ++ready;
    }
    const bool leads = online.me && online.me->id == group.leader;
    return translate(
        leads ? "setup-status-ready" : "setup-status-ready-member",
        {{"set", static_cast<std::int64_t>(ready)}, {"all", static_cast<std::int64_t>(group.members.size())}});
}

std::string site_title(course::SiteId site) {
    return named("site", course::site_row(site).title);
}

void show_slot_icon(const Mut<ImageNode>& node, const combat::SpellEntry* spell) {
    if (spell && spell->icon) {
        // The tint is compared as well as the picture: a hidden node keeps its old picture, so
        // when the same icon returns only the tint tells that it must be shown again.
        if (node->image != *spell->icon || node->tint != Color::white) {
            ImageNode& image = node.edit();
            image.image = *spell->icon;
            image.tint = Color::white;
        }
    } else if (node->tint != Color::transparent) {
        // The node keeps its room and its picture, and only disappears.
        node.edit().tint = Color::transparent;
    }
}

} // namespace

// The first matching case wins, so the order is the priority. On the Own page with three tracks
// and none chosen, the player is asked to pick one, even while a course is still being built. An
// empty text means that nothing stands in the way and no group needs counting; a group of one is
// treated like none.
std::string start_status(const StatusFacts& facts) {
    if (facts.page == MenuScreen::Own && facts.own_track_count == 0) return translate("own-status-none");
    if (facts.page == MenuScreen::Own && !facts.own_course) return translate("setup-status-pick-first");
    if (facts.own_unraceable) return translate("own-status-unraceable");
    if (facts.course_ready && !facts.start_pending) {
        const online::Online* online = facts.online;
        if (online && online->group && online->group->members.size() >= 2) return group_status(*online);
        return {};
    }
    return translate("setup-status-building");
}

std::string place_text(const RaceChoice& choice, std::uint64_t week) {
    switch (choice.mode) {
    case Mode::Wochenturm:
        // The week number itself picks the site, which repeats after `race_site_count` weeks; the
        // number shown to the player comes from iso_week instead.
        return translate("setup-place-tower",
                         {{"week", static_cast<std::int64_t>(iso_week(week))},
                          {"site", site_title(course::all_sites[week % course::race_site_count])}});
    // Endlos has one fixed site, so the chosen site and own course are ignored here.
    case Mode::Endlos: return site_title(course::SiteId::Himmelsleiter);
    case Mode::Wettkampf:
    case Mode::Solo:
        if (choice.own_course) return translate("setup-place-own", {{"name", choice.own_course->name}});
        return site_title(choice.site);
    }
    return {};
}

std::string best_time_label(std::optional<float> best) {
    return best ? race_time_text(*best) : translate("setup-none-yet");
}

void setup_lines(SetupLineNodes nodes, const RaceChoice& choice, const MenuScreen& page,
                 const combat::AbilityList& abilities, const combat::Spells& spells,
                 const halvoria::profile::Profile& career, const StartPending& pending, const course::Course* course,
                 const online::Online* online, const editor::EditorRun* run, const WallClock& clock,
                 const course::OwnTrackFiles& own_track_files) {
    const std::string hero_name = named("hero", race::clamped_hero(choice.hero).name);
    for (auto [text] : nodes.hero_names)
        show(text, hero_name);

    // Null stands for a slot outside the loadout or without an ability; the name is then emptied
    // and the icon hidden.
    const auto ability_of = [&](std::size_t slot) {
        return slot < slot_count ? abilities.at(choice.loadout[slot]) : nullptr;
    };
    for (auto [text, slot] : nodes.slot_names) {
        const combat::AbilityDef* ability = ability_of(slot.slot);
        show(text, ability ? hud::ability_title(spells, *ability) : std::string{});
    }

    const std::vector<course::OwnTrack>& own_tracks = own_track_files.tracks;
    const std::string status = start_status({.page = page,
                                             .own_track_count = own_tracks.size(),
                                             .own_course = choice.own_course.has_value(),
                                             .own_unraceable = choice.own_course && !choice.own_course->raceable,
                                             .course_ready = course && built_fraction(nodes.pieces) >= 1.0f,
                                             .start_pending = pending.active(),
                                             .online = online});
    for (auto [text] : nodes.statuses)
        show(text, status);

    // On the Own page without a track, the choice still holds a site. Looking up a best time would
    // show that site's record, so the lookup is skipped and the card gets a hint, a dash and the
    // grey colour instead.
    const bool none_picked = page == MenuScreen::Own && !choice.own_course;
    const std::uint64_t week = week_number(saturate_cast<std::uint64_t>(clock.unix_seconds));
    std::optional<float> best;
    if (!none_picked) {
        // The key uses the same week as the place text below, so the time and the place on the
        // card belong to the same race. Without an editor run, a default one stands in.
        const auto found = career.best_times.find(race::race_key(choice, run ? *run : editor::EditorRun{}, week));
        if (found != career.best_times.end()) best = found->second;
    }
    const std::string place = none_picked ? translate("own-none-picked") : place_text(choice, week);
    const std::string best_line =
        none_picked ? place
                    : translate("setup-best-line",
                                {{"mode", translate(slug("mode", enum_name(choice.mode)))}, {"place", place}});
    for (auto [text] : nodes.best_lines)
        show(text, best_line);

    const std::string time = none_picked ? std::string("\u2013") : best_time_label(best);
    for (auto [text] : nodes.best_times) {
        show(text, time);
        show_color(text, best ? best_time_color : no_time_color);
    }

    for (auto [node, slot] : nodes.slot_icons) {
        const combat::AbilityDef* ability = ability_of(slot.slot);
        show_slot_icon(node, ability ? spells.find(ability->spell) : nullptr);
    }
}

} // namespace halvoria::menu
