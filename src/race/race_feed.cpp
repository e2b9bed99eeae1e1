/*
 * Follows a running race frame by frame: advances its clock, announces falls and summits, decides
 * when the results come, records section times and writes debug lines. race_feed_and_finish finds
 * events by comparing each racer with what it remembered from the frame before, then lets
 * judge_the_end start or run down the closing delay. announce_summit sets the clock's summit,
 * which the confirmation check needs, so the racers are gone through first. race_splits fills the
 * stats that race_end saves with a new best time.
 */
#include "base/i18n.hpp"
#include "base/profile.hpp"
#include "course/course.hpp"
#include "race/race_key.hpp"
#include "race/race_systems.hpp"
#include "race/sound.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/time_text.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::race {
namespace {

constexpr Logger logger{"halvoria::race"};

/// Seconds for which a line stays in the feed.
constexpr float line_life = 7.0f;
/// Seconds left at which the last minute is announced.
constexpr float last_minute = 60.0f;
/// Seconds from the finish, the time-up and the player's confirmation to the results.
constexpr float all_done_delay = 3.0f;
constexpr float time_up_delay = 2.0f;
constexpr float confirmed_delay = 0.5f;
/// Seconds after the player's summit at which the race ends without waiting for the others.
constexpr float longest_wait = 45.0f;
/// Seconds between the developer's lines on the racers and on the falls.
constexpr float racer_log_interval = 5.0f;
constexpr float fall_log_interval = 30.0f;
constexpr std::size_t fall_log_lines = 10;

constexpr std::uint32_t fall_sound = 847;
constexpr std::uint32_t win_sound = 888;
constexpr std::uint32_t summit_sound = 12891;
constexpr std::uint32_t split_sound = 878;

const std::vector<std::uint16_t> taunt_emote{70, 64, 60, 55};
const std::vector<std::uint16_t> winner_emote{69, 62, 55};
const std::vector<std::uint16_t> summit_emote{68, 55, 17};

void age_lines(Feed& feed, float dt) {
    for (FeedLine& line : feed.lines)
        line.age += dt;
    std::erase_if(feed.lines, [](const FeedLine& line) { return line.age >= line_life; });
}

void announce_fall(Commands commands, Feed& feed, const Racer& racer, const RaceClock& clock,
                   const Query<Entity, const Racer, render::Unit, Has<online::Left>>& racers) {
    // Null when nobody pushed or the pusher's racer can no longer be found; both are then told as
    // a plain fall.
    const Racer* pusher = racer.pusher ? racers.get<const Racer>(*racer.pusher) : nullptr;
    logger.info("fall: {}{} at {:.1f} s, point {}{}{}, falls {}", racer.name, racer.is_player ? " (you)" : "",
                clock.elapsed, racer.node.value_or(0), pusher ? ", by " : "", pusher ? pusher->name : "", racer.falls);
    if (racer.is_player) play_kit(commands, fall_sound);
    if (!pusher) {
        if (racer.is_player) feed_push(feed, translate("race-fell"), true);
        return;
    }
    std::string line;
    if (racer.is_player)
        line = translate("race-pushed-you", {{"by", pusher->name}});
    else if (pusher->is_player)
        line = translate("race-you-pushed", {{"name", racer.name}});
    else
        line = translate("race-pushed", {{"by", pusher->name}, {"name", racer.name}});
    feed_push(feed, std::move(line), racer.is_player || pusher->is_player);
    // The player's own racer is not made to taunt; other pushers do, unless they are airborne.
    if (!pusher->is_player) {
        render::Unit* unit = racers.get<render::Unit>(*racer.pusher);
        if (unit && !unit->airborne) unit->play_emote(taunt_emote);
    }
}

void announce_summit(Commands commands, Feed& feed, const Racer& racer, render::Unit& unit, RaceClock& clock,
                     std::uint32_t place) {
    if (racer.is_player) {
        feed_push(feed, translate("race-you-summit", {{"place", static_cast<double>(place)}}), true);
        // From here on the player may confirm the end or switch the camera's target, and
        // longest_wait is counted.
        clock.summit = clock.elapsed;
        play_kit(commands, place == 1 ? win_sound : summit_sound);
    } else {
        feed_push(feed, translate("race-summit", {{"name", racer.name}, {"place", static_cast<double>(place)}}), true);
        if (place == 1) play_kit(commands, summit_sound);
    }
    if (unit.state != render::UnitState::Inactive) unit.play_emote(place == 1 ? winner_emote : summit_emote);
}

bool confirms(const Keyboard& keyboard, const Query<const Gamepad>& pads) {
    return keyboard.just_pressed(KeyCode::Enter) || any_pad_just_pressed(pads, GamepadButton::South);
}

// An ending once begun just runs down: later causes neither restart nor shorten it. Until then
// time-up wins over everyone being done, and that over a confirmation.
void judge_the_end(RaceClock& clock, Mut<Feed>& feed, bool all_done, bool confirmed, float dt, NextState<Phase>& next) {
    const float left = clock.limit - clock.elapsed;
    // Stays true to the end of the race, so the flag keeps it to one announcement. With a limit of
    // 600 it comes once elapsed passes 540.
    if (left < last_minute && !clock.warned) {
        clock.warned = true;
        feed_push(feed.edit(), translate("race-one-minute"), true);
    }
    if (clock.ending) {
        *clock.ending -= dt;
        if (*clock.ending <= 0.0f) next.set(Phase::Results);
        return;
    }
    if (left <= 0.0f) {
        feed_push(feed.edit(), translate("race-time-up"), true);
        clock.ending = time_up_delay;
    } else if (all_done) {
        clock.ending = all_done_delay;
    } else if (clock.summit && confirmed) {
        clock.ending = confirmed_delay;
    }
}

} // namespace

