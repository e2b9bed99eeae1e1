/*
 * Builds the rules and public listing that a group's leader wants, and sends the server what it
 * lacks of them. Each frame `sync_group_settings` passes the clock and the player's choices to
 * `sync_rules`, which compares the wanted state with two others: what was last sent, kept in
 * `RulesSync`, and what the group holds now. The first shows a new choice, the second a send that
 * has not taken hold. `sync_rules` does no sending itself; it returns a `RulesUpdate` with the
 * parts to send.
 */
#include "menu/lobby/group_rules.hpp"

#include "base/profile.hpp"
#include "course/site.hpp"
#include "online/group_bots.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-base/records/same_content.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::menu::lobby {
namespace {

// The highest strength written into the list; larger settings are cut down to it.
constexpr std::uint8_t hardest = 2;
constexpr std::uint32_t smallest_listed = 2;
constexpr std::uint32_t largest_listed = 6;
/// A group smaller than this is listed as a duel.
constexpr std::uint32_t least_runners = 3;

// A limit that is not a finite number is written as an empty value.
Value minutes_value(float minutes) {
    if (!std::isfinite(minutes)) return Value();
    return Value(static_cast<double>(minutes));
}

// One strength per bot seat, up to `most_strengths`. Seats past the end of `bot_strengths` take
// the common `rivals` value: with own strengths 0 and 1, `rivals` at 2 and three bots, the list is
// 0, 1, 2.
Value strengths_value(const Settings& settings, std::size_t bots) {
    Value::Array strengths;
    for (std::size_t seat = 0; seat < std::min(bots, most_strengths); ++seat) {
        const std::uint8_t strength =
            seat < settings.bot_strengths.size() ? settings.bot_strengths[seat] : settings.rivals;
        strengths.emplace_back(std::min(strength, hardest));
    }
    return strengths;
}

// Empty without an own course or in a mode that does not take one. `group_settings` writes the
// result either way, so a course named earlier is overwritten.
Value course_value(const RaceChoice& choice, std::string_view leader_name) {
    if (!choice.own_course || !takes_any_course(choice.mode)) return Value();
    return Value::Object{{"name", choice.own_course->name}, {"author", std::string(short_name(leader_name))}};
}

std::string_view leader_name(const online::Group& group) {
    const online::Member* leader = group.member(group.leader);
    return leader ? std::string_view(leader->player.name) : std::string_view("?");
}

/// The rules as the leader's choices make them, and the listing a public group shows with them.
SentRules wanted_rules(const online::Online& online, const RaceChoice& choice, const Settings& settings,
                       float minutes) {
    // Must only run inside a group; `sync_rules` checks that first. The same condition lets the
    // result of `default_lobby_title` be dereferenced below.
    const online::Group& group = *online.group;
    SentRules wanted{.settings = group_settings(group.settings, choice, settings, minutes, group_bot_seats(online),
                                                online.me->name)};
    if (group.listing) {
        online::Listing listing = *default_lobby_title(online, choice, settings, minutes);
        // A lobby keeps the mode it was listed with, so that searches that found it still match it, and never shrinks
        // while it is listed.
        listing.mode = group.listing->mode;
        // A lobby listed for 4 runners stays at 4 when the count drops to 3, and rises to 5 when
        // it grows.
        listing.bracket = std::max(listing.bracket, group.listing->bracket);
        // The server names a lobby that a search made, and starts it by that title.
        if (group.listing->title.starts_with("Spielsuche")) listing.title = group.listing->title;
        wanted.listing = std::move(listing);
    }
    return wanted;
}

// Two absent listings are equal; one absent and one present are not.
bool same_optional_listing(const std::optional<online::Listing>& a, const std::optional<online::Listing>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || same_listing(*a, *b);
}

// Rules without a listing ask nothing of the group's listing, so only the settings count then.
bool server_has(const online::Group& group, const SentRules& rules) {
    if (!same_content(rules.settings, group.settings)) return false;
    return !rules.listing || (group.listing && same_listing(*rules.listing, *group.listing));
}

} // namespace

std::size_t group_bot_seats(const online::Online& online) {
    // Made signed before the test, so that a negative count becomes 0 and not a huge size.
    const auto count = static_cast<std::int64_t>(online::group_bot_count(online));
    return count < 0 ? 0 : static_cast<std::size_t>(count);
}

