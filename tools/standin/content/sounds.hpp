#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "standin/art/synth.hpp"
#include "standin/content/content.hpp"

namespace standin {

using MakeSound = std::function<art::Sound()>;

/// Adds "sound/<name>", as WAV or Ogg by its extension, and returns its FileDataID.
std::uint32_t add_sound_file(Content& content, const std::string& name, MakeSound make,
                             std::optional<std::uint32_t> file_id = std::nullopt);

/// Adds a sound kit of that one file, and returns its id.
std::uint32_t add_sound_kit(Content& content, const std::string& name, MakeSound make,
                            std::optional<std::uint32_t> kit_id = std::nullopt);

/// Content module: the sounds of the interface, the race, footsteps and storms.
void add_sounds(Content& content);

/// Content module: the menu's music, and the areas with their music and ambience.
void add_music(Content& content);

} // namespace standin
