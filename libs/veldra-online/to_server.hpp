/*
 * Defines what a client can send to the play service, as one plain struct per message, gathered in
 * the variant ToServer. The type held says which message it is, and its wire_name gives the name
 * as text. The structs check nothing: a sender fills in the fields, and wire_tables.hpp lists them
 * for encoding. A new message therefore needs its struct, a place in Any and, if it has fields, a
 * record in that table.
 */
#pragma once

#include <string_view>
#include <variant>

#include "veldra-online/records.hpp"

namespace veldra::online {

namespace auth {

// The only identity that carries a token; Dev has just a name, and Guest a key with a name.
struct BattleNet {
    static constexpr std::string_view wire_name = "BattleNet";
    std::string token{};
};

/// A developer, by name alone.
struct Dev {
    static constexpr std::string_view wire_name = "Dev";
    std::string name{};
};

// Both fields are plain strings, so their form has to be checked before they get here.
struct Guest {
    static constexpr std::string_view wire_name = "Guest";
    std::string key{};
    std::string name{};
};

} // namespace auth

/// The identity that a connection presents.
using Auth = std::variant<auth::BattleNet, auth::Dev, auth::Guest>;

inline constexpr std::uint32_t protocol_version = 2;

namespace to_server {

/// The first frame of every connection, sent by the client itself.
struct Hello {
    static constexpr std::string_view wire_name = "Hello";
    // Starts at 0 and not at protocol_version, so the sender has to set it.
    std::uint32_t protocol = 0;
    std::string game{};
    // By default this holds the first alternative, a BattleNet identity with an empty token, and
    // not "no identity".
    Auth auth{};
};

// Goes by name, while answering and removing a friend go by id.
struct AddFriend {
    static constexpr std::string_view wire_name = "AddFriend";
    std::string name{};
};

// One message for both answers; left at its default, it declines.
struct AnswerFriend {
    static constexpr std::string_view wire_name = "AnswerFriend";
    PlayerId id = 0;
    bool accept = false;
};

struct RemoveFriend {
    static constexpr std::string_view wire_name = "RemoveFriend";
    PlayerId id = 0;
};

// Without fields: the client proposes no code. The code is part of the Group record.
struct CreateGroup {
    static constexpr std::string_view wire_name = "CreateGroup";
};

// The code is sent as it stands here; tidying what a player typed is up to the caller.
struct JoinGroup {
    static constexpr std::string_view wire_name = "JoinGroup";
    std::string code{};
};

struct LeaveGroup {
    static constexpr std::string_view wire_name = "LeaveGroup";
};

struct Invite {
    static constexpr std::string_view wire_name = "Invite";
    PlayerId id = 0;
};

struct Kick {
    static constexpr std::string_view wire_name = "Kick";
    PlayerId id = 0;
};

// A Value leaves the shape of the content to the game. The same goes for the group's settings, the
// setup of a start and the race data, so changes in them don't touch this protocol.
struct SetMember {
    static constexpr std::string_view wire_name = "SetMember";
    Value state{};
};

struct SetGroup {
    static constexpr std::string_view wire_name = "SetGroup";
    Value settings{};
};

/// Every member gets the setup back in `Started`.
struct Start {
    static constexpr std::string_view wire_name = "Start";
    Value setup{};
};

struct Finish {
    static constexpr std::string_view wire_name = "Finish";
};

/// Race data to pass on to one member, or else to all the others.
struct Game {
    static constexpr std::string_view wire_name = "Game";
    Value data{};
    std::optional<PlayerId> to{};
};

/// The own result of a rated race, and the results that this game saw of the others.
struct Report {
    static constexpr std::string_view wire_name = "Report";
    // Only the own score stands alone; each entry of `seen` pairs a score with the id of its
    // player.
    double score = 0.0;
    std::vector<SeenScore> seen{};
};

/// Sent by the client itself, with its Unix time.
struct Ping {
    static constexpr std::string_view wire_name = "Ping";
    // The Pong record has a field of the same name beside the server's.
    double client = 0.0;
};

/// Without a listing the group becomes private.
struct SetPublic {
    static constexpr std::string_view wire_name = "SetPublic";
    std::optional<Listing> listing{};
};

// An unset filter differs from an empty mode or from bracket 0, which are values and are sent as
// such.
struct ListLobbies {
    static constexpr std::string_view wire_name = "ListLobbies";
    std::optional<std::string> mode{};
    std::optional<std::uint32_t> bracket{};
};

// The same shape as JoinGroup, but a type and wire name of its own, so the two requests stay
// distinct.
struct JoinLobby {
    static constexpr std::string_view wire_name = "JoinLobby";
    std::string code{};
};

// Takes several brackets at once, where ListLobbies takes one at most. Within this namespace the
// name hides the record Search of the enclosing one.
struct Search {
    static constexpr std::string_view wire_name = "Search";
    std::string mode{};
    std::vector<std::uint32_t> brackets{};
};

struct CancelSearch {
    static constexpr std::string_view wire_name = "CancelSearch";
};

/// With an id, a new version of that track.
struct UploadTrack {
    static constexpr std::string_view wire_name = "UploadTrack";
    std::optional<std::uint64_t> id{};
    std::string title{};
    std::string site{};
    std::vector<std::string> tags{};
    // One byte, so a larger number has to be limited before it is assigned, or it wraps: 256
    // becomes 0.
    std::uint8_t difficulty = 0;
    std::string level{};
};

// Left at its defaults, this asks for page 0 of the popular tracks, with neither a query nor a
// site.
struct ListTracks {
    static constexpr std::string_view wire_name = "ListTracks";
    std::optional<std::string> query{};
    std::optional<std::string> site{};
    Sort sort = Sort::Popular;
    std::uint32_t page = 0;
    bool mine = false;
};

struct GetTrack {
    static constexpr std::string_view wire_name = "GetTrack";
    std::uint64_t id = 0;
};

// Gives a like and takes it back; the default takes it back.
struct LikeTrack {
    static constexpr std::string_view wire_name = "LikeTrack";
    std::uint64_t id = 0;
    bool like = false;
};

struct ReportTrack {
    static constexpr std::string_view wire_name = "ReportTrack";
    std::uint64_t id = 0;
    std::string reason{};
};

struct DeleteTrack {
    static constexpr std::string_view wire_name = "DeleteTrack";
    std::uint64_t id = 0;
};

struct TrackPlayed {
    static constexpr std::string_view wire_name = "TrackPlayed";
    std::uint64_t id = 0;
};

// Separate from TrackPlayed, which has no time to report.
struct TrackTime {
    static constexpr std::string_view wire_name = "TrackTime";
    std::uint64_t id = 0;
    double seconds = 0.0;
};

struct Chat {
    static constexpr std::string_view wire_name = "Chat";
    std::string text{};
};

struct ReportPlayer {
    static constexpr std::string_view wire_name = "ReportPlayer";
    PlayerId id = 0;
    std::string reason{};
};

// The run is placed by board and course together. The ghost is optional, so a time can be sent
// without one.
struct SubmitTime {
    static constexpr std::string_view wire_name = "SubmitTime";
    std::string board{};
    std::string course{};
    double seconds = 0.0;
    std::uint32_t reached = 0;
    std::uint32_t hero = 0;
    std::optional<std::string> ghost{};
};

/// Here and below, no season means the current one.
struct GetBoard {
    static constexpr std::string_view wire_name = "GetBoard";
    std::string board{};
    std::string course{};
    std::optional<std::uint32_t> season{};
};

// Board, course, player and season together pick out one ghost; the first, second and last are the
// same as in GetBoard.
struct GetGhost {
    static constexpr std::string_view wire_name = "GetGhost";
    std::string board{};
    std::string course{};
    PlayerId player = 0;
    std::optional<std::uint32_t> season{};
};

// Goes by bracket instead of board and course. Bracket 0 is a value like any other here, not a
// sign for "none".
struct GetRanking {
    static constexpr std::string_view wire_name = "GetRanking";
    std::uint32_t bracket = 0;
    std::optional<std::uint32_t> season{};
};

/// Whether the player appears on the boards.
struct SetListed {
    static constexpr std::string_view wire_name = "SetListed";
    // The default hides the player, so showing them has to be asked for.
    bool shown = false;
};

using Any =
    std::variant<Hello, AddFriend, AnswerFriend, RemoveFriend, CreateGroup, JoinGroup, LeaveGroup, Invite, Kick,
                 SetMember, SetGroup, Start, Finish, Game, Report, Ping, SetPublic, ListLobbies, JoinLobby, Search,
                 CancelSearch, UploadTrack, ListTracks, GetTrack, LikeTrack, ReportTrack, DeleteTrack, TrackPlayed,
                 TrackTime, Chat, ReportPlayer, SubmitTime, GetBoard, GetGhost, GetRanking, SetListed>;

} // namespace to_server

/// A request to the play service.
using ToServer = to_server::Any;

} // namespace veldra::online
