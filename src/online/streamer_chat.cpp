/*
 * Turns chat lines into changes of the Streamer state and settles votes over three options. Each
 * line passes through handle_chat_line, where the same text may count as a ballot, as a join and
 * as a sign of life from its writer. vote_winner and draw_vote_options work on plain counts and on
 * the generator's state, without touching the Streamer.
 */
#include "online/streamer_chat.hpp"

#include "veldra-base/random.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <optional>

namespace halvoria {
namespace {

/// The option that a ballot names: a line beginning "!1", "!2" or "!3".
std::optional<std::size_t> ballot_of(std::string_view text) {
    const std::string_view trimmed = trim(text);
    // After trimming, only the first two characters matter: " !2 please" gives option 1, and "!12"
    // gives option 0.
    if (trimmed.size() < 2 || trimmed[0] != '!' || trimmed[1] < '1' || trimmed[1] > '3') return std::nullopt;
    return static_cast<std::size_t>(trimmed[1] - '1');
}

bool names_one(const std::vector<std::string>& names, std::string_view name) {
    return std::ranges::any_of(names, [&](const std::string& one) { return equals_ignore_ascii_case(one, name); });
}

bool asks_to_join(std::string_view text) {
    const std::vector<std::string_view> words = split_white_space(text);
    return !words.empty() && equals_ignore_ascii_case(words.front(), "!join");
}

/// In the order that the shuffle of a vote's options starts from.
constexpr std::array<ChatEffect, 4> all_effects{ChatEffect::Turbo, ChatEffect::Feather, ChatEffect::Sheep,
                                                ChatEffect::TrapRush};

} // namespace

VoteResult vote_winner(const std::array<std::uint64_t, 3>& counts) {
    VoteResult best{.option = 0, .count = counts[0]};
    for (std::size_t option = 1; option < counts.size(); ++option) {
        // Strictly greater keeps the earlier option on a tie: counts of 2, 5, 5 give option 1.
        if (counts[option] > best.count) best = {.option = option, .count = counts[option]};
    }
    return best;
}

void remove_name(std::vector<std::string>& names, std::string_view name) {
    std::erase(names, name);
}

void handle_chat_line(Streamer& streamer, const std::string& name, std::string_view text) {
    // Ballots are keyed by name, so a viewer's later ballot replaces the earlier one.
    if (const auto option = ballot_of(text); option && streamer.vote) streamer.vote->ballots[name] = *option;
    // A blocked viewer may still vote, but takes no bot and is no writer whose name a bot borrows.
    if (names_one(streamer.blocked, name)) return;
    if (asks_to_join(text) && streamer.joined.size() < most_joined && !names_one(streamer.joined, name))
        streamer.joined.push_back(name);
    // Taking the name out first moves it to the end instead of listing it twice, so the front
    // entry is the writer silent for longest, and the one that the cap drops.
    remove_name(streamer.talkers, name);
    streamer.talkers.push_back(name);
    if (streamer.talkers.size() > most_talkers) streamer.talkers.erase(streamer.talkers.begin());
}

std::array<ChatEffect, 3> draw_vote_options(std::uint64_t& rng) {
    std::array<ChatEffect, 4> effects = all_effects;
    Xorshift64 draws{rng};
    // Shuffles all four effects from the end downwards; the one that lands last is left out of the
    // vote.
    for (std::size_t last = effects.size() - 1; last >= 1; --last)
        std::swap(effects[last], effects[draws.index(last + 1)]);
    // Without the state written back, the next vote would draw the same options again.
    rng = draws.state;
    return {effects[0], effects[1], effects[2]};
}

std::string_view effect_key(ChatEffect effect) {
    switch (effect) {
    case ChatEffect::Turbo: return "stream-turbo";
    case ChatEffect::Feather: return "stream-feather";
    case ChatEffect::Sheep: return "stream-sheep";
    case ChatEffect::TrapRush: return "stream-trap-rush";
    }
    return "stream-turbo";
}

} // namespace halvoria
