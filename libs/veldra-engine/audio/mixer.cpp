#include "veldra-engine/audio/mixer.hpp"

#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <variant>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "veldra-base/clock.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-engine/audio/decoder.hpp"

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::audio"};

/// A voice keeps this many buffers queued, each of `buffer_seconds`. Less runs dry when the machine is busy.
constexpr int queued_buffers = 4;
constexpr double buffer_seconds = 0.125;
constexpr auto refill_interval = std::chrono::milliseconds(25);

/// Metres within which a positioned sound has its full volume: about the camera's distance from the player.
constexpr float full_volume_distance = 8.0f;

/// How often a lost device is looked for again. Each attempt may print a few lines of the sound system's own.
constexpr auto reopen_interval = std::chrono::seconds(2);

struct Play {
    AudioClip clip;
    VoiceLevels levels;
    double start_seconds;
    bool looping;
};
struct Stop {};
using Order = std::pair<Mixer::VoiceId, std::variant<Play, VoiceLevels, Stop>>;

class Device {
public:
    Device() {
        if (context_) alcSetThreadContext(context_.get());
    }
    ~Device() {
        if (context_) alcSetThreadContext(nullptr);
    }

    [[nodiscard]] bool is_open() const { return context_ != nullptr; }

    /// False once the device has gone, for instance unplugged; it then never comes back by itself.
    [[nodiscard]] bool is_connected() const {
        ALCint connected = ALC_TRUE;
        if (alcIsExtensionPresent(device_.get(), "ALC_EXT_disconnect")) {
            alcGetIntegerv(device_.get(), ALC_CONNECTED, 1, &connected);
        }
        return connected != ALC_FALSE;
    }

private:
    std::unique_ptr<ALCdevice, decltype(&alcCloseDevice)> device_{alcOpenDevice(nullptr), alcCloseDevice};
    std::unique_ptr<ALCcontext, decltype(&alcDestroyContext)> context_{
        device_ ? alcCreateContext(device_.get(), nullptr) : nullptr, alcDestroyContext};
};

void mix_down(std::vector<float>& samples, std::size_t channels) {
    const std::size_t frames = samples.size() / channels;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* first = &samples[frame * channels];
        samples[frame] = std::accumulate(first, first + channels, 0.0f) / static_cast<float>(channels);
    }
    samples.resize(frames);
}

/// A sound that is to be heard, and when it began, so that another device can take it up where it is.
struct Heard {
    Play play;
    Instant began = steady_now();

    /// The play that goes on from the present moment, or nothing when the sound is over.
    [[nodiscard]] std::optional<Play> resumed() const {
        const std::optional<double> length = play.clip.seconds();
        if (!length || *length <= 0.0) return std::nullopt;
        double at = play.start_seconds + std::chrono::duration<double>(steady_now() - began).count();
        if (play.looping) at = std::fmod(at, *length);
        if (at >= *length) return std::nullopt;
        Play rest = play;
        rest.start_seconds = at;
        return rest;
    }
};

/// One playing sound, streamed through a ring of buffers.
class Voice {
public:
    explicit Voice(const Play& play) : clip_(play.clip), decoder_(clip_.bytes()), looping_(play.looping) {
        alGetError();
        alGenSources(1, &source_);
        alGenBuffers(queued_buffers, buffers_.data());
        drained_ = alGetError() != AL_NO_ERROR || !decoder_.is_open() || !decoder_.seek(play.start_seconds);
        // Only a single channel can be given a place.
        stereo_ = decoder_.channels() == 2 && !play.levels.position;
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source_, AL_REFERENCE_DISTANCE, full_volume_distance);
        adjust(play.levels);
        for (const ALuint buffer : buffers_)
            enqueue(buffer);
        alSourcePlay(source_);
    }

    ~Voice() {
        alDeleteSources(1, &source_);
        alDeleteBuffers(queued_buffers, buffers_.data());
    }

    void adjust(const VoiceLevels& levels) const {
        const Vec3 position = levels.position.value_or(Vec3(0.0f));
        alSourcef(source_, AL_GAIN, levels.volume);
        alSource3f(source_, AL_POSITION, position.x, position.y, position.z);
    }

    /// False once the sound has played to its end.
    bool refill() {
        // Read first: a source that stops while it is refilled has not yet played the new buffers.
        const bool playing = property(AL_SOURCE_STATE) == AL_PLAYING;
        for (int played = property(AL_BUFFERS_PROCESSED); played > 0; --played) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            enqueue(buffer);
        }
        if (property(AL_BUFFERS_QUEUED) == 0) return false;
        if (!playing) alSourcePlay(source_);
        return true;
    }

