/*
 * Tests the path from a sound request to what is heard: synthesised files, the choice of a file
 * from a kit, the entities that play sounds, and the loudness of the captured output. Tests add
 * their files to data first and then call start(), which opens that data as a resource and adds
 * the audio plugin. From then on app.update() moves everything forward in quarter-second frames. A
 * playing sound is a child entity of its requester with an AudioPlayer, and the tests find sounds
 * by querying for that.
 */
#include <gtest/gtest.h>

#include "standin/content/areas.hpp"
#include "standin/content/sounds.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/audio/audio.hpp"
#include "veldra-engine/testing/audio_capture.hpp"
#include "veldra-render/actors/testing/shapes.hpp"
#include "veldra-render/actors/units/animation_plugin.hpp"
#include "veldra-render/actors/units/movement_plugin.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/audio/audio_settings.hpp"
#include "veldra-render/audio/sound_loading.hpp"
#include "veldra-render/audio/sound_plugin.hpp"
#include "veldra-render/audio/zone_audio.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"

namespace veldra::render {
namespace {

using standin::art::Sound;

// One second long, which the timings below rely on. It is handed to add_sound_file as a function,
// not as a finished sound.
Sound beep() {
    return Sound(1).note(standin::art::Timbre::Pure, 440, {0, 1, 0.5f, 0.8f});
}

struct Sounds : ::testing::Test {
    void start() { app.insert_resource(data.open()).add_plugin<ZoneAudioPlugin>(); }

    // Keyed by category, so two sounds of one category would show as a single entry with the
    // volume of the one visited last.
    std::map<SoundCategory, float> volumes() {
        std::map<SoundCategory, float> playing;
        for (auto [instance, player] : world.query<const SoundInstance, const AudioPlayer>())
            playing[instance.category] = player.volume;
        return playing;
    }

