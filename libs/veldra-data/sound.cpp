/*
 * Reads sound kits with their files, and finds the music and ambience of an area. What an area
 * does not define itself is taken from its nearest ancestor that does.
 */
#include "veldra-data/sound.hpp"

#include "veldra-data/caches.hpp"

#include <algorithm>

namespace veldra::data {
namespace {

/// An area and three ancestors. The limit also ends a loop of parents.
constexpr int max_areas_visited = 4;
// Three and five minutes, for music rows that give no interval.
constexpr std::uint32_t default_min_silence_ms = 180'000;
constexpr std::uint32_t default_max_silence_ms = 300'000;

using KitPair = std::array<std::uint32_t, 2>;

// Clamps a negative frequency to 0 before the cast, which would otherwise turn -1 into a weight of
// 4294967295.
SoundKitFile read_entry(Db2Row row) {
    return {
        .file = row.u32_or("FileDataID", 0),
        .volume = row.real_or("Volume", 1.0f),
        .frequency = static_cast<std::uint32_t>(std::max(row.i32_or("Frequency", 1), 0)),
    };
}

KitPair read_kits(Db2Row row, std::string_view column) {
    return {row.u32_or(column, 0, 0), row.u32_or(column, 0, 1)};
}

// True only if both kits are 0; a single one of the two counts as sound.
bool is_silent(const KitPair& kits) {
    return kits == KitPair{};
}

} // namespace

DataResult<SoundKitInfo> GameData::sound_kit(std::uint32_t id) const {
    VELDRA_TRY(const Db2Row row, required_row("SoundKit", id));
    VELDRA_TRY(const auto files, caches_->sound_entries.find(*this, id, read_entry));
    const SoundKitInfo defaults;
    return SoundKitInfo{
        .id = id,
        .files = {files.begin(), files.end()},
        .volume = row.real_or("VolumeFloat", defaults.volume),
        .flags = row.u32_or("Flags", 0),
        .min_distance = row.real_or("MinDistance", defaults.min_distance),
        .distance_cutoff = row.real_or("DistanceCutoff", defaults.distance_cutoff),
        .sound_type = row.u32_or("SoundType", 0),
    };
}

// Music and ambience are searched for separately, so they may come from different ancestors. An
// unknown area gives empty sounds rather than an error.
DataResult<ZoneSounds> GameData::zone_sounds(std::uint32_t area_id) const {
    VELDRA_TRY(const auto areas, table("AreaTable"));
    VELDRA_TRY(const auto all_music, table("ZoneMusic"));
    VELDRA_TRY(const auto ambiences, table("SoundAmbience"));

    ZoneSounds sounds{.area_id = area_id};
    auto area = areas->find(area_id);
    for (int visited = 0; area && visited < max_areas_visited; ++visited) {
        // Once music with at least one kit is found, ancestors no longer replace it. The silence
        // interval is taken from the same row, so the two always match.
        if (const auto music = all_music->find(area->integer("ZoneMusic")); music && is_silent(sounds.music)) {
            sounds.music = read_kits(*music, "Sounds");
            sounds.music_silence = {music->u32_or("SilenceIntervalMin", default_min_silence_ms),
                                    music->u32_or("SilenceIntervalMax", default_max_silence_ms)};
        }
        if (const auto ambience = ambiences->find(area->integer("AmbienceID")); ambience && is_silent(sounds.ambience))
            sounds.ambience = read_kits(*ambience, "AmbienceID");
        // An area without a parent ends the loop here.
        area = areas->find(area->reference("ParentAreaID"));
    }
    return sounds;
}

} // namespace veldra::data
