#pragma once

#include "veldra-render/audio/play_sound.hpp"

namespace veldra {
class App;
}

namespace veldra::render {

/// Component of a playing sound, which is a child of the entity that asked for it.
struct SoundInstance {
    /// Before the player's settings.
    float base_volume = 1.0f;
    SoundCategory category = SoundCategory::Effects;
};

/// Answers `PlaySound` requests, at the volumes of `AudioSettings`.
struct SoundPlugin {
    void build(App& app);
};

} // namespace veldra::render
