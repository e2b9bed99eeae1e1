#pragma once

#include "base/net_messages.hpp"
#include "base/status.hpp"
#include "online/net_version.hpp"
#include "veldra-base/math.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// What the games of a group race tell each other, inside the server's relayed `Game` messages. Every message is
// written as a JSON object whose "k" names its kind; it is read from that form or from an array with the kind first.
// A message that fails to read is dropped as a whole, so nothing of it is ever half applied.
namespace halvoria::online {

/// One climber as its owner's game last simulated it.
struct ClimberState {
    /// Its index in the sender's game.
    std::uint32_t i = 0;
    Vec3 p{0.0f};
    /// Radians about the vertical axis.
    float yaw = 0.0f;
    /// The horizontal walking direction (x, z), of length 1, or zero while it stands.
    Vec2 d{0.0f};
    /// Bit 0 the gait, bit 1 airborne, bit 2 jumped.
    std::uint8_t f = 0;
    /// Seconds in the air.
    float air = 0.0f;
    /// The furthest route node reached.
    std::uint64_t best = 0;
    /// Seconds; none while it climbs.
    std::optional<float> fin{};
    std::uint32_t falls = 0;
    float h = 0.0f;
    std::uint32_t ride = 0;

    bool operator==(const ClimberState&) const = default;
};

/// Where one of the asking game's climbers was, as this game last saw it.
struct WasAt {
    std::uint32_t i = 0;
    std::uint64_t best = 0;
    std::uint32_t falls = 0;
    std::optional<float> fin{};
    float h = 0.0f;
    std::string name{};

    bool operator==(const WasAt&) const = default;
};

/// A climber across games: its owner's player id and its index there. [owner, index] on the wire.
struct ClimberId {
    PlayerId owner = 0;
    std::uint32_t index = 0;

    bool operator==(const ClimberId&) const = default;
};

/// One of the leader's bots as the leader announces it. [name, hero] on the wire.
struct BotEntry {
    std::string name{};
    std::uint64_t hero = 0;

    bool operator==(const BotEntry&) const = default;
};

namespace race_msg {

/// The sender's own climbers.
struct States {
    static constexpr std::string_view wire_name = "s";
    std::vector<ClimberState> r{};
    bool operator==(const States&) const = default;
};

/// The leader's bots, the k-th entry being bot k + 1. Only the leader's count.
struct Bots {
    static constexpr std::string_view wire_name = "bots";
    std::vector<BotEntry> b{};
    bool operator==(const Bots&) const = default;
};

/// Sent only to the struck climber's owner, whose game alone applies it.
struct Hit {
    static constexpr std::string_view wire_name = "hit";
    /// The struck climber's index in the receiver's game, and the striker's in the sender's.
    std::uint32_t i = 0;
    std::uint32_t b = 0;
    /// Units per second.
    Vec3 v{0.0f};
    bool operator==(const Hit&) const = default;
};

/// A crumbling platform was set off: its index among the course's traps.
struct Crumble {
    static constexpr std::string_view wire_name = "cr";
    std::uint64_t i = 0;
    bool operator==(const Crumble&) const = default;
};

/// The sender's climber `i` casts the spell visual `v`, at `t` or at nothing.
struct Cast {
    static constexpr std::string_view wire_name = "c";
    std::uint32_t i = 0;
    std::uint32_t v = 0;
    std::optional<ClimberId> t{};
    bool operator==(const Cast&) const = default;
};

/// The sender's game put this status on climber `t`.
struct Hold {
    static constexpr std::string_view wire_name = "st";
    ClimberId t{};
    combat::Status s{};
    bool operator==(const Hold&) const = default;
};

/// A game that came back into a running race asks where its climbers were.
struct Where {
    static constexpr std::string_view wire_name = "where";
    bool operator==(const Where&) const = default;
};

/// The answer to `Where`, sent to the asker alone.
struct Here {
    static constexpr std::string_view wire_name = "here";
    std::vector<WasAt> r{};
    bool operator==(const Here&) const = default;
};

} // namespace race_msg

using RaceMsg = std::variant<race_msg::States, race_msg::Bots, race_msg::Hit, race_msg::Crumble, race_msg::Cast,
                             race_msg::Hold, race_msg::Where, race_msg::Here>;

/// The message in a relayed `data` value. Pure; the failure's text is for diagnosis only.
std::expected<RaceMsg, std::string> read_race_msg(const Value& data);

/// The message as the other games read it: an object with its members in byte order, a float that is not finite as
/// null (which makes the receivers drop it).
Value race_msg_value(const RaceMsg& message);

/// The wire form of a combat status: {"Root": 1.5}, {"Slow": [0.5, 3, 0]}.
Value status_value(const combat::Status& status);

/// Whether a member state or start setup carries this "v", written as a non-negative integer.
bool carries_version(const Value& value, std::uint32_t version);

/// Whether a member state or start setup comes from a game of this build.
inline bool same_version(const Value& value) {
    return carries_version(value, net_version());
}

} // namespace halvoria::online
