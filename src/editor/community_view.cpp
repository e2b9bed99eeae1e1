/*
 * Runs a community view as a queue of requests and a matching of their answers. community_action
 * and community_set_status change the view and fill view.requests; community_send hands these to
 * `online`, and community_update picks the answers out of it frame by frame. A list is matched by
 * its server page number, while an arriving track replaces view.detail as a whole. Actions return
 * an outcome, which leaves fetching the list again, showing messages and starting a level to the
 * owner. Likes and deletions show as soon as they are sent, before the server has answered.
 */
#include "editor/community_view.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "course/shared_courses.hpp"
#include "course/site.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/render/image.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace halvoria::editor {
namespace {

using course::SiteId;

/// What the server is told of a report made in the game.
constexpr std::string_view report_reason = "vom Spieler gemeldet";
/// Tags that carry a track's sizes begin so.
constexpr std::string_view sizes_tag = "s:";
/// How many best times an opened track keeps.
constexpr std::size_t best_times_kept = 10;

// The title, not the index, goes to the server with filters and uploads; site_of_title turns it
// back into an index.
std::string site_title(std::uint8_t site) {
    // A site index from elsewhere that names no site reads as the first.
    const SiteId id = site < course::all_sites.size() ? static_cast<SiteId>(site) : SiteId::Fennhalde;
    return std::string(course::site_row(id).title);
}

request::List list_request(const CommunityView& view) {
    return {.query = view.search, .page = view.page, .sort = view.sort, .site = view.site};
}

online::Sort wire_sort(std::uint8_t sort) {
    switch (sort) {
    case 1: return online::Sort::New;
    case 2: return online::Sort::MostPlayed;
    default: return online::Sort::Popular;
    }
}

outcome::Message say(std::string_view key, bool ok) {
    return {.text = translate(key), .ok = ok};
}

// Reads the first tag with the prefix: "s:96/128/57/43" gives 96, 128, 57 and 43. send_one writes
// this order for an upload and card_from_track picks the sizes by position, so the three must
// change together. Without such a tag the result is empty, and the card shows zeros.
std::vector<std::uint32_t> sizes_of(const std::vector<std::string>& tags) {
    std::vector<std::uint32_t> sizes;
    const auto tag = std::ranges::find_if(tags, [](const std::string& t) { return t.starts_with(sizes_tag); });
    if (tag == tags.end()) return sizes;
    for (const std::string_view piece : split(std::string_view(*tag).substr(sizes_tag.size()), '/')) {
        if (const auto number = parse_number<std::uint32_t>(piece)) sizes.push_back(*number);
    }
    return sizes;
}

// Compares just the first race_site_count sites; a title that matches none of them gives site 0,
// so the card still names a site.
std::uint8_t site_of_title(std::string_view title) {
    for (std::size_t site = 0; site < course::race_site_count; ++site) {
        if (equals_ignore_ascii_case(title, site_title(static_cast<std::uint8_t>(site))))
            return static_cast<std::uint8_t>(site);
    }
    return 0;
}

struct Identity {
    bool signed_in = false;
    std::uint64_t my_id = 0;
    bool guest = false;
};

// Without an account signed_in stays false, which keeps card_from_track from taking a track for
// the player's own on the strength of id 0.
Identity identity_of(const online::Online& online) {
    if (online.me) return {.signed_in = true, .my_id = online.me->id, .guest = online.me->guest};
    return {.guest = online.guest_name.has_value()};
}

// Cuts one view page out of the server's page, which holds two. View page 3 lies on server page 1
// and starts at 30 % 20 = 10, so it shows the tracks from index 10 to 19. The tracks are moved out
// of `online`.
void take_list(CommunityView& view, online::Online& online, const Identity& who) {
    std::vector<online::TrackInfo> tracks = std::exchange(online.tracks, {});
    const std::size_t offset = (std::size_t{view.page} * cards_per_page) % server_tracks_per_page;
    // A further page exists when the server has more, or when this server page holds tracks behind
    // the ones shown, as with 20 tracks and offset 0.
    TrackList list{.state = TrackList::Cards, .more = online.tracks_more || tracks.size() > offset + cards_per_page};
    for (std::size_t at = offset; at < tracks.size() && at < offset + cards_per_page; ++at)
        list.cards.push_back(card_from_track(tracks[at], who.signed_in, who.my_id));
    for (const TrackCard& card : list.cards) {
        // Entries are added without clearing the old ones, so own tracks seen on other pages or
        // under other filters stay known. Of two with the same title the later one counts.
        if (card.own) view.own[to_lower(card.title)] = card.id;
    }
    view.waiting = false;
    view.list = std::move(list);
}

// Times that are not finite or not above zero are dropped before sorting, and the cut comes after
// it, so the ten kept are the fastest. Equal times keep the server's order.
std::vector<BestTime> best_times(const std::vector<online::TrackBest>& entries) {
    std::vector<BestTime> best;
    for (const online::TrackBest& entry : entries) {
        if (std::isfinite(entry.seconds) && entry.seconds > 0.0)
            best.push_back({std::string(without_tag(entry.player.name)), static_cast<float>(entry.seconds)});
    }
    std::ranges::stable_sort(best, total_less, &BestTime::seconds);
    if (best.size() > best_times_kept) best.resize(best_times_kept);
    return best;
}

// The branch is chosen at compile time from the request's type. The last one takes whatever is
// left as Played, so a new kind of request needs its own branch before it.
void send_one(CommunityView& view, const online::Online& online, const CommunityRequest& queued) {
    std::visit(
        [&](const auto& request) {
            using Request = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Request, request::List>) {
                view.waiting = true;
                view.wait_time = 0.0f;
                // View page 3 gives 3 * 10 / 20 = server page 1. community_update waits for this
                // number, and take_list then finds the right half.
                view.awaited_page = request.page * cards_per_page / server_tracks_per_page;
                const std::string_view query = trim(request.query);
                online.list_tracks(
                    {.query = query.empty() ? std::nullopt : std::optional(std::string(query)),
                     .site = request.site == all_places ? std::nullopt : std::optional(site_title(request.site)),
                     .sort = wire_sort(request.sort),
                     .page = view.awaited_page,
                     .mine = false});
            } else if constexpr (std::is_same_v<Request, request::Get>) {
                online.send(online::to_server::GetTrack{request.id});
            } else if constexpr (std::is_same_v<Request, request::Like>) {
                online.send(online::to_server::LikeTrack{.id = request.id, .like = true});
                // The list and the opened track hold separate copies of the card, so both are
                // marked. Skipping a card already liked keeps a second request from counting
                // twice.
                const auto mark = [&](TrackCard& card) {
                    if (card.id == request.id && !card.liked) {
                        card.liked = true;
                        card.likes = saturating_add(card.likes, 1u);
                    }
                };
                std::ranges::for_each(view.list.cards, mark);
                if (view.detail) mark(view.detail->card);
            } else if constexpr (std::is_same_v<Request, request::Report>) {
                online.send(online::to_server::ReportTrack{.id = request.id, .reason = request.reason});
            } else if constexpr (std::is_same_v<Request, request::Upload>) {
                online.upload_track({.id = request.id,
                                     .title = request.title,
                                     .site = site_title(request.site),
                                     .tags = {fmt::format("{}{}/{}/{}/{}", sizes_tag, request.pieces, request.points,
                                                          request.length, request.height)},
                                     .difficulty = request.difficulty,
                                     .level = request.level});
            } else if constexpr (std::is_same_v<Request, request::Delete>) {
                online.send(online::to_server::DeleteTrack{request.id});
                // The track leaves the list, the detail and the own titles together; an entry left
                // in view.own would keep pointing at the deleted id.
                std::erase_if(view.list.cards, [&](const TrackCard& card) { return card.id == request.id; });
                if (view.detail && view.detail->card.id == request.id) view.detail.reset();
                std::erase_if(view.own, [&](const auto& entry) { return entry.second == request.id; });
            } else {
                online.send(online::to_server::TrackPlayed{request.id});
            }
        },
        queued);
}

