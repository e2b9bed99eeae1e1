// The setup page's lobby: who races under which terms. It shows the player or the group, bots, chat viewers and free
// seats, the bracket and the Fame at stake, the track and the group's code, the group's chat, and the way into online
// play. It is built anew only when what it shows has changed.
#pragma once

#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/settings.hpp"
#include "base/streamer.hpp"
#include "menu/lobby/seat_lines.hpp"
#include "menu/main_menu.hpp"
#include "veldra-engine/engine.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace halvoria {
struct HeroStudio;
}

namespace halvoria::menu::lobby {

/// The track that the lobby races on.
struct CourseLine {
    std::string title{};
    std::string subtitle{};
    /// A player's own track, which counts for no rating.
    bool own = false;

    bool operator==(const CourseLine&) const = default;
};

/// Of the group when the player follows it, else of the own choice. On the own-tracks page (`page` Own) a choice
/// without an own course races nowhere yet, so the line names no world there.
CourseLine course_line(const RaceChoice& choice, const online::Online* online, MenuScreen page = MenuScreen::Setup);

/// Everything that the panel shows, once worked out.
struct LobbyFacts {
    SeatPlan seats{};
    CourseLine course{};
    /// Runners, 2 to 6.
    std::uint8_t runners = 2;
    std::int32_t fame = 0;
    /// No online rating for the bracket yet; `fame` is the start value.
    bool new_rating = false;
    bool together = false;
    bool streamer_hint = false;
};

struct LobbyInputs {
    const RaceChoice& choice;
    MenuScreen page = MenuScreen::Setup;
    const halvoria::profile::Profile& profile;
    const Settings& settings;
    const online::Online* online = nullptr;
    const Streamer* streamer = nullptr;
    std::optional<std::string> stored_name{};
};

LobbyFacts lobby_facts(const LobbyInputs& in);

/// The rated line under the standing.
std::string rated_line(const LobbyFacts& facts, const Settings& settings);

/// A text that changes whenever anything that the panel shows does.
std::string lobby_key(const LobbyInputs& in, const LobbyFacts& facts);

/// Builds the panel's content under `panel`.
void build_lobby_panel(UiBuilder panel, const LobbyInputs& in, const LobbyFacts& facts, Handle<Image> hero_picture);

/// What the panel was last built for.
struct LobbyKey {
    Entity panel{};
    std::optional<std::string> text{};
};

struct LobbySources {
    const RaceChoice& choice;
    const MenuScreen* page;
    const halvoria::profile::Profile& profile;
    const Settings& settings;
    const online::Online* online;
    const Streamer* streamer;
    const Greeting* stored_name;
    const HeroStudio* studio;

    using Params =
        SystemParams<const RaceChoice&, const MenuScreen*, const halvoria::profile::Profile&, const Settings&,
                     const online::Online*, const Streamer*, const Greeting*, const HeroStudio*>;
};

/// System: fills the setup page's `LobbyPanel` and keeps it current.
void lobby_panel(Query<Entity, With<LobbyPanel>> panels, LobbySources sources, Commands commands,
                 Local<LobbyKey> built);

} // namespace halvoria::menu::lobby
