/*
 * Turns the player's settings, profile and online state into the content of the setup page's
 * lobby. On each run lobby_panel gathers the inputs, lobby_facts derives seats, course, runners
 * and fame from them, and lobby_key flattens inputs and facts into one text. Only when that text
 * or the panel entity differs from the last build is the panel cleared and build_lobby_panel run
 * again. The row functions draw from the inputs and those facts, so what is rated and what is
 * shown agree. The search line and the join hint are spawned as empty, tagged texts.
 */
#include "menu/lobby/lobby_panel.hpp"

#include "base/i18n.hpp"
#include "base/ranks.hpp"
#include "course/site.hpp"
#include "menu/lobby/group_rules.hpp"
#include "menu/lobby/ready_line.hpp"
#include "online/chat/chat.hpp"
#include "online/lobby_marks.hpp"
#include "showcase/hero_studio.hpp"
#include "ui/badges/badge.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace halvoria::menu::lobby {
namespace {

using halvoria::profile::Rank;

constexpr float standing_badge_size = 48;
constexpr float wide_button = lobby_content_width;
constexpr float button_gap = 8;
// Two of these and one gap fill lobby_content_width exactly, so the half buttons wrap in pairs.
constexpr float half_button = (lobby_content_width - button_gap) / 2;

// A group with a single member does not count: its player keeps the profile's rating and the
// buttons to search and browse.
bool together(const online::Online* online) {
    return online && online->group && online->group->members.size() >= 2;
}

CourseLine site_line(course::SiteId site) {
    const course::Site& row = course::site_row(site);
    return {named("site", row.title), row.theme ? named("trap-theme", row.theme->title) : std::string()};
}

// An object under "course" wins over the name under "site". A name or author that it lacks reads
// "?".
CourseLine group_course(const Value& settings, const RaceChoice& choice) {
    const Value& course = settings["course"];
    if (course.as_object()) {
        const std::string_view name = course["name"].as_text().value_or("?");
        const std::string_view author = course["author"].as_text().value_or("?");
        return {std::string(name), translate("lobby-own-course-by", {{"author", std::string(author)}}), true};
    }
    // A site name that is absent or doesn't parse falls back to the site of the player's own
    // choice.
    const auto site = course::parse_site_name(settings["site"].as_text().value_or(""));
    return site_line(site.value_or(choice.site));
}

// Empty when the player has no entry for the bracket. lobby_facts then takes the start rating and
// sets new_rating, which changes the rated line.
std::optional<std::int32_t> online_fame(const online::Online& online, std::uint8_t runners) {
    const auto found = std::ranges::find(online.brackets, runners, &online::BracketRating::bracket);
    if (found == online.brackets.end()) return std::nullopt;
    return found->rating.rating;
}

// Returns the row beneath the label, not the box itself, so callers add the value there and
// several values stand side by side. `below` draws the divider towards the box above.
UiBuilder fact_box(UiBuilder parent, std::string_view label_key, bool below) {
    Style look{
        .min_height = 42, .direction = FlexDirection::Column, .gap = 2, .padding = {4, 14}, .pick = Pick::Ignore};
    if (below) {
        look.border = edge::top(1);
        look.border_color = palette::cyan.with_alpha(0.14f);
    }
    const UiBuilder box = parent.node(look);
    TextStyle label = label_text(10, palette::grey_blue);
    label.spacing = 1.4f;
    box.text(to_upper(translate(label_key)), label);
    return box.row({.align = Align::Center, .gap = 10, .pick = Pick::Ignore});
}

void header_row(UiBuilder panel, const LobbyFacts& facts) {
    const UiBuilder row =
        panel.row({.align = Align::Center, .justify = Justify::SpaceBetween, .gap = 10, .pick = Pick::Ignore});
    caption(row, translate("lobby-title"));
    const UiBuilder chip =
        row.node({.padding = {3, 8}, .radius = 5, .fill = palette::cyan.with_alpha(0.16f), .pick = Pick::Ignore});
    chip.text(translate("lobby-bracket-chip",
                        {{"bracket", halvoria::profile::bracket_name(facts.runners)}, {"n", facts.runners}}),
              body_text(12, palette::cyan));
}

void standing_row(UiBuilder panel, const LobbyFacts& facts, const Settings& settings) {
    const Rank& rank = halvoria::profile::rank_of(facts.fame);
    const UiBuilder row = panel.row({.align = Align::Center, .gap = 12, .pick = Pick::Ignore});
    badge::rank_badge(row, rank, standing_badge_size);
    const UiBuilder texts = row.column({.min_width = 0, .grow = 1, .gap = 2, .pick = Pick::Ignore});
    const std::string what = translate(facts.together ? "lobby-online-fame" : "lobby-fame");
    texts.text(translate("lobby-standing", {{"rank", rank.title()}, {"fame", facts.fame}, {"what", what}}),
               body_text(18, rank.color));
    texts.text(rated_line(facts, settings), body_text(12, palette::key_text));
}

// Holds no state of its own: `shown` is whether the group has a listing. The listing is part of
// online_key, so the label turns over when the listing appears or goes, not at the press.
void public_switch(UiBuilder row, bool shown) {
    const std::string state = to_upper(translate(shown ? "on" : "off"));
    const UiBuilder made =
        row.node(button_style({.width = 150, .height = 26, .font_size = 11})).with(Action(Action::TogglePublic));
    made.text(translate("lobby-public") + " \u00b7 " + state,
              label_text(11, shown ? palette::off_white : palette::grey_blue));
}

void facts_rows(UiBuilder panel, const LobbyInputs& in, const LobbyFacts& facts) {
    const UiBuilder column = panel.column({.pick = Pick::Ignore});
    const UiBuilder track = fact_box(column, "lobby-track", false);
    const UiBuilder names = track.column({.min_width = 0, .grow = 1, .pick = Pick::Ignore});
    names.text(facts.course.title, body_text(16, palette::off_white));
    names.text(facts.course.subtitle, body_text(12, palette::key_text));
    // Without a group the track is the only fact, and everything after this line may rely on a
    // group.
    if (!in.online || !in.online->group) return;
    const online::Group& group = *in.online->group;
    const UiBuilder code = fact_box(column, "lobby-group-code", true);
    code.text(group.code, body_text(16, palette::off_white));
    // The leader gets the switch, while other members read the same state as plain text.
    if (in.online->leads_group())
        public_switch(code, group.listing.has_value());
    else
        code.text(translate(group.listing ? "lobby-public" : "lobby-private"), label_text(11, palette::grey_blue));
}

void streamer_hint(UiBuilder panel) {
    const UiBuilder block = panel.column({.gap = 2, .padding = {2, 14}, .pick = Pick::Ignore});
    TextStyle label = label_text(10, palette::grey_blue);
    label.spacing = 1.4f;
    block.text("TWITCH", label);
    block.text("!join", display_text(17, palette::cyan));
    // Left empty and tagged with JoinHint. Its words are not in lobby_key, so a change to them
    // causes no rebuild.
    block.text("", body_text(12, palette::grey_blue)).with(online::JoinHint{});
}

// Offline there is one wide button to sign in. Connected and not together, the player gets search
// or its cancel, then browse, and the button to create a group while he has none; that third half
// button wraps into a second row.
void button_row(UiBuilder panel, const LobbyInputs& in, const LobbyFacts& facts) {
    const UiBuilder row = panel.row({.wrap = true, .gap = {button_gap, button_gap}, .pick = Pick::Ignore});
    if (!in.online || !in.online->connected()) {
        button(row, translate("lobby-sign-in"), Action::Friends, {.width = wide_button, .height = 40});
        return;
    }
    // Two or more in a group get none of the matchmaking buttons.
    if (facts.together) return;
    if (in.online->search)
        button(row, translate("lobby-cancel-search"), Action::CancelSearch,
               {.primary = true, .width = half_button, .height = 52, .font_size = 18});
    else
        button(row, translate("lobby-search"), Action::SearchGame, {.width = half_button, .height = 40});
    button(row, translate("lobby-browse"), Action::BrowseLobbies, {.width = half_button, .height = 40});
    if (!in.online->group)
        button(row, translate("lobby-create-group"), SocialAction::CreateGroup, {.width = half_button, .height = 40});
}

// A missing fame is written "-", so it differs from a fame of 0.
std::string member_key(const MemberFacts& facts) {
    return fmt::format("{}:{}:{}:{}:{}", facts.id, facts.fame ? std::to_string(*facts.fame) : "-", facts.hero,
                       facts.ready, facts.other_version);
}

// Covers the online part of the key: the group with its members, listing and settings, then the
// player's own state. The group's settings belong in it because group_course reads the track from
// them.
std::string online_key(const online::Online& online) {
    std::vector<std::string> members;
    std::string group = "-";
    if (online.group) {
        for (const MemberFacts& facts : member_facts(online.group->members))
            members.push_back(member_key(facts));
        group = fmt::format("{} {} [{}] {} {}", online.group->code, online.group->leader, fmt::join(members, ","),
                            online.group->listing ? write_json(online.group->listing->info) + " " +
                                                        std::to_string(online.group->listing->bracket)
                                                  : "private",
                            write_json(online.group->settings));
    }
    // The search enters only as running or not, which is what swaps the search and cancel buttons.
    // Its time and player count change far more often and are written in place by
    // update_ready_line.
    return fmt::format("{} {} {} {} {}:{}:{} {} {} [{}] {} {}", group, online.seat_menu.value_or(0),
                       online.pending_report.value_or(0), online.muted.size(), online.me.has_value(), online.my_id(),
                       online.me && online.me->guest, online.guest_name.has_value(), online.connected(),
                       fmt::join(online.away, ","), online.search.has_value(), online.brackets.size());
}

} // namespace

