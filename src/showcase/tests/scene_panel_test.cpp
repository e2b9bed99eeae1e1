/*
 * Checks the menu panel that plays a short clip for each mode, with a title, a caption and two
 * clock lines. Clips are JPEG frames whose red channel encodes their index, so the picture on the
 * poster can be traced back to a frame. The fixture keeps one world: choose() sets the mode,
 * play() or play_on() advances GameClock and runs the systems, and the helpers read back the
 * poster's pixels, the shown handle and the texts.
 */
#include "shell/tests/language_scope.hpp"
#include "showcase/clip_frames.hpp"
#include "showcase/scene_panel.hpp"
#include "veldra-engine/render/image.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

/// A clip frame of one colour, its red channel telling which frame it is.
Bytes frame_of(std::size_t index, UVec2 size = clip_frame_size) {
    Bytes pixels(std::size_t(size.x) * size.y * 4);
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        // Frame 15 has red 30. The index must stay below 128, or the doubled value wraps round in
        // the byte; the longest clip here ends at 119, red 238.
        pixels[at] = std::uint8_t(index * 2);
        pixels[at + 1] = 40;
        pixels[at + 2] = 90;
        pixels[at + 3] = 255;
    }
    // JPEG is lossy, which is why the tests allow the red value to be off by up to 3.
    return *encode_jpeg(pixels, size.x, size.y);
}

std::vector<Bytes> clip(std::size_t count) {
    std::vector<Bytes> frames;
    frames.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        frames.push_back(frame_of(index));
    return frames;
}

class ScenePanel : public testing::Test {
protected:
    ScenePanel() {
        world.init_resource<RaceChoice>();
        world.init_resource<profile::Profile>();
        world.init_resource<Assets<Image>>();
        TitleClips clips;
        clips.poster = world.edit_resource<Assets<Image>>().add(Image::filled(384, 208, Color::black));
        clips.capture_target = world.edit_resource<Assets<Image>>().add(Image::render_target(768, 416));
        // The clips must be in the world before the stage is spawned, since spawn_hero_stage is
        // handed a pointer to them.
        world.insert_resource(std::move(clips));
        world.run([&](Commands commands) {
            panel = commands.spawn().id();
            spawn_hero_stage(commands, panel, &world.resource<TitleClips>());
        });
    }

    TitleClips& clips() { return world.edit_resource<TitleClips>(); }
    void choose(Mode mode) { world.edit_resource<RaceChoice>().mode = mode; }

    /// Runs both systems for `frames` frames of `seconds` each.
    void play(int frames, double seconds = 0.25) {
        for (int frame = 0; frame < frames; ++frame) {
            world.edit_resource<GameClock>().advance(seconds);
            world.run(play_scene_picture);
            world.run(write_scene_texts);
        }
    }

    /// As `play`, but keeping the system's state from frame to frame as a schedule does, with the tasks that a frame
    /// starts finished by its end.
    void play_on(int frames, double seconds) {
        for (int frame = 0; frame < frames; ++frame) {
            world.edit_resource<GameClock>().advance(seconds);
            const tasks::LockstepFrame lockstep;
            player.run(world, ecs::Role::System);
        }
    }

    Handle<Image> shown() { return world.query<const ImageNode, With<ScenePicture>>().single()->image; }

    int poster_red() {
        // The pixel's channel runs from 0 to 1, so it is scaled back to a byte. The frames have
        // one colour, so one pixel stands for the whole picture.
        return int(std::lround(world.resource<Assets<Image>>().get(clips().poster)->pixel(10, 10).r * 255.0f));
    }

    // The marker is passed only for its type, which selects the text; with several matches the
    // first one spawned is taken.
    std::string text_of(auto marker) {
        using Marker = decltype(marker);
        auto [text] = world.query<const Text, With<Marker>>().in_spawn_order().front();
        return text.value;
    }

    std::vector<std::string> clock_lines() {
        std::vector<std::string> lines;
        for (auto [text] : world.query<const Text, With<SceneTimes>>().in_spawn_order())
            lines.push_back(text.value);
        return lines;
    }