std::string_view short_name(std::string_view name) {
    // Without a "#" `find` returns `npos` and the whole name stays. The result points into `name`
    // and must not outlive it.
    return name.substr(0, name.find('#'));
}

Value group_settings(const Value& current, const RaceChoice& choice, const Settings& settings, float minutes,
                     std::size_t bots, std::string_view leader) {
    // Anything but an object is replaced by an empty one, so that the keys below can be set.
    Value rules = current.as_object() ? current : Value(Value::Object{});
    rules.set("mode", std::string(enum_name(choice.mode)));
    rules.set("site", std::string(course::site_name(choice.site)));
    rules.set("attacks", settings.attacks);
    rules.set("weather", settings.weather);
    rules.set("minutes", minutes_value(minutes));
    rules.set("strength", settings.rivals);
    rules.set("strengths", strengths_value(settings, bots));
    rules.set("course", course_value(choice, leader));
    return rules;
}

std::optional<online::Listing> default_lobby_title(const online::Online& online, const RaceChoice& choice,
                                                   const Settings& settings, float minutes) {
    if (!online.group) return std::nullopt;
    const online::Group& group = *online.group;
    const auto bots = static_cast<std::uint32_t>(std::min<std::size_t>(group_bot_seats(online), 64));
    auto runners = static_cast<std::uint32_t>(std::min<std::size_t>(group.members.size(), 64)) + bots;
    // One player alone is listed for 2 runners. Five members with three bots make 8, which the
    // bracket below cuts to 6.
    if (runners < least_runners) runners = smallest_listed;
    return online::Listing{.title = "Lobby von " + std::string(short_name(leader_name(group))),
                           .mode = std::string(enum_name(choice.mode)),
                           .bracket = std::min(runners, largest_listed),
                           .bots = bots,
                           .info = Value::Object{{"site", std::string(course::site_row(choice.site).title)},
                                                 {"attacks", settings.attacks},
                                                 {"weather", settings.weather},
                                                 {"minutes", minutes_value(minutes)}}};
}

bool same_listing(const online::Listing& a, const online::Listing& b) {
    return a.bracket == b.bracket && a.bots == b.bots && a.title == b.title && a.mode == b.mode &&
           same_content(a.info, b.info);
}

RulesUpdate sync_rules(RulesSync& sync, float seconds, const online::Online* online, const RaceChoice& choice,
                       const Settings& settings, float minutes) {
    sync.since += seconds;
    if (!online) return {};
    if (!online->group || !online->leads_group()) {
        // Forgetting the last send makes the first frame of a regained lead count as a change,
        // without waiting for the retry time.
        sync.sent.reset();
        return {};
    }
    const online::Group& group = *online->group;
    SentRules wanted = wanted_rules(*online, choice, settings, minutes);
    // Measured against the last send and not against the server, so that a choice is not sent
    // again in every frame until the group shows it.
    const bool changed = !sync.sent || !same_content(wanted.settings, sync.sent->settings) ||
                         !same_optional_listing(wanted.listing, sync.sent->listing);
    // Covers a server that still differs after `rules_retry` seconds, although the choices stayed
    // the same.
    const bool retry = sync.since >= rules_retry && !server_has(group, wanted);
    if (!changed && !retry) return {};
    sync.since = 0.0f;
    RulesUpdate update;
    // Only the differing half goes out. Both may stay empty, for instance when a new leader's
    // choices already match the group.
    if (!same_content(wanted.settings, group.settings)) update.settings = wanted.settings;
    if (wanted.listing && (!group.listing || !same_listing(*wanted.listing, *group.listing)))
        update.listing = wanted.listing;
    // Comes last because it moves from `wanted`, which the update copies from.
    sync.sent = std::move(wanted);
    return update;
}

void sync_group_settings(const RealClock& clock, const online::Online* online, const RaceChoice& choice,
                         const Settings& settings, const halvoria::profile::Profile& profile, Local<RulesSync> sync) {
    RulesUpdate update = sync_rules(*sync, clock.delta(), online, choice, settings, profile.time_limit_minutes);
    // An update is only filled when `online` is not null, so the pointer needs no check of its own
    // here.
    if (update.settings) online->send(online::to_server::SetGroup{.settings = std::move(*update.settings)});
    if (update.listing) online->set_public(std::move(update.listing));
}

} // namespace halvoria::menu::lobby
