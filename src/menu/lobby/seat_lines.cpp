/*
 * Turns the lobby's state into plain seat lines and draws one line at a time. seat_lines counts
 * the bots first, works out one set of Flags from that, and hands it to the builders of the
 * member, viewer, bot and free lines, so that the same rights hold down the whole list. The lines
 * carry their Actions as data, and the inputs are only read. A line's rank is borrowed from
 * rank_of, not owned. seat_row then draws a finished line without looking at the lobby's state
 * again.
 */
#include "menu/lobby/seat_lines.hpp"

#include "base/i18n.hpp"
#include "base/profile.hpp"
#include "base/settings.hpp"
#include "base/streamer.hpp"
#include "menu/lobby/group_rules.hpp"
#include "online/group_bots.hpp"
#include "online/race_msg.hpp"
#include "profile/board_run.hpp"
#include "race/heroes.hpp"
#include "ui/badges/badge.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <limits>

namespace halvoria::menu::lobby {
namespace {

using halvoria::profile::Rank;
using halvoria::profile::rank_of;

// Strengths run 0 for easy, 1 for normal and 2 or more for hard. The 1 also stands in for a group
// value that is no whole number.
constexpr std::uint64_t normal_strength = 1;
constexpr std::uint64_t hard_strength = 2;
// Both marks are a single character, which seat_button_width turns into a button 30 wide instead
// of 76.
constexpr std::string_view more_mark = "\u2026";
constexpr std::string_view remove_mark = "\u00d7";

// The picture's 40 with 4 of padding and 1 of border above and below comes to 50, so these sizes
// change together.
constexpr float line_height = 50;
/// Narrow, so that a member's name keeps its room beside a badge, a tag and two buttons.
constexpr float line_gap = 2;
constexpr float avatar_size = 40;
constexpr float seat_badge_size = 28;
constexpr float seat_button_height = 28;
constexpr float shortest_button = 76;

// What the player may do with the seats, worked out once per plan so that the line builders agree.
// The defaults fit a player alone with a single bot.
struct Flags {
    bool alone = true;
    bool leader = false;
    bool editable = true;
    bool removable = false;
    bool guest = false;
};

Flags seat_flags(const SeatInputs& in, std::size_t bots) {
    Flags flags;
    // Being online without a group still counts as alone. The line builders rely on this before
    // they dereference in.online and its group.
    flags.alone = !in.online || !in.online->group;
    flags.leader = !flags.alone && in.online->leads_group();
    flags.editable = flags.alone || flags.leader;
    // Alone, the last bot has to stay, as fewest_own_bots is 1: one bot gets no remove button, two
    // get one each. A group's leader may remove the last one too.
    flags.removable = flags.editable && (bots >= 2 || !flags.alone);
    flags.guest = in.online && halvoria::profile::plays_as_guest(*in.online);
    return flags;
}

std::string strength_key(std::uint64_t strength) {
    if (strength == 0) return "set-rivals-easy";
    // Anything above 2 also reads as hard, so a stored 5 still finds a text.
    return strength >= hard_strength ? "set-rivals-hard" : "set-rivals-normal";
}

// An entry in "strengths" wins over the common "strength", which serves seats past the end of the
// list. With strength 2 and strengths [0, 1], seat 1 gets 1 and seat 2 gets 2. An entry that is
// there but no whole number becomes normal, not the common value.
std::uint64_t group_strength(const Value& settings, std::size_t seat) {
    const Value* chosen = &settings["strength"];
    if (const Value::Array* list = settings["strengths"].as_array(); list && seat < list->size())
        chosen = &(*list)[seat];
    return chosen->as_u64().value_or(normal_strength);
}

std::uint64_t own_strength(const Settings& settings, std::size_t seat) {
    return seat < settings.bot_strengths.size() ? settings.bot_strengths[seat] : settings.rivals;
}

std::string first_letter(std::string_view name) {
    return std::string(first_chars(name, 1));
}

SeatLine own_line(const SeatInputs& in) {
    // The rating depends on the number of runners, so the bots are counted as in seat_bots and the
    // player is added: a stored 0 gives 1 bot and 2 runners, a stored 5 gives 6. Clamping before
    // the cast keeps the sum within 2 to 6.
    const auto runners =
        static_cast<std::uint8_t>(std::clamp<std::size_t>(in.settings.rival_count, fewest_own_bots, most_own_bots) + 1);
    const std::int32_t fame = in.profile.rating_in(runners);
    const Rank& rank = rank_of(fame);
    return {.name = in.stored_name ? *in.stored_name : translate("lobby-you"),
            .sub = translate("lobby-line-fame", {{"rank", rank.title()}, {"fame", fame}}),
            .tags = {{to_upper(translate("lobby-you")), true}},
            .rank = &rank};
}

// The first match wins: being away hides another version, and a leader who is ready still shows as
// leader. Needs a group, because it reads the group's leader.
SeatTag state_tag(const online::Online& online, const MemberFacts& facts) {
    if (std::ranges::find(online.away, facts.id) != online.away.end()) return {translate("lobby-tag-away"), false};
    if (facts.other_version) return {translate("lobby-tag-other-version"), false};
    if (facts.id == online.group->leader) return {translate("lobby-tag-leader"), true};
    if (facts.ready) return {translate("lobby-tag-ready"), true};
    return {translate("lobby-tag-waiting"), false};
}

std::vector<SeatButton> member_buttons(const online::Online& online, const MemberFacts& facts, const Flags& flags) {
    std::vector<SeatButton> buttons;
    if (online.me && online.me->id == facts.id) return buttons;
    // The line that seat_menu names shows mute and report in place of the mark that opens them.
    if (online.seat_menu == facts.id) {
        buttons.push_back({translate(online.muted.contains(facts.id) ? "lobby-unmute" : "lobby-mute"),
                           SocialAction(SocialAction::Mute, facts.id)});
        // A guest gets no report button. The first press and the confirming one send the same
        // action; just the label changes once pending_report names this member.
        if (!flags.guest)
            buttons.push_back({translate(online.pending_report == facts.id ? "lobby-report-sure" : "lobby-report"),
                               SocialAction(SocialAction::ReportPlayer, facts.id)});
    } else {
        buttons.push_back({std::string(more_mark), SocialAction(SocialAction::SeatMenu, facts.id)});
    }
    // Outside the branch above, so the leader has this button whether the line's menu is open or
    // not.
    if (flags.leader && facts.id != online.group->leader)
        buttons.push_back({std::string(remove_mark), SocialAction(SocialAction::Kick, facts.id)});
    return buttons;
}

SeatLine member_line(const online::Online& online, const online::Member& member, const Flags& flags) {
    const MemberFacts facts = lobby_member_fields(member);
    // The index is in range because lobby_member_fields reduces it modulo hero_count.
    const std::string hero = race::heroes[facts.hero].title();
    const bool own = online.me && online.me->id == facts.id;
    SeatLine line{.name = std::string(short_name(member.player.name)),
                  .letter = own ? std::nullopt : std::optional(first_letter(hero)),
                  .buttons = member_buttons(online, facts, flags)};
    // Asked before fame, so a fame published by a guest gives neither rank nor badge.
    if (member.player.guest) {
        line.sub = translate("lobby-line-guest", {{"hero", hero}});
        line.tags.push_back({translate("lobby-tag-guest"), false});
    } else if (!facts.fame) {
        line.sub = translate("lobby-line-unrated", {{"hero", hero}});
    } else {
        line.rank = &rank_of(*facts.fame);
        line.sub = translate("lobby-line-online", {{"rank", line.rank->title()}, {"fame", *facts.fame}});
    }
    line.tags.push_back(state_tag(online, facts));
    return line;
}

// The seat counts bot seats from 0 and is also the viewer's place in the streamer's joined list,
// as seated_viewers takes them from the front. Blocking is offered even where the seat can't be
// removed, as with a single bot.
SeatLine viewer_line(const std::string& viewer, std::size_t seat, const Flags& flags) {
    SeatLine line{.name = viewer,
                  .letter = to_upper(first_letter(viewer)),
                  .sub = translate("lobby-line-viewer"),
                  .buttons = {{translate("lobby-block"), Action(Action::BlockViewer, seat)}}};
    if (flags.removable) line.buttons.push_back({std::string(remove_mark), Action(Action::DropViewer, seat)});
    return line;
}

SeatLine bot_line(const SeatInputs& in, std::size_t seat, const Flags& flags) {
    // The group is read only when the player is not alone, since in.online may be null otherwise.
    // The seat counts bots, not lines: bot 0 of a player alone is on the second line and is named
    // with n = 1.
    const std::uint64_t strength =
        flags.alone ? own_strength(in.settings, seat) : group_strength(in.online->group->settings, seat);
    const std::string strength_text = translate(strength_key(strength));
    SeatLine line{.name = translate("lobby-bot", {{"n", seat + 1}}),
                  .letter = translate("lobby-ai-letter"),
                  .sub = translate("lobby-line-bot", {{"strength", strength_text}})};
    // Whoever may change the strength sees it as a button, the other members as a tag.
    if (flags.editable) {
        line.buttons.push_back({strength_text, Action(Action::BotStrength, seat)});
        if (flags.removable) line.buttons.push_back({std::string(remove_mark), Action(Action::RemoveBotAt, seat)});
    } else {
        line.tags.push_back({to_upper(strength_text), false});
    }
    return line;
}

// The letter is set so that avatar does not fall back to the hero picture. Adding a bot needs the
// right to edit, inviting does not.
SeatLine free_line(const Flags& flags) {
    SeatLine line{.name = translate("lobby-free-seat"),
                  .letter = std::string(),
                  .sub = translate(flags.alone ? "lobby-line-free" : "lobby-line-free-group"),
                  .free = true};
    if (flags.editable) line.buttons.push_back({translate("lobby-add-bot"), Action::AddBot});
    line.buttons.push_back({translate("lobby-invite"), Action::Friends});
    return line;
}

void avatar(UiBuilder row, const SeatLine& line, Handle<Image> hero_picture) {
    const Color frame = line.rank ? line.rank->color.with_alpha(0.8f) : palette::cyan.with_alpha(0.34f);
    const UiBuilder tile = row.centered({.width = avatar_size,
                                         .height = avatar_size,
                                         .shrink = 0,
                                         .border = 1,
                                         .radius = 6,
                                         .overflow = Overflow::Clip,
                                         .fill = palette::ink.with_alpha(0.6f),
                                         .border_color = frame,
                                         .pick = Pick::Ignore});
    // The picture is a third taller than the tile, whose Overflow::Clip cuts off what sticks out.
    if (line.letter)
        tile.text(*line.letter, display_text(15, palette::key_text));
    else
        tile.image(hero_picture, {.width = 100_pct, .height = 133_pct, .shrink = 0, .pick = Pick::Ignore});
}

void tag_chip(UiBuilder row, const SeatTag& tag) {
    const UiBuilder chip = row.node({.shrink = 0,
                                     .padding = {3, 6},
                                     .radius = 5,
                                     .fill = tag.lit ? palette::cyan.with_alpha(0.16f) : palette::ink.with_alpha(0.6f),
                                     .pick = Pick::Ignore});
    chip.text(tag.text, body_text(12, tag.lit ? palette::cyan : palette::key_text));
}

} // namespace

MemberFacts lobby_member_fields(const online::Member& member) {
    const Value& state = member.state;
    MemberFacts facts{.id = member.player.id};
    // Clamped while still 64 bits wide, because the cast alone would not keep a larger value:
    // 3000000000 becomes 2147483647.
    if (const auto fame = state["fame"].as_i64())
        facts.fame = static_cast<std::int32_t>(std::clamp<std::int64_t>(*fame, std::numeric_limits<std::int32_t>::min(),
                                                                        std::numeric_limits<std::int32_t>::max()));
    // The modulo keeps whatever number was published inside the hero table; a missing one is hero
    // 0.
    facts.hero = static_cast<std::size_t>(state["hero"].as_u64().value_or(0) % hero_count);
    facts.ready = state["ready"].as_bool().value_or(false);
    // A null state has published nothing yet and is not called another version, but an object
    // without a matching version is.
    facts.other_version = !state.is_null() && !online::same_version(state);
    return facts;
}

std::vector<MemberFacts> member_facts(const std::vector<online::Member>& members) {
    std::vector<MemberFacts> facts;
    facts.reserve(members.size());
    for (const online::Member& member : members)
        facts.push_back(lobby_member_fields(member));
    return facts;
}

std::size_t seat_bots(const SeatInputs& in) {
    if (!in.online || !in.online->group)
        return std::clamp<std::size_t>(in.settings.rival_count, fewest_own_bots, most_own_bots);
    return group_bot_seats(*in.online);
}

bool shows_streamer_hint(const SeatInputs& in) {
    const bool streaming = in.streamer && (in.streamer->connected || in.streamer->test_viewers);
    return streaming && (!in.online || !in.online->group);
}

std::vector<std::string> seated_viewers(const SeatInputs& in) {
    // Past this check in.streamer is known to be set, which the lines below need.
    if (!shows_streamer_hint(in)) return {};
    // With three viewers joined and two bot seats, the first two are seated.
    const std::size_t count = std::min(in.streamer->joined.size(), seat_bots(in));
    return {in.streamer->joined.begin(), in.streamer->joined.begin() + static_cast<std::ptrdiff_t>(count)};
}

SeatPlan seat_lines(const SeatInputs& in) {
    SeatPlan plan{.bots = seat_bots(in)};
    const Flags flags = seat_flags(in, plan.bots);
    if (flags.alone) {
        plan.lines.push_back(own_line(in));
    } else {
        for (const online::Member& member : in.online->group->members) {
            // Members past the sixth get no line, and people then stays at 6.
            if (plan.lines.size() == seat_count) break;
            plan.lines.push_back(member_line(*in.online, member, flags));
        }
    }
    plan.people = plan.lines.size();
    const std::vector<std::string> viewers = seated_viewers(in);
    // Viewers replace bots and add no seats: with 2 bots and 1 viewer, seat 0 is the viewer and
    // seat 1 a bot. People come first, so bots that no longer fit get no line, though plan.bots
    // still counts them.
    for (std::size_t seat = 0; seat < plan.bots && plan.lines.size() < seat_count; ++seat)
        plan.lines.push_back(seat < viewers.size() ? viewer_line(viewers[seat], seat, flags)
                                                   : bot_line(in, seat, flags));
    while (plan.lines.size() < seat_count)
        plan.lines.push_back(free_line(flags));
    return plan;
}

// Counts characters and not bytes, so an umlaut is one. Eight characters give 8 * 8 + 16 = 80; two
// to seven stay at the shortest 76.
float seat_button_width(std::string_view label) {
    const auto characters = static_cast<float>(char_count(label));
    if (characters < 2) return 30;
    return std::max(8 * characters + 16, shortest_button);
}

void seat_row(UiBuilder list, const SeatLine& line, Handle<Image> hero_picture) {
    const UiBuilder row = list.row({.height = line_height,
                                    .align = Align::Center,
                                    .gap = line_gap,
                                    .padding = {4, 4},
                                    .border = 1,
                                    .radius = 6,
                                    .fill = line.free ? Color::transparent : palette::ink.with_alpha(0.55f),
                                    .border_color = palette::cyan.with_alpha(line.free ? 0.4f : 0.34f),
                                    .pick = Pick::Ignore});
    avatar(row, line, hero_picture);
    // This column takes the spare width, and min_width 0 lets it shrink below its text, so a long
    // name gives way before the tags, which do not shrink.
    const UiBuilder names = row.column({.min_width = 0, .grow = 1, .shrink = 1, .gap = 1, .pick = Pick::Ignore});
    TextStyle name = body_text(15, palette::off_white);
    name.wrap = TextWrap::None;
    names.text(line.name, name);
    TextStyle sub = body_text(11, palette::grey_blue);
    sub.wrap = TextWrap::None;
    names.text(line.sub, sub);
    if (line.rank) badge::rank_badge(row, *line.rank, seat_badge_size);
    for (const SeatTag& tag : line.tags)
        tag_chip(row, tag);
    for (const SeatButton& one : line.buttons)
        button(row, one.label, one.action,
               {.width = seat_button_width(one.label), .height = seat_button_height, .font_size = 12});
}

} // namespace halvoria::menu::lobby
