// Developer switches that drive the title menu without a player: start at once, or open a page and a picker.
#pragma once

#include "base/action.hpp"
#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "course/own_tracks.hpp"
#include "menu/community/menu_community.hpp"
#include "menu/profile_view.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/system.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace halvoria::menu {

/// A variable as a number from 0 to 255: digits with at most one leading "+", nothing else.
std::optional<std::uint8_t> env_u8(std::string_view name);

/// The menu that `HALVORIA_MENU` and its companions ask for.
struct MenuStart {
    std::optional<MenuScreen> page{};
    std::optional<MenuPicker> picker{};
    std::optional<Mode> mode{};
    /// "eigene": the own-tracks page, which turns the towers into Solo.
    bool own_tracks = false;
    /// The community picker opens and asks the server for its list.
    bool open_community = false;
    std::optional<std::uint8_t> profile_tab{};
    std::optional<std::uint8_t> board{};
    bool full_board = false;
    /// Whether `HALVORIA_MENU` was read at all; the profile switches count only with it.
    bool read = false;
};

/// Reads the switches. Words that match nothing are ignored.
MenuStart read_menu_start();

/// Every title frame under `HALVORIA_AUTOSTART` or `HALVORIA_VERIFY`: Start, as if the player pressed it.
void menu_autostart(const State<Phase>& phase, UiActions& actions);

/// In the first title frame of the process: the page, picker, mode and profile view that the switches ask for.
void menu_env_start(Mut<MenuScreen> page, Mut<MenuPicker> picker, Mut<RaceChoice> choice,
                    Mut<profile::ProfileView> view, UiActions& actions, Mut<community::MenuCommunity> community,
                    const course::OwnTrackFiles& own_tracks, Local<bool> done);

} // namespace halvoria::menu
