/*
 * Drives the systems that measure, show and draw the menu's heroes one call at a time, with
 * made-up pixels in place of a rendered picture. Each test builds a Studio, an App holding heroes
 * 7 and 3. For measuring, a test runs measure() to begin, hands over pixels with deliver() and
 * runs measure() again so that the system reads them; the outcome is read from HeroMeasure,
 * HeroStudio and the HeroFramed component. The tests of showing, veiling and the camera skip that
 * path and write the state they need directly.
 */
#include "showcase/hero_framing.hpp"
#include "showcase/studio_systems.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/node.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

/// A studio picture whose hero covers rows `top` to `bottom` and columns 170 to 369.
Bytes hero_picture(std::uint32_t top = 100, std::uint32_t bottom = 659) {
    // All zero is fully transparent. The loops raise only the fourth byte of a pixel, its alpha,
    // so the hero's outline is carried by alpha alone and its colour stays black.
    Bytes pixels(std::size_t{studio_width} * studio_height * 4, 0);
    // Both bounds are inclusive: the defaults give 659 - 100 + 1 = 560 rows of 200 pixels. A
    // bottom of studio_height or more would write past the end of the buffer.
    for (std::uint32_t row = top; row <= bottom; ++row)
        for (std::uint32_t column = 170; column <= 369; ++column)
            pixels[(row * studio_width + column) * 4 + 3] = 255;
    return pixels;
}

// Hero 7 is spawned before hero 3, so spawn order and number order differ and a test can tell
// which of the two decides who is measured first.
struct Studio {
    App app;
    Entity first;
    Entity second;

    explicit Studio(DrawMode draw = DrawMode::On) : app({.fixed_step = 1.0 / 60.0, .draw = draw}) {
        app.init_state(Phase::Title).add_plugin<AssetPlugin<Image>>();
        app.init_resource<ShownHero, HeroPreview, HeroSpin, HeroMeasure, RaceChoice>();
        app.world().insert_resource(HeroStudio{});
        first = app.world().spawn(HeroModel{7}, HeroReady{2.0f, 1.0f}, Transform{}, Visibility::Hidden);
        second = app.world().spawn(HeroModel{3}, HeroReady{1.0f, 0.5f}, Transform{}, Visibility::Hidden);
    }

    // The system is in no schedule here: app.update() only moves the app on, and measuring happens
    // exactly where a test asks for it.
    void measure() { app.world().run(measure_hero_picture); }
    /// Frames of game time, each measured, as in the menu's phases.
    void measure_for(float seconds) {
        // With the fixed step of 1/60 s, 60 updates make a second: 11.0f gives 660 rounds. The
        // cast drops any part of a frame.
        for (int frame = 0; frame < int(seconds * 60.0f); ++frame) {
            app.update();
            measure();
        }
    }
    HeroMeasure& state() { return app.world().edit_resource<HeroMeasure>(); }
    // The picture is tagged with the hero it was taken of and is judged at the next measure(), not
    // here. The read-back is dereferenced unchecked; every test runs measure() before its first
    // deliver().
    void deliver(std::size_t hero, std::uint32_t top = 100, std::uint32_t bottom = 659) {
        state().readback->put({hero, hero_picture(top, bottom)});
    }
    bool framed(Entity hero) { return app.world().get<HeroFramed>(hero) != nullptr; }
};

TEST(HeroStudio, MeasuresTheLowestHeroFirstUntilTwoReadbacksAgree) {
    Studio studio;
    studio.measure();
    ASSERT_EQ(studio.state().on(), 3u);

    // A read-back meant for another hero counts for nothing.
    studio.deliver(7);
    studio.measure();
    EXPECT_FALSE(studio.state().last_outline);
    studio.deliver(3);
    studio.measure();
    ASSERT_TRUE(studio.state().last_outline);
    // One outline is not enough. It is kept in last_outline, and the hero is framed only when the
    // next one agrees with it.
    EXPECT_FALSE(studio.app.world().get<HeroFramed>(studio.second));
    studio.deliver(3);
    studio.measure();

    const HeroFramed* framed = studio.app.world().get<HeroFramed>(studio.second);
    ASSERT_TRUE(framed);
    EXPECT_FALSE(studio.state().measuring);
    const HeroStudio& pictures = studio.app.world().resource<HeroStudio>();
    ASSERT_TRUE(pictures.pictures[3]);
    EXPECT_EQ(studio.app.world().resource<Assets<Image>>().get(pictures.pictures[3])->width, 235u);

    // Finishing hero 3 and starting hero 7 take two passes: measuring was false after the last
    // one, and this pass picks the next hero.
    studio.measure();
    EXPECT_EQ(studio.state().on(), 7u) << "the next hero follows";
}