    /// The room under each clock line, in pixels.
    std::vector<Length> clock_room() {
        std::vector<Length> room;
        for (auto [style] : world.query<const Style, With<SceneTimes>>().in_spawn_order())
            room.push_back(style.margin.bottom);
        return room;
    }

    App app;
    // Refers into app and so has to be declared after it, as members are initialised in the order
    // of their declaration.
    World& world = app.world();
    Entity panel;
    ecs::System player{play_scene_picture};
};

TEST_F(ScenePanel, PlaysTheModesClipInALoopAtFifteenFramesASecond) {
    choose(Mode::Solo);
    clips().slots[2] = clip(120);
    play(1);  // the clip starts
    play(36); // 9 s
    // The frame that starts the clip adds no time of its own: only the 9 s after it count, at 15
    // frames a second. With its 0.25 s included the clip would be at frame 18.
    EXPECT_EQ(clips().display.frame, 15u) << "135 mod 120";
    EXPECT_NEAR(poster_red(), 30, 3) << "the poster holds frame 15";
    EXPECT_EQ(shown(), clips().poster);

    EXPECT_EQ(clip_frame_at(0.0f, 120), 0u);
    EXPECT_EQ(clip_frame_at(7.99f, 120), 119u);
    EXPECT_EQ(clip_frame_at(1.0f, 0), 0u) << "no frames, no division";
}

TEST_F(ScenePanel, EveryFrameShowsThePictureOfThePlaybackClockWhileTheNextIsDecodedAhead) {
    choose(Mode::Solo);
    clips().slots[2] = clip(40);
    // Frames of a fast machine, now and then one that takes longer than a clip frame, so that the frame decoded ahead
    // is not always the one that comes.
    for (int frame = 0; frame < 120; ++frame) {
        // A step of 1/60 s is a quarter of a clip frame, one of 0.2 s skips ahead by three.
        // Together they last about 5.1 s, so the 40 frames also wrap round once.
        play_on(1, frame % 7 == 6 ? 0.2 : 1.0 / 60);
        ASSERT_NEAR(poster_red(), 2 * int(clips().display.frame), 3) << "at frame " << frame;
    }
}

TEST_F(ScenePanel, SwitchingModesRestartsTheClipOnlyWhenAnotherClipWasShown) {
    const LanguageScope speaking(Language::English);
    // Endlos plays slot 1 and Solo slot 2. With Endlos filmed, its clip replaces Solo's and Solo
    // starts afresh; without it, nothing else was played and Solo goes on.
    for (const bool endless_filmed : {true, false}) {
        SCOPED_TRACE(endless_filmed);
        clips().display = {};
        clips().slots[1] = endless_filmed ? clip(20) : std::vector<Bytes>{};
        clips().slots[2] = clip(60);
        choose(Mode::Solo);
        play(1);
        play(8); // 2 s, frame 30
        choose(Mode::Endlos);
        play(1);
        choose(Mode::Solo);
        play(1, 0.3);
        if (endless_filmed) {
            EXPECT_EQ(clips().display.frame, 0u);
            EXPECT_NEAR(poster_red(), 0, 3);
            EXPECT_EQ(clock_lines().front(), "YOU  01:36.0");
        } else {
            // 2 s before the switch and 0.3 s after it give 34.5, cut to frame 34. The 0.25 s
            // spent in Endlos is not counted, or the frame would be 38.
            EXPECT_EQ(clips().display.frame, 34u) << "2.3 s of playback";
            EXPECT_EQ(clock_lines().front(), "YOU  01:38.3");
        }
    }
}

