#pragma once

#include "base/feed.hpp"
#include "base/net_race.hpp"
#include "base/phase.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "base/streamer.hpp"
#include "combat/loadout.hpp"
#include "online/lobby_marks.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/text.hpp"

#include <string>

// Streamer mode: a Twitch channel's chat takes the bots' places and votes on what happens in the race.
namespace halvoria {

/// Component: the race display's card with the running vote or effect, and its text.
struct VotePanel {};
struct VoteText {};

/// Follows the channel that the settings name, and forgets the viewers of the last one when it changes.
void follow_channel(const Settings& settings, Streamer& streamer);

/// Takes in what the chat has said; `HALVORIA_DEV_VIEWERS` makes up viewers who join at the first frame.
void read_chat(Streamer& streamer, Local<bool> started);

/// Opens a vote every forty seconds of race, decides it after twenty, and lets the winning effect act for twelve.
void run_chat_vote(const GameClock& clock, Streamer& streamer, const online::NetRace* group,
                   std::optional<Mut<race::Feed>> feed, ChatBoost& boost, TrapRush& rush,
                   Query<Entity, combat::Buffs*, With<race::Racer>, Without<race::PlayerRacer>> rivals,
                   Commands commands);

/// The text of the vote panel now; empty for no panel.
std::string vote_panel_text(const Streamer& streamer);

void show_vote_panel(const Streamer& streamer, const State<Phase>& phase, Query<Entity, With<VotePanel>> panels,
                     Query<Mut<Text>, With<VoteText>> texts, Commands commands);

void update_join_hint(const Streamer& streamer, const Settings& settings,
                      Query<Mut<Text>, With<online::JoinHint>> hints);

struct StreamerPlugin {
    void build(App& app);
};

} // namespace halvoria
