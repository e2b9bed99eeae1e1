// Searches: players looking for a group race of a mode, put together once enough of them look.
#include "standin/serve/play_state.hpp"

namespace standin {

void PlayService::State::end_search(Person& who) {
    if (!who.search) return;
    // Copied because the reset destroys the search that holds it, while the others of this mode
    // must still be told their new number.
    const std::string mode = who.search->mode;
    who.search.reset();
    send_to(who.peer, fs::Searching{});
    tell_searchers(mode);
}

void PlayService::State::tell_searchers(const std::string& mode) {
    // Collected first, because each message carries the total number of searchers.
    std::vector<Person*> waiting;
    for (auto& [id, who] : people) {
        if (who.search && who.search->mode == mode) waiting.push_back(&who);
    }
    for (Person* who : waiting) {
        who->search->waiting = static_cast<std::uint32_t>(waiting.size());
        send_to(who->peer, fs::Searching{who->search});
    }
}

// Picks the first of my brackets that the other side accepts, so the order in mine decides. An
// empty list accepts any bracket: {5, 10} with {10, 20} gives 10, and {} with {20} gives 20. Two
// empty lists name no bracket, and the result is empty.
std::optional<std::uint32_t> PlayService::State::common_bracket(const std::vector<std::uint32_t>& mine,
                                                                const std::vector<std::uint32_t>& theirs) {
    for (const std::uint32_t bracket : mine) {
        if (theirs.empty() || std::ranges::find(theirs, bracket) != theirs.end()) return bracket;
    }
    if (mine.empty() && !theirs.empty()) return theirs.front();
    return std::nullopt;
}

void PlayService::State::found_game(Person& who, GroupState& group) {
    join(who, group);
    notice(who.player.id, "game-found-lobby");
}

// Tries open matched lobbies first, then another searcher, and only then starts to wait. Someone
// alone in a group leaves it; with company the search is refused.
void PlayService::State::search(Person& me, const ts::Search& wanted) {
    if (GroupState* group = group_of(me); group && group->group.members.size() > 1)
        return notice(me.player.id, "search-in-group");
    leave_group(me);
    for (auto& [code, group] : groups) {
        const auto& listing = group.group.listing;
        if (!group.matched || group.group.playing || !listing || listing->mode != wanted.mode) continue;
        if (free_seats(group) == 0 || !common_bracket(wanted.brackets, {listing->bracket})) continue;
        end_search(me);
        // Joining changes people and groups in the middle of the loop, which is fine only because
        // the function returns right here.
        return found_game(me, group);
    }
    for (auto& [id, other] : people) {
        if (id == me.player.id || !other.search || other.search->mode != wanted.mode) continue;
        // The waiting player's list comes first, so their order of preference decides the bracket.
        const auto bracket = common_bracket(other.search->brackets, wanted.brackets);
        if (!bracket) continue;
        end_search(me);
        end_search(other);
        // The one who waited becomes the leader, and the newcomer joins below, once the listing is
        // in place, so that the first group state they get already shows it.
        GroupState& group = new_group(other);
        group.matched = true;
        group.group.listing = Listing{
            .title = fmt::format("{} · {} Läufer", match_title, *bracket), .mode = wanted.mode, .bracket = *bracket};
        notice(other.player.id, "game-found-lobby");
        return found_game(me, group);
    }
    // Replaces an earlier search. The round to the searchers includes this player and so serves as
    // the answer.
    me.search = Search{.mode = wanted.mode, .brackets = wanted.brackets, .since = unix_now()};
    me.search_started = steady_now();
    tell_searchers(wanted.mode);
}

void PlayService::State::handle(Person& me, const ts::Search& request) {
    search(me, request);
}

void PlayService::State::handle(Person& me, const ts::CancelSearch&) {
    end_search(me);
    // Without a running search end_search sends nothing, so the empty answer is sent here in any
    // case.
    send_to(me.peer, fs::Searching{});
}

} // namespace standin
