// One view of the community tracks: its filters, the page of cards, the opened track, the requests on their way to
// the server and the matching of its answers. The editor and the title menu each keep one; the track browser draws it.
#pragma once

#include "base/community_action.hpp"
#include "base/prelude.hpp"
#include "course/level_file.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace veldra::online {
struct TrackInfo;
}

namespace halvoria::online {
struct Online;
}

namespace halvoria::editor {

/// Cards on one page of the view; the server's pages hold twice as many.
inline constexpr std::uint32_t cards_per_page = 10;
inline constexpr std::uint32_t server_tracks_per_page = 20;
/// Seconds after which an unanswered list request goes out once more.
inline constexpr float list_resend_after = 1.5f;
/// Seconds after which the view stops waiting for a list.
inline constexpr float list_give_up_after = 10.0f;
/// The place filter that passes every site.
inline constexpr std::uint8_t all_places = 255;
/// `CommunityView::link` before the owner has looked at the connection.
inline constexpr std::uint8_t no_link_yet = 255;

struct BestTime {
    /// Without the "#" tag.
    std::string player{};
    float seconds = 0.0f;

    bool operator==(const BestTime&) const = default;
};

/// One track as the list shows it.
struct TrackCard {
    std::string title{};
    /// As the server gives it, "#" tag and all.
    std::string author{};
    /// Filled only on the opened track, fastest first.
    std::vector<BestTime> best{};
    std::uint64_t id = 0;
    /// The server's time stamp, as whole seconds.
    std::uint64_t updated = 0;
    std::uint32_t likes = 0;
    std::uint32_t plays = 0;
    std::uint32_t pieces = 0;
    std::uint32_t points = 0;
    /// Metres along the route, and from its lowest to its highest point.
    float length = 0.0f;
    float height = 0.0f;
    /// Published by the signed-in player.
    bool own = false;
    bool liked = false;
    /// A `SiteId`.
    std::uint8_t site = 0;
    /// 1 to 5.
    std::uint8_t difficulty = 0;

    bool operator==(const TrackCard&) const = default;
};

/// The opened track; its level text arrives with the server's answer.
struct TrackDetail {
    TrackCard card{};
    std::optional<std::string> level{};
    /// The server no longer has the track, so its level text will never come.
    bool gone = false;

    bool operator==(const TrackDetail&) const = default;
};

/// What the list area shows.
struct TrackList {
    enum class State : std::uint8_t {
        /// Nothing asked for yet.
        Idle,
        Loading,
        Cards,
        /// Why no list can be shown.
        Message,
    };
    using enum State;

    State state = Idle;
    /// Of `Cards`: at most one page.
    std::vector<TrackCard> cards{};
    /// Of `Cards`: a further page exists.
    bool more = false;
    /// Of `Message`, translated.
    std::string message{};