// A track that is gone is told first, since its missing text would otherwise read as still
// loading. The text is decoded anew for each play or import, and the detail stays open.
CommunityOutcome open_track(CommunityView& view, bool play) {
    if (!view.detail) return outcome::None{};
    if (view.detail->gone) return say("server-track-gone", false);
    if (!view.detail->level) return say("work-still-loading", false);
    std::optional<course::LevelFile> level = course::decode_shared_level(*view.detail->level);
    // The text has come and will not change: saying that it is still loading would have the player wait for ever.
    if (!level) return say("work-cant-start", false);
    if (play) return outcome::Play{.card = view.detail->card, .level = std::move(*level)};
    return outcome::Import{.level = std::move(*level)};
}

} // namespace

// Without a '#', find gives npos and substr keeps the whole name. The result points into the text
// behind `name`, which must outlive it.
std::string_view without_tag(std::string_view name) {
    return name.substr(0, name.find('#'));
}

std::string shown_site_name(std::uint8_t site) {
    return named("site", site_title(site));
}

// Does not talk to the server: requests wait in view.requests for community_send. A changed filter
// or page queues no list by itself; it returns Reload, and the owner has to ask for the list.
CommunityOutcome community_action(CommunityView& view, CommunityAction action) {
    using Kind = CommunityAction::Kind;
    switch (action.kind) {
    case Kind::Search: return outcome::Search{};
    case Kind::Sort:
        // The remainder keeps the sort within 0 to 2, so 4 becomes 1. The page starts over because
        // its old number means nothing in the new order.
        view.sort = static_cast<std::uint8_t>(static_cast<std::uint8_t>(action.value) % 3);
        view.page = 0;
        return outcome::Reload{};
    case Kind::Site: {
        // 0 stands for all places and 1 onwards for the sites, so 3 picks site 2; a number past
        // the last race site also means all places.
        const auto payload = static_cast<std::uint8_t>(action.value);
        view.site =
            payload >= 1 && payload <= course::race_site_count ? static_cast<std::uint8_t>(payload - 1) : all_places;
        view.page = 0;
        return outcome::Reload{};
    }
    case Kind::Page: {
        // Signed and 64 bits wide, so going back from page 0 gives -1 and is refused instead of
        // wrapping. Going on needs a shown list that reports a further page; going back does not,
        // so the player can leave a page that failed to load.
        const std::int64_t next = std::int64_t{view.page} + action.value;
        const bool backwards = action.value < 0;
        const bool taken = next >= 0 && (backwards || (view.list.state == TrackList::Cards && view.list.more));
        if (!taken) return outcome::None{};
        view.page = static_cast<std::uint32_t>(next);
        return outcome::Reload{};
    }
    case Kind::Open: {
        if (view.list.state != TrackList::Cards || action.value < 0 ||
            static_cast<std::size_t>(action.value) >= view.list.cards.size())
            return outcome::None{};
        const TrackCard& card = view.list.cards[static_cast<std::size_t>(action.value)];
        // The detail opens at once with a copy of the card and no level text; the answer to this
        // request brings the text later.
        view.requests.emplace_back(request::Get{card.id});
        view.detail = TrackDetail{.card = card};
        // Opening a track takes back a half-given report, so the question comes again even for the
        // same track.
        view.report_armed.reset();
        return outcome::None{};
    }
    case Kind::Close: view.detail.reset(); return outcome::None{};
    case Kind::Like:
        if (view.detail && !view.detail->card.liked && !view.guest)
            view.requests.emplace_back(request::Like{view.detail->card.id});
        return outcome::None{};
    case Kind::Report: {
        if (!view.detail || view.guest) return outcome::None{};
        const std::uint64_t id = view.detail->card.id;
        // The armed id must be that of the open track, so a first click on one track cannot
        // confirm a report on another.
        if (view.report_armed == id) {
            view.requests.emplace_back(request::Report{.id = id, .reason = std::string(report_reason)});
            view.report_armed.reset();
            return say("work-report-thanks", true);
        }
        view.report_armed = id;
        return say("work-report-ask", false);
    }
    case Kind::Withdraw:
        if (!view.detail || !view.detail->card.own) return outcome::None{};
        view.requests.emplace_back(request::Delete{view.detail->card.id});
        return say("work-withdrawn", true);
    case Kind::Play: return open_track(view, true);
    case Kind::Import: return open_track(view, false);
    case Kind::Refresh: return outcome::Reload{};
    }
    return outcome::None{};
}

