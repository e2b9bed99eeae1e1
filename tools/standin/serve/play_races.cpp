// Group races, from the start to the reports that rank and rate them; the boards and their ghosts.
#include "standin/serve/play_state.hpp"

namespace standin {

fs::Rating PlayService::State::rating_of(const Person& who) const {
    fs::Rating answer{.rating = who.rating, .season = std::string(Boards::season_name)};
    for (const auto& [bracket, rating] : who.brackets)
        answer.brackets.push_back({bracket, rating});
    return answer;
}

// Only the leader can start. The runners are fixed here, so later departures change neither the
// bracket nor the order for ties. A race counts as rated only if the setup says so.
void PlayService::State::start(Person& me, const ts::Start& request) {
    GroupState* group = led_by(me);
    if (!group) return;
    Race race{.started = {.setup = request.setup, .at = next_start()},
              .rated = request.setup["rated"].as_bool().value_or(false)};
    for (const Member& member : group->group.members)
        race.runners.push_back(member.player.id);
    logger.info("play: group {} starts a race at {:.3f}", group->group.code, race.started.at);
    group->race = std::move(race);
    for (const Member& member : group->group.members)
        send(member.player.id, group->race->started);
    set_playing(*group, true);
}

// The race ends when the leader finishes, or when every member has finished or is disconnected.
// The race itself is kept, because reports still come in after it.
void PlayService::State::finish(Person& me) {
    GroupState* group = group_of(me);
    if (!group || !group->race) return;
    group->race->finished.insert(me.player.id);
    const bool all = std::ranges::all_of(group->group.members, [&](const Member& member) {
        const Person* who = person(member.player.id);
        return group->race->finished.contains(member.player.id) || !who || !who->peer;
    });
    if (me.player.id == group->group.leader || all) set_playing(*group, false);
}

// The first access creates the entry at first_rating, so merely reading a rating here also adds
// the bracket to the person.
Rating& PlayService::State::rating_in(Person& who, std::uint32_t bracket) {
    return who.brackets.try_emplace(bracket, Rating{.rating = first_rating}).first->second;
}

// The first report places everyone it has seen, and later ones only append who is still missing;
// places once given stay. If A reports 100 and saw B with 120, B gets place 0 and A place 1. C,
// reporting 200 afterwards, gets place 2.
void PlayService::State::rank(Race& race, const ts::Report& report, PlayerId reporter) {
    std::vector<std::pair<PlayerId, double>> scores;
    const auto add = [&](PlayerId id, double score) {
        const bool runner = std::ranges::find(race.runners, id) != race.runners.end();
        const bool ranked = std::ranges::any_of(race.results, [&](const auto& r) { return r.player.id == id; });
        const bool listed = std::ranges::any_of(scores, [&](const auto& s) { return s.first == id; });
        // Takes only runners who are known, not yet placed and not yet in this report. A score
        // that is not finite becomes a very low one, because NaN would break the ordering that the
        // sort relies on.
        if (runner && !ranked && !listed && person(id)) scores.emplace_back(id, std::isfinite(score) ? score : -1e18);
    };
    // The reporter is added first, so an entry for the same id in the seen list cannot replace
    // their own score.
    add(reporter, report.score);
    for (const SeenScore& seen : report.seen)
        add(seen.id, seen.score);
    if (scores.empty()) return;
    // Who was not seen by the first report comes after those who were. Exact ties go by the group's order at the
    // start, as every game of the group breaks them, so that the ranking agrees with their results.
    const auto runner_at = [&](PlayerId id) { return std::ranges::find(race.runners, id) - race.runners.begin(); };
    std::ranges::stable_sort(scores, {}, [&](const std::pair<PlayerId, double>& score) {
        // Negated so that an ascending sort puts the highest score first.
        return std::pair(-score.second, runner_at(score.first));
    });
    const std::size_t first_new = race.results.size();
    for (const auto& [id, score] : scores) {
        race.results.push_back(
            {.player = person(id)->player, .place = static_cast<std::uint32_t>(race.results.size())});
    }
    const auto bracket = static_cast<std::uint32_t>(halvoria::profile::bracket_of(race.runners.size()));
    std::vector<std::int32_t> before;
    for (std::size_t i = 0; i < race.results.size(); ++i) {
        const online::Ranked& result = race.results[i];
        // Runners placed earlier keep the rating they had before the race, since their current one
        // may already contain its change. All values are gathered before anyone is rated, so the
        // order of rating does not matter.
        before.push_back(i < first_new ? result.before : rating_in(*person(result.player.id), bracket).rating);
    }
    // Only the new results are rated; those of earlier reports are not changed when more runners
    // follow.
    for (std::size_t i = first_new; i < race.results.size(); ++i)
        rate(race, i, before, bracket);
}

// Works out one runner's change against all others placed so far. The own rating goes first,
// followed by the others with their places: for i = 1 and before {1500, 1520, 1480}, ratings is
// {1520, 1500, 1480} and places is {0, 2}.
void PlayService::State::rate(Race& race, std::size_t i, const std::vector<std::int32_t>& before,
                              std::uint32_t bracket) {
    online::Ranked& result = race.results[i];
    Person& who = *person(result.player.id);
    // Set before the early return, so that unrated races and guests show a rating that stays the
    // same.
    result.before = before[i];
    result.after = before[i];
    if (!race.rated || who.player.guest) return;
    std::vector<std::int32_t> ratings{before[i]};
    std::vector<std::size_t> places;
    for (std::size_t j = 0; j < race.results.size(); ++j) {
        if (j == i) continue;
        ratings.push_back(before[j]);
        places.push_back(j);
    }
    const std::int32_t change = halvoria::profile::rating_change(ratings, i, places);
    result.after = halvoria::profile::changed_rating(before[i], change);
    Rating& in_bracket = rating_in(who, bracket);
    in_bracket.rating = result.after;
    // The change is computed from the bracket ratings and then applied to the overall rating as
    // well.
    who.rating.rating = halvoria::profile::changed_rating(who.rating.rating, change);
    for (Rating* rating : {&in_bracket, &who.rating}) {
        ++rating->games;
        if (i == 0) ++rating->wins;
    }
}

void PlayService::State::report(Person& me, const ts::Report& request) {
    GroupState* group = group_of(me);
    Race* race = group && group->race ? &*group->race : nullptr;
    // Someone who has left the group, or joined after the start, is no runner of its race and gets
    // an empty ranking.
    if (!race || std::ranges::find(race->runners, me.player.id) == race->runners.end()) {
        notice(me.player.id, "rating-void");
        return send_to(me.peer, fs::Ranked{});
    }
    rank(*race, request, me.player.id);
    if (!race->rated) notice(me.player.id, "rating-void");
    // The results go only to the reporter, and hold whoever is placed by now. An unrated race is
    // ranked too, just without rating changes.
    send_to(me.peer, fs::Ranked{race->results});
    send_to(me.peer, rating_of(me));
}

void PlayService::State::handle(Person& me, const ts::Start& request) {
    start(me, request);
}

void PlayService::State::handle(Person& me, const ts::Finish&) {
    finish(me);
}

// Passes the data on unread to the other members, or to the single one named in the request. The
// sender never gets it back.
void PlayService::State::handle(Person& me, const ts::Game& request) {
    GroupState* group = group_of(me);
    if (!group) return;
    const fs::Game relayed{.from = me.player.id, .data = request.data};
    for (const Member& member : group->group.members) {
        const PlayerId id = member.player.id;
        if (id != me.player.id && (!request.to || *request.to == id)) send(id, relayed);
    }
}

void PlayService::State::handle(Person& me, const ts::Report& request) {
    report(me, request);
}

void PlayService::State::handle(Person& me, const ts::SubmitTime& request) {
    send_to(me.peer, boards.submit({me.player, me.listed}, request, unix_now()));
}

void PlayService::State::handle(Person& me, const ts::GetBoard& request) {
    send_to(me.peer, boards.board({me.player, me.listed}, request));
}

void PlayService::State::handle(Person& me, const ts::GetGhost& request) {
    send_to(me.peer, boards.ghost(request));
}

void PlayService::State::handle(Person& me, const ts::GetRanking& request) {
    fs::Ranking answer{.bracket = request.bracket,
                       .season = request.season.value_or(Boards::season),
                       .season_name = std::string(Boards::season_name)};
    // Any other season gets an answer with its number but without entries.
    if (answer.season == Boards::season) {
        std::vector<RankEntry> entries;
        for (auto& [id, who] : people) {
            if (who.player.guest) continue;
            const Rating* rating = &who.rating;
            // Bracket 0 stands for the overall rating; for any other, players without a rating in
            // it drop out below.
            if (request.bracket != 0) {
                const auto found = who.brackets.find(request.bracket);
                rating = found == who.brackets.end() ? nullptr : &found->second;
            }
            // Players who hide themselves are left out, except the one asking, who still learns
            // their own place.
            if (!rating || rating->games == 0 || (!who.listed && id != me.player.id)) continue;
            entries.push_back(
                {.player = who.player, .rating = rating->rating, .games = rating->games, .wins = rating->wins});
        }
        std::ranges::stable_sort(entries, std::greater{}, &RankEntry::rating);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i].place = static_cast<std::uint32_t>(i + 1);
            // Copied before the list is cut, so a player on place 250 still sees their own entry.
            if (entries[i].player.id == me.player.id) answer.mine = entries[i];
        }
        std::erase_if(entries, [&](const RankEntry& entry) { return !person(entry.player.id)->listed; });
        // Counted before the cut, so the total can exceed the number of entries sent.
        answer.total = static_cast<std::uint32_t>(entries.size());
        if (entries.size() > Boards::shown_entries) entries.resize(Boards::shown_entries);
        answer.entries = std::move(entries);
    }
    send_to(me.peer, answer);
}

void PlayService::State::handle(Person& me, const ts::SetListed& request) {
    me.listed = request.shown;
    // The boards keep their own copy of the listing with each run, so they have to be told.
    boards.update({me.player, me.listed});
}

} // namespace standin
