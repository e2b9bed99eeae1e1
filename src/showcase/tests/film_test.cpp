/*
 * Runs the title film frame by frame without a graphics device, from the wish for a course to the
 * finished clips. `FilmApp` builds the world the film's systems need, and each test then plays the
 * parts around it: `build` puts up a course, `take_within` waits for a take, and `finish_take`
 * hands over captures until the take ends. A take starts once its course has stood still for two
 * seconds, and the takes, the cache and the cameras meet in the `TitleClips` resource. Environment
 * variables are read while the app runs, so a test sets its own after making the `FilmApp` and
 * before the first update.
 */
#include "base/shot_target.hpp"
#include "course/course.hpp"
#include "course/course_entities.hpp"
#include "showcase/clip_file.hpp"
#include "showcase/clip_frames.hpp"
#include "showcase/film_systems.hpp"
#include "showcase/title_actors.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/model_request.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

course::Course course_on(course::SiteId site) {
    course::Course course;
    course.site = site;
    for (int i = 0; i < 40; ++i)
        course.route.push_back({.position = Vec3(static_cast<float>(i), static_cast<float>(i), 0.0f)});
    return course;
}

/// The film of a run that draws only captures, on game data that keep a cache, with the cache in a folder of its
/// own. No device draws them: captures are handed in by the test, as the screenshots would.
struct FilmApp {
    // One update is a sixtieth of a second, so the tests count time in updates.
    explicit FilmApp(bool with_cache = true, DrawMode draw = DrawMode::Captures) : app(RunMode{1.0 / 60, draw}) {
        app.init_state(Phase::Loading).add_plugin<AssetPlugin<Image>>();
        // `cache()` looks the folder up through this resource, so it has to be in the world before
        // the line below clears the folder.
        app.insert_resource(render::Install{.texture_cache = with_cache ? std::optional(home.path()) : std::nullopt});
        // The per-user folder is worked out once a process, so every test's clips would meet in the first one's.
        if (with_cache) (void)remove_folder(cache());
        app.insert_resource(combat::AbilityList{});
        app.insert_resource(RaceChoice{});
        app.insert_resource(course::WantedCourse{});
        app.insert_resource(course::CoursesAhead{});
        app.insert_resource(race::RaceClock{});
        app.insert_resource(race::Aggression{});
        app.add(Startup, group(create_title_clips));
        app.add(Update, group(film_title_clips).run_if(menu_phases()));
        app.add(OnExit(Phase::Title), group(clear_title_actors, restore_world_camera));
        camera = world.spawn(Camera{}, render::OrbitCamera{});
    }

    /// The clips are created and the cache is read in the first frame.
    const TitleClips& start() {
        app.update();
        return clips();
    }

    /// The course stands, built from the site's level.
    void build(course::SiteId site) {
        world.insert_resource(course_on(site));
        world.insert_resource(course::BuiltFrom::level(site));
        // A piece whose model has failed counts as finished, so it does not hold up the take as
        // one still loading would.
        world.spawn(course::CoursePiece{}, render::ModelFailed{});
    }

    const TitleClips& clips() { return world.resource<TitleClips>(); }

    /// Runs frames until a take runs or `seconds` have passed.
    bool take_within(float seconds) {
        // Three seconds are 180 updates, enough for the two seconds of standing still. It stops in
        // the very update that starts the take, before the next one has run.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            app.update();
            if (clips().take) return true;
        }
        return false;
    }

    /// Hands the running take `count` captures of the capture size and one of another, then runs it to its end.
    void finish_take(std::size_t count) {
        // Keeps its own share of the frames, because the take that holds them is gone once the
        // loop below has ended it.
        const auto frames = clips().take->frames;
        // Far too short for a picture, this capture must not count towards the clip, so `count`
        // alone decides whether the take is kept.
        frames->add_capture(Bytes(10));
        for (std::size_t i = 0; i < count; ++i)
            frames->add_capture(Bytes(std::size_t{default_capture_size.x} * default_capture_size.y * 4,
                                      static_cast<std::uint8_t>(20 * i)));
        // The limit of 30 seconds only keeps a take that never ends from hanging the test.
        for (int frame = 0; frame < 60 * 30 && clips().take; ++frame)
            app.update();
    }

    std::size_t racers() { return world.query<Entity, WithAny<Actor, Backdrop>>().count(); }

    // Throws when there is no cache folder, so it is for films made with a cache.
    Path cache() { return clip_cache_dir(&world.resource<render::Install>()).value(); }

    // The order of these members matters. The folder must exist before a variable can name it, and
    // the variables must be set before the app is made. Destruction runs the other way round, so
    // the app goes first, while its folder and settings still stand.
    const TempFolder home;
    const ScopedEnv data_here{"XDG_DATA_HOME", path_text(home.path())};
    const ScopedEnv no_size{"HALVORIA_FILM_SIZE", std::nullopt};
    const ScopedEnv no_stills{"HALVORIA_FILM_STILLS", std::nullopt};
    const ScopedEnv no_dump{"HALVORIA_FILM_DUMP", std::nullopt};
    const ScopedEnv filming{"HALVORIA_NO_FILM", std::nullopt};
    App app;
    World& world = app.world();
    Entity camera;
};

