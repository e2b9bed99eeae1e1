/*
 * Declares the store of shared courses: each entry joins what players are shown with the level
 * itself, the set of likes and one best time per player.
 */
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <set>
#include <string>

#include "veldra-online/from_server.hpp"
#include "veldra-online/to_server.hpp"

namespace standin {

/// The courses that players share, with their likes, plays and best times. Failures are the codes of the game's
/// notices. Not safe between threads.
class Tracks {
public:
    // Pages count from zero, so page 1 begins with the 21st hit.
    static constexpr std::uint32_t page_size = 20;
    // Limits what get returns; the store keeps the best time of every player who was timed.
    static constexpr std::size_t best_shown = 10;

    std::expected<veldra::online::TrackInfo, std::string>
    upload(const veldra::online::Player& author, const veldra::online::to_server::UploadTrack& upload, double now);
    [[nodiscard]] veldra::online::from_server::Tracks list(veldra::online::PlayerId asker,
                                                           const veldra::online::to_server::ListTracks& request) const;
    [[nodiscard]] std::expected<veldra::online::from_server::Track, std::string> get(veldra::online::PlayerId asker,
                                                                                     std::uint64_t id) const;
    std::expected<void, std::string> like(veldra::online::PlayerId asker, std::uint64_t id, bool like);
    std::expected<void, std::string> remove(veldra::online::PlayerId asker, std::uint64_t id);
    void played(std::uint64_t id);
    // Seconds must be finite and above zero, or the time is ignored.
    void timed(const veldra::online::Player& player, std::uint64_t id, double seconds);

    /// A player's name changed.
    void rename(const veldra::online::Player& player);

private:
    struct Shared {
        // The liked flag in here belongs to nobody; seen_by sets it on a copy for the player who
        // asks.
        veldra::online::TrackInfo info;
        std::string level;
        // The number of likes in info has to follow the size of this set.
        std::set<veldra::online::PlayerId> likes;
        std::map<veldra::online::PlayerId, veldra::online::TrackBest> best;
    };

    [[nodiscard]] veldra::online::TrackInfo seen_by(const Shared& track, veldra::online::PlayerId asker) const;

    std::map<std::uint64_t, Shared> tracks_;
    // Never goes down, so the id of a removed course is not given out again.
    std::uint64_t last_id_ = 0;
};

} // namespace standin
