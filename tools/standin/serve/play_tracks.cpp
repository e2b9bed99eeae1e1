// The shared tracks: uploads, the list, likes, reports and deletions.
#include "standin/serve/play_state.hpp"

namespace standin {

// The upload is stamped with the wall clock in Unix seconds. A refusal comes back as a notice
// code, and only a stored track is answered with `TrackSaved`.
void PlayService::State::handle(Person& me, const ts::UploadTrack& request) {
    const auto saved = tracks.upload(me.player, request, unix_now());
    if (!saved) return notice(me.player.id, saved.error());
    send_to(me.peer, fs::TrackSaved{*saved});
}

void PlayService::State::handle(Person& me, const ts::ListTracks& request) {
    send_to(me.peer, tracks.list(me.player.id, request));
}

void PlayService::State::handle(Person& me, const ts::GetTrack& request) {
    send_track(me, request.id);
}

// Shared by the plain request and by likes. The asker's id goes into the lookup, and a failed
// lookup becomes a notice.
void PlayService::State::send_track(Person& me, std::uint64_t id) {
    const auto track = tracks.get(me.player.id, id);
    if (!track) return notice(me.player.id, track.error());
    send_to(me.peer, *track);
}

void PlayService::State::handle(Person& me, const ts::LikeTrack& request) {
    if (const auto liked = tracks.like(me.player.id, request.id, request.like); !liked)
        return notice(me.player.id, liked.error());
    // The track is fetched after the change, so it serves as the answer and no notice follows.
    send_track(me, request.id);
}

void PlayService::State::handle(Person& me, const ts::ReportTrack& request) {
    // The lookup only proves that the track exists; the report itself is just logged.
    if (!tracks.get(me.player.id, request.id)) return notice(me.player.id, "track-gone");
    logger.info("play: {} reports track {}: {}", me.player.name, request.id, request.reason);
    notice(me.player.id, "track-reported");
}

void PlayService::State::handle(Person& me, const ts::DeleteTrack& request) {
    const auto removed = tracks.remove(me.player.id, request.id);
    notice(me.player.id, removed ? "track-deleted" : removed.error());
}

// Sends no answer, and the player plays no part in it.
void PlayService::State::handle(Person&, const ts::TrackPlayed& request) {
    tracks.played(request.id);
}

void PlayService::State::handle(Person& me, const ts::TrackTime& request) {
    tracks.timed(me.player, request.id, request.seconds);
}

} // namespace standin
