#pragma once

#include "race/heroes.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/models/model_request.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace veldra::render {
struct Install;
}

namespace halvoria::combat {
struct AbilityList;
}

// What racers are made of. `install` may be null: characters then go without their outfits.
namespace halvoria::race {

/// Pieces of the outfit that the game data lack are left out.
render::ModelRequest hero_look(const Hero& hero, const render::Install* install);

/// How every racer moves while no effect is on it.
render::Unit racer_unit();

/// How well a bot of this rating plays, from 0.25 to 0.97.
float skill_of(std::int32_t rating);

struct PlayerSpec {
    std::size_t hero = 0;
    std::int32_t rating = 0;
    std::array<std::size_t, slot_count> loadout{};
    /// A developer's start further up the route.
    std::optional<std::size_t> start_node{};
};

Entity new_player_racer(Commands commands, const render::Install* install, Transform place, const PlayerSpec& spec);

struct BotSpec {
    std::string name{};
    /// Its skill follows from this.
    std::int32_t rating = 0;
    /// Counts round the hero table.
    std::size_t hero = 0;
    /// Decides its loadout and every choice that it makes.
    std::uint32_t seed = 0;
};

Entity new_bot_racer(Commands commands, const render::Install* install, const combat::AbilityList& abilities,
                     Transform place, BotSpec spec);

struct RemoteSpec {
    std::string name{};
    /// Counts round the hero table.
    std::size_t hero = 0;
    /// The player whose game simulates it, and its index there.
    std::uint64_t member = 0;
    std::uint32_t number = 0;
};

/// Spawns a climber of another game in a group race.
Entity racer_bundle(Commands commands, const render::Install* install, Transform place, RemoteSpec spec);

} // namespace halvoria::race
