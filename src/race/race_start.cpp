/*
 * Builds the field of a race and the values that its other systems read. start_racers removes the
 * last field, derives size, seeds and rules from the choice, settings, profile and group, then
 * fills the racer list with the player first and this game's bots after. spawn_group_racers has to
 * run later, since it numbers that list before adding the other members to it. Both share one row
 * of start slots: 0 to 5 for group members, 6 and up for a group's bots.
 */
#include "base/profile.hpp"
#include "base/ranks.hpp"
#include "base/storm.hpp"
#include "course/queries.hpp"
#include "course/site.hpp"
#include "race/race_systems.hpp"
#include "race/racer_bundles.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::race {
namespace {

// The size is fixed at 16: with fewer entries the rest would be empty names, which a bot could
// draw.
constexpr std::array<std::string_view, 16> bot_names{
    "Brakka", "Thorvin", "Liora",  "Grimbart", "Selka", "Durnik", "Mirela", "Kargan",
    "Ysolde", "Fenwick", "Oskara", "Tamsin",   "Rurik", "Veska",  "Jorun",  "Elwin",
};

constexpr std::size_t most_bots = 5;
constexpr std::size_t largest_group = 6;
/// Minutes of an endless climb, a solo run and the weekly tower; the first has no limit at all.
constexpr float tower_minutes = 15.0f;
/// Rating offsets of easy and hard bots, and the spread of their ratings.
constexpr std::int32_t easy_offset = -400;
constexpr std::int32_t hard_offset = 350;
constexpr float rating_spread = 360.0f;
/// Spreads the race seed over the races of a profile.
constexpr std::uint32_t races_spread = 7919;
constexpr std::uint32_t bot_seed_spread = 0x9E3779B9;
/// Metres above a route node at which a racer is placed there.
constexpr float node_lift = 0.1f;

// The racers count the whole field, while the bots are only those that this game spawns itself.
struct Shape {
    std::size_t racers = 1;
    std::size_t bots = 0;
    float minutes = tower_minutes;
    bool attacks = false;
};

Shape race_shape(const RaceChoice& choice, const Settings& settings, const profile::Profile& profile,
                 const online::NetRace* group) {
    // An active group overrides the mode. With 3 players and 2 bots each game counts 5 racers, but
    // only the leader's spawns the 2 bots, so they are not there twice.
    if (group && group->active) {
        const std::size_t bots = group->leader == group->me ? group->bots : 0;
        const std::size_t racers = std::max<std::size_t>(group->players.size(), 1) + group->bots;
        return {racers, bots, group->minutes, group->attacks && racers != 1};
    }
    switch (choice.mode) {
    case Mode::Wettkampf: {
        // At least one rival: a count of 0 gives 1 bot, and 9 gives 5.
        const std::size_t bots = std::clamp<std::size_t>(settings.rival_count, 1, most_bots);
        return {bots + 1, bots, profile.time_limit_minutes, settings.attacks};
    }
    case Mode::Endlos:
    // The defaults: one racer, no bots, no attacks. The minutes matter to Solo alone, as
    // choice_limit ignores them for Endlos.
    case Mode::Solo: return {};
    case Mode::Wochenturm: return {full_field, most_bots, tower_minutes, true};
    }
    return {};
}

std::optional<std::size_t> endless_start_node(const RaceChoice& choice, const Settings& settings,
                                              const profile::Profile& profile, const course::Course& course,
                                              bool group) {
    if (choice.mode != Mode::Endlos || group) return std::nullopt;
    // Sections count from 1, and 0 means the ordinary start. With 4 reached and 6 chosen the climb
    // begins at section 4, which is section_starts[3].
    const std::uint64_t section = std::min<std::uint64_t>(profile.endless_reached, settings.endless_start);
    if (section == 0 || section >= course.section_starts.size() + 1) return std::nullopt;
    const std::size_t node = course.section_starts[section - 1];
    return node < course.route.size() ? std::optional(node) : std::nullopt;
}

/// `HALVORIA_RACE_SEED` stands in for the clock, so that runs meet the same rivals, on the same heroes, in the same
/// weather.
std::uint32_t race_seed_of(const profile::Profile& profile, const RealClock& clock) {
    const std::optional<std::string> text = env_text("HALVORIA_RACE_SEED");
    if (const std::optional<std::uint32_t> given = text ? parse_number<std::uint32_t>(*text) : std::nullopt)
        return *given;
    const auto millis = saturate_cast<std::uint32_t>(clock.elapsed() * 1000.0);
    // The milliseconds vary the seed between starts with the same race count: 2 races and 1500 ms
    // give 15838 ^ 1500 = 14338.
    return (profile.races * races_spread) ^ millis;
}

// A full field uses the main rating, smaller ones the rating of their own bracket. A lone racer
// falls into bracket 2, and a bracket without an entry begins at the start rating.
std::int32_t base_rating(const profile::Profile& profile, std::size_t racers) {
    if (racers >= full_field) return profile.rating;
    const auto bracket = static_cast<std::uint8_t>(std::max<std::size_t>(racers, 2));
    const auto found = profile.ratings.find(bracket);
    return found == profile.ratings.end() ? profile::start_rating : found->second;
}

Vec3 start_facing(const course::Course& course) {
    if (course.route.empty()) return {0.0f, 0.0f, -1.0f};
    // The fallback covers a takeoff straight above or at the node's position, which leaves no
    // horizontal direction.
    return normalize_or(horizontal(course.route[0].takeoff - course.route[0].position), Vec3(0.0f, 0.0f, -1.0f));
}

Transform placed(Vec3 at, Vec3 facing) {
    return Transform::from_translation(at).looking_to(facing);
}

/// `HALVORIA_START_NODE`: a route node to start the player at.
std::optional<std::size_t> developer_start(const course::Course& course) {
    const std::optional<std::string> text = env_text("HALVORIA_START_NODE");
    const std::optional<std::size_t> node = text ? parse_number<std::size_t>(*text) : std::nullopt;
    return node && *node < course.route.size() ? node : std::nullopt;
}

/// The week of the tower that the course was built as, which a race started again after Monday still stands on; else
/// the week of the start.
std::uint64_t race_week(const RaceChoice& choice, const course::BuiltFrom* built) {
    const auto tower = choice.mode == Mode::Wochenturm && built ? course::tower_week(*built) : std::nullopt;
    return tower.value_or(week_number(unix_seconds()));
}

// 0 is easy, 1 is even with the player, and every higher value is hard.
std::int32_t strength_offset(std::uint8_t strength) {
    if (strength == 0) return easy_offset;
    return strength == 1 ? 0 : hard_offset;
}

} // namespace