std::string link_status_text(CommunityLink link, bool in_menu) {
    switch (link) {
    case CommunityLink::Connecting:
        return translate(in_menu ? "community-online-connecting" : "work-online-connecting");
    case CommunityLink::LoggedOut: return translate("work-online-logged-out");
    case CommunityLink::Offline: return translate("work-online-offline");
    case CommunityLink::Ready: break;
    }
    return {};
}

void community_set_status(CommunityView& view, CommunityLink link) {
    if (link == CommunityLink::Ready) {
        view.list = TrackList{.state = TrackList::Loading};
        view.resent = false;
        view.requests.emplace_back(list_request(view));
        // A track asked for over a link that has since gone would never arrive, and its detail never stop loading.
        if (view.detail && !view.detail->level && !view.detail->gone)
            view.requests.emplace_back(request::Get{view.detail->card.id});
        return;
    }
    view.list = TrackList{.state = TrackList::Message, .message = link_status_text(link, view.in_menu)};
}

void community_send(CommunityView& view, online::Online& online) {
    if (view.requests.empty()) return;
    const CommunityLink link = community_link(online);
    // The queue is taken whole, so requests that find no ready link are dropped, not kept for
    // later.
    std::vector<CommunityRequest> queued = std::exchange(view.requests, {});
    // Only the newest list request is worth an answer.
    std::size_t last_list = queued.size();
    for (std::size_t at = 0; at < queued.size(); ++at) {
        if (std::holds_alternative<request::List>(queued[at])) last_list = at;
    }
    for (std::size_t at = 0; at < queued.size(); ++at) {
        const bool is_list = std::holds_alternative<request::List>(queued[at]);
        if (is_list && at != last_list) continue;
        if (link != CommunityLink::Ready) {
            view.list = TrackList{.state = TrackList::Message, .message = link_status_text(link, view.in_menu)};
            continue;
        }
        // No awaited page reaches this number, so a page left over from an earlier request is not
        // taken for the new answer. It has to be set before the request goes out.
        if (is_list) online.tracks_page = std::numeric_limits<std::uint32_t>::max();
        // A refusal that came before the request cannot be its answer.
        if (std::holds_alternative<request::Get>(queued[at])) online.track_gone = false;
        send_one(view, online, queued[at]);
    }
}

