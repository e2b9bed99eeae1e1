#pragma once

#include "base/prelude.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/math.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Recorded runs, and their two forms: the exact file in the saves folder, and the thinned text that boards keep.
namespace halvoria::race {

/// Where a racer was at a race time, and how it moved.
struct GhostSample {
    float time = 0.0f;
    Vec3 position{0.0f};
    /// Yaw in radians.
    float heading = 0.0f;
    /// A horizontal unit vector; zero while it stands.
    Vec3 direction{0.0f};
    float air_time = 0.0f;
    bool run = false;
    bool airborne = false;
    bool jumping = false;

    bool operator==(const GhostSample&) const = default;
};

struct GhostRun {
    /// In time order.
    std::vector<GhostSample> samples{};
    /// Index into the hero table. In a file it may lie beyond.
    std::uint32_t hero = 0;
    /// Seconds to the summit; 0 until the run ends.
    float time = 0.0f;

    bool operator==(const GhostRun&) const = default;
};

/// Resource: the player's run in the current or the last race.
struct Recording {
    GhostRun run{};
    /// The race time at which the next sample is due.
    float next_sample = 0.0f;
};

/// The run at a race time, between its samples. Nothing before the first; after the last it stands still.
std::optional<GhostSample> ghost_pose(std::span<const GhostSample> samples, float time);

Bytes encode_ghost_file(const GhostRun& run);
std::optional<GhostRun> parse_ghost_file(ByteView bytes);

/// Always a file directly in the ghosts folder, whatever the key holds: a course's name may be a stranger's, so
/// separators, control characters, what Windows refuses in a name (`:*?"<>|`) and "%" are written as "%" and two hex
/// digits.
Path ghost_file_path(std::string_view race_key);

/// Nothing when the file is missing, unreadable or malformed. A key whose file earlier builds named with `*?"<>|` as
/// they stood is read from that file while it has no other.
std::optional<GhostRun> load_ghost(std::string_view race_key);

/// Replaces the key's file. A failure is logged.
void store_ghost(std::string_view race_key, const GhostRun& run);

/// The longest packed run that a board takes, in characters.
inline constexpr std::size_t longest_board_run = 196'608;

/// Every second sample, or fewer if that is too long. Nothing if even every eighth is.
std::optional<std::string> pack_board_run(const GhostRun& run, std::size_t max_length = longest_board_run);
std::optional<std::string> pack_ghost_run(const Recording& recording, float time,
                                          std::size_t max_length = longest_board_run);

/// Nothing for a text that is not a sound run. Safe for any input.
std::optional<GhostRun> unpack_run(std::string_view text);

} // namespace halvoria::race
