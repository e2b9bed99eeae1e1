#include "base/i18n.hpp"
#include "base/profile.hpp"
#include "base/racer.hpp"
#include "base/ranks.hpp"
#include "combat/ability.hpp"
#include "course/course.hpp"
#include "race/group_order.hpp"
#include "race/race_key.hpp"
#include "race/race_systems.hpp"
#include "race/sound.hpp"
#include "veldra-render/actors/units/player_control.hpp"
#include "veldra-render/effects/spell_effect.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace halvoria::race {
namespace {

constexpr std::uint32_t rank_up_sound = 31578;
/// Seconds under which a finish is a quick ascent, and counts at which the brawler's and the champion's titles come.
constexpr float quick_ascent = 180.0f;
constexpr std::uint32_t brawler_kicks = 50;
constexpr std::uint32_t champion_wins = 10;
constexpr std::size_t podium_places = 3;

struct Standing {
    const Racer* racer;
    bool gave_up;
    GroupOrder order;
};

/// The sort key of a place: who gave up, who has no summit, then the summit time, then who came furthest: the
/// furthest node reached, as the race's own place and a group's climbers count it, then the best height that the
/// results show, and last the order that all games of a group race share, so that exact ties come out alike in
/// every game. A fall puts a racer back at its section's start, which must not drop it below one that never got as
/// high.
auto place_key(const Standing& standing) {
    const Racer& racer = *standing.racer;
    const auto millis = racer.summit ? std::llround(static_cast<double>(*racer.summit) * 1000.0) : 0;
    const auto centimetres = std::llround(static_cast<double>(racer.height) * 100.0);
    const std::size_t furthest = std::max(racer.best, racer.node.value_or(0));
    return std::tuple(standing.gave_up, !racer.summit, millis, -static_cast<long long>(furthest), -centimetres,
                      standing.order);
}

float capped_height(const Racer& racer, const course::Course* course) {
    return course ? std::min(racer.height, course->climb()) : racer.height;
}

/// The player's racer took the interface's word for the player when the race began; the language may have changed
/// in the pause menu since, and the results are read in the new one. The racer keeps its name, which peers know it by.
std::string row_name(const Racer& racer) {
    return racer.is_player ? translate(player_name_key) : racer.name;
}

std::size_t sections_completed(const Racer& racer, const course::Course* course) {
    if (!course || course->route.empty()) return 0;
    const std::size_t node = std::min(racer.node.value_or(0), course->route.size() - 1);
    const std::size_t section = std::min(course->route[node].section, course->sections.size());
    return section > 0 ? section - 1 : 0;
}

struct TitleCheck {
    std::string_view name;
    bool earned;
};

} // namespace

