#pragma once

#include "base/prelude.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-base/math.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The abilities that racers carry, as the abilities file describes them. Everything at run time names an ability by
// its index in `AbilityList`; stored data names it by its `id`.
namespace halvoria::combat {

/// The order is the slot number by which loadouts, cooldowns and the ability bar are indexed.
enum class Slot : std::uint8_t { Basic, Movement, Attack, Rescue };

constexpr auto enum_names(Slot) {
    return std::to_array<EnumName<Slot>>({
        {Slot::Basic, "Basic"},
        {Slot::Movement, "Movement"},
        {Slot::Attack, "Attack"},
        {Slot::Rescue, "Rescue"},
    });
}

// What an ability does. Lengths are in metres, `push`, `forward` and `lift` in metres per second, times in seconds.
// In a namespace of their own, since the combat states share some of the names.
namespace effect {

/// Pushes the nearest rival in front.
struct Shove {
    static constexpr std::string_view wire_name = "shove";
    float range = 0.0f;
    float push = 0.0f;
    float lift = 0.0f;
    bool operator==(const Shove&) const = default;
};

/// Throws the caster along its facing, backwards for a negative `forward`.
struct Launch {
    static constexpr std::string_view wire_name = "launch";
    float forward = 0.0f;
    float lift = 0.0f;
    bool operator==(const Launch&) const = default;
};

/// Hooks an aimed spot at most `ahead` route nodes on, and pulls the caster in.
struct Grapple {
    static constexpr std::string_view wire_name = "grapple";
    float range = 0.0f;
    std::uint64_t ahead = 0;
    bool operator==(const Grapple&) const = default;
};

/// Pushes everyone around, or in a cone of `cone` degrees about the facing; 0 is all round.
struct Blast {
    static constexpr std::string_view wire_name = "blast";
    float range = 0.0f;
    float push = 0.0f;
    float lift = 0.0f;
    float cone = 0.0f;
    bool operator==(const Blast&) const = default;
};

/// Yanks the nearest rival in front to the caster.
struct Pull {
    static constexpr std::string_view wire_name = "pull";
    float range = 0.0f;
    bool operator==(const Pull&) const = default;
};

/// Teleports onto the next thing ahead.
struct Blink {
    static constexpr std::string_view wire_name = "blink";
    float distance = 0.0f;
    bool operator==(const Blink&) const = default;
};

/// Leaps onto an aimed spot, or onto the route node `ahead` beyond the caster's own.
struct Leap {
    static constexpr std::string_view wire_name = "leap";
    std::uint64_t ahead = 0;
    float range = 0.0f;
    bool operator==(const Leap&) const = default;
};

/// A second jump, in the air.
struct AirJump {
    static constexpr std::string_view wire_name = "air_jump";
    float forward = 0.0f;
    float lift = 0.0f;
    bool operator==(const AirJump&) const = default;
};

/// A missile that knocks its target, and may slow it for a while with an aura worn meanwhile.
struct Bolt {
    static constexpr std::string_view wire_name = "bolt";
    float range = 0.0f;
    float push = 0.0f;
    float lift = 0.0f;
    float slow = 0.0f;
    float slow_for = 0.0f;
    std::uint32_t aura = 0;
    bool operator==(const Bolt&) const = default;
};

struct Stun {
    static constexpr std::string_view wire_name = "stun";
    float range = 0.0f;
    float duration = 0.0f;
    std::uint32_t aura = 0;
    bool operator==(const Stun&) const = default;
};

struct Polymorph {
    static constexpr std::string_view wire_name = "polymorph";
    float range = 0.0f;
    float duration = 0.0f;
    /// The creature that the target becomes.
    std::uint32_t display = 0;
    bool operator==(const Polymorph&) const = default;
};

struct Root {
    static constexpr std::string_view wire_name = "root";
    float range = 0.0f;
    float duration = 0.0f;
    bool operator==(const Root&) const = default;
};

/// Summons a circle; used again, teleports the caster back to it with the spell `teleport`.
struct Circle {
    static constexpr std::string_view wire_name = "circle";
    std::uint32_t teleport = 0;
    bool operator==(const Circle&) const = default;
};

struct Sprint {
    static constexpr std::string_view wire_name = "sprint";
    float factor = 1.0f;
    float duration = 0.0f;
    bool operator==(const Sprint&) const = default;
};

struct SlowFall {
    static constexpr std::string_view wire_name = "slow_fall";
    float max_fall = 0.0f;
    float duration = 0.0f;
    bool operator==(const SlowFall&) const = default;
};

} // namespace effect

/// In the file's order of kinds.
using Effect = std::variant<effect::Shove, effect::Launch, effect::Grapple, effect::Blast, effect::Pull, effect::Blink,
                            effect::Leap, effect::AirJump, effect::Bolt, effect::Stun, effect::Polymorph, effect::Root,
                            effect::Circle, effect::Sprint, effect::SlowFall>;

/// A model worn on the caster while the effect lasts.
struct Attach {
    std::uint32_t model = 0;
    std::int32_t attachment = 0;
    Vec3 offset{0.0f};
    float scale = 1.0f;
    /// Yaw, pitch and roll in degrees.
    Vec3 rotation{0.0f};
    bool operator==(const Attach&) const = default;
};

struct AbilityDef {
    /// The stored name, and the stem of its description's key.
    std::string id{};
    std::uint32_t spell = 0;
    Slot slot = Slot::Basic;
    /// Seconds before it can be used again.
    float cooldown = 0.0f;
    Effect effect{};
    /// Spells whose visuals play with it.
    std::vector<std::uint32_t> also{};
    /// A spell visual kit on the caster while the effect lasts.
    std::optional<std::uint32_t> kit{};
    std::vector<Attach> attach{};
    /// A spell whose visual plays where the caster lands.
    std::optional<std::uint32_t> on_land{};
    /// False: only the gesture and the sound.
    bool visual = true;

    /// The description that players read, in their language.
    std::string text() const;

    bool operator==(const AbilityDef&) const = default;
};

/// Resource: every ability, in the file's order. Fixed once the game has started.
struct AbilityList {
    std::vector<AbilityDef> list{};

    /// Null for an index that is no ability.
    const AbilityDef* at(std::size_t index) const { return index < list.size() ? &list[index] : nullptr; }
};

/// The indices of the abilities of a slot, in list order.
inline std::vector<std::size_t> abilities_in_slot(const AbilityList& abilities, std::uint8_t slot) {
    std::vector<std::size_t> indices;
    for (std::size_t index = 0; index < abilities.list.size(); ++index)
        if (static_cast<std::uint8_t>(abilities.list[index].slot) == slot) indices.push_back(index);
    return indices;
}

} // namespace halvoria::combat
