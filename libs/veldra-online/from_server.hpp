/*
 * Defines the messages that travel from the play service to the client. Each struct pairs its
 * fields with the `wire_name` of its kind, and `Any` gathers the structs into one variant that the
 * codec reads and writes. The fields have defaults, and a default-constructed `Any` holds
 * `Welcome`, its first alternative, so an untouched value looks like a real message.
 */
#pragma once

#include <string_view>
#include <variant>

#include "veldra-online/records.hpp"

namespace veldra::online {

namespace from_server {

struct Welcome {
    static constexpr std::string_view wire_name = "Welcome";
    Player me{};
};

struct Rating {
    static constexpr std::string_view wire_name = "Rating";
    // The qualification is needed: inside this struct, plain `Rating` means the message itself,
    // not the record.
    online::Rating rating{};
    std::vector<BracketRating> brackets{};
    std::string season{};
};

struct Ranked {
    static constexpr std::string_view wire_name = "Ranked";
    // Qualified for the same reason as in `Rating`, since the message and its record share a name.
    std::vector<online::Ranked> results{};
};

/// For good. `code` names a localised text; `reason` is the server's own wording.
struct Refused {
    static constexpr std::string_view wire_name = "Refused";
    std::string reason{};
    std::string code{};
    NamedTexts args{};
};

// Carries no `args`, unlike `Refused` and `Notice`, so only the two texts reach the client.
struct TryAgain {
    static constexpr std::string_view wire_name = "TryAgain";
    std::string reason{};
    std::string code{};
};

/// The whole picture; it replaces the one before.
struct Friends {
    static constexpr std::string_view wire_name = "Friends";
    std::vector<Friend> friends{};
    std::vector<Player> incoming{};
    std::vector<Player> outgoing{};
};

struct Notice {
    static constexpr std::string_view wire_name = "Notice";
    std::string text{};
    std::string code{};
    NamedTexts args{};
};

struct Invited {
    static constexpr std::string_view wire_name = "Invited";
    Player by{};
    std::string code{};
};

struct Group {
    static constexpr std::string_view wire_name = "Group";
    // An empty optional is a state of its own and differs from a group whose fields have their
    // defaults.
    std::optional<online::Group> group{};
};

/// `at` is the go time.
struct Started {
    static constexpr std::string_view wire_name = "Started";
    Value setup{};
    double at = 0.0;
};

struct Game {
    static constexpr std::string_view wire_name = "Game";
    PlayerId from = 0;
    Value data{};
};

/// The time of the `Ping`, and the server's own.
struct Pong {
    static constexpr std::string_view wire_name = "Pong";
    // Since the ping's own time comes back, the round trip can be found without remembering open
    // pings: sent at 10.0 and answered at 10.2 on the same clock makes 0.2.
    double client = 0.0;
    double server = 0.0;
};

struct Lobbies {
    static constexpr std::string_view wire_name = "Lobbies";
    std::vector<LobbyInfo> lobbies{};
};

struct Searching {
    static constexpr std::string_view wire_name = "Searching";
    std::optional<Search> search{};
};

struct Tracks {
    static constexpr std::string_view wire_name = "Tracks";
    std::vector<TrackInfo> tracks{};
    std::uint32_t page = 0;
    // To be read together with `page`, as the message has no total from which the end could be
    // worked out.
    bool more = false;
};

struct Track {
    static constexpr std::string_view wire_name = "Track";
    TrackInfo info{};
    std::string level{};
    std::vector<TrackBest> best{};
};

struct TrackSaved {
    static constexpr std::string_view wire_name = "TrackSaved";
    TrackInfo info{};
};

struct Chat {
    static constexpr std::string_view wire_name = "Chat";
    PlayerId from = 0;
    // Sent along with the id, so the receiver can show the line without looking the player up.
    std::string name{};
    std::string text{};
};

/// `refused` is the code of the reason why the time was not taken, else empty.
struct TimeSaved {
    static constexpr std::string_view wire_name = "TimeSaved";
    std::string board{};
    // Without a place this is empty, which a reader must not confuse with place 0.
    std::optional<std::uint32_t> place{};
    bool best = false;
    std::string refused{};
};

struct Board {
    static constexpr std::string_view wire_name = "Board";
    std::string board{};
    std::string course{};
    std::uint32_t season = 0;
    std::string season_name{};
    std::uint32_t total = 0;
    std::vector<BoardEntry> entries{};
    // Held apart from `entries`, so it can be given even when the list does not contain it.
    std::optional<BoardEntry> mine{};
};

struct Ghost {
    static constexpr std::string_view wire_name = "Ghost";
    std::string board{};
    PlayerId player = 0;
    // No data and an empty string are different values here, so test the optional before the text.
    std::optional<std::string> data{};
};

struct Ranking {
    static constexpr std::string_view wire_name = "Ranking";
    std::uint32_t bracket = 0;
    std::uint32_t season = 0;
    std::string season_name{};
    std::uint32_t total = 0;
    std::vector<RankEntry> entries{};
    std::optional<RankEntry> mine{};
};

using Any = std::variant<Welcome, Rating, Ranked, Refused, TryAgain, Friends, Notice, Invited, Group, Started, Game,
                         Pong, Lobbies, Searching, Tracks, Track, TrackSaved, Chat, TimeSaved, Board, Ghost, Ranking>;

} // namespace from_server

/// A message of the play service.
using FromServer = from_server::Any;

} // namespace veldra::online
