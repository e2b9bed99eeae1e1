#include "veldra-engine/audio/audio.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

#include "veldra-base/clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/testing/audio_capture.hpp"

namespace veldra {
namespace {

Bytes tone_wav(float seconds) {
    constexpr std::uint32_t rate = 22'050;
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    ByteWriter wav;
    wav.text("RIFF").u32(36 + 2 * frames).text("WAVEfmt ").u32(16).u16(1).u16(1).u32(rate).u32(2 * rate).u16(2).u16(16);
    wav.text("data").u32(2 * frames);
    for (std::uint32_t frame = 0; frame < frames; ++frame)
        wav.i16(static_cast<std::int16_t>(16'000 * std::sin(0.125f * static_cast<float>(frame))));
    return wav.take();
}

Handle<AudioClip> add_clip(App& app, Bytes file) {
    return app.add_plugin<AudioPlugin>().world().edit_resource<Assets<AudioClip>>().add(AudioClip(std::move(file)));
}

TEST(Audio, ASoundOnTheListenersLeftIsLouderOnTheLeft) {
    const AudioCapture capture;
    {
        App app;
        // The listener looks along +z, so +x is on the left.
        app.world().spawn(AudioListener{}, Transform{}.looking_to(axis_z));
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
    const Entity late = world.spawn(AudioPlayer{.clip = clip, .playback = Playback::Despawn, .start = 0.75f});
    const Entity loop = world.spawn(AudioPlayer{clip, Playback::Loop});
    const Entity noise = world.spawn(AudioPlayer{add_clip(app, to_bytes("no sound")), Playback::Despawn});

    app.update(3);
    EXPECT_FALSE(world.get<AudioPlayer>(noise));
    EXPECT_TRUE(world.get<AudioPlayer>(late));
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
    const auto lose_twice = [] {
        const AudioCapture capture;
        constexpr rlim_t file_limit = 200'000;
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{file_limit, file_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        const LogCapture log;
        Mixer mixer;
        mixer.play(AudioClip(tone_wav(0.2f)), {}, 0.0, true);
        for (const Stopwatch waited; log.count("audio device was lost") < 2 && waited.seconds() < 30;)
            sleep_for(std::chrono::milliseconds(20));
        // The file now holds what the second device played: the loop, taken up where it had got to.
        const auto [left, right] = capture.loudness();
        std::_Exit(log.count("audio device was lost") == 2 && log.contains("plays again") && left > 0.05f ? 0 : 1);
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(lose_twice(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace veldra
