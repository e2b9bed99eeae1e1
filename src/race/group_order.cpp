/*
 * Builds the tie-break pair from whichever owner is known: the sender of a remote racer, or this
 * game's own seat.
 */
#include "race/group_order.hpp"

#include <algorithm>

namespace halvoria::race {

GroupOrder group_order(const online::NetRace* group, const online::NetIndex* own, const online::RemoteRacer* remote) {
    if (!group || !group->active) return {};
    // An id missing from the list gives the list's length, since find then returns its end.
    const auto seat_of = [&](online::PlayerId id) {
        return static_cast<std::size_t>(std::ranges::find(group->players, id, &online::Seat::id) -
                                        group->players.begin());
    };
    if (remote) return {seat_of(remote->from), remote->bot};
    if (own) return {seat_of(group->me), own->index};
    return {group->players.size(), 0};
}

} // namespace halvoria::race
