#include "veldra-engine/audio/decoder.hpp"

#include <algorithm>
#include <mutex>

#include "veldra-base/numbers.hpp"

namespace veldra {

AudioDecoder::AudioDecoder(ByteView file) : file_(file) {
    SF_VIRTUAL_IO memory{
        .get_filelen = [](void* self) -> sf_count_t { return std::ssize(static_cast<AudioDecoder*>(self)->file_); },
        .seek =
            [](sf_count_t offset, int whence, void* self) {
                auto& decoder = *static_cast<AudioDecoder*>(self);
                const sf_count_t size = std::ssize(decoder.file_);
                const sf_count_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? decoder.position_ : size;
                return decoder.position_ = std::clamp<sf_count_t>(saturating_add(origin, offset), 0, size);
            },
        .read =
            [](void* target, sf_count_t count, void* self) {
                auto& decoder = *static_cast<AudioDecoder*>(self);
                count = std::clamp<sf_count_t>(count, 0, std::ssize(decoder.file_) - decoder.position_);
                std::copy_n(decoder.file_.begin() + decoder.position_, count, static_cast<std::uint8_t*>(target));
                decoder.position_ += count;
                return count;
            },
        .tell = [](void* self) { return static_cast<AudioDecoder*>(self)->position_; },
    };
    // libsndfile keeps the outcome of the last opening in globals.
    static std::mutex opening;
    const std::scoped_lock lock(opening);
    handle_ = sf_open_virtual(&memory, SFM_READ, &info_, this);
}

AudioDecoder::~AudioDecoder() {
    if (handle_) sf_close(handle_);
}

bool AudioDecoder::seek(double seconds) {
    return sf_seek(handle_, saturate_cast<sf_count_t>(seconds * info_.samplerate), SEEK_SET) >= 0;
}

std::vector<float> AudioDecoder::read(std::size_t frames) {
    std::vector<float> samples(frames * info_.channels);
    const sf_count_t got = sf_readf_float(handle_, samples.data(), static_cast<sf_count_t>(frames));
    samples.resize(std::max<sf_count_t>(got, 0) * info_.channels);
    return samples;
}

} // namespace veldra
