// The rules of a group's next race, which its leader keeps on the server for the members to read, and the public
// listing by which other players find the group in the lobby browser.
#pragma once

#include "base/online.hpp"
#include "base/race_choice.hpp"
#include "base/settings.hpp"
#include "veldra-engine/engine.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace halvoria::profile {
struct Profile;
}

namespace halvoria::menu::lobby {

/// The most bot seats that the rules name a strength for.
inline constexpr std::size_t most_strengths = 6;
/// Seconds before a group's rules are sent again while the server holds others.
inline constexpr float rules_retry = 0.6f;

/// "Name#1234" is shown as "Name".
std::string_view short_name(std::string_view name);

/// The group's bot seats; a negative count is none.
std::size_t group_bot_seats(const online::Online& online);

/// `current` with the leader's choices written over it; every other key stays.
Value group_settings(const Value& current, const RaceChoice& choice, const Settings& settings, float minutes,
                     std::size_t bots, std::string_view leader_name);

/// The group's public listing as the leader's choices make it; none outside a group.
std::optional<online::Listing> default_lobby_title(const online::Online& online, const RaceChoice& choice,
                                                   const Settings& settings, float minutes);

/// Whether two listings show the same.
bool same_listing(const online::Listing& a, const online::Listing& b);

/// What the leader last sent.
struct SentRules {
    Value settings{};
    std::optional<online::Listing> listing{};
};

/// The sync's memory between frames.
struct RulesSync {
    /// None while the player does not lead a group.
    std::optional<SentRules> sent{};
    /// Seconds since the last send.
    float since = 0.0f;
};

/// What one frame of the sync sends.
struct RulesUpdate {
    std::optional<Value> settings{};
    std::optional<online::Listing> listing{};

    bool operator==(const RulesUpdate&) const = default;
};

/// One frame of the sync: what the server lacks of the leader's rules and listing.
RulesUpdate sync_rules(RulesSync& sync, float seconds, const online::Online* online, const RaceChoice& choice,
                       const Settings& settings, float minutes);

/// System: the leader keeps the group's rules and its listing in step with the own choices.
void sync_group_settings(const RealClock& clock, const online::Online* online, const RaceChoice& choice,
                         const Settings& settings, const halvoria::profile::Profile& profile, Local<RulesSync> sync);

} // namespace halvoria::menu::lobby
