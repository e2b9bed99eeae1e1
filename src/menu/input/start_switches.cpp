/*
 * Turns environment variables into a starting state for the title menu. `read_menu_start` gathers
 * them into a `MenuStart` without touching the game, and `menu_env_start` applies that once to the
 * page, picker, race choice and profile view. What needs more than a state change, such as opening
 * the community list or starting a race, goes through `UiActions`. `menu_autostart` works apart
 * from this and asks for a start in each title frame.
 */
#include "menu/input/start_switches.hpp"

#include "course/own_tracks.hpp"
#include "menu/input/menu_actions.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <array>
#include <utility>

namespace halvoria::menu {
namespace {

std::optional<MenuPicker> picker_of_word(std::string_view word) {
    constexpr std::array<std::pair<std::string_view, MenuPicker::Kind>, 6> words{{
        {"helden", MenuPicker::Hero},
        {"lobbys", MenuPicker::Lobbies},
        {"profil", MenuPicker::Profile},
        {"community", MenuPicker::Community},
        {"faehigkeit", MenuPicker::Slot},
        {"patchnotes", MenuPicker::PatchNotes},
    }};
    // The ability picker needs a slot as well as a kind, so its word is fixed to this one; the
    // other words convert from the kind alone.
    constexpr std::uint8_t attack_slot = 2;
    for (const auto& [name, kind] : words) {
        if (name == word) return kind == MenuPicker::Slot ? MenuPicker::of_slot(attack_slot) : MenuPicker(kind);
    }
    return std::nullopt;
}

std::optional<Mode> mode_of_word(std::string_view word) {
    constexpr std::array<std::pair<std::string_view, Mode>, 4> words{{
        {"wettkampf", Mode::Wettkampf},
        {"endlos", Mode::Endlos},
        {"solo", Mode::Solo},
        {"woche", Mode::Wochenturm},
    }};
    for (const auto& [name, mode] : words) {
        if (name == word) return mode;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint8_t> env_u8(std::string_view name) {
    const std::optional<std::string> text = env_text(name);
    if (!text || !is_utf8(*text)) return std::nullopt;
    std::string_view digits = *text;
    // A lone "+" leaves nothing and fails the empty check below.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    // Three digits can hold 255 and keep the sum below 1000, so it cannot overflow. "007" gives 7,
    // while "0255" is refused for its length.
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (!is_ascii_digit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 255) return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

MenuStart read_menu_start() {
    MenuStart start;
    // Set before `HALVORIA_MENU` is looked at, so it works without that variable; a known picker
    // word further down replaces it.
    if (env_is_set("HALVORIA_SHOW_BADGES")) start.picker = MenuPicker::Badges;
    const std::optional<std::string> menu = env_text("HALVORIA_MENU");
    if (!menu || !is_utf8(*menu)) return start;
    start.read = true;
    // "solo:helden" gives the mode Solo, the setup page and the hero picker. Without a colon the
    // whole text is the mode word, and ":profil" opens a picker without choosing a page.
    const auto parts = split_once(*menu, ':');
    const std::string_view mode_word = parts ? parts->first : std::string_view(*menu);
    const std::string_view picker_word = parts ? parts->second : std::string_view{};
    if (const auto mode = mode_of_word(mode_word)) {
        start.mode = mode;
        start.page = MenuScreen::Setup;
    } else if (mode_word == "eigene") {
        start.own_tracks = true;
        start.page = MenuScreen::Own;
    }
    if (const auto picker = picker_of_word(picker_word)) {
        start.picker = picker;
        // With the demo tracks the picker shows its built-in list and asks no server.
        start.open_community = picker->kind == MenuPicker::Community && !env_is_set("HALVORIA_MENU_TRACKS");
    }
    start.profile_tab = env_u8("HALVORIA_PROFILE_TAB");
    start.board = env_u8("HALVORIA_BOARDS_PICK");
    start.full_board = env_is_set("HALVORIA_PROFILE_FULL");
    return start;
}

void menu_autostart(const State<Phase>& phase, UiActions& actions) {
    if (phase != Phase::Title) return;
    if (env_is_set("HALVORIA_AUTOSTART") || env_is_set("HALVORIA_VERIFY")) actions.push(Action::Start);
}

void menu_env_start(Mut<MenuScreen> page, Mut<MenuPicker> picker, Mut<RaceChoice> choice,
                    Mut<profile::ProfileView> view, UiActions& actions, Mut<community::MenuCommunity> community,
                    const course::OwnTrackFiles& own_tracks, Local<bool> done) {
    // Later frames must not undo what the player has chosen since.
    if (*done) return;
    *done = true;
    const MenuStart start = read_menu_start();
    if (start.page) page.set(*start.page);
    if (start.picker) picker.set(*start.picker);
    if (start.mode || start.own_tracks) {
        RaceChoice chosen = *choice;
        if (start.mode) {
            chosen.mode = *start.mode;
            // A chosen mode starts without an own course left over from the stored choice.
            chosen.own_course.reset();
        }
        if (start.own_tracks) open_own_tracks(chosen, own_tracks.tracks);
        choice.set(std::move(chosen));
    }
    if (start.open_community) actions.push(Action::OpenCommunity);
    if (env_is_set("HALVORIA_MENU_TRACKS")) community.edit().fill_demo_community();
    // Without `HALVORIA_MENU` the profile view stays as it was, though the badge picker and the
    // demo tracks above have already taken effect.
    if (!start.read) return;
    profile::ProfileView shown = *view;
    // Wraps a number past the last tab back into range.
    if (start.profile_tab) shown.tab = *start.profile_tab % profile::profile_tab_count;
    if (start.board) shown.board = *start.board;
    shown.full = start.full_board;
    view.set(shown);
}

} // namespace halvoria::menu