    // Members are destroyed in reverse order, so the capture and the data outlive the app. The
    // world reference must stay below the app that it is taken from.
    AudioCapture capture;
    TestData data;
    App app{RunMode::headless(0.25)};
    World& world = app.world();
};

TEST(Synth, AnOggFileIsTheSameOnEveryRunAndCanBePlayed) {
    const Bytes file = beep().ogg();
    // Compares whole files, so nothing in the Ogg container, such as its stream serial number, may
    // vary between calls.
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
    // The expected picks fit a weight of 0 counting as 1. The shares are then 1, 1 and 2 of 4,
    // with bounds at 0.25 and 0.5, so 0.3 gives file 2 and 0.6 gives file 3. The values -1 and 1
    // check that the ends stay on the first and last file.
    for (const auto [random, file] : {std::pair{-1.0f, 1u}, {0.1f, 1u}, {0.3f, 2u}, {0.6f, 3u}, {1.0f, 3u}}) {
        const LoadedSound sound = load_sound(*install.data, {.kit = 7}, random).value();
        // Volume and looping are the same for every pick because they belong to the kit row; the
        // entries hold only a file and a weight.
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
    // Three frames are 0.75 seconds, so the one-second beep is still playing while the unreadable
    // file has already been given up. Six more bring the total to 2.25 seconds, well past its end.
    // Having a Transform serves as the sign that an entity still exists.
    app.update(3);
    EXPECT_TRUE(capture.wait_for_sound());
    EXPECT_TRUE(world.get<Transform>(played));
    EXPECT_FALSE(world.get<Transform>(failed));
    EXPECT_TRUE(log.contains("sound file 2 is not Ogg/MP3/WAV"));
    app.update(6);
    EXPECT_FALSE(world.get<Transform>(played));
}

TEST_F(Sounds, RequestsOnOrBelowAnUnheardEntityAreDroppedUnplayedAndLeaveNoRequesterBehind) {
    standin::add_sound_file(data.content(), "step.wav", beep, 1);
    start();
    const Entity staged = world.spawn(Unheard{}, Transform{});
    const Entity limb = world.spawn(ChildOf{staged}, Transform{});
    const Entity heard = world.spawn(PlaySound{.file = 1, .despawn_when_done = true});
    const Entity grandchild = world.spawn(ChildOf{limb}, PlaySound{.file = 1, .despawn_when_done = true});
    const Entity kept = world.spawn(ChildOf{staged}, PlaySound{.file = 1});
    // Covers a request on the unheard entity itself, where the two above sit one and two levels
    // below it.
    world.insert(staged, PlaySound{.file = 1});
    app.update(3);
    std::vector<Entity> playing;
    for (auto [child_of, player] : world.query<const ChildOf, const AudioPlayer>())
        playing.push_back(child_of.parent);
    // Comparing the whole list also shows that the heard request has exactly one sound.
    EXPECT_EQ(playing, std::vector{heard});
    EXPECT_FALSE(world.get<Transform>(grandchild));
    // Without despawn_when_done the requester stays, but its request is removed, so it cannot
    // start playing later.
    for (const Entity entity : {staged, kept}) {
        EXPECT_TRUE(world.get<Transform>(entity));
        EXPECT_FALSE(world.get<PlaySound>(entity));
    }
}

TEST_F(Sounds, AFileHeardBeforePlaysItsCachedClipAfterAsManyFramesWithoutBeingReadAgain) {
    standin::add_sound_file(data.content(), "step.wav", beep, 1);
    start();
    // The frames from a request to the entity of its sound, and the clip that this plays.
    const auto play = [&] {
        const Entity requester = world.spawn(PlaySound{.file = 1, .despawn_when_done = true});
        for (int frames = 1; frames <= 10; ++frames) {
            app.update();
            // The sound of an earlier call may still exist, so only a child of this call's
            // requester counts.
            for (auto [child_of, player] : world.query<const ChildOf, const AudioPlayer>()) {
                if (child_of.parent == requester) return std::pair(frames, player.clip.id());
            }
        }
        return std::pair(0, AssetId{});
    };
    const auto first = play();
    // Two calls that both found nothing would return equal pairs, so the first must be known to
    // have played.
    ASSERT_GT(first.first, 0);
    // Recording starts after the first play, so any id in the list would be a read made for the
    // second.
    world.resource<Install>().storage().start_recording();
    EXPECT_EQ(play(), first);
    EXPECT_EQ(world.resource<Install>().storage().recorded_file_ids(), std::vector<std::uint32_t>{});
}

TEST_F(Sounds, AZoneHasAmbienceAndMusicAtThePlayersVolumesUntilTheListenerGoes) {
    standin::add_music(data.content());
    start();
    std::vector<formats::McnkChunk> chunks(1);
    chunks[0].area_id = standin::area_of(halvoria::course::SiteId::Kristallsee);
    world.edit_resource<TerrainHeights>().insert(world.spawn(Transform{}), std::move(chunks));
    const Entity listener = world.spawn(ZoneAudio{}, Transform::from_xyz(1, 0, 1));

    app.update(6);
    // After 1.5 seconds only the ambience has begun; the music joins during the next ten frames.
    EXPECT_EQ(volumes(), (std::map<SoundCategory, float>{{SoundCategory::Ambience, 0.7f * 0.9f}}));
    app.update(10);
    EXPECT_TRUE(capture.wait_for_sound(0.002f));
    world.edit_resource<AudioSettings>() = {.master = 0.5f, .music = 1.0f, .ambience = 0.0f};
    app.update();
    // The music's 0.45 is master 0.5 times music 1.0 times a remaining factor of 0.9. Ambience at
    // 0 keeps its entity, so it is still listed. One frame is enough for new settings to reach
    // sounds already playing.
    EXPECT_EQ(volumes(),
              (std::map<SoundCategory, float>{{SoundCategory::Music, 0.45f}, {SoundCategory::Ambience, 0.0f}}));
    world.despawn(listener);
    app.update();
    EXPECT_TRUE(volumes().empty());
}

TEST_F(Sounds, TheCaptureHoldsFootstepsAndZoneMusicAndFollowsTheVolumes) {
    standin::add_sounds(data.content());
    standin::add_music(data.content());
    start();
    app.add_plugin<UnitMovementPlugin>().add_plugin<UnitAnimationPlugin>();
    // Every chunk gets the same area, so the running hero does not leave the zone.
    std::vector<formats::McnkChunk> chunks = testing::flat_chunks(0.0f);
    for (formats::McnkChunk& chunk : chunks)
        chunk.area_id = standin::area_of(halvoria::course::SiteId::Kristallsee);
    world.edit_resource<TerrainHeights>().insert(world.spawn(Transform{}), std::move(chunks));
    const Entity hero = world.spawn(Unit{}, FollowGround{}, Transform::from_xyz(1, 0, 1), AudioListener{},
                                    Footsteps{.sound_files = {540121, 540145}});
    world.edit<Unit>(hero)->steer(axis_x, run_gait);

    // Frames of the game pass as fast as the capture fills, so that a stretch of the one can be heard in the other.
    const auto heard_over = [&](float seconds) {
        app.update();
        // Lets sound that was mixed under the old settings drain before the measured stretch
        // begins.
        sleep_for(std::chrono::milliseconds(300));
        const std::size_t from = capture.frames();
        // 1.5 seconds give 6 frames, each followed by a sleep of its own length.
        for (int frame = 0; frame < static_cast<int>(seconds / 0.25f); ++frame) {
            app.update();
            sleep_for(std::chrono::milliseconds(250));
        }
        const auto [left, right] = capture.loudness(from);
        return left + right;
    };
    world.edit_resource<AudioSettings>() = {.master = 1, .music = 0.5f, .ambience = 0, .effects = 0};
    const float muted_steps = heard_over(1.5f);
    world.edit_resource<AudioSettings>().effects = 1;
    const float steps = heard_over(1.5f);
    EXPECT_LT(muted_steps, 0.002f);
    EXPECT_GT(steps, 0.01f);

    // The hero stops and gains ZoneAudio only now, so the footsteps were measured without music
    // and the music is measured without footsteps. Ambience is still 0 from the settings above.
    world.edit<Unit>(hero)->steer(Vec3(0), run_gait);
    world.insert(hero, ZoneAudio{});
    // Music starts later than ambience, so these frames pass before the measuring.
    app.update(10);
    const float music = heard_over(2);
    world.edit_resource<AudioSettings>().music = 0.125f;
    const float soft_music = heard_over(2);
    world.edit_resource<AudioSettings>().master = 0;
    const float silence = heard_over(1);
    EXPECT_GT(music, 0.01f);
    // The setting went from 0.5 to 0.125, a ratio of 0.25. The tolerance accepts 0.15 to 0.35, as
    // the two stretches cover different parts of the music.
    EXPECT_NEAR(soft_music / music, 0.25f, 0.1f) << "a quarter of the music volume";
    EXPECT_LT(silence, 0.002f);
}

} // namespace
} // namespace veldra::render
