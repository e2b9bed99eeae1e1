#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/net_messages.hpp"
#include "veldra-online/client.hpp"
#include "veldra-online/login.hpp"

namespace halvoria::online {

/// How the game stands with its server: `status == OnlineStatus::Online`, `switch (status.kind)`.
struct OnlineStatus {
    enum class Kind : std::uint8_t {
        /// Nothing has been tried yet.
        NoServer,
        /// No identity. Only the player's own action leaves this.
        LoggedOut,
        LoggingIn,
        Connecting,
        Online,
        /// The client retries by itself.
        Lost,
        /// Only the player's own action leaves this.
        Refused,
    };
    using enum Kind;

    OnlineStatus(Kind of = Kind::NoServer, Reason why = {}) : kind(of), reason(std::move(why)) {}

    Kind kind;
    /// Of `Lost` and `Refused`.
    Reason reason;

    bool operator==(Kind other) const { return kind == other; }
};

/// For logs and change keys: "Online", "Lost(Reason { ... })".
std::string to_string(const OnlineStatus& status);

/// The status line for the player.
std::string status_label(const OnlineStatus& status);

/// The notice for a browser sign-in that failed with this error.
std::string login_failure_text(std::string_view error);

struct Notice {
    /// Already localised.
    std::string text;
    /// Seconds.
    float age = 0.0f;
};

struct Invitation {
    Player from;
    /// Of the group.
    std::string code;
};

struct ChatLine {
    /// Without its number.
    std::string name;
    std::string text;
    PlayerId from = 0;
    bool mine = false;
};

struct SubmittedTime {
    std::string board;
    /// `Online::now` at the time, to tell when the answer is overdue.
    double at = 0.0;
};

using RaceReport = to_server::Report;
using TrackDetail = from_server::Track;
using BoardRecord = from_server::Board;
using RankingRecord = from_server::Ranking;
using TimeSaved = from_server::TimeSaved;

/// Resource: the game's one face of the online service. Screens read its caches, which hold the server's last answers,
/// and ask through its operations, none of which waits: `online.send(to_server::Kick{id})`. Without a connection a
/// request is dropped silently.
struct Online {
    Online();
    Online(Online&& other) noexcept;
    Online& operator=(Online&& other) noexcept;
    ~Online();

    [[nodiscard]] bool connected() const { return status == OnlineStatus::Online; }
    /// 0 while the server has not said who we are.
    [[nodiscard]] PlayerId my_id() const { return me ? me->id : 0; }
    [[nodiscard]] bool leads_group() const { return me && group && group->leader == me->id; }
    /// The server's Unix time now, once known. Compare the server's time stamps with this, never with the local clock.
    [[nodiscard]] std::optional<double> server_time() const;

    void send(ToServer request) const;

    /// Shows a localised text for a few seconds.
    void notify(std::string text);

    /// Whether the request of this key may go out now: once per `interval` seconds, or per 2 when forced.
    bool throttle(std::string key, double interval, bool force);

    /// The cached board of that key, if it is for this course.
    [[nodiscard]] const BoardRecord* board(std::string_view key, std::string_view course) const;

    // These three are throttled, so a screen may call them in every frame.
    void get_board(std::string_view key, std::string_view course, bool force = false);
    void get_ranking(std::uint32_t bracket, bool force = false);
    void get_ghost(std::string_view key, std::string_view course, PlayerId player);

    /// The answer arrives in `time_saved`.
    void submit_time(to_server::SubmitTime run);

    /// Lists the group as a lobby for players of the same build, or withdraws it.
    void set_public(std::optional<Listing> listing) const;

    void list_tracks(to_server::ListTracks page) const;
    void upload_track(to_server::UploadTrack upload) const;

    /// True when the player is muted afterwards; their lines then leave the chat.
    bool toggle_mute(PlayerId player);

    void play_as_guest(std::string name);
    /// Opens the browser. A guest's connection ends; any other stays until the new sign-in is done.
    void start_login();
    void log_out();
    /// Ends the connection and forgets what belonged to its identity.
    void drop_identity();

    // Connection and identity
    std::optional<ClientHandle> client;
    std::optional<PendingLogin> sign_in;
    /// Seconds until `sign_in` is polled again.
    float sign_in_poll = 0.0f;
    OnlineStatus status;
    std::optional<Player> me;
    /// The name to play under as a guest.
    std::optional<std::string> guest_name;
    /// The identity came from a developer switch, so the stored sign-in is somebody else's.
    bool dev_identity = false;
    /// The BattleTag of the sign-in kept in the credential store: the one read at start, then that of a browser
    /// sign-in finished since; none once the player has signed out.
    std::optional<std::string> kept_battletag;

    // Friends and group
    std::vector<Friend> friends;
    /// Friend requests to the player, and from the player.
    std::vector<Player> incoming;
    std::vector<Player> outgoing;
    std::optional<Group> group;
    /// Oldest first.
    std::vector<Invitation> invites;
    /// Members whose connection is lost and whose seat is held.
    std::vector<PlayerId> away;
    /// Only those of this build.
    std::vector<LobbyInfo> lobbies;
    std::optional<Search> search;
    /// The newest lines, oldest first.
    std::vector<ChatLine> chat;
    /// Rises with every line, so that a screen need only compare one number.
    std::uint64_t chat_count = 0;
    std::set<PlayerId> muted;
    /// Whose seat menu is open in the lobby.
    std::optional<PlayerId> seat_menu;
    /// Who is reported by the next, confirming press.
    std::optional<PlayerId> pending_report;

    // Ratings
    std::optional<Rating> rating;
    std::vector<BracketRating> brackets;
    std::string season;
    /// Of the last rated race, by place.
    std::optional<std::vector<Ranked>> results;
    /// Sent again after every welcome, until `results` arrive.
    std::optional<RaceReport> report;

    // Boards
    std::map<std::string, BoardRecord, std::less<>> boards;
    std::map<std::uint32_t, RankingRecord> rankings;
    /// Packed runs by board and player; an empty entry where the server has none.
    std::map<std::pair<std::string, PlayerId>, std::optional<std::string>> ghosts;
    /// Rises with every board and ranking that arrives.
    std::uint32_t board_count = 0;
    std::optional<SubmittedTime> submitted;
    std::optional<TimeSaved> time_saved;
    /// The last `SetListed` of this connection.
    std::optional<bool> listed_sent;

    // Shared tracks
    std::vector<TrackInfo> tracks;
    std::uint32_t tracks_page = 0;
    bool tracks_more = false;
    /// The last one opened, and the last one shared.
    std::optional<TrackDetail> track;
    std::optional<TrackInfo> saved_track;
    /// The server answered a request about a shared track that it no longer has; the community view takes it.
    bool track_gone = false;

    /// Oldest first.
    std::vector<Notice> notices;
    /// Seconds of real time since the start.
    double now = 0.0;
    /// When each throttled request last went out.
    std::map<std::string, double> sent_at;
    /// Seconds without a connection while in a group.
    float lost_timer = 0.0f;
    /// The connection was lost in a group: the next `Group` message tells whether the seat was held.
    bool back_notice = false;
};

} // namespace halvoria::online
