#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "veldra-base/math.hpp"
#include "veldra-engine/audio/audio_clip.hpp"

namespace veldra {

/// What can change about a sound while it plays.
struct VoiceLevels {
    float volume = 1.0f;
    /// Relative to the listener, who looks along -z. A sound without a position plays as it was recorded.
    std::optional<Vec3> position;

    bool operator==(const VoiceLevels&) const = default;
};

/// Where the mixer's sound goes. `None` never opens a device, for runs that nobody listens to.
enum class AudioOutput : std::uint8_t { Device, None };

/// The sound device. Opening it and all decoding happen on a thread of its own, begun with the first sound, so no
/// call blocks. Without a device it does nothing. A device that goes while the program runs is looked for again, and
/// the sounds that should still be heard go on from where they have got to.
class Mixer {
public:
    using VoiceId = std::uint64_t;

    explicit Mixer(AudioOutput output = AudioOutput::Device);
    Mixer(Mixer&&) noexcept;
    Mixer& operator=(Mixer&&) noexcept;
    ~Mixer();

    /// A voice that does not loop ends by itself; its id is harmless after that.
    VoiceId play(AudioClip clip, VoiceLevels levels, double start_seconds, bool looping);
    void adjust(VoiceId voice, VoiceLevels levels);
    void stop(VoiceId voice);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace veldra
