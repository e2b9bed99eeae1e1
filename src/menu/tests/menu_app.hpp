// An app that shows the title menu as the player sees it, at a given window size.
#pragma once

#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/profile.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "base/spells.hpp"
#include "base/streamer.hpp"
#include "combat/ability.hpp"
#include "course/wanted_course.hpp"
#include "menu/input/fake_group.hpp"
#include "menu/lobby/lobby_browse.hpp"
#include "menu/main_menu.hpp"
#include "menu/menu_plugin.hpp"
#include "ui/pad/pad_nav.hpp"
#include "ui/ui_plugin.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/window/window.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvoria::menu {

inline App& add_menu(App& app, UVec2 window) {
    app.init_state(Phase::Title).add_plugin<UiPlugin>().add_plugin<MenuPlugin>();
    app.world().edit_resource<Window>().size = window;
    app.init_resource<halvoria::profile::Profile, RaceChoice, Settings, race::Racers, Streamer, course::PendingCourse,
                      course::WantedCourse, combat::AbilityList, combat::Spells, PadNav>();
    return app;
}

/// How the player stands online: not at all, signed in alone, in a group of its own, leading a full group, or following
/// one.
enum class Lobby { Offline, Alone, OwnGroup, Leader, Member };

/// Puts the player online as `lobby` has it; a group comes with two listed lobbies, the first one picked.
inline void go_online(World& world, Lobby lobby) {
    if (lobby == Lobby::Offline) return;
    online::Online online;
    online.status = online::OnlineStatus::Online;
    online.me = online::Player{.id = 1, .name = "Bergfink#2741"};
    if (lobby != Lobby::Alone) {
        const std::size_t size = lobby == Lobby::OwnGroup ? 1 : lobby == Lobby::Leader ? largest_fake_group : 4;
        fill_fake_group({online.status, online.me, online.rating, online.group, online.lobbies}, size,
                        lobby == Lobby::Member);
        world.edit_resource<lobby::LobbyBrowse>().selected = online.lobbies.front().code;
    }
    world.insert_resource(std::move(online));
}

/// The texts of the screen with their places, in logical pixels.
struct ShownText {
    Entity node;
    std::string value;
    Rect rect;
};

inline std::vector<ShownText> shown_texts(World& world) {
    std::vector<ShownText> texts;
    for (auto [entity, text, node] : world.query<Entity, const Text, const ComputedNode>().in_spawn_order()) {
        if (!text.value.empty() && node.visible) texts.push_back({entity, text.value, node.logical_rect()});
    }
    return texts;
}

} // namespace halvoria::menu