TEST(HeroStudio, KeepsTheStageForTheChosenHeroWhileThePageShowsIt) {
    Studio studio;
    World& world = studio.app.world();
    world.edit_resource<HeroStudio>().target = world.edit_resource<Assets<Image>>().add(Image::render_target(4, 4));
    studio.measure();
    ASSERT_EQ(studio.state().on(), 3u) << "the lowest first while no page shows the studio";
    // The player opens a page that shows hero 7.
    world.edit_resource<RaceChoice>().hero = 7;
    // What makes this a page showing the studio is an ImageNode with the same image handle as
    // HeroStudio::target, on a node that is laid out as visible.
    const Entity stage =
        world.spawn(ImageNode{.image = world.resource<HeroStudio>().target}, ComputedNode{.visible = true});
    studio.measure();
    ASSERT_EQ(studio.state().on(), 7u) << "the page's hero takes the stage at once";
    studio.deliver(7);
    studio.measure();
    studio.deliver(7);
    studio.measure();
    ASSERT_TRUE(studio.framed(studio.first));

    // Hero 3 waits while the player looks at hero 7 ...
    studio.measure();
    // Hero 3 still has no HeroFramed, so the idle state comes from the visible page and not from a
    // lack of work.
    EXPECT_FALSE(studio.state().measuring);
    // ... until a window covers the page, or the page goes.
    world.insert_resource(menu::MenuPicker(menu::MenuPicker::Hero));
    studio.measure();
    EXPECT_EQ(studio.state().on(), 3u);
    // Ends the measurement begun under the picker by hand, so that the second case, a hidden page
    // with no picker open, has to start hero 3 by itself.
    studio.state().measuring = false;
    world.insert_resource(menu::MenuPicker(menu::MenuPicker::None));
    world.edit<ComputedNode>(stage)->visible = false;
    studio.measure();
    EXPECT_EQ(studio.state().on(), 3u);
}

TEST(HeroStudio, AHeroCutOffByThePicturesEdgeIsNamedOnce) {
    Studio studio;
    // Created before the first pass so that it catches whatever the measuring logs from then on.
    const LogCapture log;
    studio.measure();
    // A top of 0 puts the hero on the picture's first row. The same picture is delivered twice, as
    // two agreeing outlines are needed, yet the list compared below holds a single complaint.
    studio.deliver(3, 0);
    studio.measure();
    studio.deliver(3, 0);
    studio.measure();
    EXPECT_EQ(log.complaints(), std::vector<std::string>{"hero picture touches its edge: the hero may be framed too "
                                                         "tight (hero 3, Blutelfe)"});
}

TEST(HeroStudio, FramesFromTheSizeWhenThePictureNeverSettles) {
    Studio studio;
    studio.measure();
    // No read-back ever arrives, as when nothing is drawn.
    studio.measure_for(11.0f);
    const HeroFramed* framed = studio.app.world().get<HeroFramed>(studio.second);
    ASSERT_TRUE(framed);
    EXPECT_NEAR(framed->frame_height, 2.6f, 1e-5f);
    EXPECT_NEAR(framed->centre_y, 1.196f, 1e-5f);
    EXPECT_FALSE(studio.app.world().resource<HeroStudio>().pictures[3]);

    // Not one outline in a whole wait: the studio shows nothing, so the next hero does not wait in vain as well.
    studio.measure();
    // A single pass is enough for hero 7, with no second wait of its own. This depends on no
    // outline having been seen at all; outlines that merely disagree leave the next hero to be
    // measured normally.
    EXPECT_TRUE(studio.framed(studio.first));
    EXPECT_FALSE(studio.state().measuring);
}