TEST(Film, ThreeClipsInTheCacheNeedNoTake) {
    const LogCapture log;
    FilmApp film;
    const Path cache = film.cache();
    ASSERT_TRUE(create_folders(cache));
    for (std::size_t slot = 0; slot < 3; ++slot)
        ASSERT_TRUE(replace_file(cache / clip_file_name(slot), write_clip({{1, 2}, {3}})));
    // Takes race with an aggression of 3. With the clips complete the film has to bring it back to
    // 1, so the test starts from the raised value.
    film.world.edit_resource<race::Aggression>().value = 3.0f;
    film.build(course::SiteId::Kristallsee);
    // Four seconds are twice the wait for a standing course, so a film that still wanted a take
    // would have begun one.
    EXPECT_FALSE(film.take_within(4.0f));
    EXPECT_TRUE(film.clips().done);
    EXPECT_EQ(film.clips().slots[1], (std::vector<Bytes>{{1, 2}, {3}}));
    EXPECT_EQ(film.world.resource<race::Aggression>().value, 1.0f);
    EXPECT_TRUE(log.contains("title clips from"));
}

TEST(Film, AFirstStartAsksForItsFirstTakesCourseInItsFirstFrame) {
    FilmApp film;
    film.start();
    EXPECT_EQ(film.world.resource<course::WantedCourse>().request,
              course::BuiltFrom::level(course::SiteId::Kristallsee));
}

TEST(Film, ACachedClipBringsItsPosterAndTheMissingOnesAreFilmed) {
    FilmApp film;
    ASSERT_TRUE(create_folders(film.cache()));
    // The frame is 16 x 8 and not the size of a clip frame, so the poster's width below shows that
    // it came from the cached clip.
    const auto frame = encode_jpeg(Bytes(16 * 8 * 4, 200), 16, 8);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(replace_file(film.cache() / clip_file_name(0), write_clip({*frame, *frame, *frame})));
    film.app.update(3);
    EXPECT_EQ(film.clips().slots[0].size(), 3u);
    EXPECT_FALSE(film.clips().done);
    const Image* poster = film.world.resource<Assets<Image>>().get(film.clips().poster);
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->width, 16u);
    EXPECT_NEAR(poster->pixels[0], 200, 3);
    EXPECT_EQ(film.world.resource<course::WantedCourse>().request,
              course::BuiltFrom::level(course::SiteId::Himmelsleiter))
        << "the first clip that is missing";
}

TEST(Film, SwitchedOffOrUndrawnItFilmsNothingAndHandsTheCamerasBack) {
    struct Case {
        const char* name;
        std::optional<std::string> no_film;
        DrawMode draw;
    };
    for (const auto& [name, no_film, draw] :
         {Case{"HALVORIA_NO_FILM", "1", DrawMode::Captures}, Case{"VELDRA_DRAW=off", std::nullopt, DrawMode::Off}}) {
        SCOPED_TRACE(name);
        FilmApp film(true, draw);
        // `FilmApp` clears this variable itself, so the switch must be set after the film is made,
        // and before `start()` runs the first frame.
        const ScopedEnv switch_off("HALVORIA_NO_FILM", no_film);
        // The right side of an assignment is evaluated first, so the first frame has run and the
        // target exists before the camera is looked up.
        film.world.edit<Camera>(film.camera)->target = film.start().capture_target;
        film.build(course::SiteId::Kristallsee);
        EXPECT_FALSE(film.take_within(4.0f));
        EXPECT_TRUE(film.clips().done);
        EXPECT_FALSE(film.clips().slots[0].size());
        EXPECT_FALSE(film.world.get<Camera>(film.camera)->target) << "the window again";
    }
}

TEST(Film, WithoutItsCaptureTargetTheFilmLeavesTheCamerasWhereTheyDraw) {
    FilmApp film(true, DrawMode::Off);
    film.start();
    // A race lets the capture target go once the clips are done.
    film.world.edit_resource<TitleClips>().capture_target = Handle<Image>{};
    const Handle<Image> shot = film.world.edit_resource<Assets<Image>>().add(Image::render_target(8, 8));
    film.world.insert_resource(ShotTarget{shot});
    film.app.update(3);
    // The camera began without a target, so one found here would mean that the film had sent it to
    // the shot target.
    EXPECT_FALSE(film.world.get<Camera>(film.camera)->target) << "the window still";
}