TEST_F(ScenePanel, ShowsTheLiveTakeOnlyForTheModeBeingFilmedWhileItsClipIsMissing) {
    // Slot 1 belongs to Endlos, so only that mode may show the capture target; the others keep the
    // poster.
    clips().take = TitleClips::Take{.slot = 1};
    const struct {
        Mode mode;
        bool live;
    } cases[] = {{Mode::Endlos, true}, {Mode::Solo, false}, {Mode::Wochenturm, false}, {Mode::Wettkampf, false}};
    for (const auto& c : cases) {
        choose(c.mode);
        play(1);
        EXPECT_EQ(shown(), c.live ? clips().capture_target : clips().poster) << int(c.mode);
    }
    // The take is still set at this point, so the check shows that a finished clip goes before it.
    clips().slots[1] = clip(3);
    choose(Mode::Endlos);
    play(1);
    EXPECT_EQ(shown(), clips().poster) << "the filmed clip plays, not the take";
}

TEST_F(ScenePanel, AFrameThatIsNoClipFrameLeavesThePictureButPlaysOn) {
    choose(Mode::Wettkampf);
    // The second entry is no JPEG at all; the third decodes, but to 200 by 100 pixels. Had it been
    // copied, the poster's red would be about 100.
    clips().slots[0] = {frame_of(10), Bytes{1, 2, 3}, frame_of(50, {200, 100})};
    play(1, 0.01);
    ASSERT_NEAR(poster_red(), 20, 3);
    // 0.1 s is 1.5 clip frames, so frame 1 is due; the 0.05 s after it makes 0.15 s, or 2.25, so
    // frame 2. The index moves on while the poster keeps the last good frame, red 20.
    play(1, 0.1); // frame 1: no picture at all
    EXPECT_EQ(clips().display.frame, 1u);
    EXPECT_NEAR(poster_red(), 20, 3);
    play(1, 0.05); // frame 2: the wrong size
    EXPECT_EQ(clips().display.frame, 2u);
    EXPECT_NEAR(poster_red(), 20, 3);
}

TEST_F(ScenePanel, SoloStagesARaceAgainstTheBestTime) {
    const LanguageScope speaking(Language::English);
    choose(Mode::Solo);
    play(1);
    EXPECT_EQ(text_of(SceneTitle{}), "HOW IT WORKS  \u00b7  Solo");
    EXPECT_EQ(text_of(SceneCaption{}), "You against the ghost of your best time.");
    EXPECT_EQ(clock_lines(), (std::vector<std::string>{"YOU  01:36.0", "GHOST  04:47.4"})) << "no best time yet";
    EXPECT_EQ(clock_room(), (std::vector<Length>{scene_time_room, scene_time_room}));

    world.edit_resource<profile::Profile>().best_times["Solo-Fennhalde"] = 59.96f;
    play(1);
    // 59.96 becomes 60.0 when rounded to tenths and then splits into 1 minute and 0 seconds.
    // Splitting first would give 00:60.0.
    EXPECT_EQ(clock_lines().back(), "GHOST  01:00.0") << "rounded before the minutes are split";
}

TEST_F(ScenePanel, OtherModesHaveTheirCaptionAndNoClock) {
    {
        const LanguageScope speaking(Language::English);
        choose(Mode::Wettkampf);
        play(1);
        EXPECT_EQ(text_of(SceneTitle{}), "HOW IT WORKS  \u00b7  Competitive");
        choose(Mode::Wochenturm);
        play(1);
        EXPECT_EQ(text_of(SceneCaption{}), "A new tower every week, in a different place.");
        // Both lines still exist as entities in a mode without a clock. They are emptied and their
        // margin is set to 0, so they must not be counted to find out whether a clock is shown.
        EXPECT_EQ(clock_lines(), (std::vector<std::string>{"", ""}));
        EXPECT_EQ(clock_room(), (std::vector<Length>{0.0f, 0.0f})) << "no empty strip under the caption";
    }
    const LanguageScope speaking(Language::German);
    // The mode has not changed since the last frame, so the title has to follow the language by
    // itself.
    play(1);
    EXPECT_EQ(text_of(SceneTitle{}), "SO L\u00c4UFT ES  \u00b7  Wochenturm");
}

} // namespace
} // namespace halvoria
