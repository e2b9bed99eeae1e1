/*
 * Mixes sounds into one buffer of samples and encodes it as WAV or Ogg Vorbis in memory. `note`
 * and `gust` each hand a wave function to `add`, which shapes it with the envelope and sums it
 * into what is there. Order matters: `echo` repeats only what was added before it, and `seed`
 * affects only later gusts. Encoding works on a limited copy, so a sound can still be extended
 * afterwards.
 */
#include "standin/art/synth.hpp"

#include <boost/crc.hpp>
#include <sndfile.h>

#include "veldra-base/fatal.hpp"
#include "veldra-base/math.hpp"

namespace standin::art {
namespace {

using namespace veldra;

/// `phase` counts cycles; `age` runs from 0 to 1 over the note, and the overtones die first.
float wave_of(Timbre timbre, double phase, float age) {
    // The whole cycles are dropped in double, before the cast, so that a float's precision does
    // not wear out as the phase grows.
    const auto partial = [phase](double multiple) {
        return std::sin(tau * static_cast<float>(std::fmod(phase * multiple, 1.0)));
    };
    const float bright = square(1 - age);
    switch (timbre) {
    case Timbre::Pure: break;
    case Timbre::Pluck: return partial(1) + bright * (0.5f * partial(2) + 0.25f * bright * partial(3));
    case Timbre::Bell: return partial(1) + bright * (0.4f * partial(2.76) + 0.2f * bright * partial(5.4));
    case Timbre::Brass:
        return 0.7f * (partial(1) + 0.6f * partial(2) + 0.4f * partial(3) + 0.25f * bright * partial(4));
    // Partials this close drift in and out of step: at 250 hertz the second lies at 251, which
    // makes one slow beat per second.
    case Timbre::Pad: return 0.55f * (partial(1) + partial(1.004) + 0.3f * partial(1.997));
    }
    return partial(1);
}

/// libsndfile gives each Ogg stream a random serial number. This sets it to zero and mends the pages' checksums.
void clear_ogg_serial(Bytes& file) {
    constexpr std::size_t serial_at = 14, checksum_at = 22, header_size = 27;
    for (std::size_t start = 0; start + header_size <= file.size();) {
        std::uint8_t* page = &file[start];
        const std::size_t segments = page[header_size - 1];
        // A page is its header, a table of segment sizes and the segments. Two segments of 255 and
        // 10 bytes give 27 + 2 + 265 = 294.
        const std::size_t size =
            std::accumulate(page + header_size, page + header_size + segments, header_size + segments);
        // The checksum covers the whole page, with its own field counted as zero. Both fields must
        // therefore be cleared before it is computed.
        std::fill_n(page + serial_at, 4, 0);
        std::fill_n(page + checksum_at, 4, 0);
        const std::uint32_t checksum = boost::crc<32, 0x04C11DB7, 0, 0, false, false>(page, size);
        std::memcpy(page + checksum_at, &checksum, sizeof checksum);
        start += size;
    }
}

struct MemoryFile {
    Bytes bytes;
    sf_count_t position = 0;

    static MemoryFile& of(void* self) { return *static_cast<MemoryFile*>(self); }

