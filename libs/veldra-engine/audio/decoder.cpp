#include "veldra-engine/audio/decoder.hpp"

#include <algorithm>
#include <mutex>

#include "veldra-base/numbers.hpp"

namespace veldra {
namespace {

/// How much earlier than asked a seek into an MP3 lands. Each tenth of a second more costs decoding it.
constexpr double mpeg_seek_lead_seconds = 0.5;

} // namespace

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
    const auto target = saturate_cast<sf_count_t>(seconds * info_.samplerate);
    if ((info_.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG || target <= 0) {
        return sf_seek(handle_, target, SEEK_SET) >= 0;
    }
    // After a seek into an MP3, libsndfile gives about a tenth of a second of silence before the sound, which is then
    // in its right place. So land earlier, and decode the rest of the way.
    const auto lead = static_cast<sf_count_t>(mpeg_seek_lead_seconds * info_.samplerate);
    sf_count_t at = sf_seek(handle_, std::max<sf_count_t>(target - lead, 0), SEEK_SET);
    std::vector<float> passed;
    while (at >= 0 && at < target) {
        passed.resize(static_cast<std::size_t>(std::min<sf_count_t>(target - at, 4096) * info_.channels));
        const sf_count_t got = sf_readf_float(handle_, passed.data(), std::ssize(passed) / info_.channels);
        at = got > 0 ? at + got : -1;
    }
    return at == target;
}

std::vector<float> AudioDecoder::read(std::size_t frames) {
    std::vector<float> samples(frames * info_.channels);
    const sf_count_t got = sf_readf_float(handle_, samples.data(), static_cast<sf_count_t>(frames));
    samples.resize(std::max<sf_count_t>(got, 0) * info_.channels);
    return samples;
}

} // namespace veldra
