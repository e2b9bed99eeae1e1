// The setup page's line on the world record of the board that the race choice is rated on, and the requests that
// keep the menu's boards, rankings and the record's ghost fresh.
#pragma once

#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "base/race_choice.hpp"
#include "base/settings.hpp"
#include "menu/profile_view.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/ui/text.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace halvoria::menu {

/// The holder of a record without the number of his BattleTag.
std::string_view holder_name(std::string_view player);

struct RecordLineInputs {
    /// Whether the race choice is rated on a board at all.
    bool has_board = false;
    /// The board, once cached.
    const online::BoardRecord* board = nullptr;
    bool endless = false;
    bool connected = false;
    /// Boards behave as if online, for trying the screens.
    bool dev_boards = false;
};

std::string world_record_text(const RecordLineInputs& in);

/// Whether the record's ghost is worth asking for: it exists, it is somebody else's and the player wants it.
bool wants_record_ghost(const online::BoardRecord& board, online::PlayerId me, bool world_ghost);

/// System: writes the world record into the `WorldLine` texts.
void world_record_line(Query<Text, With<WorldLine>> lines, const RaceChoice& choice, const online::Online* online);

/// System: asks the online service for the boards and rankings that the menu shows.
void fetch_menu_boards(online::Online* online, const MenuPicker& picker, const MenuScreen& page,
                       const RaceChoice& choice, const profile::ProfileView& view, const Settings& settings,
                       Local<std::uint32_t> refresh_seen);

} // namespace halvoria::menu
