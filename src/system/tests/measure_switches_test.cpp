/*
 * Checks the switches that measure a run: counts of what the world holds, the report that a course
 * is built, the log of frame times, and the tour through the sites. The frame log gets the most
 * attention, because the device's times arrive later than the frames they belong to and lines are
 * held until they can be matched. Text formatting is checked on plain values, and the systems by
 * running an App with a fixed step and reading its log or its file. Where the wall time itself
 * matters, a fixture replaces it with a held clock.
 */
#include "system/measure_switches.hpp"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <ranges>

#include "course/course_entities.hpp"
#include "course/site.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/models/model_cache.hpp"
#include "veldra-render/models/model_request.hpp"

namespace halvoria {
namespace {

using testing::HasSubstr;

TEST(MeasureSwitches, CountsTakeInEveryKindOfMaterialAndWhatIsStillHeld) {
    World world;
    auto& meshes = world.init_resource<Assets<Mesh>>();
    const Handle<Mesh> kept = meshes.add(Mesh::cuboid(Vec3(1)));
    {
        [[maybe_unused]] const Handle<Mesh> dropped = meshes.add(Mesh::cuboid(Vec3(2)));
    }
    // The second mesh lost its last handle at the end of the block, but its slot is freed by this
    // call. Without it the count below could still take in both.
    meshes.collect();
    // This handle and the next one stay in variables, so that their materials remain in use while
    // the world is counted. The two kinds live in separate stores and are added up, hence 2
    // materials.
    const auto standard = world.init_resource<Assets<StandardMaterial>>().add({});
    const auto m2 = world.init_resource<Assets<render::M2Material>>().add({});
    world.init_resource<render::ModelCache>().failed[render::ModelKey{.id = 4}] = "gone";
    world.spawn();
    world.spawn();

    const WorldCounts counts = count_world(world);
    EXPECT_EQ(counts.entities, 2u);
    EXPECT_EQ(counts.meshes, 1u);
    EXPECT_EQ(counts.images, 0u);
    EXPECT_EQ(counts.materials, 2u);
    // A failure is remembered for the rest of the run, so it is not a model that is held.
    EXPECT_EQ(counts.models_cached, 0u);
    EXPECT_EQ(counts.gpu_used, 0u);
    EXPECT_GT(counts.resident_memory, 0u);
    EXPECT_GE(counts.peak_memory, counts.resident_memory);
}

TEST(MeasureSwitches, TheCountsLineGivesMemoryInMebibytes) {
    // The product 3 * 1024 * 1024 / 2 is one and a half mebibytes, which shows that a fraction
    // survives. Counts that are left out here are zero and are still written.
    const std::string text = counts_text({.entities = 12,
                                          .meshes = 3,
                                          .models_cached = 4,
                                          .pipelines = 7,
                                          .gpu_used = 3 * 1024 * 1024 / 2,
                                          .gpu_reserved = 2 * 1024 * 1024,
                                          .resident_memory = 256 * 1024 * 1024,
                                          .peak_memory = 512 * 1024 * 1024});
    EXPECT_EQ(text, "counts: 12 entities, 3 meshes, 0 images, 0 buffers, 0 materials, 4 models cached, 0 prepared, 7 "
                    "pipelines, GPU 1.5 MiB used of 2.0 MiB, memory 256.0 MiB, peak 512.0 MiB");
}

TEST(MeasureSwitches, TheCountsLineComesAtTheSwitchsPace) {
    // Each frame lasts one second, so a pace of 2 gives lines at the second and fourth of five
    // frames. Text that is no number and a negative number both fall back to a default pace: two
    // lines in 11 frames and one line in 5 fit a pace of five seconds. Without the variable
    // nothing is logged.
    const struct {
        std::optional<std::string> every;
        int frames, lines;
    } cases[] = {{std::nullopt, 20, 0}, {"2", 5, 2}, {"2", 1, 0}, {"soon", 11, 2}, {"-1", 5, 1}};
    for (const auto& [every, frames, lines] : cases) {
        const ScopedEnv counts("HALVORIA_COUNTS", every);
        App app(RunMode{.fixed_step = 1.0});
        app.add(Update, log_counts);
        const LogCapture log;
        app.update(frames);
        EXPECT_EQ(log.messages().size(), static_cast<std::size_t>(lines)) << every.value_or("unset") << frames;
    }
}

TEST(MeasureSwitches, TheCourseIsBuiltOnceEveryPieceHasAnswered) {
    const ScopedEnv counts("HALVORIA_COUNTS", "");
    App app;
    World& world = app.world();
    // The course itself lists no pieces, so the report says 0 although two piece entities are
    // waited for: the number is taken from this resource and not from the entities.
    app.insert_resource(course::Course{.name = "Fennhalde"}).add(Update, log_course_built);
    const Entity first = world.spawn(course::CoursePiece{});
    const Entity second = world.spawn(course::CoursePiece{});
    const LogCapture log;
    // One of the two pieces has answered now, so the next update must stay silent.
    world.insert(first, render::ModelSpawned{world.spawn()});
    app.update();
    EXPECT_TRUE(log.messages().empty());
    // A failed model counts as an answer too, or one broken piece would hold the report back for
    // good. The two updates that follow also show that a finished course is not reported on every
    // frame.
    world.insert(second, render::ModelFailed{"gone"});
    app.update(2);
    EXPECT_EQ(log.messages(), std::vector<std::string>{"course Fennhalde built: 0 pieces"});
    // A course built anew is reported anew.
    const Entity third = world.spawn(course::CoursePiece{});
    // This update lets the system see a course with a piece still waiting, before that piece
    // answers and the second report is due.
    app.update();
    world.insert(third, render::ModelSpawned{world.spawn()});
    app.update();
    EXPECT_EQ(log.messages().size(), 2u);
}

TEST(MeasureSwitches, FiguresAreWrittenWithThreeDecimalsAsTheFormatterRoundsThem) {
    // These are the awkward inputs: both zeros, values near half a thousandth, a rounding that
    // carries into a new digit at 999.9995, magnitudes far past a billion, a negative number,
    // infinity and not a number.
    std::vector<float> figures{0.0f,
                               -0.0f,
                               1e-4f,
                               0.0005f,
                               0.0015f,
                               0.0625f,
                               2.5e-3f,
                               999.9995f,
                               16.6667f,
                               1e9f,
                               3.4e38f,
                               -7.25f,
                               std::numeric_limits<float>::infinity(),
                               std::nanf("")};
    // Halves of a thousandth that a float holds exactly, where the rounding is a tie.
    for (std::uint32_t odd = 1; odd < 40'000; odd += 2) {
        // An odd number divided by 2000 lies halfway between two thousandths. The product is
        // checked in double precision to keep those that a float holds exactly, such as 125 / 2000
        // = 0.0625, which is written as 0.062. A value like 1 / 2000 is not exact and is skipped.
        if (const float tie = static_cast<float>(odd) / 2000.0f; static_cast<double>(tie) * 2000.0 == odd)
            figures.push_back(tie);
    }
    // The fixed seed makes a failing figure come up again on the next run.
    std::mt19937 random(37);
    // Positive floats sort in the order of their bits, so drawing bits up to that of 1e9 spreads
    // the figures over all magnitudes below it. Drawing values evenly would hardly ever give a
    // small one.
    std::uniform_int_distribution<std::uint32_t> bits(0, 0x4e6e6b28); // up to 1e9
    for (int i = 0; i < 200'000; ++i)
        figures.push_back(std::bit_cast<float>(bits(random)));
    for (const float figure : figures) {
        // The text starts with a letter to prove that the function appends and does not replace.
        // On failure the bits of the figure are printed, since its decimals could hide which float
        // it was.
        std::string text = "x";
        append_thousandths(text, figure);
        ASSERT_EQ(text, fmt::format("x{:.3f}", figure)) << std::bit_cast<std::uint32_t>(figure);
    }
}

TEST(MeasureSwitches, AFrameLineLeavesOutTheWaitForTheDevice) {
    // A frame of 40 ms less a wait of 30 ms leaves 10 ms of busy time, in the third column. Where
    // the wait is the longer one, as in the second line, the busy time stops at zero and does not
    // turn negative.
    EXPECT_EQ(frame_log_line({Phase::Racing, 0.040f, 0.030f, 5000, 9, 2}),
              "Racing 40.000 10.000 5000 9 2 0 0 0 0 0 0.000 0.000 0.000\n");
    // The wait is that of the frame drawn before, which can be the longer one.
    EXPECT_EQ(frame_log_line({Phase::Title, 0.010f, 0.020f, 3, 0, 0}),
              "Title 10.000 0.000 3 0 0 0 0 0 0 0 0.000 0.000 0.000\n");
}

TEST(MeasureSwitches, AFrameLineAddsTheDevicesPassesUp) {
    // The device column is the sum of the passes, 0.5 + 30.25 + 1.25 = 32 ms. The single passes
    // follow at the end of the line as name and value, and after them the counts for each shader
    // under the prefixes fragments, invocations and kept. The processor times are given in seconds
    // and written in milliseconds, so 0.0725 becomes 72.500.
    EXPECT_EQ(frame_log_line({.phase = Phase::Racing,
                              .frame_seconds = 0.05f,
                              .entities = 10,
                              .others_cpu_seconds = 0.0725f,
                              .main_cpu_seconds = 0.0125f,
                              .drawing = {.draw_calls = 300,
                                          .triangles = 90000,
                                          .pipeline_binds = 20,
                                          .descriptor_binds = 250,
                                          .descriptor_writes = 4},
                              .gpu_passes = {{{"uploads", 0.5f}, {"1:scene", 30.25f}, {"1:copy", 1.25f}}},
                              .fragments = {{"terrain.frag", 1440000}, {"liquid.frag", 835}},
                              .invocations = {{"terrain.frag", 1600000}, {"liquid.frag", 1024}},
                              .kept = {{"terrain.frag", 1300000}}}),
              "Racing 50.000 50.000 10 0 0 300 90000 20 250 4 32.000 72.500 12.500 uploads=0.500 1:scene=30.250 "
              "1:copy=1.250 fragments:terrain.frag=1440000 fragments:liquid.frag=835 invocations:terrain.frag=1600000 "
              "invocations:liquid.frag=1024 kept:terrain.frag=1300000\n");
    // Times that never arrived are written as a dash, while an empty list of passes is a known sum
    // of 0.000. A reader of the log can tell the two apart.
    EXPECT_EQ(frame_log_line({.phase = Phase::Racing, .entities = 10, .gpu_passes = std::nullopt}),
              "Racing 0.000 0.000 10 0 0 0 0 0 0 0 - 0.000 0.000\n");
}

TEST(MeasureSwitches, EachFrameLineCarriesTheDeviceTimesOfItsOwnFrame) {
    // A line names its frame by its entities here; the device finishes frames late, two at once, or never.
    FrameLog log;
    const auto times = [](std::uint64_t frame, float ms) {
        // The frame number also serves as the fragment count, so a line that got the times of
        // another frame would show a number different from its own.
        return FramePassTimes{frame, {{"uploads", 0.25f}, {"1:scene", ms}}, {{"m2.frag", frame}}};
    };
    // Plays one frame: `drawn` is the frame just drawn, or nothing if none was, and `finished`
    // holds the times that the device delivered meanwhile. The lines released by it are cut down
    // to the entities, the device time and the words from index 14 on, which are the passes and
    // the shader counts.
    const auto step = [&](std::optional<std::uint64_t> drawn, std::vector<FramePassTimes> finished) {
        const std::string text =
            take_frame_lines(log, {.phase = Phase::Racing, .entities = drawn.value_or(0)}, drawn, finished);
        std::vector<std::string> lines;
        for (const std::string_view line : split_lines(text)) {
            const std::vector<std::string_view> words = split_white_space(line);
            std::string told(words.at(3));
            told += fmt::format(" {}", words.at(11));
            for (const std::string_view word : words | std::views::drop(14))
                told += fmt::format(" {}", word);
            lines.push_back(told);
        }
        return lines;
    };
    using Lines = std::vector<std::string>;
    // Frame 10 has no times yet, so its line is held back.
    EXPECT_EQ(step(10, {}), Lines{});
    // Frame 9 was drawn before the log began.
    EXPECT_EQ(step(11, {times(9, 1), times(10, 2)}),
              (Lines{"10 2.250 uploads=0.250 1:scene=2.000 fragments:m2.frag=10"}));
    // A frame that draws nothing has nothing to time, but keeps its place.
    EXPECT_EQ(step(std::nullopt, {}), Lines{});
    // The frame without drawing needed no times, but it had to wait behind frame 11 so that lines
    // leave in the order of their frames. The times of 11 therefore release it, and those of 12
    // release the third line.
    EXPECT_EQ(step(12, {times(11, 3), times(12, 4)}),
              (Lines{"11 3.250 uploads=0.250 1:scene=3.000 fragments:m2.frag=11", "0 0.000",
                     "12 4.250 uploads=0.250 1:scene=4.000 fragments:m2.frag=12"}));
    // Times of a frame already logged change nothing.
    EXPECT_EQ(step(13, {times(12, 9)}), Lines{});
    // A frame whose times never come goes out without them, and those behind it follow.
    for (std::size_t frame = 14; frame < 14 + frame_log_wait_limit - 1; ++frame)
        EXPECT_EQ(step(frame, {times(frame, 5)}), Lines{}) << frame;
    // Frame 13 and the frames of the loop fill the log up to its limit, and this step adds one
    // more. Frame 13 is then given up, and the rest go out at once because they already have their
    // times or need none. That makes the limit plus one lines, and nothing stays held.
    const Lines flushed = step(std::nullopt, {});
    ASSERT_EQ(flushed.size(), frame_log_wait_limit + 1);
    EXPECT_EQ(flushed.front(), "13 -");
    EXPECT_EQ(flushed[1], "14 5.250 uploads=0.250 1:scene=5.000 fragments:m2.frag=14");
    EXPECT_EQ(flushed.back(), "0 0.000");
    EXPECT_TRUE(log.held.empty());
}

TEST(MeasureSwitches, TheFrameLogHasALineForEveryFrameButTheFirst) {
    const TempFolder folder;
    const Path path = folder / "frames.txt";
    // The variable holds the path of the file to write, so it has to be set before the App runs
    // its first frame.
    const ScopedEnv frame_log("HALVORIA_FRAME_LOG", path_text(path));
    {
        // The steps of the clocks are not what the log tells: it tells the wall time that a frame took.
        App app(RunMode{.fixed_step = 10.0});
        app.init_state(Phase::Title).add(Update, log_frame_times);
        app.world().spawn();
        app.update(3);
        app.world().spawn(render::ModelRequest::m2(5));
        app.update();
    }
    const std::string text = read_text_file(path).value_or("");
    const std::vector<std::string_view> lines = split_lines(text);
    // The file has a heading and three lines for four updates, because the first frame has no
    // earlier one to measure its time from. The block above ends the App before the file is read.
    ASSERT_EQ(lines.size(), 4u) << "the app's end writes them";
    EXPECT_EQ(
        lines[0],
        "phase frame_ms busy_ms entities tiles waiting draws triangles pipelines sets set_writes gpu_ms others_ms "
        "main_ms");
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::vector<std::string_view> words = split_white_space(lines[index]);
        // Without a device there are no passes, so a line has just the 14 columns that the heading
        // names.
        ASSERT_EQ(words.size(), 14u) << lines[index];
        EXPECT_EQ(words[0], "Title");
        // The fixed step would show up as 10,000 ms, so a figure below 1000 proves that wall time
        // is written. A word that is no number becomes 1e9 and fails too.
        EXPECT_LT(parse_number<double>(words[1]).value_or(1e9), 1000.0);
        // The first two lines belong to frames that saw one entity. The model request was spawned
        // before the last frame, so the third line counts a second entity and one model waiting.
        EXPECT_EQ(words[3], index < 3 ? "1" : "2");
        EXPECT_EQ(words[5], index < 3 ? "0" : "1");
    }
}

/// The wall time that a test gives each frame, which the app otherwise reads from the machine's clock.
struct HeldWallTime {
    double unix_seconds = 1'000'000.0;
    double paced_seconds = 0.0;
};

// Overwrites the clock that the App has filled for this frame. It must run before log_frame_times,
// which the fixture ensures by chaining the two.
void hold_wall_clock(const HeldWallTime& held, WallClock& wall) {
    wall.unix_seconds = held.unix_seconds;
    wall.paced_seconds = held.paced_seconds;
}

/// A frame log whose frames take the wall time that the test gives them.
class HeldFrameLog : public testing::Test {
protected:
    HeldFrameLog() {
        app.init_resource<HeldWallTime>();
        app.init_state(Phase::Title).add(Update, chain(hold_wall_clock, log_frame_times));
    }

