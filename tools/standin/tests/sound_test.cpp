#include <gtest/gtest.h>

#include "standin/content/areas.hpp"
#include "standin/content/sounds.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/audio/audio.hpp"
#include "veldra-engine/testing/audio_capture.hpp"
#include "veldra-render/audio/audio_settings.hpp"
#include "veldra-render/audio/sound_loading.hpp"
#include "veldra-render/audio/sound_plugin.hpp"
#include "veldra-render/audio/zone_audio.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"

namespace veldra::render {
namespace {

using standin::art::Sound;

Sound beep() {
    return Sound(1).note(standin::art::Timbre::Pure, 440, {0, 1, 0.5f, 0.8f});
}

struct Sounds : testing::Test {
    void start() { app.insert_resource(data.open()).add_plugin<ZoneAudioPlugin>(); }

    std::map<SoundCategory, float> volumes() {
        std::map<SoundCategory, float> playing;
        for (auto [instance, player] : world.query<const SoundInstance, const AudioPlayer>())
            playing[instance.category] = player.volume;
        return playing;
    }

    AudioCapture capture;
    TestData data;
    App app{RunMode::headless(0.25)};
    World& world = app.world();
};

TEST(Synth, AnOggFileIsTheSameOnEveryRunAndCanBePlayed) {
    const Bytes file = beep().ogg();
    EXPECT_EQ(file, beep().ogg());
    EXPECT_NEAR(AudioClip(file).seconds().value(), 1.0, 0.01);
}

TEST_F(Sounds, AKitPicksItsFilesByWeight) {
    data.tables().add("SoundKit", 7, {{"VolumeFloat", 0.5f}, {"Flags", 0x200}});
    for (const auto [file, weight] : {std::pair{1, 0}, {2, 0}, {3, 2}}) {
        standin::add_sound_file(data.content(), fmt::format("{}.wav", file), beep, file);
        data.tables().add("SoundKitEntry", {{"SoundKitID", 7}, {"FileDataID", file}, {"Frequency", weight}});
    }
    const Install install = data.open();
    for (const auto [random, file] : {std::pair{-1.0f, 1u}, {0.1f, 1u}, {0.3f, 2u}, {0.6f, 3u}, {1.0f, 3u}}) {
        const LoadedSound sound = load_sound(*install.data, {.kit = 7}, random).value();
        EXPECT_EQ(std::tuple(sound.file, sound.volume, sound.looping), std::tuple(file, 0.5f, true)) << random;
    }
}

TEST_F(Sounds, AOneShotLeavesNoEntityWhetherItPlaysOrFails) {
    const LogCapture log;
    standin::add_sound_file(data.content(), "step.wav", beep, 1);
    data.content().add(2, "sound/text.wav", [] { return to_bytes("words"); });
    start();
    const Entity played = world.spawn(PlaySound{.file = 1, .despawn_when_done = true});
    const Entity failed = world.spawn(PlaySound{.file = 2, .despawn_when_done = true});
    app.update(3);
    EXPECT_TRUE(capture.wait_for_sound());
    EXPECT_TRUE(world.get<Transform>(played));
    EXPECT_FALSE(world.get<Transform>(failed));
    EXPECT_TRUE(log.contains("sound file 2 is not Ogg/MP3/WAV"));
    app.update(6);
    EXPECT_FALSE(world.get<Transform>(played));
}

TEST_F(Sounds, AZoneHasAmbienceAndMusicAtThePlayersVolumesUntilTheListenerGoes) {
    standin::add_music(data.content());
    start();
    std::vector<formats::McnkChunk> chunks(1);
    chunks[0].area_id = standin::area_of(halvoria::course::SiteId::Kristallsee);
    world.edit_resource<TerrainHeights>().insert(world.spawn(Transform{}), std::move(chunks));
    const Entity listener = world.spawn(ZoneAudio{}, Transform::from_xyz(1, 0, 1));

    app.update(6);
    EXPECT_EQ(volumes(), (std::map<SoundCategory, float>{{SoundCategory::Ambience, 0.7f * 0.9f}}));
    app.update(10);
    EXPECT_TRUE(capture.wait_for_sound(0.002f));
    world.edit_resource<AudioSettings>() = {.master = 0.5f, .music = 1.0f, .ambience = 0.0f};
    app.update();
    EXPECT_EQ(volumes(),
              (std::map<SoundCategory, float>{{SoundCategory::Music, 0.45f}, {SoundCategory::Ambience, 0.0f}}));
    world.despawn(listener);
    app.update();
    EXPECT_TRUE(volumes().empty());
}

} // namespace
} // namespace veldra::render
