#pragma once

#include <cstdint>

#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/audio/audio_clip.hpp"
#include "veldra-engine/audio/mixer.hpp"
#include "veldra-engine/scene/transform.hpp"

namespace veldra {

class App;

enum class Playback : std::uint8_t {
    Once,
    Loop,
    /// Once, and then the entity is despawned.
    Despawn,
};

/// Component: plays a clip until it ends or the component goes. Only `volume` may change while it plays.
/// A sound takes its time on the real clock whether or not a device plays it; one that cannot be decoded ends at once.
struct AudioPlayer {
    using Requires = Required<Transform>;

    Handle<AudioClip> clip;
    Playback playback = Playback::Once;
    /// Linear; 1 is as recorded.
    float volume = 1.0f;
    /// Heard from the entity's place, by the `AudioListener`.
    bool spatial = false;
    /// Seconds of the clip to skip.
    float start = 0.0f;
};

/// Component: the entity whose place and turn are the player's ears.
struct AudioListener {};

/// Adds `Assets<AudioClip>` and makes every `AudioPlayer` heard, on `output`.
struct AudioPlugin {
    AudioOutput output = AudioOutput::Device;

    void build(App& app);
};

} // namespace veldra