// The first match wins: the group's course for a member who waits for the leader, then an own
// course, then the placeholder of the own-tracks page, then the built-in site. A group's leader
// sees his own choice.
CourseLine course_line(const RaceChoice& choice, const online::Online* online, MenuScreen page) {
    // waits_for_leader is true only with a group present, which makes the dereference valid.
    if (waits_for_leader(online)) return group_course(online->group->settings, choice);
    // An own course chosen earlier is passed over in a mode that does not take it.
    if (choice.own_course && takes_any_course(choice.mode))
        return {choice.own_course->name, translate("lobby-own-course"), true};
    // Start waits for a track of the player's own here; the world of the last built-in choice is not what would run.
    if (page == MenuScreen::Own) return {translate("own-none-picked"), translate("lobby-own-course"), true};
    return site_line(choice.site);
}

// Order matters: the runners are settled from the seats before the fame, because both kinds of
// rating are looked up by that bracket.
LobbyFacts lobby_facts(const LobbyInputs& in) {
    const SeatInputs seats{.settings = in.settings,
                           .profile = in.profile,
                           .online = in.online,
                           .streamer = in.streamer,
                           .stored_name = in.stored_name};
    LobbyFacts facts{.seats = seat_lines(seats),
                     .course = course_line(in.choice, in.online, in.page),
                     .together = together(in.online),
                     .streamer_hint = shows_streamer_hint(seats)};
    const std::size_t listed =
        in.online && in.online->group && in.online->group->listing ? in.online->group->listing->bracket : 0;
    // The larger of the filled seats and the listed bracket, held to 2 to 6, which also fits the
    // narrow type. One person with two bots in a group listed for 5 gives 5; one person alone with
    // no listing gives 2.
    facts.runners = static_cast<std::uint8_t>(
        std::clamp<std::size_t>(std::max(facts.seats.people + facts.seats.bots, listed), 2, 6));
    // Together the online rating of the bracket counts, otherwise the profile's rating for it.
    if (facts.together) {
        const auto fame = online_fame(*in.online, facts.runners);
        facts.fame = fame.value_or(halvoria::profile::start_rating);
        facts.new_rating = !fame;
    } else {
        facts.fame = in.profile.rating_in(facts.runners);
    }
    return facts;
}

