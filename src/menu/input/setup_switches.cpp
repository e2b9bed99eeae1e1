/*
 * Colours the cards and knobs of the menu, writes the rule texts, and turns hovering into a hero
 * preview or a new mode. setup_switches first settles which course is raced and marks the cards,
 * then applies a hovered mode, and only then works out the rules for knobs and texts. For a player
 * who follows a group, the course and the shared rules come from the group's settings, while the
 * ghosts, the start section and the mode stay the player's own. Most writes compare first, so
 * unchanged nodes are left alone.
 */
#include "menu/input/setup_switches.hpp"

#include "base/i18n.hpp"
#include "base/site_id.hpp"
#include "course/own_tracks.hpp"
#include "menu/setup_labels.hpp"
#include "online/group_bots.hpp"
#include "ui/palette.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::menu {
namespace {

using setup::Rule;

constexpr Color chosen_border = palette::cyan;
constexpr Color hovered_choice_border = palette::off_white.with_alpha(0.6f);
constexpr Color hovered_border = palette::off_white.with_alpha(0.7f);
constexpr Color idle_border = palette::border;

constexpr std::uint8_t max_strength = 2;
constexpr std::uint8_t max_start_value = 255;
constexpr std::size_t max_rivals = 5;

// The enum's value is the position in RuleValues, so each Rule needs an entry there.
std::size_t rule_index(Rule rule) {
    return static_cast<std::size_t>(rule);
}

std::uint8_t flag(bool value) {
    return value ? 1 : 0;
}

/// The group's settings, each missing or mistyped entry at its default.
struct GroupRules {
    std::uint8_t strength = 1;
    bool attacks = true;
    bool weather = true;
    float minutes = 15.0f;
};

// Settings that are no object, or an empty one, give the defaults. Comparing with `!= false` lets
// a missing switch count as on: settings that hold only "attacks": false give attacks off, weather
// on, strength 1 and 15 minutes.
GroupRules group_rules(const Value& settings) {
    GroupRules rules;
    const Value::Object* object = settings.as_object();
    if (!object || object->empty()) return rules;
    if (const auto strength = settings["strength"].as_u64()) rules.strength = static_cast<std::uint8_t>(*strength);
    rules.attacks = settings["attacks"].as_bool() != false;
    rules.weather = settings["weather"].as_bool() != false;
    if (const auto minutes = settings["minutes"].as_f64()) rules.minutes = static_cast<float>(*minutes);
    return rules;
}

// A group may have no bots at all, so its count is held to 0 to 5. Alone there is at least one
// rival: a stored 0 becomes 1, and a stored 9 becomes 5.
std::size_t rival_count(const Settings& settings, const online::Online* online) {
    if (online && online->group) {
        const std::int64_t bots =
            std::clamp(online::group_bot_count(*online), std::int64_t{0}, static_cast<std::int64_t>(max_rivals));
        return static_cast<std::size_t>(bots);
    }
    return std::clamp<std::size_t>(settings.rival_count, 1, max_rivals);
}

std::optional<std::uint8_t> common_strength(const Settings& settings, std::size_t rivals) {
    const auto strength_of = [&](std::size_t rival) {
        // A rival without an entry of its own takes the general strength. Capping before the
        // comparison makes a stored 2 and a stored 7 count as equal.
        const std::uint8_t stored =
            rival < settings.bot_strengths.size() ? settings.bot_strengths[rival] : settings.rivals;
        return std::min(stored, max_strength);
    };
    // Strengths of 1, 1 and 2 differ at the third rival and give no common value, which leaves all
    // strength knobs unlit.
    for (std::size_t rival = 1; rival < rivals; ++rival) {
        if (strength_of(rival) != strength_of(0)) return std::nullopt;
    }
    return std::min(settings.rivals, max_strength);
}

// While the pad is active only its focused node counts, so a resting pointer cannot highlight a
// second one. A node without hover data is not hovered by the pointer.
bool hovered(Entity node, const Hover* hover, const PadNav& pad) {
    if (pad.active) return pad.focused_node == node;
    return hover && hover->over;
}

void set_border(const Mut<Style>& style, Color color) {
    if (style->border_color != color) style.edit().border_color = color;
}

void mark_preferred(Commands commands, Entity node, bool has, bool wants) {
    if (wants && !has) commands.entity(node).insert(Preferred{});
    if (!wants && has) commands.entity(node).remove<Preferred>();
}

/// What the race will be run on. A follower races the leader's course, which the group's settings name: a shared
/// course matches none of the worlds nor the player's own tracks, a site the world of that name.
struct RacedCourse {
    std::optional<course::SiteId> site;
    bool own_tracks = false;
};

// The player's own choice is the answer outside a followed group, and also when the group's
// settings name neither a course nor a site. A course object gives neither a site nor own tracks,
// so no site or own-track card is marked. The group is dereferenced on the strength of
// follows_group alone, which must therefore be true only when there is one.
RacedCourse raced_course(const RaceChoice& choice, const online::Online* online) {
    const RacedCourse own{choice.own_course ? std::nullopt : std::optional(choice.site), choice.own_course.has_value()};
    if (!follows_group(online)) return own;
    const Value& settings = online->group->settings;
    if (settings["course"].as_object()) return {};
    const auto site = settings["site"].as_text();
    if (!site) return own;
    return {course::parse_site_name(*site), false};
}

bool is_chosen(const Choice& card, const RaceChoice& choice, const RacedCourse& raced,
               std::span<const course::OwnTrack> own_tracks) {
    switch (card.kind) {
    case Choice::Hero: return card.index == choice.hero;
    case Choice::Site:
        return raced.site && card.index < course::race_site_count && course::all_sites[card.index] == *raced.site;
    // The one-element span asks position_of whether this very card is the chosen track, so cards
    // use the same matching as the rest of the menu. The index is checked first because a subspan
    // beyond the end is undefined.
    case Choice::Own:
        return raced.own_tracks && choice.own_course && card.index < own_tracks.size() &&
               course::position_of(*choice.own_course, own_tracks.subspan(card.index, 1)).has_value();
    case Choice::Ability: return card.index < slot_count && choice.loadout[card.index] == card.ability;
    }
    return false;
}

std::string state_text(Rule rule, const std::optional<std::uint8_t>& value, const Settings& settings,
                       const halvoria::profile::Profile& career) {
    // The section is read from the settings and not from `value`, which is capped at 255. With a
    // start of 7 and a career that reached 4, the smaller one counts and the text says 5, as
    // sections are shown from 1; a start of 0 has its own wording.
    if (rule == Rule::StartSection) {
        const std::uint64_t start = std::min(settings.endless_start, career.endless_reached);
        if (start == 0) return translate("rule-start-bottom");
        return translate("rule-start-section", {{"n", static_cast<std::int64_t>(start + 1)}});
    }
    return translate(value == 1 ? "on" : "off");
}

} // namespace

