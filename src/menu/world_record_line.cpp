/*
 * Two systems meet in the boards that the online service keeps: one asks for the board of the
 * current choice, the other turns whatever is there into the line's text. Neither waits for an
 * answer, so the line shows a loading text until the board is in. `online` may be null in both.
 */
#include "menu/world_record_line.hpp"

#include "race/boards.hpp"
#include "veldra-base/environment.hpp"

namespace halvoria::menu {
namespace {

constexpr std::string_view dev_boards_switch = "HALVORIA_DEV_BOARDS";

} // namespace

void world_record_line(Query<Text, With<WorldLine>> lines, const RaceChoice& choice, const online::Online* online) {
    if (lines.empty()) return;
    const auto id = halvoria::profile::board_key(choice);
    const std::string text = world_record_text({.has_board = id.has_value(),
                                                .board = id && online ? online->board(id->key, id->course) : nullptr,
                                                .endless = id && id->key == halvoria::profile::endless_board_key,
                                                .connected = online && online->connected(),
                                                .dev_boards = env_is_set(dev_boards_switch)});
    for (auto [line] : lines) {
        // Compares first, so an unchanged line is not written again.
        if (line.value != text) line.value = text;
    }
}

void fetch_menu_boards(online::Online* online, const MenuPicker& picker, const MenuScreen& page,
                       const RaceChoice& choice, const profile::ProfileView& view, const Settings& settings,
                       Local<std::uint32_t> refresh_seen) {
    // Leaving here keeps `refresh_seen` as it is, so a refresh asked for while offline still
    // forces a request later.
    if (!online || (!online->connected() && !env_is_set(dev_boards_switch))) return;
    const bool force = view.refresh != *refresh_seen;
    *refresh_seen = view.refresh;

    if (picker.kind == MenuPicker::Profile) {
        if (view.tab == 0) {
            online->get_ranking(0, force);
        } else if (view.tab < profile::boards_tab) {
            // Ranking 1 is skipped: tab 1 asks for ranking 2.
            online->get_ranking(view.tab + 1u, force);
        } else if (view.tab == profile::boards_tab) {
            const auto boards = halvoria::profile::board_list();
            if (view.board < boards.size())
                online->get_board(boards[view.board].id.key, boards[view.board].id.course, force);
        }
        return;
    }
    if (picker.is_open() || page == MenuScreen::Own || choice.mode == Mode::Wettkampf) return;
    const auto id = halvoria::profile::board_key(choice);
    if (!id) return;
    online->get_board(id->key, id->course);
    const online::BoardRecord* board = online->board(id->key, id->course);
    // `front()` relies on the check before it, which refuses an empty board.
    if (board && wants_record_ghost(*board, online->my_id(), settings.world_ghost))
        online->get_ghost(id->key, id->course, board->entries.front().player.id);
}

} // namespace halvoria::menu
