/*
 * Brings the race display up to date from the race's state. race_hud_update reads the clock, the
 * player, the racers and the feed, has small helpers turn them into texts, percentages and a
 * place, and writes a result only where it differs from what stands there. Two stores outlive a
 * run: the section and height lines with the key each was made from, and the feed as last built.
 * The clock text comes first because all later steps need exactly one player racer.
 */
#include "base/i18n.hpp"
#include "race/display/race_display.hpp"
#include "race/display/race_display_systems.hpp"
#include "ui/kit.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/time_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvoria::hud {
namespace {

/// Below this many seconds left, the notice line counts them down.
constexpr float last_minute = 60.0f;
/// For how long "GO!" stays after the countdown has run out.
constexpr float go_seconds = 0.8f;
/// A shade never divides by less.
constexpr float shortest_cooldown = 0.1f;

constexpr Color countdown_colour = palette::off_white;
constexpr Color go_colour = Color::srgb(0.357f, 0.89f, 0.541f);

// Only `edit()` counts as a change to the text; calling it for an equal value would have the
// interface laid out again for nothing.
void write(const Mut<Text>& text, const std::string& value) {
    if (text->value != value) text.edit().value = value;
}

template <class Texts>
void write_all(Texts& texts, const std::string& value) {
    for (auto [text] : texts)
        write(text, value);
}

// A reached summit outranks the time left, so the two never compete for the line. An empty result
// blanks it.
std::string notice_line(const race::RaceClock& clock, const PadNav* pad) {
    if (clock.summit) {
        if (pad && pad->active)
            return translate("hud-summit-reached-pad", {{"watch", pad->playstation ? "L1" : "LB"},
                                                        {"results", pad->playstation ? translate("pad-cross") : "A"}});
        return translate("hud-summit-reached-keys");
    }
    const float left = clock.limit - clock.elapsed;
    // A limit of zero or infinity means no countdown. With a limit of 300 and 240.4 elapsed, 59.6
    // s are left, which is under a minute and reads as 60; past the limit the number stays at 0.
    if (clock.limit > 0.0f && std::isfinite(clock.limit) && left < last_minute)
        return translate("hud-time-left", {{"s", whole_number(std::max(left, 0.0f))}});
    return {};
}

/// `from` names all that a line is made of, the language included; the line is made again only when it differs.
const std::string& remembered(std::string& line, std::string& made_from, std::string from, auto make) {
    // The count of language changes makes the same facts give a new key after a switch. As
    // something is always appended, the key can't equal the empty one of a fresh store, so the
    // first call always makes the line.
    from += fmt::format("\n{}", language_changes());
    if (from != made_from) {
        line = make();
        made_from = std::move(from);
    }
    return line;
}

const std::string& section_line(const race::Racer& racer, const course::Course& course, ShownLines& lines) {
    // Falls back to the best node while the racer has no current one. Sections count from 1, and 0
    // stands for a node outside the route: node 12 in section 2 reads `sections[1]`, while 0 is
    // shown as section 1 with the first name, or with the start text if the course has no
    // sections.
    const std::size_t node = racer.node.value_or(racer.best);
    const std::size_t number = node < course.route.size() ? course.route[node].section : 0;
    const std::size_t position = number == 0 ? 0 : number - 1;
    const bool named_section = position < course.sections.size();
    std::string from = fmt::format("{}\n{}", number, named_section ? course.sections[position] : std::string_view{});
    return remembered(lines.section, lines.section_from, std::move(from), [&] {
        const std::string name = named_section ? named("section", course.sections[position]) : translate("hud-start");
        return translate("hud-section", {{"n", std::max<std::size_t>(number, 1)}, {"name", std::string_view(name)}});
    });
}

const std::string& height_line(float height, float best, const course::Course& course, ShownLines& lines) {
    const float total = course.climb();
    // The inner max keeps the upper bound from falling below the lower one, which `std::clamp`
    // requires.
    const float now = std::clamp(height, 0.0f, std::max(total, 0.0f));
    const std::string now_text = whole_number(now);
    const std::string total_text = whole_number(total);
    const std::string best_text = whole_number(std::min(best, total));
    // Keyed by the rounded texts, not the floats: a climb from 58.1 to 58.4 still says 58 and
    // costs no translation.
    std::string from = fmt::format("{}\n{}\n{}", now_text, total_text, best_text);
    return remembered(lines.height, lines.height_from, std::move(from), [&] {
        return translate("hud-height", {{"now", now_text}, {"total", total_text}, {"best", best_text}});
    });
}

float shade_percent(std::size_t slot, const combat::Cooldowns& cooldowns, const combat::Loadout& loadout,
                    const combat::AbilityList& abilities) {
    const combat::AbilityDef* ability = abilities.at(loadout.slots[slot]);
    // 2.5 s left of a 10 s cooldown shade 25 percent. Without an ability in the slot the time left
    // is measured against one second, which also avoids a division by zero.
    const float full = ability ? std::max(ability->cooldown, shortest_cooldown) : 1.0f;
    return 100.0f * std::clamp(cooldowns.seconds[slot] / full, 0.0f, 1.0f);
}

void rebuild_feed(Entity column, const race::Feed& feed, Commands commands) {
    const UiBuilder list = UiBuilder(commands, column).clear();
    for (const race::FeedLine& line : feed.lines)
        list.node(card({.padding = {6, 12}, .pick = Pick::Ignore}))
            .text(line.text, body_text(16, line.highlight ? palette::off_white : palette::key_text));
}

} // namespace

// Rounds up, so that 0.2 s left still reads 1. The negated comparison also sends NaN to the empty
// text.
std::string seconds_up(float seconds) {
    if (!(seconds > 0.0f)) return {};
    return std::to_string(ceil_to<std::uint32_t>(seconds));
}

