/*
 * Turns a sound request into a clip in memory, or into an error text. A request for a file goes
 * straight to storage, while one for a kit first has a file picked by weight. Both ways check the
 * leading bytes before the clip is made, and only a kit brings its own volume and looping.
 */
#include "veldra-render/audio/sound_loading.hpp"

#include <fmt/format.h>

#include "veldra-base/numbers.hpp"
#include "veldra-casc/casc.hpp"

namespace veldra::render {
namespace {

using SoundResult = std::expected<LoadedSound, std::string>;

constexpr std::uint32_t kit_loops = 0x200;

// Looks at the leading bytes only. 0xFF followed by at least 0xE0 is the run of eleven set bits
// that opens an MP3 frame, for files without an ID3 tag in front.
bool is_audio(ByteView bytes) {
    const std::string_view text = text_of(bytes);
    const bool mp3_frame = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] >= 0xE0;
    return mp3_frame || text.starts_with("OggS") || text.starts_with("RIFF") || text.starts_with("ID3");
}

// `files` must not be empty. A frequency of 0 counts as 1. With weights 1 and 3 and `random` 0.5,
// `left` starts at 2, the first file lowers it to 1, and the second is returned because 3 exceeds
// 1.
const data::SoundKitFile& pick_by_weight(const std::vector<data::SoundKitFile>& files, float random) {
    const auto weight = [](const data::SoundKitFile& file) { return std::max<std::uint64_t>(file.frequency, 1); };
    std::uint64_t total = 0;
    for (const auto& file : files)
        total += weight(file);
    // Capped below 1, since a `random` of 1 would make `left` the whole total, which no file's
    // weight exceeds.
    auto left = saturate_cast<std::uint64_t>(static_cast<float>(total) * std::clamp(random, 0.0f, 0.999f));
    for (const auto& file : files) {
        if (weight(file) > left) return file;
        left -= weight(file);
    }
    return files.back();
}

SoundResult load_file(const casc::CascStorage& storage, std::uint32_t file) {
    auto bytes = storage.read_file(file);
    if (!bytes) return std::unexpected(fmt::format("sound file {}: {}", file, bytes.error().message()));
    if (!is_audio(*bytes)) return std::unexpected(fmt::format("sound file {} is not Ogg/MP3/WAV", file));
    return LoadedSound{AudioClip(std::move(*bytes)), file};
}

SoundResult load_from_kit(const data::GameData& tables, std::uint32_t id, float random) {
    const auto kit = tables.sound_kit(id);
    if (!kit) return std::unexpected(kit.error().text());
    if (kit->files.empty()) return std::unexpected(fmt::format("sound kit {} has no files", id));
    if (tables.storage->is_recording()) {
        // A recording must list every file that another run might pick.
        for (const auto& entry : kit->files)
            (void)tables.storage->read_file(entry.file);
    }

    const data::SoundKitFile& picked = pick_by_weight(kit->files, random);
    auto bytes = tables.storage->read_file(picked.file);
    if (!bytes) return std::unexpected(fmt::format("sound kit {}: {}", id, bytes.error().message()));
    if (!is_audio(*bytes))
        return std::unexpected(fmt::format("sound kit {}: file {} is not Ogg/MP3/WAV", id, picked.file));
    return LoadedSound{AudioClip(std::move(*bytes)), picked.file, kit->volume * picked.volume,
                       (kit->flags & kit_loops) != 0};
}

} // namespace

SoundResult load_sound(const data::GameData& tables, const PlaySound& request, float random) {
    return request.file ? load_file(*tables.storage, *request.file) : load_from_kit(tables, request.kit, random);
}

} // namespace veldra::render
