/*
 * Ties a race to the people around it: before the start it resets the streamer's vote and names
 * bots after viewers, and after the end it reports the scores of an online group. Absent resources
 * arrive as null, and each step is skipped without the ones it needs. The report puts all racers
 * on one scale, so that finishers, climbers and those who gave up can be compared by a single
 * number.
 */
#include "base/online.hpp"
#include "race/race_systems.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>

namespace halvoria::race {
namespace {

/// Seconds of the streamer's clock before the first vote of a race.
constexpr float first_vote = 20.0f;
/// A player who gave up ranks below everyone; a finisher above everyone still climbing.
constexpr double gave_up_score = -1'000'000'000.0;
// A finish in 95.25 seconds scores 999904.75 and a climber at 120 metres scores 120, so less time
// is better and any ordinary finish beats any height.
constexpr double finish_score = 1'000'000.0;

// The casts are needed because std::tolower is undefined for a negative char, which bytes outside
// ASCII can be.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// The join list first, then the latest chatters, no name twice.
std::vector<std::string> viewer_names(Streamer& streamer, std::size_t wanted) {
    // Joined viewers are used up, so the next race goes on with those behind them, while the
    // chatters stay in their list. With three wanted and two joined, both are taken and one
    // chatter fills up.
    const std::size_t joined = std::min(wanted, streamer.joined.size());
    std::vector<std::string> names(streamer.joined.begin(), streamer.joined.begin() + joined);
    streamer.joined.erase(streamer.joined.begin(), streamer.joined.begin() + joined);
    for (auto talker = streamer.talkers.rbegin(); talker != streamer.talkers.rend() && names.size() < wanted;
         ++talker) {
        // Compares with the names picked so far, so someone who joined and also chatted is not
        // added again from the chat.
        if (std::ranges::none_of(names, [&](const std::string& name) { return same_name(name, *talker); }))
            names.push_back(*talker);
    }
    return names;
}

double score_of(std::optional<float> summit, float height) {
    return summit ? finish_score - static_cast<double>(*summit) : static_cast<double>(height);
}

} // namespace

void prepare_audience(Streamer* streamer, const online::NetRace* group, ChatBoost* boost, TrapRush* rush,
                      Query<Mut<Racer>, Without<PlayerRacer>> bots) {
    // These two are reset ahead of the streamer check, so they start afresh without a streamer
    // too.
    if (rush) *rush = {};
    if (boost) *boost = {};
    if (!streamer) return;
    streamer->vote.reset();
    streamer->effect.reset();
    streamer->effect_until = 0.0f;
    streamer->clock = 0.0f;
    streamer->next_vote = first_vote;
    // In an active online group the bots keep their own names.
    if ((!streamer->reader && !streamer->test_viewers) || (group && group->active)) return;
    const std::vector<std::string> names = viewer_names(*streamer, bots.count());
    std::size_t index = 0;
    // The front of the list goes to the bots that spawned first; bots beyond its end keep their
    // names.
    for (auto [racer] : bots.in_spawn_order()) {
        if (index >= names.size()) break;
        racer.edit().name = names[index++];
    }
}

void report_group_result(const online::NetRace* group, online::Online* online, const RaceResult* result,
                         Query<const online::RemoteRacer, const Racer, Has<online::Left>> remote) {
    if (!result || !group || !group->active || !online) return;
    // Cleared before the next check, so old results vanish even when this race sends no report.
    online->results.reset();
    if (result->own_course || !group->attacks) return;
    const auto own = std::ranges::find_if(result->rows, &ResultRow::is_player);
    // Stays in place when the player gave up or has no row in the result.
    double score = gave_up_score;
    if (own != result->rows.end() && !result->gave_up)
        score = own->finished ? finish_score - static_cast<double>(own->time) : static_cast<double>(own->height);
    online::RaceReport report{.score = score};
    for (auto [from, racer, left] : remote) {
        // Passes over racers who left, bots, and those without a target.
        if (left || from.bot != 0 || !from.target) continue;
        report.seen.push_back({.id = from.from, .score = score_of(racer.summit, racer.height)});
    }
    // The online play sends the stored copy again after every welcome, until the results arrive.
    online->report = report;
    // The report is moved away here, so the copy above has to be taken first.
    online->send(std::move(report));
}

} // namespace halvoria::race