    static SF_VIRTUAL_IO callbacks() {
        return {.get_filelen = [](void* self) -> sf_count_t { return std::ssize(of(self).bytes); },
                .seek =
                    [](sf_count_t offset, int whence, void* self) {
                        auto& [bytes, position] = of(self);
                        return position = offset + (whence == SEEK_SET   ? 0
                                                    : whence == SEEK_CUR ? position
                                                                         : std::ssize(bytes));
                    },
                .write =
                    [](const void* data, sf_count_t count, void* self) {
                        auto& [bytes, position] = of(self);
                        // Grows the file but never shrinks it, since the encoder may seek back to
                        // overwrite a header that it wrote earlier.
                        bytes.resize(std::max<std::size_t>(bytes.size(), position + count));
                        std::copy_n(static_cast<const std::uint8_t*>(data), count, bytes.begin() + position);
                        position += count;
                        return count;
                    },
                .tell = [](void* self) { return of(self).position; }};
    }
};

} // namespace

float pitch_of(int note) {
    // Twelve notes double the pitch, and note 69 is 440 hertz. Note 60 gives 440 * 2^(-9/12),
    // about 261.6.
    return 440 * std::exp2(static_cast<float>(note - 69) / 12);
}

Sound::Sound(float seconds) : samples_(static_cast<std::size_t>(seconds * sample_rate)) {}

template <class Wave>
Sound& Sound::add(Envelope envelope, Wave wave) {
    const auto first = static_cast<std::size_t>(envelope.start * sample_rate);
    const auto count = static_cast<std::size_t>(envelope.length * sample_rate);
    // Calls `wave` once per sample and in order, which the callers rely on, as their waves carry
    // state from one call to the next.
    for (std::size_t i = 0; i < count; ++i) {
        const float time = static_cast<float>(i) / sample_rate;
        // After the attack the loudness falls as a square: halfway between `attack` and `length`
        // it is down to a quarter. An attack of 0 never reaches the division.
        const float loudness = time < envelope.attack ? smoothstep(time / envelope.attack)
                                                      : square(inverse_lerp(envelope.length, envelope.attack, time));
        samples_[(first + i) % samples_.size()] += envelope.level * loudness * wave(time / envelope.length);
    }
    return *this;
}

Sound& Sound::note(Timbre timbre, float pitch, Envelope envelope, float slide) {
    double phase = 0;
    return add(envelope, [&](float age) {
        // Adding up the phase step by step keeps the wave continuous while the pitch slides.
        phase += pitch * lerp(1.0f, slide, age) / sample_rate;
        return wave_of(timbre, phase, age);
    });
}

Sound& Sound::gust(float from_pitch, float to_pitch, Envelope envelope, float sharpness) {
    // A state-variable filter; its band output is scaled so that a low or narrow band is about as loud as any other.
    const float damping = lerp(1.2f, 0.05f, sharpness);
    float low = 0, band = 0;
    return add(envelope, [&](float age) {
        noise_ = noise_ * 1'664'525u + 1'013'904'223u;
        // The upper 24 bits fit a float exactly and are scaled to run from -1 to just under 1.
        const float white = static_cast<float>(noise_ >> 8) * 0x1p-23f - 1;
        // The cap keeps the filter from running away; it takes hold at about 3509 hertz. Pitches
        // must be above 0, because the output is divided by the tuning.
        const float tuning = std::min(tau * lerp(from_pitch, to_pitch, age) / sample_rate, 1.0f);
        low += tuning * band;
        band += tuning * (white - low - damping * band);
        return band * std::sqrt(damping / tuning);
    });
}

Sound& Sound::echo(float delay, float level) {
    const auto distance = static_cast<std::size_t>(delay * sample_rate);
    // Reads samples that already hold echoes, so at a level of 0.5 the repeats come at 0.5, 0.25
    // and 0.125. Unlike notes, echoes do not wrap round to the beginning.
    for (std::size_t i = distance; i < samples_.size(); ++i)
        samples_[i] += level * samples_[i - distance];
    return *this;
}

Sound& Sound::seed(std::uint32_t value) {
    noise_ = value;
    return *this;
}

Bytes Sound::encode(int format) const {
    std::vector<float> limited(samples_.size());
    // Overlapping notes can add up to more than 1. The curve bends such peaks smoothly below 0.95
    // instead of cutting them off.
    std::ranges::transform(samples_, limited.begin(), [](float sample) { return 0.95f * std::tanh(sample); });

    MemoryFile file;
    SF_VIRTUAL_IO callbacks = MemoryFile::callbacks();
    SF_INFO info{.samplerate = sample_rate, .channels = 1, .format = format};
    SNDFILE* writer = sf_open_virtual(&callbacks, SFM_WRITE, &info, &file);
    ensure(writer != nullptr, "libsndfile cannot write this format");
    // The Vorbis encoder puts what it is given on the stack.
    constexpr std::size_t stretch = 4096;
    for (std::size_t start = 0; start < limited.size(); start += stretch)
        sf_write_float(writer, &limited[start], static_cast<sf_count_t>(std::min(stretch, limited.size() - start)));
    // Closing writes what the encoder still holds back, so the bytes may be taken only after this.
    sf_close(writer);
    return std::move(file.bytes);
}

Bytes Sound::wav() const {
    return encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

Bytes Sound::ogg() const {
    Bytes file = encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    clear_ogg_serial(file);
    return file;
}

} // namespace standin::art
