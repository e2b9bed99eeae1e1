/*
 * Wires the title menu into the app and holds a few small systems of its own. Within a frame the
 * order is input, then main_menu, then the systems that work on the built screens, so a key press
 * shows in the same frame. Entering the title first clears away what a race left behind.
 */
#include "menu/menu_plugin.hpp"

#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/played_track.hpp"
#include "base/racer.hpp"
#include "base/sets.hpp"
#include "course/own_tracks.hpp"
#include "menu/community/community_refresh.hpp"
#include "menu/community/menu_community.hpp"
#include "menu/input/menu_input_systems.hpp"
#include "menu/lobby/group_rules.hpp"
#include "menu/lobby/lobby_browse.hpp"
#include "menu/lobby/lobby_panel.hpp"
#include "menu/lobby/ready_line.hpp"
#include "menu/main_menu.hpp"
#include "menu/profile_view.hpp"
#include "menu/world_record_line.hpp"
#include "online/signed_in_tag.hpp"
#include "race/ghost.hpp"

#include <cmath>

namespace halvoria::menu {

// Empties the racer list after despawning, so no stale entities remain in it, and frees each orbit
// camera from its target and keys.
void clear_race_leftovers(race::Racers& racers, Query<Entity> alive, Query<render::OrbitCamera> cameras,
                          Commands commands) {
    for (const Entity racer : racers.list) {
        // The list may still name racers that are already gone, so each is checked before it is
        // despawned.
        if (alive.contains(racer)) commands.despawn(racer);
    }
    racers.list.clear();
    for (auto [camera] : cameras) {
        camera.target.reset();
        camera.keys = false;
    }
}

// The wheel gives a distance, converted only when it counts in lines. A stick gives a speed, so it
// is multiplied by the elapsed time to scroll equally fast at any frame rate; several pads add up.
float rank_scroll_amount(const MouseScroll& wheel, const Query<const Gamepad>& pads, float real_seconds) {
    float amount = wheel.unit == ScrollUnit::Line ? wheel.delta.y * rank_scroll_per_line : wheel.delta.y;
    for (auto [pad] : pads) {
        const float stick = pad.axis(GamepadAxis::RightStickY);
        if (std::abs(stick) > rank_scroll_dead_zone) amount += stick * rank_scroll_stick_speed * real_seconds;
    }
    return amount;
}

void scroll_rank_list(const MouseScroll& wheel, Query<const Gamepad> pads, const RealClock& clock,
                      Query<ScrollPosition, const ComputedNode, With<RankList>> lists) {
    // A positive amount scrolls towards the top. From 30, an amount of 50 stops at 0; with a
    // maximum of 60, an amount of -50 stops at 60.
    const float amount = rank_scroll_amount(wheel, pads, clock.delta());
    if (amount == 0.0f) return;
    for (auto [scroll, node] : lists)
        scroll.y = std::min(node.max_scroll(), std::max(0.0f, scroll.y - amount));
}

// An online state without a kept name clears the greeting and does not fall back to the tag read
// at start, so signing out takes effect.
void greet_stored_sign_in(const online::Online* online, const online::SignedInTag* signed_in, Mut<Greeting> greeting) {
    // The online state follows signing in and out during the run; without it only the reading at start is known.
    const std::optional<std::string> name = online      ? online->kept_battletag
                                            : signed_in ? signed_in->battletag
                                                        : std::nullopt;
    // Edits only on a real difference, so an unchanged name does not touch the resource.
    if (greeting->name != name) greeting.edit().name = name;
}

void MenuPlugin::build(App& app) {
    // The systems below take these resources as parameters, so they are set up first.
    app.init_resource<MenuScreen, MenuPicker, profile::ProfileView, community::MenuCommunity, lobby::LobbyBrowse,
                      Greeting>();

    app.add(OnEnter(Phase::Title),
            chain(clear_race_leftovers, despawn_all<race::Ghost>, community::refresh_community_on_title));

    add_menu_input_systems(app);
    // Runs before the build so that a new name enters the signature in the same frame. It has no
    // phase condition and so keeps the name current outside the title too.
    app.add(Update, group(greet_stored_sign_in).before(MenuSet::Build));
    // Texts that follow the device in use are worded after the menu has built them, so none shows the other wording.
    app.add(Update, group(main_menu)
                        .in_set(MenuSet::Build)
                        .after(MenuSet::Input)
                        .before(ShellSet::DeviceTexts)
                        .run_if(in_state(Phase::Title)));
    // Has to follow the build, since a rebuild clears everything under the root. The chain keeps
    // these three in the order written.
    app.add(Update, chain(lobby::lobby_panel, lobby::lobby_ready_line, lobby::sync_group_settings)
                        .in_set(MenuSet::Screens)
                        .after(MenuSet::Build)
                        .run_if(in_state(Phase::Title)));
    app.add(Update, group(scroll_rank_list, fetch_menu_boards, world_record_line)
                        .in_set(MenuSet::Screens)
                        .after(MenuSet::Build)
                        .run_if(in_state(Phase::Title)));
}

} // namespace halvoria::menu