bool community_update(CommunityView& view, online::Online& online, float seconds) {
    bool changed = false;
    const Identity who = identity_of(online);
    if (who.guest != view.guest) {
        view.guest = who.guest;
        changed = true;
    }
    if (view.waiting) {
        view.wait_time += seconds;
        if (online.tracks_page == view.awaited_page) {
            take_list(view, online, who);
            changed = true;
        } else if (view.wait_time > list_resend_after && !view.resent) {
            // Closes this branch for the rest of the wait. Sending the repeat restarts wait_time,
            // so the view gives up 10 s after the repeat, not after the first try.
            view.resent = true;
            view.requests.emplace_back(list_request(view));
        } else if (view.wait_time > list_give_up_after) {
            view.waiting = false;
            view.resent = false;
            view.list = TrackList{.state = TrackList::Message, .message = translate("work-server-silent")};
            changed = true;
        }
    }
    // Before a track that came in the same frame, which answers a later request.
    if (std::exchange(online.track_gone, false) && view.detail && !view.detail->level) {
        // The detail stays open so that open_track can say why it will not start. The flag is used
        // up even when no detail is waiting.
        view.detail->gone = true;
        changed = true;
    }
    if (online.track) {
        // Replaces the detail whole, so likes and plays are fresh too; best times are filled in
        // here and not for the cards of a list.
        const online::TrackDetail received = *std::exchange(online.track, std::nullopt);
        TrackCard card = card_from_track(received.info, who.signed_in, who.my_id);
        card.best = best_times(received.best);
        view.detail = TrackDetail{.card = std::move(card), .level = received.level};
        changed = true;
    }
    if (online.saved_track) {
        const online::TrackInfo saved = *std::exchange(online.saved_track, std::nullopt);
        TrackCard card = card_from_track(saved, who.signed_in, who.my_id);
        // Makes the new track known as the player's own at once. The requests below renew the list
        // under the current filters and fetch the level text that this detail still lacks.
        view.own[to_lower(card.title)] = card.id;
        view.open = true;
        view.requests.emplace_back(list_request(view));
        view.requests.emplace_back(request::Get{card.id});
        view.detail = TrackDetail{.card = std::move(card)};
        changed = true;
    }
    return changed;
}

