#pragma once

#include "base/streamer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The rules by which a streamer's chat takes part: who writes, who joins, and how a vote comes out.
namespace halvoria {

/// The chat's latest distinct writers that are kept.
inline constexpr std::size_t most_talkers = 40;
/// Viewers waiting for a bot's place.
inline constexpr std::size_t most_joined = 100;

struct VoteResult {
    /// 0, 1 or 2: the option of "!1", "!2" or "!3".
    std::size_t option = 0;
    std::uint64_t count = 0;

    bool operator==(const VoteResult&) const = default;
};

/// The most votes win; a tie goes to the lower option, and no votes at all to the first.
VoteResult vote_winner(const std::array<std::uint64_t, 3>& counts);

/// Removes every entry that is exactly this name.
void remove_name(std::vector<std::string>& names, std::string_view name);

/// One line of the chat from this viewer: a ballot, a join, and a place among the latest writers.
void handle_chat_line(Streamer& streamer, const std::string& name, std::string_view text);

/// The three effects offered in a new vote, drawn from the streamer's generator.
std::array<ChatEffect, 3> draw_vote_options(std::uint64_t& rng);

/// The localisation key of the effect's name.
std::string_view effect_key(ChatEffect effect);

} // namespace halvoria