// Minutes are floats, so the match allows for anything less than half a minute: 15.3 still matches
// an entry of 15. A value near no entry falls back to index 2.
std::uint8_t limit_index(float minutes) {
    constexpr float tolerance = 0.5f;
    for (std::size_t index = 0; index < time_limit_minutes.size(); ++index) {
        if (std::abs(minutes - time_limit_minutes[index]) < tolerance) return static_cast<std::uint8_t>(index);
    }
    return 2;
}

RulesInForce rules_in_force(const RaceChoice& choice, const Settings& settings,
                            const halvoria::profile::Profile& career, const online::Online* online) {
    RulesInForce rules;
    rules.led = follows_group(online);
    RuleValues& values = rules.values;
    values[rule_index(Rule::Ghost)] = flag(settings.ghost);
    values[rule_index(Rule::WorldGhost)] = flag(settings.world_ghost);
    const std::uint64_t start = std::min(settings.endless_start, career.endless_reached);
    // Capped before the narrowing cast, which would otherwise wrap: a start of 300 becomes 255 and
    // not 44.
    values[rule_index(Rule::StartSection)] = static_cast<std::uint8_t>(std::min<std::uint64_t>(start, max_start_value));
    values[rule_index(Rule::OwnMode)] = flag(choice.mode == Mode::Wettkampf);
    if (rules.led) {
        const GroupRules group = group_rules(online->group->settings);
        values[rule_index(Rule::Attacks)] = flag(group.attacks);
        values[rule_index(Rule::Weather)] = flag(group.weather);
        values[rule_index(Rule::Strength)] = std::min(group.strength, max_strength);
        values[rule_index(Rule::Limit)] = limit_index(group.minutes);
    } else {
        values[rule_index(Rule::Attacks)] = flag(settings.attacks);
        values[rule_index(Rule::Weather)] = flag(settings.weather);
        // May be empty when the rivals differ; in a followed group the strength is a single number
        // and so has a value.
        values[rule_index(Rule::Strength)] = common_strength(settings, rival_count(settings, online));
        values[rule_index(Rule::Limit)] = limit_index(career.time_limit_minutes);
    }
    return rules;
}

// With `led` the rest and hover colours are equal, so a knob that the player cannot change shows
// no reaction to the pointer. An unlit switch keeps a visible ground, whereas an unlit choice is
// transparent until hovered. The 0.405 is the usual 0.9 times the 0.45 that dims a lit knob.
OwnGround knob_grounds(bool lit, bool is_switch, bool led) {
    if (lit) {
        const Color dimmed = palette::selected.with_alpha(0.45f);
        return led ? OwnGround{dimmed, dimmed} : OwnGround{palette::selected, palette::selected_hover};
    }
    if (is_switch) {
        const Color dimmed = palette::ink.with_alpha(0.405f);
        return led ? OwnGround{dimmed, dimmed} : OwnGround{palette::ink.with_alpha(0.9f), palette::indigo};
    }
    return led ? OwnGround{Color::transparent, Color::transparent}
               : OwnGround{Color::transparent, palette::button_hover};
}