CommunityLink community_link(const online::Online& online) {
    using Status = online::OnlineStatus::Kind;
    switch (online.status.kind) {
    case Status::LoggedOut:
    case Status::LoggingIn: return CommunityLink::LoggedOut;
    case Status::Connecting: return CommunityLink::Connecting;
    // Being online is not enough: without `me` the link counts as offline, and community_send
    // passes nothing on.
    case Status::Online: return online.me ? CommunityLink::Ready : CommunityLink::Offline;
    case Status::NoServer:
    case Status::Lost:
    case Status::Refused: break;
    }
    return CommunityLink::Offline;
}

TrackCard card_from_track(const online::TrackInfo& track, bool signed_in, std::uint64_t my_id) {
    const std::vector<std::uint32_t> sizes = sizes_of(track.tags);
    const auto size = [&](std::size_t index) { return index < sizes.size() ? sizes[index] : 0u; };
    return {.title = track.title,
            .author = track.author.name,
            .id = track.id,
            .updated = saturate_cast<std::uint64_t>(track.updated),
            .likes = track.likes,
            .plays = track.plays,
            .pieces = size(0),
            .points = size(1),
            .length = static_cast<float>(size(2)),
            .height = static_cast<float>(size(3)),
            .own = signed_in && track.author.id == my_id,
            .liked = track.liked,
            .site = site_of_title(track.site),
            .difficulty = track.difficulty};
}

// Ids run from 1 to 6. The first track has best times, the third is liked and the sixth is own.
// Sizes derive from the piece count: 96 pieces give 96 + 32 = 128 points, a length of 57.6 m and a
// height of 43.2 m.
std::vector<TrackCard> demo_community_tracks() {
    struct Demo {
        std::string_view title;
        std::string_view author;
        std::uint8_t site;
        std::uint32_t likes;
        std::uint32_t plays;
        std::uint32_t pieces;
        std::uint8_t difficulty;
    };
    static constexpr auto demos = std::to_array<Demo>({
        {"Frostiger Aufstieg", "Eiswind#2741", 0, 41, 312, 96, 3},
        {"Kistenchaos", "Brakka#1187", 1, 27, 140, 61, 2},
        {"Lavalauf", "Glutherz#5530", 2, 88, 905, 120, 4},
        {"Arkane Spirale", "Sternfeder#9021", 3, 12, 58, 74, 3},
        {"Teufelsklippen", "Moorwald#3316", 4, 6, 21, 143, 5},
        {"Sonntagsrunde", "Tilda#4402", 1, 3, 9, 38, 1},
    });
    static constexpr auto best = std::to_array<std::pair<std::string_view, float>>(
        {{"Eiswind", 71.4f}, {"Kolbenfaust", 74.9f}, {"Rinna", 80.2f}, {"Jorvik", 93.6f}});
    std::vector<TrackCard> cards;
    for (std::size_t at = 0; at < demos.size(); ++at) {
        const Demo& demo = demos[at];
        TrackCard card{.title = std::string(demo.title),
                       .author = std::string(demo.author),
                       .id = at + 1,
                       .likes = demo.likes,
                       .plays = demo.plays,
                       .pieces = demo.pieces,
                       .points = demo.pieces + demo.pieces / 3,
                       .length = static_cast<float>(demo.pieces) * 0.6f,
                       .height = static_cast<float>(demo.pieces) * 0.45f,
                       .own = at == 5,
                       .liked = at == 2,
                       .site = demo.site,
                       .difficulty = demo.difficulty};
        if (at == 0) {
            for (const auto& [player, seconds] : best)
                card.best.push_back({std::string(player), seconds});
        }
        cards.push_back(std::move(card));
    }
    return cards;
}

} // namespace halvoria::editor