    bool operator==(const TrackList&) const = default;
};

namespace request {
struct List {
    std::string query{};
    std::uint32_t page = 0;
    std::uint8_t sort = 0;
    std::uint8_t site = all_places;
    bool operator==(const List&) const = default;
};
struct Get {
    std::uint64_t id = 0;
    bool operator==(const Get&) const = default;
};
struct Like {
    std::uint64_t id = 0;
    bool operator==(const Like&) const = default;
};
struct Report {
    std::uint64_t id = 0;
    std::string reason{};
    bool operator==(const Report&) const = default;
};
struct Upload {
    /// With an id, a new version of that track.
    std::optional<std::uint64_t> id{};
    std::string title{};
    std::string level{};
    std::uint32_t pieces = 0;
    std::uint32_t points = 0;
    /// Metres.
    std::uint32_t length = 0;
    std::uint32_t height = 0;
    std::uint8_t site = 0;
    std::uint8_t difficulty = 0;
    bool operator==(const Upload&) const = default;
};
struct Delete {
    std::uint64_t id = 0;
    bool operator==(const Delete&) const = default;
};
struct Played {
    std::uint64_t id = 0;
    bool operator==(const Played&) const = default;
};
} // namespace request

/// One request waiting to go to the server.
using CommunityRequest = std::variant<request::List, request::Get, request::Like, request::Report, request::Upload,
                                      request::Delete, request::Played>;

/// The connection as the view needs it.
enum class CommunityLink : std::uint8_t { Connecting, LoggedOut, Offline, Ready };

/// The state of one community view.
struct CommunityView {
    /// The track that a first click on Report chose; a second click on it sends the report.
    std::optional<std::uint64_t> report_armed{};
    /// As typed.
    std::string search{};
    /// 0-based.
    std::uint32_t page = 0;
    /// 0 popular, 1 new, 2 most played.
    std::uint8_t sort = 0;
    /// `all_places`, or a `SiteId` of the first five.
    std::uint8_t site = all_places;
    /// Oldest first.
    std::vector<CommunityRequest> requests{};
    /// Site pictures on their way, in the order they were asked for.
    std::vector<std::pair<std::uint8_t, Task<std::optional<Image>>>> picture_loads{};
    std::optional<TrackDetail> detail{};
    TrackList list{};
    /// The player's own published tracks, by lower-cased title, so that publishing again updates them.
    std::map<std::string, std::uint64_t> own{};
    /// By `SiteId`; a site whose picture could not be had holds the empty handle.
    std::map<std::uint8_t, Handle<Image>> pictures{};
    /// A list request went out and its answer is awaited.
    bool waiting = false;
    /// Seconds since the list request went out.
    float wait_time = 0.0f;
    /// The server page of the awaited answer.
    std::uint32_t awaited_page = 0;
    bool share_open = false;
    bool open = false;
    /// Guests may neither like nor report.
    bool guest = false;
    bool in_menu = false;
    /// The awaited list request went out a second time.
    bool resent = false;
    /// The last `CommunityLink` the owner saw, or `no_link_yet`.
    std::uint8_t link = no_link_yet;
};

/// What an action asks of the view's owner.
namespace outcome {
struct None {
    bool operator==(const None&) const = default;
};
/// Start typing into the search field.
struct Search {
    bool operator==(const Search&) const = default;
};
/// Fetch the list again.
struct Reload {
    bool operator==(const Reload&) const = default;
};
struct Message {
    /// Translated.
    std::string text{};
    /// False for a refusal.
    bool ok = true;
    bool operator==(const Message&) const = default;
};
struct Import {
    course::LevelFile level{};
};
struct Play {
    TrackCard card{};
    course::LevelFile level{};
};
} // namespace outcome

using CommunityOutcome =
    std::variant<outcome::None, outcome::Search, outcome::Reload, outcome::Message, outcome::Import, outcome::Play>;

/// Applies one of the player's actions to the view.
CommunityOutcome community_action(CommunityView& view, CommunityAction action);

/// Asks for a fresh list when the link is ready, else shows why there is none.
void community_set_status(CommunityView& view, CommunityLink link);

/// Hands the queued requests to the server, keeping only the last list request.
void community_send(CommunityView& view, online::Online& online);

/// Takes the server's answers out of `online` and runs the list request's timers; `seconds` is the frame's time.
/// True when anything that the browser shows changed.
bool community_update(CommunityView& view, online::Online& online, float seconds);

CommunityLink community_link(const online::Online& online);

/// The text that explains a link that is not ready.
std::string link_status_text(CommunityLink link, bool in_menu);

/// `my_id` counts only while `signed_in`.
TrackCard card_from_track(const veldra::online::TrackInfo& track, bool signed_in, std::uint64_t my_id);

/// Six made-up tracks, for showing the browser without a server.
std::vector<TrackCard> demo_community_tracks();

/// The site's shown name, by `SiteId`.
std::string shown_site_name(std::uint8_t site);

/// The name of a player without the "#" tag.
std::string_view without_tag(std::string_view name);

} // namespace halvoria::editor