void race_feed_and_finish(Commands commands, RaceClock& clock, Mut<Feed> feed,
                          Query<Entity, const Racer, render::Unit, Has<online::Left>> racers, const GameClock& time,
                          const Keyboard& keyboard, Query<const Gamepad> pads, NextState<Phase>& next,
                          Local<FeedMemory> memory) {
    const float dt = time.delta();
    // A clock still at 0 means a new race, and what was seen of the last one is forgotten. Time
    // then counts from late: with late 1.5 and a frame of 0.02, elapsed becomes 1.52.
    if (clock.elapsed == 0.0f) {
        *memory = {};
        clock.elapsed = clock.late;
    }
    clock.elapsed += dt;
    if (clock.countdown) *clock.countdown -= dt;
    if (!feed->lines.empty()) age_lines(feed.edit(), dt);

    bool all_done = true;
    // Spawn order settles places among racers who arrive in the same frame: the first gets the
    // lower number.
    for (auto [entity, racer, unit, left] : racers.in_spawn_order()) {
        FeedMemory::Seen& seen = memory->seen[entity];
        if (racer.falls > seen.falls) announce_fall(commands, feed.edit(), racer, clock, racers);
        // The counter rises before the call, so the first arrival gets place 1. The remembered
        // flag keeps a summit from being announced again in the next frame.
        if (racer.summit && !seen.summit) announce_summit(commands, feed.edit(), racer, unit, clock, ++memory->summits);
        seen = {racer.falls, racer.summit.has_value()};
        // Those who left count as done; otherwise the race would wait for them until the time is
        // up or the player confirms.
        all_done = all_done && (racer.summit || left);
    }

    // Needs the player's summit, so Enter pressed during the climb does nothing here. After a
    // summit at 100 s it turns true by itself once elapsed passes 145.
    const bool confirmed = clock.summit && (clock.elapsed - *clock.summit > longest_wait || confirms(keyboard, pads));
    judge_the_end(clock, feed, all_done, confirmed, dt, next);
}