// The checks run from strongest to weakest: an own course rules out a rating whatever else is set,
// and for a group the attacks setting is not consulted.
std::string rated_line(const LobbyFacts& facts, const Settings& settings) {
    const std::string bracket = halvoria::profile::bracket_name(facts.runners);
    if (facts.course.own) return translate("lobby-rated-own");
    if (facts.together)
        return translate(facts.new_rating ? "lobby-rated-online-new" : "lobby-rated-online", {{"bracket", bracket}});
    if (!settings.attacks) return translate("lobby-rated-pure");
    // Stays empty when next_rank finds no higher rank. With a next rank that begins at 1200 and a
    // fame of 1150, the line names 50 as still to gain.
    std::string next;
    if (const Rank* higher = halvoria::profile::next_rank(halvoria::profile::rank_of(facts.fame)))
        next = translate("lobby-to-next", {{"n", higher->min - facts.fame}, {"rank", higher->title()}});
    return translate("lobby-rated", {{"bracket", bracket}, {"next", next}});
}

// A value that the panel newly shows must also enter this text, or the panel keeps its old content
// when only that value changes. language_changes() is included because the texts are translated
// while building.
std::string lobby_key(const LobbyInputs& in, const LobbyFacts& facts) {
    std::string ratings;
    for (const auto& [bracket, value] : in.profile.ratings)
        ratings += fmt::format("{}={},", bracket, value);
    // Serves seated_viewers alone; the stored name goes into the key by itself.
    const SeatInputs seats{
        .settings = in.settings, .profile = in.profile, .online = in.online, .streamer = in.streamer};
    return fmt::format("{} | {} {} [{}] {} | {} [{}] | {} | {} {} {} | {} | [{}] | {}",
                       in.online ? online_key(*in.online) : "offline", in.settings.rival_count, in.settings.rivals,
                       fmt::join(in.settings.bot_strengths, ","), in.settings.attacks, in.profile.rating, ratings,
                       in.stored_name.value_or("-"), facts.course.title, facts.course.subtitle, facts.course.own,
                       facts.streamer_hint, fmt::join(seated_viewers(seats), ","), language_changes());
}

