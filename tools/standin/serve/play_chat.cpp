// The group chat, and reports of players.
#include "standin/serve/play_state.hpp"

namespace standin {

// Blank text, or a sender without a group, is dropped without an answer. The line goes to the
// sender as well, with its text as typed, since trimming only serves the test for blankness.
void PlayService::State::handle(Person& me, const ts::Chat& request) {
    if (me.player.guest) return notice(me.player.id, "guest-no-chat");
    GroupState* group = group_of(me);
    if (!group || trim(request.text).empty()) return;
    const fs::Chat line{.from = me.player.id, .name = me.player.name, .text = request.text};
    for (const Member& member : group->group.members)
        send(member.player.id, line);
}

void PlayService::State::handle(Person& me, const ts::ReportPlayer& request) {
    if (me.player.guest) return notice(me.player.id, "guest-no-report");
    const GroupState* group = group_of(me);
    if (!group || !group->group.member(request.id) || request.id == me.player.id)
        return notice(me.player.id, "report-not-in-group");
    // The insertion doubles as the test: it fails when this player has already reported that id,
    // so a repeated report never reaches the log.
    if (!me.reported.insert(request.id).second) return notice(me.player.id, "report-twice");
    logger.info("play: {} reports player {}: {}", me.player.name, request.id, request.reason);
    notice(me.player.id, "report-thanks");
}

} // namespace standin