TEST(HeroStudio, TimeAwayFromTheMenuIsNoPartOfAHerosWait) {
    Studio studio;
    studio.measure();
    studio.measure_for(5.0f);
    // A race of a minute: game time runs on, but the measuring does not run and the studio draws nothing.
    studio.app.update(60 * 60);
    studio.deliver(3);
    studio.measure();
    EXPECT_FALSE(studio.framed(studio.second)) << "the wait goes on where it stood";
    studio.deliver(3);
    studio.measure();
    ASSERT_TRUE(studio.framed(studio.second));
    // Framing by size leaves no portrait, so a stored picture proves which of the two ways was
    // taken.
    EXPECT_TRUE(studio.app.world().resource<HeroStudio>().pictures[3]) << "framed from its picture, with a portrait";
}

TEST(HeroStudio, AHeroWhosePictureOnlyWaversLeavesTheNextToBeMeasured) {
    Studio studio;
    studio.measure();
    // The hero is 560 rows high with a bottom of 659 and 461 rows with 560. As the two alternate,
    // no outline matches the one just before it, although every second one is the same.
    for (const std::uint32_t bottom : {659u, 560u, 659u, 560u}) {
        studio.deliver(3, 100, bottom);
        studio.measure();
    }
    EXPECT_FALSE(studio.framed(studio.second)) << "outlines of another height never agree";
    studio.measure_for(11.0f);
    ASSERT_TRUE(studio.framed(studio.second));
    studio.measure();
    EXPECT_EQ(studio.state().on(), 7u);
    // Pictures did arrive during hero 3's wait, so hero 7 is given its own measurement instead of
    // being framed from its size in the same pass.
    EXPECT_FALSE(studio.framed(studio.first));
}

// With drawing off no picture can come, so one pass frames both heroes without waiting and without
// setting measuring.
TEST(HeroStudio, FramesEveryHeroFromItsSizeAtOnceWhenNothingIsDrawn) {
    Studio studio(DrawMode::Off);
    studio.measure();
    EXPECT_TRUE(studio.framed(studio.first));
    EXPECT_TRUE(studio.framed(studio.second));
    EXPECT_FALSE(studio.state().measuring) << "the studio camera is never switched on for it";
}

TEST(HeroStudio, ShowsTheChosenHeroOnlyOnceFramed) {
    Studio studio;
    World& world = studio.app.world();
    const auto show = [&] { world.run(show_hero); };
    world.edit_resource<RaceChoice>().hero = 7 + 29;
    show();
    EXPECT_EQ(world.resource<ShownHero>().hero, std::nullopt) << "nobody is framed yet";

    // show_hero asks for the HeroFramed component, not for how it came about, so inserting it by
    // hand replaces a whole measurement.
    world.insert(studio.second, HeroFramed{3.0f, 1.4f, 0.0f});
    world.edit_resource<RaceChoice>().hero = 3;
    show();
    EXPECT_EQ(world.resource<ShownHero>().hero, 3u);
    EXPECT_EQ(*world.get<Visibility>(studio.second), Visibility::Inherited);

    // The preview wins, but an unframed one leaves the hero on stage.
    world.edit_resource<HeroPreview>().hero = 7;
    show();
    // The preview names hero 7, which has no HeroFramed yet. The stage keeps hero 3 rather than
    // going empty, and switches once the component is there.
    EXPECT_EQ(world.resource<ShownHero>().hero, 3u);
    world.insert(studio.first, HeroFramed{3.0f, 1.4f, 0.0f});
    show();
    EXPECT_EQ(world.resource<ShownHero>().hero, 7u);
    EXPECT_EQ(*world.get<Visibility>(studio.second), Visibility::Hidden);

    // A hero being measured is shown whatever the player points at.
    world.edit_resource<HeroMeasure>().measuring = true;
    world.edit_resource<HeroMeasure>().hero = 3;
    show();
    EXPECT_EQ(world.resource<ShownHero>().hero, 3u);
    EXPECT_NEAR(world.get<Transform>(studio.second)->rotation.y, rotation_y(3.4915926f).y, 1e-6f);
}