TEST(Film, ATakeWaitsForItsCourseToStandStill) {
    FilmApp film;
    film.app.update(10);
    EXPECT_EQ(film.world.resource<course::WantedCourse>().request,
              course::BuiltFrom::level(course::SiteId::Kristallsee))
        << "the competition's course is asked for first";
    film.build(course::SiteId::Kristallsee);
    // One second of standing still has passed when the mesh arrives. Without a restart the take
    // would begin after one more second, well inside the 1.9 that follow.
    film.app.update(60);
    film.world.spawn(MeshInstance{});
    EXPECT_FALSE(film.take_within(1.9f)) << "a new mesh restarts the two seconds";
    ASSERT_TRUE(film.take_within(0.5f));
    EXPECT_EQ(film.clips().take->slot, 0u);
    // The take begins in one update, and its racers and the camera's new target are looked for
    // after the next.
    film.app.update();
    EXPECT_EQ((film.world.query<Entity, With<Backdrop, StartAt>>().count()), 6u);
    EXPECT_EQ(film.world.get<Camera>(film.camera)->target, film.clips().capture_target);
}

TEST(Film, TheEndlessCourseStandingFirstIsFilmedFirst) {
    FilmApp film;
    film.build(course::SiteId::Himmelsleiter);
    ASSERT_TRUE(film.take_within(3.0f));
    // The order of the slots gives way to the course that already stands, which saves building
    // another one first.
    EXPECT_EQ(film.clips().take->slot, 1u);
    film.app.update();
    EXPECT_EQ((film.world.query<Entity, With<Actor, StartAt>>().count()), 1u);
}

TEST(Film, TakesOfSevenFramesAreFilmedAgainAndEightAreKept) {
    FilmApp film;
    film.build(course::SiteId::Kristallsee);
    ASSERT_TRUE(film.take_within(3.0f));
    // Eight captures arrive, but one has the wrong size. The seven that are left are one too few,
    // so the slot stays empty and its turn comes again.
    film.finish_take(7);
    EXPECT_TRUE(film.clips().slots[0].empty());
    EXPECT_EQ(film.racers(), 0u) << "the take's racers go with it";

    ASSERT_TRUE(film.take_within(3.0f));
    EXPECT_EQ(film.clips().take->slot, 0u) << "filmed again";
    film.app.update();
    EXPECT_EQ(film.world.resource<race::Aggression>().value, 3.0f);
    EXPECT_EQ(film.world.resource<race::RaceClock>().elapsed, 100.0f);
    film.finish_take(8);
    ASSERT_EQ(film.clips().slots[0].size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const auto frame = decode_clip_frame(film.clips().slots[0][i]);
        ASSERT_TRUE(frame);
        // Capture i was filled with the value 20 * i, so the brightness tells which capture a
        // frame came from. The 3 allows for the loss in JPEG.
        EXPECT_NEAR(frame->pixels[0], 20 * i, 3) << "in capture order";
    }
    const Image* poster = film.world.resource<Assets<Image>>().get(film.clips().poster);
    ASSERT_TRUE(poster);
    // The middle of eight frames is index 4, and 20 * 4 = 80.
    EXPECT_NEAR(poster->pixels[0], 80, 3) << "the middle frame";
}

TEST(Film, AllThreeClipsAreKeptInTheCache) {
    using course::BuiltFrom;
    using course::SiteId;
    // While one course is filmed, the course of another site that still waits for its take is built.
    const std::vector<BuiltFrom> ahead[] = {
        {BuiltFrom::level(SiteId::Himmelsleiter)}, {BuiltFrom::level(SiteId::Kristallsee)}, {}};
    FilmApp film;
    film.build(SiteId::Kristallsee);
    for (int take = 0; take < 3; ++take) {
        // The third clip goes back to the site of the first. That is why the second take already
        // asks for Kristallsee ahead, and the first one does not: there that site is the one
        // standing.
        if (take == 1) film.build(SiteId::Himmelsleiter);
        if (take == 2) film.build(SiteId::Kristallsee);
        ASSERT_TRUE(film.take_within(3.0f)) << take;
        EXPECT_EQ(film.world.resource<course::CoursesAhead>().requests, ahead[take]) << take;
        film.finish_take(8);
    }
    film.app.update();
    EXPECT_TRUE(film.clips().done);
    EXPECT_FALSE(film.world.get<Camera>(film.camera)->target);
    for (std::size_t slot = 0; slot < 3; ++slot) {
        const auto file = read_file(film.cache() / clip_file_name(slot));
        ASSERT_TRUE(file) << slot;
        // What the file holds must equal the clip in memory byte for byte, so the cache gets the
        // encoded frames themselves and not a second encoding.
        EXPECT_EQ(read_clip(*file), film.clips().slots[slot]);
    }
}