std::string whole_number(float value) {
    return std::to_string(saturate_cast<std::int64_t>(std::nearbyint(value)));
}

// Zero already belongs to "GO!", and exactly -0.8 no longer does.
std::optional<std::string> countdown_text(std::optional<float> countdown) {
    if (!countdown) return std::nullopt;
    if (*countdown > 0.0f) return seconds_up(*countdown);
    if (*countdown > -go_seconds) return translate("hud-go");
    return std::nullopt;
}

std::size_t player_place(std::span<const PlaceRow> rows) {
    // Compared from left to right: finished before unfinished, then the earlier finish in
    // milliseconds, the farther node, the greater height in tenths, and last the given order. The
    // minus signs turn "more is better" into ascending order.
    const auto key = [](const PlaceRow& row) {
        return std::tuple(!row.finish.has_value(), row.finish ? saturate_cast<std::int64_t>(*row.finish * 1000.0f) : 0,
                          -static_cast<std::int64_t>(row.node), -saturate_cast<std::int64_t>(row.height * 10.0f),
                          row.order);
    };
    std::vector<PlaceRow> sorted(rows.begin(), rows.end());
    // Stable, so that rows equal in all parts of the key keep the order in which they were
    // gathered.
    std::ranges::stable_sort(sorted, {}, key);
    const auto player = std::ranges::find_if(sorted, &PlaceRow::is_player);
    return player == sorted.end() ? 1 : static_cast<std::size_t>(player - sorted.begin()) + 1;
}

void race_hud_update(
    DisplayTexts texts, DisplayNodes nodes,
    Query<const race::Racer, const combat::Cooldowns, const combat::Loadout, With<race::PlayerRacer>> player,
    Query<Entity, const race::Racer, const Transform, const online::NetIndex*, const online::RemoteRacer*> racers,
    Commands commands, Local<ShownFeed> shown, Local<ShownLines> lines, const race::RaceClock& clock,
    const course::Course& course, Ref<race::Feed> feed, const race::PauseMenu& pause,
    const combat::AbilityList& abilities, const PadNav* pad, const online::NetRace* group) {
    write_all(texts.clock, race_time_text(clock.elapsed));
    // Without a single player racer the remaining texts, shades, markers and feed stay as they
    // were.
    if (player.count() != 1) return;
    const auto [racer, cooldowns, loadout] = *player.single();

    write_all(texts.notice, notice_line(clock, pad));
    write_all(texts.section, section_line(racer, course, *lines));

    std::vector<PlaceRow> rows;
    std::optional<float> player_height;
    for (const Entity entity : racers.entities()) {
        const auto [_, other, transform, own, remote] = *racers.get(entity);
        rows.push_back({other.summit, other.best, transform.translation.y, other.is_player,
                        race::group_order(group, own, remote)});
        // Ranking compares raw heights, as the water level shifts all of them alike; the height
        // line needs the height above the water.
        if (other.is_player && !player_height) player_height = transform.translation.y - course.water_level;
    }
    write_all(texts.place, fmt::format("{}/{}", player_place(rows), rows.size()));
    write_all(texts.height, height_line(player_height.value_or(0.0f), racer.height, course, *lines));

    const std::optional<std::string> countdown = countdown_text(clock.countdown);
    for (auto [text] : texts.countdown) {
        if (!countdown) {
            write(text, {});
            continue;
        }
        write(text, *countdown);
        // Reading the countdown is valid here: countdown_text gives a text only when the clock
        // holds one.
        const Color colour = *clock.countdown > 0.0f ? countdown_colour : go_colour;
        if (text->style.color != colour) text.edit().style.color = colour;
    }
    for (auto [slot, text] : texts.cooldowns)
        write(text, seconds_up(cooldowns.seconds[slot.slot]));
    for (auto [slot, style] : nodes.shades) {
        const Length height = percent(shade_percent(slot.slot, cooldowns, loadout, abilities));
        if (style->height != height) style.edit().height = height;
    }

    std::vector<float> heights;
    std::vector<Mut<Style>> placed;
    std::optional<std::size_t> own_marker;
    for (auto [marker, style] : nodes.markers) {
        const auto found = racers.get(marker.racer);
        if (!found) continue;
        const auto [_, other, place, own, remote] = *found;
        // Taken before the push, so it is the index among the markers kept, not among all queried
        // ones. Markers whose racer is gone are skipped, and `heights`, `placed` and `offsets`
        // must stay in step.
        if (other.is_player && !own_marker) own_marker = heights.size();
        heights.push_back(place.translation.y - course.water_level);
        placed.push_back(style);
    }
    const std::vector<float> offsets = marker_offsets(heights, course.climb(), own_marker);
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (placed[i]->bottom != Length(offsets[i])) placed[i].edit().bottom = offsets[i];

    for (auto [style] : nodes.pause)
        if (style->display != pause.open) style.edit().display = pause.open;

    const std::vector<Entity> columns = nodes.feeds.entities();
    // A column built anew is empty even though the feed hasn't changed, so it has to be filled
    // regardless.
    const bool new_column = !columns.empty() && shown->column != columns.front();
    if (feed.is_changed() || new_column) {
        ShownFeed now{.column = columns.empty() ? std::nullopt : std::optional(columns.front())};
        for (const race::FeedLine& line : feed->lines)
            now.lines.emplace_back(line.text, line.highlight);
        // Compared by their texts: a new line as long as the one before it still counts as new.
        if (now.lines != shown->lines || new_column) {
            *shown = std::move(now);
            for (const Entity column : columns)
                rebuild_feed(column, *feed, commands);
        }
    }
}

} // namespace halvoria::hud
