#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace veldra::data {

/// One of the files that a sound kit picks from.
struct SoundKitFile {
    /// FileDataID.
    std::uint32_t file = 0;
    float volume = 1.0f;
    /// The file's weight in the pick.
    std::uint32_t frequency = 1;

    bool operator==(const SoundKitFile&) const = default;
};

/// A sound with its variations, and how far it carries.
struct SoundKitInfo {
    std::uint32_t id = 0;
    std::vector<SoundKitFile> files;
    float volume = 1.0f;
    std::uint32_t flags = 0;
    /// World units up to which the sound has its full volume, and beyond which it is not heard.
    float min_distance = 8.0f;
    float distance_cutoff = 45.0f;
    std::uint32_t sound_type = 0;

    bool operator==(const SoundKitInfo&) const = default;
};

/// The music and ambience of an area, as sound kits for day and night; 0 is none.
struct ZoneSounds {
    std::uint32_t area_id = 0;
    std::array<std::uint32_t, 2> music{};
    std::array<std::uint32_t, 2> ambience{};
    /// The shortest and longest silence between two pieces of music, in milliseconds.
    std::array<std::uint32_t, 2> music_silence{};

    bool operator==(const ZoneSounds&) const = default;
};

} // namespace veldra::data
