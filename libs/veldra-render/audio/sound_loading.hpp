#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "veldra-data/game_data.hpp"
#include "veldra-engine/audio/audio_clip.hpp"
#include "veldra-render/audio/play_sound.hpp"

namespace veldra::render {

struct LoadedSound {
    AudioClip clip;
    /// The FileDataID that was picked.
    std::uint32_t file = 0;
    float volume = 1.0f;
    bool looping = false;
};

/// Reads the requested file, or the one of the kit that `random` (0 to 1) picks by weight. For a loading task.
std::expected<LoadedSound, std::string> load_sound(const data::GameData& tables, const PlaySound& request,
                                                   float random);

} // namespace veldra::render
