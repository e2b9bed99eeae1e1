#pragma once

#include "base/prelude.hpp"
#include "veldra-online/twitch.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace halvoria {

/// What a streamer's chat can vote for.
enum class ChatEffect : std::uint8_t { Turbo, Feather, Sheep, TrapRush };

struct Vote {
    /// Each viewer's latest choice among the options.
    std::map<std::string, std::size_t> ballots{};
    /// On `Streamer::clock`.
    float closes = 0.0f;
    std::array<ChatEffect, 3> options{};
};

/// Resource: the audience in the streamer's chat, and its votes.
struct Streamer {
    /// Follows the channel of the settings; none while that is empty. Shared, so that screens may work on a copy of
    /// the lists; the reader ends when the last copy goes.
    std::shared_ptr<const veldra::online::TwitchChat> reader{};
    /// The latest distinct writers, oldest first.
    std::vector<std::string> talkers{};
    /// Those who wrote "!join", in order of arrival.
    std::vector<std::string> joined{};
    std::vector<std::string> blocked{};
    std::optional<ChatEffect> effect{};
    float effect_until = 0.0f;
    std::optional<Vote> vote{};
    /// State of the generator that picks the options.
    std::uint64_t rng = 0x9e3779b97f4a7c15;
    /// Infinite while a vote is open.
    float next_vote = 0.0f;
    /// Seconds; it runs only during a race. The other times here are on it.
    float clock = 0.0f;
    /// The chat is being read.
    bool connected = false;
    /// The viewers were made up by a developer switch, and need no channel.
    bool test_viewers = false;
};

/// Resource: how far the traps' clock runs ahead of the race.
struct TrapRush {
    float seconds = 0.0f;
};

/// Resource: factors on every racer's run speed and jump.
struct ChatBoost {
    float speed = 1.0f;
    float jump = 1.0f;

    bool operator==(const ChatBoost&) const = default;
};

} // namespace halvoria