namespace {

// Movement is remembered for as long as the Modes page stays open and forgotten on any other page.
// A pointer that merely lies where a card appears thus selects nothing, but once moved it may come
// to rest on a card and still count.
bool pointer_moved_on_modes(PointerRest& rest, MenuScreen page, const MouseMotion* motion) {
    if (page != MenuScreen::Modes)
        rest.moved = false;
    else if (motion && motion->delta != Vec2(0.0f))
        rest.moved = true;
    return rest.moved;
}

} // namespace

void setup_switches(SwitchNodes nodes, SwitchFacts facts, Mut<RaceChoice> choice, Mut<HeroPreview> preview,
                    const course::OwnTrackFiles& own_track_files, Commands commands, Local<PointerRest> rest) {
    const std::vector<course::OwnTrack>& own_tracks = own_track_files.tracks;
    const RacedCourse raced = raced_course(*choice, facts.online);
    std::optional<std::size_t> hovered_hero;
    for (auto [node, card, style, hover, preferred] : nodes.choices) {
        const bool is_hovered = hovered(node, hover, facts.pad);
        const bool chosen = is_chosen(card, *choice, raced, own_tracks);
        mark_preferred(commands, node, preferred, chosen);
        set_border(style, chosen ? chosen_border : is_hovered ? hovered_choice_border : idle_border);
        if (card.kind == Choice::Hero && is_hovered) hovered_hero = card.index;
    }
    // Set in every run, so the preview empties as soon as no hero card is hovered.
    preview.set(HeroPreview{hovered_hero});

    std::optional<Mode> hovered_mode;
    for (auto [node, style, hover, mode_card, preferred] : nodes.others) {
        // Nodes without a border are passed over entirely, so a mode card among them would neither
        // be marked nor select its mode.
        if (style->border == Edges{}) continue;
        const bool is_hovered = hovered(node, &hover, facts.pad);
        set_border(style, is_hovered ? hovered_border : idle_border);
        if (!mode_card) continue;
        const Mode mode = all_modes[mode_card->index % all_modes.size()];
        mark_preferred(commands, node, preferred, mode == choice->mode);
        if (is_hovered) hovered_mode = mode;
    }
    // In the title a running group race is one whose start was just followed: its course is being built for the
    // leader's mode, and a card that the pointer happens to rest on must not turn it into another race.
    const bool following_group = facts.group_race && facts.group_race->active;
    const bool moved = pointer_moved_on_modes(*rest, facts.page, facts.motion);
    const bool pointed = facts.pad.active || moved;
    if (facts.page == MenuScreen::Modes && pointed && !following_group && hovered_mode && *hovered_mode != choice->mode)
        choice.edit().mode = *hovered_mode;

    // Must follow the mode change above, so that knobs and texts already fit the new mode in this
    // frame. The mode cards were marked before it and catch up in the next run.
    const RulesInForce rules = rules_in_force(*choice, facts.settings, facts.career, facts.online);
    for (auto [node, knob, style, hover, ground] : nodes.knobs) {
        const std::optional<std::uint8_t>& value = rules.values[rule_index(knob.rule)];
        const bool is_switch = !knob.choice.has_value();
        // A switch is lit by the value 1, a choice knob only by its own value. An empty value
        // lights neither.
        const bool lit = is_switch ? value == 1 : value.has_value() && value == knob.choice;
        if (is_switch) {
            const Justify dot = lit ? Justify::End : Justify::Start;
            if (style->justify != dot) style.edit().justify = dot;
        }
        const OwnGround grounds = knob_grounds(lit, is_switch, rules.led);
        if (!ground || *ground != grounds) commands.entity(node).insert(grounds);
        // Uses the colours just worked out, not the component on the node, which can still hold
        // those of an earlier run.
        const Color fill = hovered(node, hover, facts.pad) ? grounds.hover : grounds.rest;
        if (style->fill != fill) style.edit().fill = fill;
    }

    for (auto [text, state] : nodes.states) {
        const std::string shown =
            state_text(state.rule, rules.values[rule_index(state.rule)], facts.settings, facts.career);
        if (text->value != shown) text.edit().value = shown;
    }

    // The label is only built when there is a line to show it.
    if (!nodes.rated_lines.empty()) {
        const std::string rated =
            rules.led ? translate("setup-rules-led") : rated_line_label(*choice, facts.settings, facts.online);
        for (auto [text] : nodes.rated_lines) {
            if (text->value != rated) text.edit().value = rated;
        }
    }
}

} // namespace halvoria::menu