// Adds to whatever `panel` already holds, so the caller clears it first. The order of the calls is
// the order of the rows.
void build_lobby_panel(UiBuilder panel, const LobbyInputs& in, const LobbyFacts& facts, Handle<Image> hero_picture) {
    header_row(panel, facts);
    standing_row(panel, facts, in.settings);
    facts_rows(panel, in, facts);
    const UiBuilder seats = panel.column({.gap = 4, .pick = Pick::Ignore});
    for (const SeatLine& line : facts.seats.lines)
        seat_row(seats, line, hero_picture);
    if (facts.streamer_hint) streamer_hint(panel);
    if (in.online && in.online->group) chat::spawn_chat_box(panel);
    button_row(panel, in, facts);
    // Spawned empty; update_ready_line finds it by its SearchLine tag and fills it, so the running
    // time needs no rebuild.
    panel.text("", body_text(14, palette::cyan)).with(SearchLine{});
}

// Facts and key are worked out on each run with exactly one panel; the comparison saves only the
// building.
void lobby_panel(Query<Entity, With<LobbyPanel>> panels, LobbySources in, Commands commands, Local<LobbyKey> built) {
    if (panels.count() != 1) return;
    const Entity panel = panels.entities().front();
    const LobbyInputs inputs{.choice = in.choice,
                             .page = in.page ? *in.page : MenuScreen::Setup,
                             .profile = in.profile,
                             .settings = in.settings,
                             .online = in.online,
                             .streamer = in.streamer,
                             .stored_name = in.stored_name ? in.stored_name->name : std::nullopt};
    const LobbyFacts facts = lobby_facts(inputs);
    std::string key = lobby_key(inputs, facts);
    // The entity is compared too, since a newly spawned panel is empty even if the text is
    // unchanged. Before the first build the stored text is unset and equals no key.
    if (built->panel == panel && built->text == key) return;
    built->panel = panel;
    built->text = std::move(key);
    // Without a studio the seats get a default handle as their picture.
    build_lobby_panel(UiBuilder(commands, panel).clear(), inputs, facts,
                      in.studio ? in.studio->target : Handle<Image>{});
}

} // namespace halvoria::menu::lobby