// The sign is written by hand and the number taken without one: 58.0 against a best of 60.5 gives
// a minus and 2.5. Without a best time the text is empty.
std::string split_delta(float elapsed, std::optional<float> best) {
    if (!best) return {};
    const float delta = elapsed - *best;
    return fmt::format("  ({}{} s)", delta > 0.0f ? "+" : "\u2212", decimal_text(std::abs(delta), 1));
}

void race_splits(Commands commands, RaceStats& stats, Mut<Feed> feed, Query<const Racer, With<PlayerRacer>> players,
                 const RaceClock& clock, const RaceRules& rules, const course::Course& course, const RaceChoice& choice,
                 const profile::Profile& profile, const editor::EditorRun& run) {
    if (env_is_set("HALVORIA_START_NODE") || players.count() != 1 || course.route.empty()) return;
    const Racer& player = *players.first();
    const std::size_t node = std::min(player.node.value_or(0), course.route.size() - 1);
    const std::size_t section = std::min(course.route[node].section, course.sections.size());
    // Counts the sections left behind: in section 3 two splits are due. A fall back into section 2
    // lowers the target to 1, but the splits taken stay.
    const std::size_t target = section > 0 ? section - 1 : 0;
    // A racer that skips a section gets the same time for each missing split, so that an index
    // keeps meaning the same section.
    while (stats.splits.size() < target) {
        const std::size_t index = stats.splits.size();
        stats.splits.push_back(clock.elapsed);
        // Comes after the push, so the split is kept and the loop can end even when nothing is
        // announced.
        if (choice.mode == Mode::Wettkampf || rules.start_node) continue;
        std::optional<float> best;
        const auto splits = profile.splits.find(race_key(choice, run, rules.week));
        if (splits != profile.splits.end() && index < splits->second.size()) best = splits->second[index];
        // Index 0 is the end of the first section, so the line names sections[1] and calls it
        // section 2.
        const std::string name = index + 1 < course.sections.size() ? course.sections[index + 1] : std::string();
        play_kit(commands, split_sound);
        feed_push(feed.edit(),
                  translate("race-split", {{"section", static_cast<double>(index + 2)},
                                           {"name", name},
                                           {"time", race_time_text(clock.elapsed)},
                                           {"delta", split_delta(clock.elapsed, best)}}),
                  true);
    }
}

void log_racer_lines(Query<const Racer> racers, const RaceClock& clock, const course::Course* course,
                     Local<float> last) {
    if (!env_is_set("HALVORIA_DEBUG") || clock.elapsed - *last < racer_log_interval) return;
    *last = clock.elapsed;
    // Stays 0 without a course or route, where size() - 1 would wrap round to a huge number.
    const std::size_t last_node = course && !course->route.empty() ? course->route.size() - 1 : 0;
    std::string lines;
    for (auto [racer] : racers.in_spawn_order()) {
        if (!lines.empty()) lines += " | ";
        lines += fmt::format("{}: {}/{} ({:.1f} m, {} falls{})", racer.name, racer.node.value_or(0), last_node,
                             racer.height, racer.falls, racer.summit ? ", DONE" : "");
    }
    logger.info("t={:.1f}s  {}", clock.elapsed, lines);
}

void log_fall_stats(const FallStats& stats, const RaceClock& clock, Local<float> last) {
    if (!env_is_set("HALVORIA_DEBUG") || clock.elapsed - *last < fall_log_interval) return;
    *last = clock.elapsed;
    std::vector<std::pair<std::size_t, std::uint32_t>> counts(stats.counts.begin(), stats.counts.end());
    // Most falls first; points with equal counts keep the order they had in the stats.
    std::ranges::stable_sort(counts, std::greater{}, &std::pair<std::size_t, std::uint32_t>::second);
    if (counts.size() > fall_log_lines) counts.resize(fall_log_lines);
    std::string list;
    for (const auto& [point, count] : counts)
        list += fmt::format("{}{}: {}", list.empty() ? "" : ", ", point, count);
    logger.info("falls by move (from route point): [{}]", list);
}

} // namespace halvoria::race