void start_racers(Commands commands, RaceSetup setup, const course::Course& course,
                  const combat::AbilityList* abilities, Racers& racers, RaceClock& clock, RaceStats& stats, Feed& feed,
                  RaceRules& rules, Aggression& aggression) {
    for (const Entity racer : racers.list)
        commands.despawn(racer);
    racers.list.clear();

    const online::NetRace* group = setup.group && setup.group->active ? setup.group : nullptr;
    const Shape shape = race_shape(setup.choice, setup.settings, setup.profile, group);
    // Only a Wettkampf with attacks, outside a group and not on an own course, counts for the
    // rating.
    const bool rated = !group && setup.choice.mode == Mode::Wettkampf && setup.settings.attacks &&
                       !setup.choice.own_course && shape.racers != 1;
    const std::uint32_t race_seed = race_seed_of(setup.profile, setup.clock);
    const std::uint64_t week = race_week(setup.choice, setup.built);
    // The race count fills the low 32 bits and the race seed the high ones, so neither overwrites
    // the other.
    const std::uint64_t weather_seed = std::uint64_t{setup.profile.races} | std::uint64_t{race_seed} << 32;
    // Named in full: deduced from a seed, the outer optional would copy the seed's own type, and a race alone would
    // take calm weather for a group's agreement.
    const std::optional<StormSeed> agreed = group ? std::optional<StormSeed>(group->weather) : std::nullopt;

    rules = {.start_node = endless_start_node(setup.choice, setup.settings, setup.profile, course, group),
             .seed = pick_weather(setup.choice.mode, agreed, setup.settings.weather, week, weather_seed),
             .racers = shape.racers,
             .attacks = shape.attacks,
             .rated = rated,
             .week = week};
    aggression.value = shape.attacks ? 1.0f : 0.0f;

    const std::int32_t rating = base_rating(setup.profile, shape.racers);
    const Vec3 facing = start_facing(course);
    // Alone, the player stands in the middle: 5 bots give slot 2. In a group the seat decides,
    // capped at 5 because group_position returns the member count when the player is not found.
    const std::size_t player_slot = group ? std::min<std::size_t>(group_position(*group), most_bots) : shape.bots >> 1;

    Transform player_place = placed(course::start_spot(course, player_slot), facing);
    const std::optional<std::size_t> start_node = developer_start(course);
    // Moves the player only; the bots keep their start slots, and the facing stays.
    if (start_node) player_place.translation = course.route[*start_node].position + Vec3(0.0f, node_lift, 0.0f);
    racers.list.push_back(new_player_racer(
        commands, setup.install, player_place,
        {.hero = setup.choice.hero, .rating = rating, .loadout = setup.choice.loadout, .start_node = start_node}));

    // Static, so that a reference to it stays valid after this call.
    static const combat::AbilityList no_abilities;
    std::vector<std::string_view> names(bot_names.begin(), bot_names.end());
    // A xorshift generator never leaves a zero state, so the lowest bit is set.
    Xorshift32 random{race_seed | 1};
    std::size_t slot = group ? largest_group : 0;
    // Each bot draws name, jitter and hero in this order. Another draw in between would change the
    // rivals that a given seed yields.
    for (std::size_t b = 0; b < shape.bots; ++b, ++slot) {
        // Steps over the player: with 5 bots and the player in slot 2, the bots take 0, 1, 3, 4
        // and 5.
        if (!group && slot == player_slot) ++slot;
        const std::string name(names[random.index(names.size())]);
        // Names are not put back, so no two bots share one; the list must hold a name for each
        // bot.
        std::erase(names, name);
        const std::uint8_t strength =
            b < setup.settings.bot_strengths.size() ? setup.settings.bot_strengths[b] : setup.settings.rivals;
        // A draw of 0.75 gives +90, so an easy bot against a rating of 1500 gets 1500 - 400 + 90 =
        // 1190.
        const auto jitter = static_cast<std::int32_t>((random.unit() - 0.5f) * rating_spread);
        // The remainder keeps the index in range should the float product round up to hero_count.
        const std::size_t hero = static_cast<std::size_t>(random.unit() * static_cast<float>(hero_count)) % hero_count;
        // Counting from b + 1 keeps the first bot's product from being zero; the unsigned product
        // may wrap.
        const std::uint32_t seed = (static_cast<std::uint32_t>(b + 1) * bot_seed_spread ^ race_seed) | 1;
        racers.list.push_back(new_bot_racer(
            commands, setup.install, abilities ? *abilities : no_abilities,
            placed(course::start_spot(course, slot), facing),
            {.name = name, .rating = rating + strength_offset(strength) + jitter, .hero = hero, .seed = seed}));
    }

    clock = {.limit = choice_limit(setup.choice.mode, shape.minutes)};
    stats = {};
    feed.lines.clear();
}

