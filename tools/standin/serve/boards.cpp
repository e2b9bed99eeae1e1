/*
 * Keeps the best run of each player for each pair of board and course, and answers with places,
 * entries and ghosts. Runs are stored unsorted; ordered ranks them anew for every question,
 * leaving out players who are not listed. All of it works on the one map `runs_`, which submit and
 * update change and the other methods only read.
 */
#include "standin/serve/boards.hpp"

#include <algorithm>
#include <cmath>

namespace standin {
namespace {

using namespace veldra::online;

bool is_endless(std::string_view board) {
    return board == Boards::endless_board;
}

/// Whether `a` is a better run than `b` on the board.
bool better(std::string_view board, const BoardEntry& a, const BoardEntry& b) {
    // On the endless board, reaching 12 in 900 s beats reaching 11 in 600 s. Elsewhere, or when
    // both got equally far, the shorter time wins, and then the earlier run. A player who repeats
    // their own result later thus keeps the first one.
    if (is_endless(board) && a.reached != b.reached) return a.reached > b.reached;
    if (a.seconds != b.seconds) return a.seconds < b.seconds;
    return a.at < b.at;
}

} // namespace

from_server::TimeSaved Boards::submit(const BoardPlayer& who, const to_server::SubmitTime& run, double now) {
    from_server::TimeSaved saved{.board = run.board};
    // The first reason that fits is the one given, and a refused run changes nothing. The test for
    // finite numbers is needed because NaN compares false with everything and would pass `<= 0.0`.
    if (who.player.guest) {
        saved.refused = "guest";
    } else if (run.board.empty()) {
        saved.refused = "unrated";
    } else if (!std::isfinite(run.seconds) || run.seconds <= 0.0) {
        saved.refused = "too-fast";
    }
    if (!saved.refused.empty()) return saved;

    const Key key{run.board, run.course};
    const BoardEntry entry{.player = who.player,
                           .seconds = run.seconds,
                           .reached = run.reached,
                           .hero = run.hero,
                           .ghost = run.ghost.has_value(),
                           .at = now};
    auto& players = runs_[key];
    const auto held = players.find(who.player.id);
    saved.best = held == players.end() || better(run.board, entry, held->second.entry);
    if (saved.best) players[who.player.id] = {who, entry, run.ghost};
    // Done even if the run was no improvement, since the player's name or listing may have
    // changed. It has to precede ordered, which goes by the stored listing.
    update(who);

    const auto places = ordered(key);
    for (std::size_t place = 0; place < places.size(); ++place) {
        // Places count from 1. A player who is not listed is not found here, so `place` keeps its
        // default, though the run is stored.
        if (places[place]->who.player.id == who.player.id) saved.place = static_cast<std::uint32_t>(place + 1);
    }
    return saved;
}

// The pointers lead into `runs_`, so use them before the map changes again. A board without runs
// gives an empty list.
std::vector<const Boards::Run*> Boards::ordered(const Key& key) const {
    std::vector<const Run*> places;
    if (const auto found = runs_.find(key); found != runs_.end()) {
        for (const auto& [id, run] : found->second) {
            if (run.who.listed) places.push_back(&run);
        }
    }
    std::ranges::sort(places, [&](const Run* a, const Run* b) { return better(key.first, a->entry, b->entry); });
    return places;
}

from_server::Board Boards::board(const BoardPlayer& who, const to_server::GetBoard& request) const {
    from_server::Board answer{.board = request.board,
                              .course = request.course,
                              .season = request.season.value_or(season),
                              .season_name = std::string(season_name)};
    // Only the current season has runs; a question about another gets its number back with no
    // entries.
    if (answer.season != season) return answer;
    const auto places = ordered({request.board, request.course});
    answer.total = static_cast<std::uint32_t>(places.size());
    for (std::size_t place = 0; place < places.size(); ++place) {
        BoardEntry entry = places[place]->entry;
        entry.place = static_cast<std::uint32_t>(place + 1);
        // The loop goes on past the shown entries, so that a player far down still learns their
        // place. The copy has to be taken before the next line moves the entry away.
        if (entry.player.id == who.player.id) answer.mine = entry;
        if (place < shown_entries) answer.entries.push_back(std::move(entry));
    }
    return answer;
}

from_server::Ghost Boards::ghost(const to_server::GetGhost& request) const {
    from_server::Ghost answer{.board = request.board, .player = request.player};
    if (request.season.value_or(season) != season) return answer;
    const auto board = runs_.find({request.board, request.course});
    if (board == runs_.end()) return answer;
    const auto run = board->second.find(request.player);
    // The ghost of an unlisted player is answered like one that does not exist, so the answer does
    // not give away that there is a run.
    if (run != board->second.end() && run->second.who.listed) answer.data = run->second.ghost;
    return answer;
}

// Each stored run has its own copy of the player, in `who` and again in the entry, so both are
// renewed on every board where the player has a run.
void Boards::update(const BoardPlayer& who) {
    for (auto& [key, players] : runs_) {
        if (const auto run = players.find(who.player.id); run != players.end()) {
            run->second.who = who;
            run->second.entry.player = who.player;
        }
    }
}

} // namespace standin
