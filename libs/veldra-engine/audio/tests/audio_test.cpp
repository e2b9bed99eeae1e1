/*
 * Tests decoding and playback, from raw bytes up to a running App. Helpers synthesise tones as WAV
 * or compressed files and turn bytes into a clip asset. The decoder test reads samples directly,
 * while the App tests spawn players, step updates and then look at which players remain or at what
 * the capture heard. The last test drives a Mixer alone in a child process, since it changes
 * limits for the whole process. Each capture is created before the App or Mixer it listens to.
 */
#include "veldra-engine/audio/audio.hpp"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <csignal>
#include <ranges>

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#endif

#include "veldra-base/clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/audio/decoder.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/testing/audio_capture.hpp"

namespace veldra {
namespace {

Bytes tone_wav(float seconds) {
    constexpr std::uint32_t rate = 22'050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    ByteWriter wav;
    // One channel of 16-bit samples takes 2 bytes a frame. So 1 second gives 22,050 frames, 44,100
    // data bytes and a RIFF size of 44,136, which counts the 36 header bytes that follow it.
    wav.text("RIFF").u32(36 + 2 * frames).text("WAVEfmt ").u32(16).u16(1).u16(1).u32(rate).u32(2 * rate).u16(2).u16(16);
    wav.text("data").u32(2 * frames);
    for (std::uint32_t frame = 0; frame < frames; ++frame)
        wav.i16(static_cast<std::int16_t>(16'000 * std::sin(0.125f * static_cast<float>(frame))));
    return wav.take();
}

/// A tone in a compressed format, written by the same library that reads it, but through a file of its own.
Bytes encoded_tone(int format, float seconds) {
    // A rate that Opus takes too.
    constexpr int rate = 48'000;
    const TempFolder folder;
    const Path file = folder / "tone";
    SF_INFO info{.samplerate = rate, .channels = 2, .format = format};
    SNDFILE* writer = sf_open(path_text(file).c_str(), SFM_WRITE, &info);
    // Empty bytes tell the caller that no writer could be opened for this format.
    if (!writer) return {};
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate) * 2);
    for (std::size_t at = 0; at < samples.size(); ++at) {
        // Samples are interleaved, so both channels of a frame get the same value: samples 6 and 7
        // belong to frame 3.
        const std::size_t frame = at / 2;
        samples[at] = 0.5f * std::sin(0.05f * static_cast<float>(frame));
    }
    sf_writef_float(writer, samples.data(), static_cast<sf_count_t>(samples.size() / 2));
    // Closing completes the file, so it must come before the bytes are read back.
    sf_close(writer);
    return read_file(file).value_or(Bytes{});
}

TEST(Audio, ReadsOggAndMp3AndSeeksInThem) {
    for (const auto& [name, format] : {std::pair{"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                       std::pair{"Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
                                       std::pair{"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}}) {
        const Bytes file = encoded_tone(format, 0.5f);
        ASSERT_FALSE(file.empty()) << name;
        const AudioClip clip(file);
        ASSERT_TRUE(clip.seconds()) << name;
        EXPECT_NEAR(*clip.seconds(), 0.5, 0.06) << name;

        AudioDecoder decoder(clip.bytes());
        ASSERT_TRUE(decoder.seek(0.25)) << name;
        // An MP3 once gave a tenth of a second of silence here.
        const std::vector<float> first = decoder.read(480);
        // The tone peaks at 0.5 and repeats about every 126 frames, so 480 frames hold more than
        // three cycles and come near the peak unless they begin with silence.
        EXPECT_GT(std::ranges::max(first | std::views::transform([](float sample) { return std::abs(sample); })), 0.4f)
            << name;
        // The read above moved the decoder on, so go back to measure the whole second half.
        ASSERT_TRUE(decoder.seek(0.25)) << name;
        double energy = 0;
        std::size_t count = 0;
        for (std::vector<float> samples; !(samples = decoder.read(4096)).empty(); count += samples.size()) {
            for (const float sample : samples)
                energy += sample * sample;
        }
        // The count covers both channels: 0.25 s at 48,000 Hz is 24,000 samples, or 12,000 frames.
        EXPECT_NEAR(static_cast<double>(count) / decoder.channels() / decoder.sample_rate(), 0.25, 0.06) << name;
        // The root mean square of a sine is its peak over the square root of 2, here about 0.354.
        // Silence or noise in the rest of the sound would shift it.
        EXPECT_NEAR(std::sqrt(energy / static_cast<double>(count)), 0.5 / std::sqrt(2.0), 0.05) << name;
    }
}

// Adds the plugin on each call, and a test may call this more than once. A test that wants other
// plugin settings adds the plugin itself beforehand.
Handle<AudioClip> add_clip(App& app, Bytes file) {
    return app.add_plugin<AudioPlugin>().world().edit_resource<Assets<AudioClip>>().add(AudioClip(std::move(file)));
}

TEST(Audio, ASoundOnTheListenersLeftIsLouderOnTheLeft) {
    const AudioCapture capture;
    {
        App app;
        // The listener looks along +z, so +x is on the left.
        app.world().spawn(AudioListener{}, Transform{}.looking_to(axis_z));
        // At 4 metres the sound is inside the mixer's full-volume distance of 8, so direction
        // rather than distance makes the difference between the channels. It loops because 0.2 s
        // could be over before the capture hears it.
        app.world().spawn(AudioPlayer{add_clip(app, tone_wav(0.2f)), Playback::Loop, 1.0f, true},
                          Transform::from_xyz(4.0f, 0.0f, 0.0f));
        app.update(2);
        ASSERT_TRUE(capture.wait_for_sound());
    }
    const auto [left, right] = capture.loudness();
    EXPECT_GT(left, 2.0f * right);
}

TEST(Audio, SoundsTakeTheirTimeByTheClockAlone) {
    const AudioCapture capture;
    App app(RunMode::headless(0.1));
    const auto clip = add_clip(app, tone_wav(1.0f));
    World& world = app.world();
    const Entity whole = world.spawn(AudioPlayer{clip, Playback::Despawn});
    // Starting at 0.75 s leaves a quarter of a second of the one-second clip.
    const Entity late = world.spawn(AudioPlayer{.clip = clip, .playback = Playback::Despawn, .start = 0.75f});
    const Entity loop = world.spawn(AudioPlayer{clip, Playback::Loop});
    // These bytes cannot be decoded, so the clip has no length. Its player must still go away
    // instead of waiting for an end.
    const Entity noise = world.spawn(AudioPlayer{add_clip(app, to_bytes("no sound")), Playback::Despawn});

    app.update(3);
    EXPECT_FALSE(world.get<AudioPlayer>(noise));
    EXPECT_TRUE(world.get<AudioPlayer>(late));
    // Eight updates of 0.1 s make at most 0.8 s: enough for the late sound, too short for the
    // whole one.
    app.update(5);
    EXPECT_FALSE(world.get<AudioPlayer>(late));
    EXPECT_TRUE(world.get<AudioPlayer>(whole));
    app.update(5);
    EXPECT_FALSE(world.get<AudioPlayer>(whole));
    EXPECT_TRUE(world.get<AudioPlayer>(loop));
}

TEST(Audio, WithoutAnOutputNoDeviceOpensAndSoundsStillEnd) {
    const AudioCapture capture;
    App app(RunMode::headless(0.1));
    // With this output the mixer drops each order before it would start its thread.
    app.add_plugin(AudioPlugin{.output = AudioOutput::None});
    const Entity sound = app.world().spawn(AudioPlayer{add_clip(app, tone_wav(0.3f)), Playback::Despawn});
    app.update(2);
    // Long enough for a device to have opened and begun to play.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(capture.loudness(), (std::array<float, 2>{}));
    app.update(3);
    EXPECT_FALSE(app.world().get<AudioPlayer>(sound));
}

/// The wave writer gives up, as an unplugged device does, once its file may grow no further; opened again, it begins
/// the file anew. So a limit on the size of files loses the device again and again.
TEST(Audio, ALostDeviceIsLookedForAgainAndTakesUpWhatStillPlays) {
#if !__has_include(<sys/resource.h>)
    GTEST_SKIP() << "Windows cannot limit the size of the files that a process writes";
#else
    const auto lose_twice = [] {
        const AudioCapture capture;
        // Both the soft and the hard limit are set to this, so the process cannot raise it again.
        constexpr rlim_t file_limit = 200'000;
        // By default this signal ends the process. When it is ignored, the write that passes the
        // limit fails instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{file_limit, file_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        const LogCapture log;
        Mixer mixer;
        // Only a loop is still to be heard when the mixer looks for a device again 2 s later.
        // After 2.1 s, for example, this one resumes at 0.1 s.
        mixer.play(AudioClip(tone_wav(0.2f)), {}, 0.0, true);
        for (const Stopwatch waited; log.count("audio device was lost") < 2 && waited.seconds() < 30;)
            sleep_for(std::chrono::milliseconds(20));
        // The file now holds what the second device played: the loop, taken up where it had got to.
        const auto [left, right] = capture.loudness();
        // The exit code carries the verdict to the parent, and leaving this way runs no
        // destructors. The texts must match the mixer's log messages, so rewording those breaks
        // this test.
        std::_Exit(log.count("audio device was lost") == 2 && log.contains("plays again") && left > 0.05f ? 0 : 1);
    };
    // This style runs the test binary afresh for the child, so it does not inherit a process in
    // which earlier tests may have left threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(lose_twice(), testing::ExitedWithCode(0), "");
#endif
}

} // namespace
} // namespace veldra
