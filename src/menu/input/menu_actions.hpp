// What the title menu's actions do to the race choice, the page, the picker, the rules and the profile.
#pragma once

#include "base/action.hpp"
#include "base/menu_state.hpp"
#include "base/net_race.hpp"
#include "base/online.hpp"
#include "base/own_track.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/settings.hpp"
#include "base/streamer.hpp"
#include "combat/abilities.hpp"
#include "combat/ability.hpp"
#include "course/wanted_course.hpp"
#include "menu/lobby/lobby_browse.hpp"
#include "menu/profile_view.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace halvoria::menu {

/// Everything that the menu's actions may change. The references must outlive it.
struct MenuState {
    RaceChoice& choice;
    MenuScreen& page;
    MenuPicker& picker;
    Settings& settings;
    halvoria::profile::Profile& career;
    menu::profile::ProfileView& view;
    lobby::LobbyBrowse& browse;
    Streamer& streamer;
    course::PendingCourse& pending;
    const combat::AbilityList& abilities;
    /// The own courses, sorted by name.
    std::span<const course::OwnTrack> own_tracks;
    /// Null without the online service.
    const online::Online* online = nullptr;
    /// The player has asked to start, and the race has not begun.
    bool& start_requested;
    /// The group race whose start this game follows in the title; null without the online service.
    const online::NetRace* group_race = nullptr;
};

/// What the actions ask of the world beyond the state.
struct MenuEffects {
    /// Actions for other handlers, to be queued again once the menu has emptied the queue.
    std::vector<Action> requeue{};
    bool quit = false;
    bool save_settings = false;
    bool save_profile = false;
    /// The editor is to open with an empty course.
    bool fresh_course = false;
};

/// Carries out one action. Actions that are not the menu's do nothing.
void apply_menu_action(MenuState& state, const Action& action, MenuEffects& effects);

/// Makes `chosen` the own course, and its site the site.
void choose_own_track(RaceChoice& choice, const course::OwnTrack& chosen);

/// The endless and weekly towers have no own courses, so the own-tracks page turns them into Solo and picks the first
/// listed course when none is chosen.
void open_own_tracks(RaceChoice& choice, std::span<const course::OwnTrack> own_tracks);

} // namespace halvoria::menu
