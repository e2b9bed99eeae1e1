#pragma once

#include "base/prelude.hpp"
#include "base/status.hpp"
#include "combat/loadout.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldra {
class App;
}

namespace veldra::render {
struct Unit;
}

// What happens to a racer that another racer's ability strikes: combat states, bolts in flight, the polymorph, and
// the rival that the player has picked.
namespace halvoria::combat {

/// A missile on its way to a racer.
struct FlyingBolt {
    Entity caster;
    Entity target;
    Vec3 position{0.0f};
    /// Metres per second.
    float speed = 0.0f;
    /// Metres per second across, and upward, given on arrival; no push is no knock.
    float push = 0.0f;
    float lift = 0.0f;
    /// The target's speed factor for `slow_for` seconds afterwards; 0 or less is none.
    float slow = 0.0f;
    float slow_for = 0.0f;
    /// A spell visual kit worn by the slowed target, or 0.
    std::uint32_t aura = 0;
    /// Seconds since the cast.
    float age = 0.0f;
};

/// Resource: the bolts in flight, in the order of their casts.
struct Bolts {
    std::vector<FlyingBolt> list{};
};

/// Resource: the rival that the player has clicked. Abilities aimed at a rival prefer it when it is in range.
struct PlayerTarget {
    std::optional<Entity> entity{};
};

/// Component of a racer while it is a creature.
struct Polymorphed {
    /// The creature's model, once spawned, and the racer's own model that it hides.
    std::optional<Entity> model{};
    std::optional<Entity> hidden{};
    /// Seconds.
    float remaining = 0.0f;
    /// `CreatureDisplayInfo` row.
    std::uint32_t display = 0;
};

/// Seconds that a knock keeps a racer from steering in the air.
inline constexpr float knock_lock = 0.6f;

/// Throws a unit up at `lift` or more, and across at `push` (its y ignored). Inactive and flying units stay as they
/// are.
void knock(render::Unit& unit, float lift, Vec3 push);

/// Puts a racer in a state. Without its `Buffs` only what needs none happens: an aura shows, a polymorph begins.
void apply_status(const Status& status, Commands commands, Entity target, Buffs* buffs);

/// As another player's game sends it: {"Slow":[0.5,4.0,42716]}, {"Root":2.5}.
std::string status_to_json(const Status& status);
std::expected<Status, std::string> status_from_json(std::string_view text);

/// "Slow(0.5, 4, 42716)"
std::string status_text(const Status& status);

/// Registers the combat resources, the target ring and the name tags. The race plugin runs the bolts and polymorphs.
struct CombatPlugin {
    void build(App& app);
};

} // namespace halvoria::combat
