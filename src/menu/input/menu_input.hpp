// The title menu's input: keys and buttons become actions, the actions change the menu, and a requested start leaves
// for the countdown once its course stands.
#pragma once

#include "base/action.hpp"
#include "base/built_from.hpp"
#include "base/editor_run.hpp"
#include "base/key_bindings.hpp"
#include "base/menu_state.hpp"
#include "base/net_race.hpp"
#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/settings.hpp"
#include "base/streamer.hpp"
#include "combat/ability.hpp"
#include "course/course.hpp"
#include "course/course_readiness.hpp"
#include "course/own_tracks.hpp"
#include "course/wanted_course.hpp"
#include "editor/requests.hpp"
#include "menu/lobby/lobby_browse.hpp"
#include "menu/profile_view.hpp"
#include "veldra-engine/engine.hpp"

namespace halvoria::menu {

/// The keys, the pads and the queue.
struct MenuInputSources {
    const Keyboard& keys;
    Query<const Gamepad> pads;
    UiActions& actions;
    const AbilityKeys* slot_keys;

    using Params = SystemParams<const Keyboard&, Query<const Gamepad>, UiActions&, const AbilityKeys*>;
};

/// What the menu's actions change.
struct MenuInputTargets {
    Mut<RaceChoice> choice;
    Mut<MenuScreen> page;
    Mut<MenuPicker> picker;
    Mut<Settings> settings;
    Mut<halvoria::profile::Profile> career;
    Mut<menu::profile::ProfileView> view;
    Mut<lobby::LobbyBrowse> browse;
    Mut<Streamer> streamer;
    course::PendingCourse& pending;
    const combat::AbilityList& abilities;
    const online::Online* online;
    const editor::EditorRun* run;
    /// Null without the editor.
    editor::EditorRequests* editor_requests;
    const course::OwnTrackFiles& own_tracks;
    const online::NetRace* group_race;

    using Params =
        SystemParams<Mut<RaceChoice>, Mut<MenuScreen>, Mut<MenuPicker>, Mut<Settings>, Mut<halvoria::profile::Profile>,
                     Mut<menu::profile::ProfileView>, Mut<lobby::LobbyBrowse>, Mut<Streamer>, course::PendingCourse&,
                     const combat::AbilityList&, const online::Online*, const editor::EditorRun*,
                     editor::EditorRequests*, const course::OwnTrackFiles&, const online::NetRace*>;
};

/// The course build that a start waits for.
struct MenuInputStart {
    Mut<course::WantedCourse> wanted;
    Mut<StartPending> pending;
    const course::Course* course;
    const course::BuiltFrom* built;
    PieceAnswers pieces;
    NextState<Phase>& next;
    const WallClock& clock;

    using Params = SystemParams<Mut<course::WantedCourse>, Mut<StartPending>, const course::Course*,
                                const course::BuiltFrom*, PieceAnswers, NextState<Phase>&, const WallClock&>;
};

/// The fifth of the title menu's chained systems; every other reader of `UiActions` in the menu runs before it.
void menu_input(MenuInputSources sources, MenuInputTargets targets, MenuInputStart start, Commands commands,
                Local<bool> start_requested);

} // namespace halvoria::menu