// Endlos has no limit. Other modes get at least a minute: 0.5 becomes 60 seconds, 15 becomes 900.
float choice_limit(Mode mode, float minutes) {
    if (mode == Mode::Endlos) return infinity;
    return std::max(minutes, 1.0f) * 60.0f;
}

std::size_t group_position(const online::NetRace& group) {
    const auto found = std::ranges::find(group.players, group.me, &online::Seat::id);
    return static_cast<std::size_t>(found - group.players.begin());
}

void spawn_group_racers(Commands commands, online::NetRace* group, const course::Course& course,
                        const render::Install* install, Racers& racers) {
    if (!group || !group->active) return;
    group->send_timer = 0.0f;
    group->answers.reset();
    // Done before the other members join the list, so only this game's racers get an index: the
    // player 0, its bots from 1.
    for (std::uint32_t index = 0; const Entity racer : racers.list)
        commands.entity(racer).insert(online::NetIndex{index++});
    const Vec3 facing = start_facing(course);
    // The position counts this player's own seat too, so a member stands in the slot that
    // start_racers gives it in its own game.
    for (std::size_t position = 0; position < group->players.size() && position < largest_group; ++position) {
        const online::Seat& seat = group->players[position];
        if (seat.id == group->me) continue;
        // "Mira#12" becomes "Mira"; without a '#', find returns npos and the whole name stays.
        const std::string name = seat.name.substr(0, seat.name.find('#'));
        racers.list.push_back(racer_bundle(commands, install, placed(course::start_spot(course, position), facing),
                                           {.name = name, .hero = seat.hero, .member = seat.id}));
    }
}

} // namespace halvoria::race
