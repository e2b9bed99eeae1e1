#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veldra-base/records/value.hpp"

// The records that the play service's messages carry. Their wire form is in wire_tables.hpp.
// Every time stamp counts seconds since 1970 in UTC, on the server's clock.

namespace veldra::online {

using PlayerId = std::uint64_t;

/// The named arguments of a localised text.
using NamedTexts = std::vector<std::pair<std::string, std::string>>;

struct Player {
    PlayerId id = 0;
    /// A BattleTag such as "Name#1234", or a guest's chosen name.
    std::string name{};
    /// Guests have no friends, no rating and no entries on the boards.
    bool guest = false;

    bool operator==(const Player&) const = default;
};

enum class Presence : std::uint8_t { Offline, Online, InGroup, Playing };

struct Friend {
    Player player{};
    Presence presence = Presence::Offline;
};

struct Member {
    Player player{};
    /// What the member's game last sent with `SetMember`.
    Value state{};
};

/// How a public group shows itself in the lobby browser.
struct Listing {
    std::string title{};
    std::string mode{};
    /// The number of runners, which is also the number of seats.
    std::uint32_t bracket = 0;
    std::uint32_t bots = 0;
    Value info{};

    bool operator==(const Listing&) const = default;
};

struct Group {
    std::string code{};
    PlayerId leader = 0;
    std::vector<Member> members{};
    /// What the leader last sent with `SetGroup`.
    Value settings{};
    bool playing = false;
    /// "public" on the wire. A private group has none.
    std::optional<Listing> listing{};

    /// Null when the player is no member.
    [[nodiscard]] const Member* member(PlayerId id) const {
        for (const Member& one : members) {
            if (one.player.id == id) return &one;
        }
        return nullptr;
    }
};

struct LobbyInfo {
    std::string code{};
    Player leader{};
    Listing listing{};
    std::uint32_t players = 0;
    std::uint32_t free = 0;
    /// The players' average.
    std::int32_t rating = 0;
    bool playing = false;
};

/// A running matchmaking search.
struct Search {
    std::string mode{};
    std::vector<std::uint32_t> brackets{};
    double since = 0.0;
    /// How many players are searching.
    std::uint32_t waiting = 0;
};

struct Rating {
    std::int32_t rating = 0;
    std::uint32_t games = 0;
    std::uint32_t wins = 0;
};

struct BracketRating {
    std::uint32_t bracket = 0;
    Rating rating{};
};

/// One participant's outcome of a rated race.
struct Ranked {
    Player player{};
    /// 0 is the winner.
    std::uint32_t place = 0;
    std::int32_t before = 0;
    std::int32_t after = 0;
};

/// The score that a game saw another player reach.
struct SeenScore {
    PlayerId id = 0;
    double score = 0.0;
};

struct BoardEntry {
    /// Counted from 1.
    std::uint32_t place = 0;
    Player player{};
    double seconds = 0.0;
    /// The section reached, on the board of the endless climb.
    std::uint32_t reached = 0;
    std::uint32_t hero = 0;
    /// The server holds a recording of the run.
    bool ghost = false;
    double at = 0.0;
};

struct RankEntry {
    /// Counted from 1.
    std::uint32_t place = 0;
    Player player{};
    std::int32_t rating = 0;
    std::uint32_t games = 0;
    std::uint32_t wins = 0;
};

/// A shared track, without its level.
struct TrackInfo {
    std::uint64_t id = 0;
    std::string title{};
    std::string site{};
    Player author{};
    std::vector<std::string> tags{};
    std::uint8_t difficulty = 0;
    double created = 0.0;
    double updated = 0.0;
    std::uint32_t version = 0;
    std::uint32_t likes = 0;
    std::uint32_t plays = 0;
    /// By the player who asked.
    bool liked = false;
};

struct TrackBest {
    Player player{};
    double seconds = 0.0;
};

/// The order of a listing of tracks.
enum class Sort : std::uint8_t { Popular, New, MostPlayed, TopRated };

} // namespace veldra::online
