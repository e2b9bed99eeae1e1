#pragma once

#include <cstdint>
#include <vector>

#include "veldra-base/bytes.hpp"

// Sounds made of notes and gusts of noise. Times are seconds, pitches hertz, levels linear.
namespace standin::art {

/// The pitch of a MIDI note number: 60 is middle C.
float pitch_of(int note);

/// Loudness over time: it rises for `attack`, and has died away at `length`.
struct Envelope {
    float start = 0;
    float length = 0.2f;
    float attack = 0.005f;
    float level = 0.3f;
};

enum class Timbre : std::uint8_t { Pure, Pluck, Bell, Brass, Pad };

class Sound {
public:
    static constexpr int sample_rate = 22'050;

    /// What reaches past the end is heard at the beginning, so a sound can loop without a seam.
    explicit Sound(float seconds);

    /// `slide` multiplies the pitch over the note's length.
    Sound& note(Timbre timbre, float pitch, Envelope envelope, float slide = 1);
    /// Noise around a pitch that slides from one value to the other. A `sharpness` near 1 whistles, near 0 rushes.
    Sound& gust(float from_pitch, float to_pitch, Envelope envelope, float sharpness = 0.2f);
    /// Repeats the sound ever more faintly, as a hall would.
    Sound& echo(float delay, float level);
    /// Seeds the noise of later gusts.
    Sound& seed(std::uint32_t value);

    [[nodiscard]] veldra::Bytes wav() const;
    /// Ogg Vorbis, the same bytes on every run.
    [[nodiscard]] veldra::Bytes ogg() const;

private:
    template <class Wave>
    Sound& add(Envelope envelope, Wave wave);
    [[nodiscard]] veldra::Bytes encode(int format) const;

    std::vector<float> samples_;
    std::uint32_t noise_ = 1;
};

} // namespace standin::art