TEST(HeroStudio, MenuPicturesStayClearWhileAnotherHeroIsMeasured) {
    Studio studio;
    World& world = studio.app.world();
    world.edit_resource<HeroStudio>().target = world.edit_resource<Assets<Image>>().add(Image::render_target(4, 4));
    const Entity stage = world.spawn(ImageNode{.image = world.resource<HeroStudio>().target});
    const Entity other = world.spawn(ImageNode{});
    // Runs both systems in this order and returns the tint that the stage is left with, so each
    // check sees the result of one whole pass.
    const auto show = [&] {
        world.run(show_hero);
        world.run(veil_studio_picture);
        return world.get<ImageNode>(stage)->tint;
    };
    // Only hero 7 is framed. Hero 3 stays without HeroFramed throughout, because being measured is
    // what puts it on stage.
    world.insert(studio.first, HeroFramed{3.0f, 1.4f, 0.0f});
    world.edit_resource<RaceChoice>().hero = 7;
    EXPECT_EQ(show(), Color::white);

    // The studio has to show hero 3 while it measures it, but the menu names hero 7.
    world.edit_resource<HeroMeasure>().measuring = true;
    world.edit_resource<HeroMeasure>().hero = 3;
    EXPECT_EQ(show(), Color::transparent);
    EXPECT_EQ(world.get<ImageNode>(other)->tint, Color::white) << "other pictures are not the studio's";
    // Pointing at the hero being measured shows it, in its measuring pose.
    world.edit_resource<HeroPreview>().hero = 3;
    EXPECT_EQ(show(), Color::white);
    world.edit_resource<HeroPreview>().hero.reset();
    EXPECT_EQ(show(), Color::transparent);

    world.edit_resource<HeroMeasure>().measuring = false;
    EXPECT_EQ(show(), Color::white);
    EXPECT_EQ(world.resource<ShownHero>().hero, 7u);
}

TEST(HeroStudio, CameraDrawsInTheTitleOrWhileMeasuringDuringLoading) {
    struct Case {
        Phase phase;
        bool measuring;
        bool active;
        /// Its pipelines are let go only through the race, and come back as its results show.
        bool resting;
    };
    // In Title the camera is active either way, in Loading it follows measuring, and in the other
    // phases it stays off even while measuring is set. Only Countdown and Racing rest the
    // pipelines.
    constexpr Case cases[] = {
        {Phase::Title, false, true, false},    {Phase::Title, true, true, false},
        {Phase::Loading, false, false, false}, {Phase::Loading, true, true, false},
        {Phase::Countdown, true, false, true}, {Phase::Racing, true, false, true},
        {Phase::Results, true, false, false},  {Phase::Editor, true, false, false},
        {Phase::Racing, false, false, true},
    };
    for (const Case& test : cases) {
        Studio studio;
        World& world = studio.app.world();
        // Both flags start as the opposite of what is expected, so a case passes only if
        // toggle_hero_camera really writes them.
        const Entity camera =
            world.spawn(Camera{.is_active = !test.active}, RestsPipelines{!test.resting}, HeroCamera{});
        // NextState only asks for the phase; the update after it carries out the change, so it
        // must come before the system runs.
        world.edit_resource<NextState<Phase>>().set(test.phase);
        studio.app.update();
        world.edit_resource<HeroMeasure>().measuring = test.measuring;
        world.run(toggle_hero_camera);
        EXPECT_EQ(world.get<Camera>(camera)->is_active, test.active)
            << enum_name(test.phase) << (test.measuring ? " while measuring" : "");
        EXPECT_EQ(world.get<RestsPipelines>(camera)->resting, test.resting) << enum_name(test.phase);
    }
}

} // namespace
} // namespace halvoria