    /// A frame that begins `seconds` after the one before, of which the app slept `paced` to keep the pace.
    void frame_after(double seconds, double paced = 0.0) {
        auto& held = app.world().edit_resource<HeldWallTime>();
        // The time of day adds up from frame to frame, while the paced time is replaced, since it
        // belongs to one frame alone.
        held.unix_seconds += seconds;
        held.paced_seconds = paced;
        app.update();
    }

    std::vector<std::string> lines_written() const {
        std::vector<std::string> lines;
        for (const std::string_view line : split_lines(read_text_file(path).value_or("")))
            lines.emplace_back(line);
        return lines;
    }

    // The order of these members matters. The path needs the folder, and the App needs the
    // variable. At the end they are destroyed in reverse, so the App can still write its last
    // lines while the folder exists.
    const TempFolder folder;
    const Path path = folder / "frames.txt";
    const ScopedEnv frame_log{"HALVORIA_FRAME_LOG", path_text(path)};
    App app{RunMode{.fixed_step = 0.1}};
};

TEST_F(HeldFrameLog, WritesItsLinesAQuarterSecondApart) {
    // The first frame gives no line and just sets the time from which the next one is measured.
    frame_after(0.0);
    frame_after(0.1);
    frame_after(0.1);
    // The one line is the heading, which is written without delay. Two frames of 0.1 seconds stay
    // below the quarter second, and the third passes it, so the heading and three lines are on
    // disk while the App still runs.
    EXPECT_EQ(lines_written().size(), 1u) << "the lines wait to be written together";
    frame_after(0.1);
    EXPECT_EQ(lines_written().size(), 4u) << "a run cut off keeps what is older";
}

TEST_F(HeldFrameLog, TheSleepThatKeepsAnUnseenGamesPaceIsNoBusyTime) {
    frame_after(0.0);
    // Of these 20 ms the App slept 12, which leaves 8 busy. The next frame has no sleep and counts
    // in full, and its 300 ms also carry the log past the quarter second so that both lines can be
    // read.
    frame_after(0.020, 0.012);
    frame_after(0.300);
    const std::vector<std::string> lines = lines_written();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(split_white_space(lines[1]).at(2), "8.000");
    EXPECT_EQ(split_white_space(lines[2]).at(2), "300.000");
}

TEST(MeasureSwitches, AFrameLogThatCannotBeWrittenIsReportedOnce) {
    const TempFolder folder;
    // The folder `missing` is not there and is not created for the log. The three updates would
    // each have reason to complain, but one message must do.
    const ScopedEnv frame_log("HALVORIA_FRAME_LOG", path_text(folder / "missing" / "frames.txt"));
    App app(RunMode{.fixed_step = 0.25});
    app.init_state(Phase::Title).add(Update, log_frame_times);
    const LogCapture log;
    app.update(3);
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_THAT(log.messages()[0], HasSubstr("cannot be written"));
}

TEST(MeasureSwitches, TheTourVisitsEverySiteAndComesBack) {
    course::SiteId site = course::SiteId::Fennhalde;
    std::vector<course::SiteId> visited;
    // Taking as many steps as there are sites proves a single round: a shorter loop would repeat a
    // site and miss another, and the last step must lead back to the start.
    for (std::size_t step = 0; step < course::all_sites.size(); ++step) {
        site = next_tour_site(site);
        visited.push_back(site);
    }
    EXPECT_THAT(visited, testing::UnorderedElementsAreArray(course::all_sites));
    EXPECT_EQ(visited.back(), course::SiteId::Fennhalde);
}

TEST(MeasureSwitches, TheTourMovesTheWantedCourseWhenItsTimeOnASiteIsUp) {
    // Five frames of one second pass in each case. A time of 2 is up within them and the course
    // moves, a time of 10 is not, and 0 or no variable means no tour at all.
    const struct {
        std::optional<std::string> seconds;
        course::SiteId after_five;
    } cases[] = {{"2", course::SiteId::Sulfuronspitze},
                 {"10", course::SiteId::Fennhalde},
                 {"0", course::SiteId::Fennhalde},
                 {std::nullopt, course::SiteId::Fennhalde}};
    for (const auto& [seconds, after_five] : cases) {
        const ScopedEnv tour("HALVORIA_SITE_TOUR", seconds);
        App app(RunMode{.fixed_step = 1.0});
        app.insert_resource(course::WantedCourse{course::BuiltFrom::seeded(7, course::SiteId::Fennhalde)})
            .add(Update, site_tour);
        app.update(5);
        const course::BuiltFrom& wanted = app.world().resource<course::WantedCourse>().request;
        EXPECT_EQ(wanted.site, after_five) << seconds.value_or("unset");
        if (after_five != course::SiteId::Fennhalde) {
            // The tour asks for the plain level of the new site, so the seed 7 of the first
            // request is not carried along.
            EXPECT_EQ(wanted, course::BuiltFrom::level(after_five));
        }
    }
}

} // namespace
} // namespace halvoria
