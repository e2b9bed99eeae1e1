#pragma once

#include "base/net_race.hpp"
#include "online/race_msg.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace veldra {
struct Transform;
}
namespace veldra::render {
struct Unit;
}
namespace halvoria::race {
struct Racer;
}

// What a game of a group race sends of its own climbers, and how it takes apart what the others send of them.
namespace halvoria::online {

/// Names from other games are cut to this many bytes, at a character's boundary.
inline constexpr std::size_t received_name_bytes = 64;
/// The leader announces at most this many bots, and a member spawns no more.
inline constexpr std::size_t most_group_bots = 6;

/// One of this game's climbers, as its systems see it.
struct OwnClimber {
    std::uint32_t index = 0;
    const Transform& transform;
    const render::Unit& unit;
    const race::Racer& racer;
    std::size_t hero = 0;
};

/// A climber of another game, as this game last saw it.
struct SeenClimber {
    const RemoteRacer& remote;
    const race::Racer& racer;
};

/// Rounded to a thousandth, halves away from zero, so that the messages stay short.
float thousandths(float value);

ClimberState climber_state(const OwnClimber& climber);
std::vector<ClimberState> local_climber_states(std::span<const OwnClimber> climbers);

/// The own bots (every index but 0) by index.
std::vector<BotEntry> local_bot_list(std::span<const OwnClimber> climbers);

/// The own climbers for the race note.
std::vector<ClimberNote> climber_notes(std::span<const OwnClimber> climbers);

/// What this game has seen of the asker's climbers; those it has had no state of are left out.
std::vector<WasAt> was_at_for(PlayerId asker, std::span<const SeenClimber> climbers);

/// An answer to take up; entries whose numbers are not finite are dropped.
std::vector<ClimberNote> notes_from_was_at(const std::vector<WasAt>& answers);

/// The leader's bots as a member spawns them: at most six, with heroes counted round the table.
std::vector<BotSeat> bots_from_list(const std::vector<BotEntry>& bots);

} // namespace halvoria::online
