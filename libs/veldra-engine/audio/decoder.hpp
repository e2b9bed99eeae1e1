#pragma once

#include <cstdint>
#include <vector>

#include <sndfile.h>

#include "veldra-base/bytes.hpp"

namespace veldra {

/// Decodes a sound file in memory, a stretch at a time. The bytes must outlive it.
class AudioDecoder {
public:
    explicit AudioDecoder(ByteView file);
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;
    ~AudioDecoder();

    [[nodiscard]] bool is_open() const { return handle_ != nullptr; }
    [[nodiscard]] int sample_rate() const { return info_.samplerate; }
    [[nodiscard]] int channels() const { return info_.channels; }
    [[nodiscard]] double seconds() const { return static_cast<double>(info_.frames) / info_.samplerate; }

    /// False when that time is not inside the sound.
    bool seek(double seconds);

    /// The next samples, interleaved: at most `frames` for each channel, and none at the end.
    std::vector<float> read(std::size_t frames);

private:
    ByteView file_;
    sf_count_t position_ = 0;
    SF_INFO info_{};
    SNDFILE* handle_ = nullptr;
};

} // namespace veldra