TEST(Film, ATakeCutOffByLeavingTheTitleLeavesNothingForTheNext) {
    FilmApp film;
    film.start();
    // Leaving the title runs the clean-up only if the title was entered, and the app begins in the
    // loading phase.
    film.world.edit_resource<NextState<Phase>>().set(Phase::Title);
    film.build(course::SiteId::Kristallsee);
    ASSERT_TRUE(film.take_within(3.0f));
    // Holding on to the old frames also keeps their address in use, so the comparison with the
    // next take's frames further down cannot be fooled by memory used again.
    const auto cut = film.clips().take->frames;
    film.app.update(200);
    // Ten captures would be enough for a clip of their own, so any that slipped into the next take
    // would show in its count of eight.
    for (int i = 0; i < 10; ++i)
        cut->add_capture(Bytes(std::size_t{default_capture_size.x} * default_capture_size.y * 4));
    film.app.update();
    film.world.edit_resource<NextState<Phase>>().set(Phase::Racing);
    film.app.update(2);
    EXPECT_FALSE(film.clips().take);
    EXPECT_EQ(film.racers(), 0u);
    EXPECT_TRUE(film.world.get<Camera>(film.camera)->is_active);

    film.world.edit_resource<NextState<Phase>>().set(Phase::Title);
    ASSERT_TRUE(film.take_within(3.0f));
    EXPECT_NE(film.clips().take->frames, cut);
    film.finish_take(8);
    EXPECT_EQ(film.clips().slots[0].size(), 8u) << "the frames of the cut-off take stay out";
}

TEST(Film, StillsIgnoreTheCacheAndDumpsHoldEveryFifteenthFrame) {
    const TempFolder stills;
    const TempFolder dump;
    FilmApp film;
    // Set after the film is made, since `FilmApp` clears both variables.
    const ScopedEnv stills_here("HALVORIA_FILM_STILLS", path_text(stills.path()));
    // The test does not create the inner folder, so the film has to.
    const ScopedEnv dump_here("HALVORIA_FILM_DUMP", path_text(dump.path() / "frames"));
    ASSERT_TRUE(create_folders(film.cache()));
    for (std::size_t slot = 0; slot < 3; ++slot)
        ASSERT_TRUE(replace_file(film.cache() / clip_file_name(slot), write_clip({{1}})));
    film.build(course::SiteId::Kristallsee);
    ASSERT_TRUE(film.take_within(3.0f)) << "the cache is not read";
    // Sixteen captures give frames 0 to 15, the fewest that reach a second dumped frame.
    film.finish_take(16);
    for (const char* name : {"Wettkampf-000.jpg", "Wettkampf-010.jpg"})
        EXPECT_TRUE(is_file(stills.path() / name)) << name;
    EXPECT_FALSE(is_file(stills.path() / "Wettkampf-005.jpg"));
    for (const char* name : {"Wettkampf.clip-000.jpg", "Wettkampf.clip-015.jpg"})
        EXPECT_TRUE(is_file(dump.path() / "frames" / name)) << name;
    EXPECT_FALSE(is_file(dump.path() / "frames" / "Wettkampf.clip-001.jpg"));
}

TEST(Film, WithoutACacheFolderTheClipsStayNotDoneAsWithNothingToConsult) {
    FilmApp film(false);
    const ScopedEnv switch_off("HALVORIA_NO_FILM", "1");
    // With no folder to read, the question of the cache is settled at once, but that alone does
    // not make the clips done, even with filming switched off.
    EXPECT_TRUE(film.start().cache_consulted);
    EXPECT_FALSE(film.clips().done);
}

TEST(Film, WithoutACacheNothingIsWritten) {
    FilmApp film(false);
    EXPECT_FALSE(clip_cache_dir(&film.world.resource<render::Install>()));
    film.build(course::SiteId::Kristallsee);
    ASSERT_TRUE(film.take_within(3.0f));
    film.finish_take(8);
    EXPECT_EQ(film.clips().slots[0].size(), 8u);
    EXPECT_FALSE(path_exists(film.home.path() / "HalvoriaVavo"));
}

} // namespace
} // namespace halvoria
