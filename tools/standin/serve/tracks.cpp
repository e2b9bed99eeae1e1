/*
 * Keeps the shared courses in memory, in one map by id, and answers the players' requests about
 * them. Uploading, liking, playing and timing change the stored entry; list and get build their
 * answers from copies, passed through seen_by so that the liked flag fits whoever asks. Requests
 * that name a missing course fail with a code, while played and timed pass over it silently.
 * Changing or removing a course is left to its author, told by player id and not by name.
 */
#include "standin/serve/tracks.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "veldra-base/text.hpp"

namespace standin {
namespace {

using namespace veldra::online;

// Ignores case and finds parts of words in the title, the author's name or a single tag. An empty
// query matches every course.
bool mentions(const TrackInfo& info, std::string_view query) {
    const std::string wanted = veldra::to_lower(query);
    const auto holds = [&](std::string_view text) { return veldra::to_lower(text).contains(wanted); };
    return holds(info.title) || holds(info.author.name) || std::ranges::any_of(info.tags, holds);
}

/// Whether `a` comes before `b` in the order asked for; ties go by id.
bool sorted_before(Sort sort, const TrackInfo& a, const TrackInfo& b) {
    // Both numbers count downwards: the larger first number wins, and the second decides when the
    // first ones are equal.
    const auto key = [sort](const TrackInfo& info) -> std::pair<double, double> {
        switch (sort) {
        case Sort::New: return {info.updated, 0.0};
        case Sort::MostPlayed: return {info.plays, info.likes};
        case Sort::TopRated: return {info.likes, info.plays};
        case Sort::Popular: break;
        }
        // A like weighs as much as three plays: 2 likes and 5 plays make 11 and come before 1 like
        // and 7 plays, which make 10.
        return {static_cast<double>(info.likes) * 3.0 + info.plays, info.updated};
    };
    const auto ka = key(a);
    const auto kb = key(b);
    if (ka != kb) return ka > kb;
    // Ids are unique, so no two courses compare as equal and their order does not change from one
    // page request to the next.
    return a.id < b.id;
}

} // namespace

std::expected<TrackInfo, std::string> Tracks::upload(const Player& author, const to_server::UploadTrack& upload,
                                                     double now) {
    if (author.guest) return std::unexpected("guest-no-tracks");
    Shared* track = nullptr;
    // With an id the upload replaces a course: its id, creation time, likes, plays and best times
    // stay, and the version goes up by one. The checks come before the first change, so a refused
    // upload leaves the course untouched.
    if (upload.id) {
        const auto found = tracks_.find(*upload.id);
        if (found == tracks_.end()) return std::unexpected("track-gone");
        if (found->second.info.author.id != author.id) return std::unexpected("track-not-yours");
        track = &found->second;
        ++track->info.version;
    } else {
        // Counting up first makes 1 the first id. The pointer stays good because a map does not
        // move its elements.
        track = &tracks_[++last_id_];
        track->info = {.id = last_id_, .created = now, .version = 1};
    }
    track->info.title = upload.title;
    track->info.site = upload.site;
    track->info.author = author;
    track->info.tags = upload.tags;
    track->info.difficulty = upload.difficulty;
    track->info.updated = now;
    track->level = upload.level;
    return seen_by(*track, author.id);
}

from_server::Tracks Tracks::list(PlayerId asker, const to_server::ListTracks& request) const {
    std::vector<TrackInfo> found;
    for (const auto& [id, track] : tracks_) {
        if (request.mine && track.info.author.id != asker) continue;
        if (request.site && track.info.site != *request.site) continue;
        if (request.query && !mentions(track.info, *request.query)) continue;
        found.push_back(seen_by(track, asker));
    }
    std::ranges::sort(found, [&](const TrackInfo& a, const TrackInfo& b) { return sorted_before(request.sort, a, b); });
    // Pages count from zero. Of 45 hits, page 2 covers 40 to 45 with no more to come; page 5 would
    // begin at 100, is cut back to 45 and comes out empty instead of reaching past the end.
    const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(request.page) * page_size, found.size());
    const std::size_t end = std::min<std::size_t>(first + page_size, found.size());
    return {.tracks = {found.begin() + static_cast<std::ptrdiff_t>(first),
                       found.begin() + static_cast<std::ptrdiff_t>(end)},
            .page = request.page,
            .more = end < found.size()};
}

std::expected<from_server::Track, std::string> Tracks::get(PlayerId asker, std::uint64_t id) const {
    const auto found = tracks_.find(id);
    if (found == tracks_.end()) return std::unexpected("track-gone");
    from_server::Track answer{.info = seen_by(found->second, asker), .level = found->second.level};
    for (const auto& [player, best] : found->second.best)
        answer.best.push_back(best);
    // The times arrive in the order of player ids, and the stable sort keeps that order between
    // equal times. Cutting has to wait until after the sort, or slower times could push out faster
    // ones.
    std::ranges::stable_sort(answer.best, {}, &TrackBest::seconds);
    if (answer.best.size() > best_shown) answer.best.resize(best_shown);
    return answer;
}

std::expected<void, std::string> Tracks::like(PlayerId asker, std::uint64_t id, bool like) {
    const auto found = tracks_.find(id);
    if (found == tracks_.end()) return std::unexpected("track-gone");
    if (like) {
        found->second.likes.insert(asker);
    } else {
        found->second.likes.erase(asker);
    }
    // The count is taken from the set and not stepped up or down, so liking twice or taking back a
    // like that was never given does no harm.
    found->second.info.likes = static_cast<std::uint32_t>(found->second.likes.size());
    return {};
}

std::expected<void, std::string> Tracks::remove(PlayerId asker, std::uint64_t id) {
    const auto found = tracks_.find(id);
    if (found == tracks_.end()) return std::unexpected("track-gone");
    if (found->second.info.author.id != asker) return std::unexpected("track-not-yours");
    tracks_.erase(found);
    return {};
}

void Tracks::played(std::uint64_t id) {
    if (const auto found = tracks_.find(id); found != tracks_.end()) ++found->second.info.plays;
}

void Tracks::timed(const Player& player, std::uint64_t id, double seconds) {
    const auto found = tracks_.find(id);
    // NaN and infinity have to be kept out: a NaN that got in as a first time would never be
    // beaten, since no comparison with it is true.
    if (found == tracks_.end() || !std::isfinite(seconds) || seconds <= 0.0) return;
    auto& best = found->second.best;
    const auto held = best.find(player.id);
    // Only a strictly faster time replaces the one held; an equal one changes nothing.
    if (held == best.end() || seconds < held->second.seconds) best[player.id] = {player, seconds};
}

void Tracks::rename(const Player& player) {
    // Courses and best times hold copies of the player, so a new name has to be carried into each
    // of them. The id is what finds them and must be the same as before.
    for (auto& [id, track] : tracks_) {
        if (track.info.author.id == player.id) track.info.author = player;
        if (const auto best = track.best.find(player.id); best != track.best.end()) best->second.player = player;
    }
}

TrackInfo Tracks::seen_by(const Shared& track, PlayerId asker) const {
    TrackInfo info = track.info;
    info.liked = track.likes.contains(asker);
    return info;
}

} // namespace standin