void race_end(Commands commands,
              Query<const Racer, Has<online::Left>, const online::NetIndex*, const online::RemoteRacer*> racers,
              Query<Entity, With<render::SpellEffect>> effects, Query<Entity, With<PlayerRacer>> players,
              const course::Course* course, const RaceChoice& choice, const combat::AbilityList* abilities,
              const RaceStats& stats, profile::Profile& stored, const GaveUp* gave_up_marker,
              const online::NetRace* group, const RaceRules& rules, const editor::EditorRun& run) {
    // A test run counts for nothing: it works on a copy, so that the next real race does not save its changes.
    const bool test_run = profile::is_test_run(run);
    profile::Profile scratch;
    if (test_run) scratch = stored;
    profile::Profile& profile = test_run ? scratch : stored;

    for (auto [player] : players)
        commands.entity(player).remove<render::PlayerControl>();
    for (auto [effect] : effects)
        commands.despawn(effect);
    const bool gave_up = gave_up_marker != nullptr;
    commands.remove_resource<GaveUp>();

    std::vector<Standing> standings;
    for (auto [racer, left, own, remote] : racers.in_spawn_order())
        standings.push_back({&racer, racer.is_player && gave_up, group_order(group, own, remote)});
    std::ranges::stable_sort(standings, {}, place_key);
    const auto own = std::ranges::find_if(standings, [](const Standing& s) { return s.racer->is_player; });
    const std::size_t place = own == standings.end() ? standings.size() - 1 : own - standings.begin();
    const Racer* player = own == standings.end() ? nullptr : own->racer;

    const std::uint8_t bracket = profile::bracket_of(standings.size());
    const std::int32_t before = profile.rating_in(bracket);
    std::int32_t after = before;
    const bool group_race = group && group->active;
    if (rules.rated && !test_run && !group_race && standings.size() >= 2 && player) {
        std::vector<std::int32_t> ratings{player->rating};
        std::vector<std::size_t> places;
        for (std::size_t index = 0; index < standings.size(); ++index) {
            if (index == place) continue;
            ratings.push_back(standings[index].racer->rating);
            places.push_back(index);
        }
        after = profile::changed_rating(before, profile::rating_change(ratings, place, places));
    }
    profile.set_rating(bracket, after);

    RaceResult result{.key = race_key(choice, run, rules.week),
                      .place = place,
                      .rating_before = before,
                      .rating_after = after,
                      .pushes = stats.pushes,
                      .gave_up = gave_up,
                      .rated = rules.rated,
                      .pure = rules.racers > 1 && !rules.attacks,
                      .mode = choice.mode,
                      .bracket = bracket,
                      .test_run = test_run};
    if (profile::rank_of(after).min > profile::rank_of(before).min) {
        result.new_rank = std::string(profile::rank_of(after).name);
        play_kit(commands, rank_up_sound);
    }

    const bool field = standings.size() >= 2;
    const bool won = place == 0 && field && !gave_up;
    const float height = player ? capped_height(*player, course) : 0.0f;
    profile.races += 1;
    if (won && rules.rated) profile.wins += 1;
    if (place < podium_places && field && !gave_up) profile.podiums += 1;
    if (player) profile.falls += player->falls;
    profile.kicks_landed += stats.pushes;
    profile.best_height = std::max(profile.best_height, height);
    const std::size_t completed = player ? sections_completed(*player, course) : 0;
    if (choice.mode == Mode::Endlos)
        profile.endless_reached = std::max<std::uint64_t>(profile.endless_reached, completed);

    result.finished = player && player->summit && !gave_up;
    result.time = player && player->summit ? *player->summit : 0.0f;
    result.falls = player ? player->falls : 0;
    if (result.finished) {
        profile.summits += 1;
        const auto best = profile.best_times.find(result.key);
        if (!rules.start_node && (best == profile.best_times.end() || result.time < best->second)) {
            profile.best_times[result.key] = result.time;
            profile.splits[result.key] = stats.splits;
            result.new_best = true;
        }
    }

    if (!test_run && (!choice.own_course || choice.mode == Mode::Endlos || choice.mode == Mode::Wochenturm)) {
        const std::array titles{
            TitleCheck{"Felsenfalke", result.finished},
            TitleCheck{"Unbeirrbar", result.finished && result.falls == 0},
            TitleCheck{"Blitzaufstieg", result.finished && result.time < quick_ascent},
            TitleCheck{"Raufbold", profile.kicks_landed >= brawler_kicks},
            TitleCheck{"Champion", profile.wins >= champion_wins},
            TitleCheck{"Wochenbezwinger", result.finished && choice.mode == Mode::Wochenturm},
            TitleCheck{"Unermüdlich", result.finished && choice.mode == Mode::Endlos},
            TitleCheck{"Legende", after >= profile::all_ranks.back().min},
        };
        for (const TitleCheck& title : titles)
            if (title.earned && profile.add_title(title.name)) result.new_titles.emplace_back(title.name);
        const profile::TaskFacts facts{.kicks_landed = stats.pushes,
                                       .height = height,
                                       .endless_reached =
                                           choice.mode == Mode::Endlos ? static_cast<std::uint32_t>(completed) : 0,
                                       .summit = result.finished,
                                       .no_fall = result.falls == 0,
                                       .podium = place < podium_places && field && !gave_up,
                                       .win = won && rules.rated,
                                       .weekly_tower = choice.mode == Mode::Wochenturm};
        for (const profile::TaskDef& task : profile.progress_tasks(facts))
            result.tasks_done.push_back({task.text(), static_cast<std::int32_t>(task.honor)});
    }

    profile.hero = choice.hero;
    profile.mode = choice.mode;
    profile.site = choice.site;
    profile.loadout.clear();
    for (const std::size_t index : choice.loadout)
        if (const combat::AbilityDef* ability = abilities ? abilities->at(index) : nullptr)
            profile.loadout.push_back(ability->id);
    profile.save(run);

    for (const Standing& standing : standings) {
        const Racer& racer = *standing.racer;
        result.rows.push_back({.name = row_name(racer),
                               .finished = racer.summit.has_value(),
                               .time = racer.summit.value_or(0.0f),
                               // The player's row shows the Fame the race left, as the rating card does.
                               .rating = racer.is_player ? after : racer.rating,
                               .height = capped_height(racer, course),
                               .is_player = racer.is_player});
    }
    if (choice.own_course && result.key.starts_with("custom:")) result.own_course = choice.own_course->name;
    commands.insert_resource(std::move(result));
}

} // namespace halvoria::race