private:
    [[nodiscard]] int property(ALenum name) const {
        ALint value = 0;
        alGetSourcei(source_, name, &value);
        return value;
    }

    void enqueue(ALuint buffer) {
        if (drained_) return;
        const auto frames = static_cast<std::size_t>(buffer_seconds * std::min(decoder_.sample_rate(), 192'000)) + 1;
        std::vector<float> samples = decoder_.read(frames);
        if (samples.empty() && looping_ && decoder_.seek(0.0)) samples = decoder_.read(frames);
        drained_ = samples.empty();
        if (drained_) return;
        if (!stereo_) mix_down(samples, decoder_.channels());
        alBufferData(buffer, stereo_ ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(float)), decoder_.sample_rate());
        alSourceQueueBuffers(source_, 1, &buffer);
    }

    AudioClip clip_;
    AudioDecoder decoder_;
    bool looping_;
    bool stereo_ = false;
    bool drained_ = false;
    ALuint source_ = 0;
    std::array<ALuint, queued_buffers> buffers_{};
};

void carry_out(const Order& order, std::map<Mixer::VoiceId, Voice>& voices) {
    const auto& [id, what] = order;
    if (const auto* play = std::get_if<Play>(&what)) {
        voices.try_emplace(id, *play);
    } else if (std::holds_alternative<Stop>(what)) {
        voices.erase(id);
    } else if (const auto voice = voices.find(id); voice != voices.end()) {
        voice->second.adjust(std::get<VoiceLevels>(what));
    }
}

/// Keeps the record of what is to be heard in step with the orders.
void note(const Order& order, std::map<Mixer::VoiceId, Heard>& heard) {
    const auto& [id, what] = order;
    if (const auto* play = std::get_if<Play>(&what)) {
        heard.try_emplace(id, Heard{*play});
    } else if (std::holds_alternative<Stop>(what)) {
        heard.erase(id);
    } else if (const auto sound = heard.find(id); sound != heard.end()) {
        sound->second.play.levels = std::get<VoiceLevels>(what);
    }
}

} // namespace

struct Mixer::State {
    AudioOutput output = AudioOutput::Device;
    VoiceId last_id = 0;
    std::mutex mutex;
    std::condition_variable_any ordered;
    std::vector<Order> orders;
    std::jthread thread;

    void send(Order order) {
        if (output == AudioOutput::None) return;
        if (!thread.joinable())
            thread = start_thread("veldra-audio", [this](const std::stop_token& stop) { serve(stop); });
        const std::scoped_lock lock(mutex);
        orders.push_back(std::move(order));
        ordered.notify_one();
    }

    std::vector<Order> next_orders(const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        ordered.wait_for(lock, stop, refill_interval, [&] { return !orders.empty(); });
        return std::exchange(orders, {});
    }

    void serve(const std::stop_token& stop) {
        std::optional<Device> device(std::in_place);
        // Without a device at the start there is none to lose, and nothing is looked for later.
        const bool had_device = device->is_open();
        if (!had_device) logger.warn("No audio device found; sounds stay silent");
        std::optional<Instant> lost_at;
        std::map<VoiceId, Heard> heard;
        std::map<VoiceId, Voice> voices;
        while (!stop.stop_requested()) {
            for (const Order& order : next_orders(stop)) {
                if (had_device) note(order, heard);
                if (device && device->is_open()) carry_out(order, voices);
            }
            if (device && device->is_open() && !device->is_connected()) {
                logger.warn("The audio device was lost; looking for another every {} s", reopen_interval.count());
                voices.clear();
                device.reset();
                lost_at = steady_now();
            }
            for (auto voice = voices.begin(); voice != voices.end();) {
                if (voice->second.refill()) {
                    ++voice;
                } else {
                    heard.erase(voice->first);
                    voice = voices.erase(voice);
                }
            }
            if (!device && steady_now() - *lost_at >= reopen_interval) {
                device.emplace();
                forget_ended(heard);
                if (device->is_open() && device->is_connected()) {
                    logger.info("Sound plays again on an audio device");
                    take_up(heard, voices);
                } else {
                    device.reset();
                    lost_at = steady_now();
                }
            }
        }
    }

    static void forget_ended(std::map<VoiceId, Heard>& heard) {
        std::erase_if(heard, [](const auto& sound) { return !sound.second.resumed(); });
    }

    /// Starts on a new device what is still to be heard, where it has got to by now.
    static void take_up(const std::map<VoiceId, Heard>& heard, std::map<VoiceId, Voice>& voices) {
        for (const auto& [id, sound] : heard) {
            if (const std::optional<Play> rest = sound.resumed()) voices.try_emplace(id, *rest);
        }
    }
};

Mixer::Mixer(AudioOutput output) : state_(std::make_unique<State>()) {
    state_->output = output;
}
Mixer::Mixer(Mixer&&) noexcept = default;
Mixer& Mixer::operator=(Mixer&&) noexcept = default;
Mixer::~Mixer() = default;

Mixer::VoiceId Mixer::play(AudioClip clip, VoiceLevels levels, double start_seconds, bool looping) {
    state_->send({++state_->last_id, Play{std::move(clip), levels, start_seconds, looping}});
    return state_->last_id;
}

void Mixer::adjust(VoiceId voice, VoiceLevels levels) {
    state_->send({voice, levels});
}

void Mixer::stop(VoiceId voice) {
    state_->send({voice, Stop{}});
}

} // namespace veldra
