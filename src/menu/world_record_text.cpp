/*
 * Chooses the sentence of the record line and decides whether the record's ghost is wanted. The
 * states are tested in a fixed order, and `record_text` gets only boards with at least one entry,
 * as it reads the first.
 */
#include "menu/world_record_line.hpp"

#include "base/i18n.hpp"
#include "veldra-base/time_text.hpp"

namespace halvoria::menu {
namespace {

/// The highest section of the endless tower; above it is the summit.
constexpr std::uint32_t last_endless_section = 20;

std::string record_text(const online::BoardRecord& board, bool endless) {
    const online::BoardEntry& record = board.entries.front();
    const std::string mine = board.mine ? translate("setup-world-mine", {{"place", board.mine->place}}) : "";
    std::string time = race_time_text(static_cast<float>(record.seconds));
    if (endless) {
        const std::string reached = record.reached <= last_endless_section
                                        ? translate("prof-reached-section", {{"n", record.reached}})
                                        : translate("prof-reached-summit");
        time = reached + " \u00b7 " + time;
    }
    return translate("setup-world-record", {{"time", time}, {"name", holder_name(record.player.name)}, {"mine", mine}});
}

} // namespace

std::string_view holder_name(std::string_view player) {
    // Without a '#', `find` gives npos and the whole name stays. The result points into the
    // argument, which must outlive it.
    return player.substr(0, player.find('#'));
}

std::string world_record_text(const RecordLineInputs& in) {
    if (!in.has_board) return {};
    // Comes before the connection flags, so a loaded board stays on show when offline.
    if (in.board) {
        if (in.board->entries.empty()) return translate("setup-world-none");
        return record_text(*in.board, in.endless);
    }
    if (in.connected || in.dev_boards) return translate("setup-world-loading");
    return translate("setup-world-offline");
}

bool wants_record_ghost(const online::BoardRecord& board, online::PlayerId me, bool world_ghost) {
    if (!world_ghost || board.entries.empty() || !board.entries.front().ghost) return false;
    const online::PlayerId holder = board.entries.front().player.id;
    const online::PlayerId own = board.mine ? board.mine->player.id : me;
    // With an id of 0 the player is unknown and the ghost is asked for; otherwise the holder must
    // be somebody else.
    return own == 0 || own != holder;
}

} // namespace halvoria::menu
