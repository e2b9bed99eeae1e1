#pragma once

#include "base/action.hpp"
#include "base/feed.hpp"
#include "base/net_log.hpp"
#include "base/net_race.hpp"
#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "combat/loadout.hpp"
#include "combat/traps.hpp"
#include "course/course.hpp"
#include "course/wanted_course.hpp"
#include "online/friends/friends_state.hpp"
#include "online/race_note.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace veldra::render {
struct Install;
}
namespace halvoria::profile {
struct Profile;
}

// The systems of a group race, in the order in which a race meets them.
namespace halvoria::online {

/// Component: the chip on the race display that says the own connection is lost, in the language it was worded in.
struct LostChip {
    std::uint32_t language = 0;
};

// Starting

/// Keeps a start that the server announced, and leaves the results screen for the menu, where it is followed.
void start_from_server(MessageReader<NetStart> starts, NetRace& race, const State<Phase>& phase,
                       NextState<Phase>& next);

/// In the menu: takes the announced start, checks the build, takes the leader's choices and lets the menu start.
/// A game that comes back into a race that is over for it stays out and tells the server so.
void follow_leader_start(NetRace& race, RaceChoice& choice, course::PendingCourse& pending, Online* online,
                         const RaceNotes* notes);

/// The automatic start of a public lobby: for which group code and member count it counts, and how long it has.
struct LobbyCountdown {
    std::optional<std::pair<std::string, std::size_t>> key{};
    float elapsed = 0.0f;
    bool announced = false;
};

/// In the menu of a group: Start means ready for a member and the race for everyone from the leader, once all are
/// ready and of this build; full public lobbies start by themselves. Hands a followed start to the menu.
void lobby_ready(Local<LobbyCountdown> countdown, UiActions& actions, Keyboard* keys, Query<Gamepad> pads,
                 Online* online, NetRace& race, const GameClock& clock, friends::GroupReady* ready,
                 const RaceChoice& choice, const Settings& settings, const profile::Profile& profile);

/// Of a group race that has ended: the leader tells the server, so that the group can race again.
void finish_on_title(NetRace& race, const Online* online);

/// When the game ends, the leader of a race that is still on tells the server as `finish_on_title` would, and what
/// was asked until then gets out before the connection goes.
void finish_on_exit(MessageReader<AppExit> exits, const NetRace& race, Online* online);

/// The connection was down when the race ended: the leader tells the server once it is back.
void finish_after_reconnect(const NetRace& race, const Online* online, Local<bool> was_down);

/// A group race cannot be run again alone from its results.
void again_goes_to_menu(const NetRace& race, UiActions& actions);

// Racing

struct Climbers {
    using Params = SystemParams<
        Query<Entity, const NetIndex, const Transform, render::Unit, race::Racer, const race::HeroOf*, combat::Buffs*>,
        Query<Entity, RemoteRacer, race::Racer, render::Unit, combat::Buffs*>>;

    Query<Entity, const NetIndex, const Transform, render::Unit, race::Racer, const race::HeroOf*, combat::Buffs*> own;
    Query<Entity, RemoteRacer, race::Racer, render::Unit, combat::Buffs*> remote;
};

/// Applies what the other games send: their climbers' states, the leader's bots, hits, crumbles, casts, statuses,
/// and the questions and answers of a game that came back.
void receive_race_messages(MessageReader<NetMessage> messages, NetRace& race, const course::Course* course,
                           std::optional<Mut<race::Racers>> racers, const GameClock& clock, combat::Crumbles* crumbles,
                           const Online* online, const render::Install* install, Climbers climbers, Commands commands);

/// Puts a game that came back into a running race where its climbers were: by the others' answers, else by its note.
void resume_at_point(const GameClock& clock, NetRace& race, const RaceNotes& notes, const Online* online,
                     const course::Course* course, std::optional<Mut<race::Feed>> feed,
                     Query<const NetIndex, Transform, render::Unit, race::Racer> own);

/// Moves the other games' climbers smoothly to where they last were.
void smooth_remote_climbers(const GameClock& clock, Query<Entity, const RemoteRacer, Mut<Transform>> remote,
                            Query<Mut<render::Unit>, With<RemoteRacer>> units);

/// What `watch_lost_players` knew of the own connection in the frame before.
struct OwnLink {
    /// The connection was lost, as the player was told.
    bool down = false;
    /// Nothing could be heard from the others: the connection was lost, or brought nothing at all.
    bool deaf = false;
};

/// Tells the player of the own connection, and of players who fall silent, leave or come back.
void watch_lost_players(const GameClock& clock, const NetRace& race, const Online* online,
                        std::optional<Mut<race::Feed>> feed, Local<OwnLink> link, Query<Entity, const LostChip> chips,
                        Query<Entity, RemoteRacer, const race::Racer, Has<Left>> remote, Commands commands);

/// This game's climbers, twenty times a second; the leader's bots with every twentieth.
void send_climber_states(
    const GameClock& clock, NetRace& race, const Online* online,
    Query<const NetIndex, const Transform, const render::Unit, const race::Racer, const race::HeroOf*> own);

/// What happened here to the other games' climbers, and what they must see.
void send_net_log(NetLog& log, const NetRace& race, const Online* online, Query<const NetIndex> own,
                  Query<const RemoteRacer> remote);

/// Keeps the note of where the own climbers are, every two seconds of real time.
void keep_race_note(const RealClock& clock, const NetRace& race, const RaceNotes& notes, Local<float> since,
                    Query<const NetIndex, const Transform, const render::Unit, const race::Racer> own);

} // namespace halvoria::online
