/*
 * Checks a course on its way through the editor: levels go in by load_level, are held as
 * editor.course and come out by level_file() for saving or playable() for a race. Sections, traps
 * and ride take-offs can change in these steps, so the tests compare what went in with what came
 * out. Several of them start from crate_level, which builds its level with an Editor of its own,
 * and load it against the fixture's data. The last ones cover a new course and the picking of
 * library models.
 */
#include "base/i18n.hpp"
#include "course/level_conversion.hpp"
#include "course/site.hpp"
#include "course/trap.hpp"
#include "editor/editor_state.hpp"
#include "editor/level_measures.hpp"
#include "editor/testing/blocks.hpp"
#include "editor/trap_builder.hpp"

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using namespace testing;
using course::TrapKind;

// The language outlives a test, so each one starts in English, which the expected message and the
// name "new track" need, and hands on German to whatever runs next.
class EditorState : public ::testing::Test {
protected:
    void SetUp() override { set_language(Language::English); }
    void TearDown() override { set_language(Language::German); }

    /// A level of crates in a row, every point in `section`.
    course::LevelFile crate_level(std::size_t points, std::size_t section = 0) {
        Editor editor;
        for (std::size_t i = 0; i < points; ++i) {
            // Crates stand 3 m apart towards negative z, so the fourth lies at z = -9.
            const Vec3 at(0.0f, 0.0f, -3.0f * static_cast<float>(i));
            editor.course.pieces.push_back(block(crate, at));
            // Point i stands on piece i, the one just pushed, so both lists must grow together.
            editor.course.route.push_back(point_on(i, at));
        }
        // With an empty list a longer route would be split by itself: nine points make two
        // sections.
        editor.course.section_starts = {one_section};
        course::LevelFile level = editor.course.level_file();
        // Replaces the numbers that level_file() wrote. With 0 on every node, load_level reads the
        // route back as one_section.
        for (course::NodeFile& node : level.route)
            node.section = section;
        return level;
    }

    EditorData data = block_data();
};

TEST(SiteOfMapName, TheFirstSiteOnTheMapAndElseTheFirstOfAll) {
    // The match minds case: "azeroth" finds Kristallsee, but "Azeroth" ends at Fennhalde just as
    // the unknown "outland" does.
    const std::array<std::pair<std::string_view, SiteId>, 6> cases{{{"northrend", SiteId::Fennhalde},
                                                                    {"azeroth", SiteId::Kristallsee},
                                                                    {"kalimdor", SiteId::Sulfuronspitze},
                                                                    {"troll raid", SiteId::Dirazud},
                                                                    {"Azeroth", SiteId::Fennhalde},
                                                                    {"outland", SiteId::Fennhalde}}};
    for (const auto& [map, site] : cases)
        EXPECT_EQ(site_of_map_name(map), site) << map;
}

TEST_F(EditorState, SectionsOfARoute) {
    struct Case {
        std::size_t points;
        std::vector<std::size_t> starts;
        std::size_t count;
        std::vector<std::size_t> of_point;
    };
    // Point 0 is the start and belongs to section 0; the counted sections begin at 1. Without
    // given starts they take four points each, so nine points make two. In {1, 3, 3, 9} the double
    // 3 counts once and 9 lies beyond the six points, which leaves points 1 to 2 and 3 to 5.
    const std::vector<Case> cases{
        {4, {}, 1, {0, 1, 1, 1}},
        {5, {}, 1, {0, 1, 1, 1, 1}},
        {9, {}, 2, {0, 1, 1, 1, 1, 2, 2, 2, 2}},
        {6, {1, 3, 3, 9}, 2, {0, 1, 1, 2, 2, 2}},
        {6, {one_section}, 1, {0, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        EditedCourse course;
        course.route.resize(c.points);
        course.section_starts = c.starts;
        const RouteSections sections = route_sections(course);
        EXPECT_EQ(sections.count, c.count) << c.points;
        EXPECT_EQ(sections.of_point, c.of_point) << c.points;
    }
    EditedCourse long_route;
    // The 20 points after the start make 20 / 4 = 5 sections.
    long_route.route.resize(21);
    EXPECT_EQ(route_sections(long_route).count, 5u);
    EXPECT_EQ(route_sections(long_route).of_point.back(), 5u);
}

TEST_F(EditorState, ALoadedLevelKeepsItsOneSectionAndNamesItsSite) {
    Editor editor;
    course::LevelFile level = crate_level(4);
    // With the site gone, load_level has to find it through the map name set next.
    level.site.reset();
    level.map = std::string(course::site_row(course::SiteId::Dirazud).map);
    // The German suffix is cut off on loading, although the language is English here.
    level.name = "Steinweg (eigene Strecke)";
    ASSERT_TRUE(editor.load_level(data, level));
    EXPECT_EQ(editor.course.section_starts, std::vector<std::size_t>{one_section});
    EXPECT_EQ(editor.course.site, course::SiteId::Dirazud) << "a level without a site lies on its map's";
    EXPECT_EQ(editor.course.name, "Steinweg");
    EXPECT_FALSE(editor.course.unsaved);
    // Loading fills the checks itself; no recheck() was called.
    EXPECT_EQ(editor.course.checks.size(), 3u);

    course::LevelFile sections = crate_level(6);
    // Points 0 to 2 are in section 1 and points 3 to 5 in section 2. Only the change at point 3
    // becomes a start, as the first section needs no entry.
    for (std::size_t i = 0; i < sections.route.size(); ++i)
        sections.route[i].section = i < 3 ? 1 : 2;
    ASSERT_TRUE(editor.load_level(data, sections));
    EXPECT_EQ(editor.course.section_starts, std::vector<std::size_t>{3});
}

TEST_F(EditorState, ASiteSectionIsKeptUnderItsOwnNameInEveryLanguage) {
    Editor editor;
    const course::LevelFile level = crate_level(4);
    ASSERT_TRUE(editor.load_level(data, level));
    const std::string own(course::site_row(editor.course.site).section_names[0]);
    EXPECT_EQ(editor.course.level_file().sections, std::vector<std::string>{own})
        << "an English player's course still reads in German for a German one";
    Editor unnamed;
    // Sections count from 1 but section_names from 0. The names agree because both courses lie on
    // the site that a default Editor begins with.
    EXPECT_EQ(section_name(unnamed.course, 1), own);
}

TEST_F(EditorState, AnUnreadableLevelLeavesTheEditorAsItWas) {
    Editor editor;
    ASSERT_TRUE(editor.load_level(data, crate_level(3)));
    // An undo step and a changed name, so that a load which clears the old state before it has
    // checked the new level is noticed.
    editor.course.history.push(editor.course.snapshot());
    editor.course.name = "mine";
    course::LevelFile broken = crate_level(5);
    broken.pieces[2].fdid = unreadable;
    EXPECT_FALSE(editor.load_level(data, broken));
    EXPECT_EQ(editor.course.route.size(), 3u);
    EXPECT_EQ(editor.course.name, "mine");
    EXPECT_EQ(editor.course.history.undo_list.size(), 1u);

    course::LevelFile pointless = crate_level(3);
    // Three crates give no piece 7, so none of the route's points has anything to stand on, and
    // the load is refused as a whole.
    for (course::NodeFile& node : pointless.route)
        node.piece = 7;
    EXPECT_FALSE(editor.load_level(data, pointless));
}

TEST_F(EditorState, LoadedTrapsKeepTheirValuesWhereTheyAreUsable) {
    Editor editor;
    course::LevelFile level = crate_level(4);
    // The period of 0.4 is raised to 1.0, and the float's unset reach becomes 1.2. A spin's
    // negative reach is its direction and must not be raised the same way. Node 9 does not exist
    // on a route of four points.
    level.traps = {{.kind = TrapKind::Float, .node = 1, .period = 0.4f},
                   {.kind = TrapKind::Spin, .node = 2, .reach = -0.9f},
                   {.kind = TrapKind::Saw, .node = 9}};
    ASSERT_TRUE(editor.load_level(data, level));
    ASSERT_EQ(editor.course.traps.size(), 2u) << "a trap beyond the route goes";
    EXPECT_EQ(editor.course.traps[0].period, 1.0f);
    EXPECT_EQ(editor.course.traps[0].reach, 1.2f);
    EXPECT_EQ(editor.course.traps[1].reach, -0.9f) << "a spin keeps its sense";
}

TEST_F(EditorState, ThePlayableCourseLeavesOutTrapsOnTheLastPoint) {
    Editor editor;
    ASSERT_TRUE(editor.load_level(data, crate_level(3)));
    editor.course.traps = {*make_trap(TrapKind::Ice, 2, editor.course.route),
                           *make_trap(TrapKind::Mount, 1, editor.course.route)};
    // Now both traps sit on node 2, the last of three points. The ice is left out and the mount
    // stays, so the rule depends on the kind of trap.
    editor.course.traps[1].node = 2;
    const course::Course course = editor.course.playable();
    ASSERT_EQ(course.traps.size(), 1u);
    EXPECT_EQ(course.traps[0].kind, TrapKind::Mount);
    EXPECT_EQ(course.end, editor.course.route.back().position);
    EXPECT_EQ(course.sections.size(), 1u);
}

TEST_F(EditorState, ARideKeepsItsTakeOffAtRestInTheCourseAsTheRacersAddThePlatformsOffset) {
    // Onto a crate that rides 9 m on, and from its far end a jump to the next crate, then one more.
    Editor editor;
    // At rest the second gap is 13 m, from -3 to -16. With the ride 9 m out its crate is at -12,
    // which leaves 4 m between the centres.
    for (const float z : {0.0f, -3.0f, -16.0f, -19.5f}) {
        editor.course.pieces.push_back(block(crate, {0, 0, z}));
        editor.course.route.push_back(point_on(editor.course.pieces.size() - 1, {0, 0, z}));
    }
    const course::CourseTrap ride{.kind = TrapKind::Ride, .node = 0, .across = {0, 0, -1}, .period = 8.5f, .reach = 9};
    editor.course.traps = {ride};
    editor.course.recheck();
    ASSERT_EQ(editor.course.problems, std::vector<std::size_t>{}) << editor.course.checks[1].text;
    const Vec3 hop_off = editor.course.route[1].takeoff;
    ASSERT_LT(hop_off.z, -11.0f) << "the editor's check hops off at the far end";

    // The editor holds the hop-off where it happens, at the far end, while playable() takes the
    // platform's displacement out of it. Racers add that displacement again; with the editor's
    // value they would count the 9 m twice.
    const course::Course course = editor.course.playable();
    // 0.7 x 8.5 = 5.95 into the period, when the displacement is the full reach along across: (0,
    // 0, -9).
    const Vec3 far_end = course::trap_displacement(course.traps.at(0), 0.7f * ride.period);
    ASSERT_FLOAT_EQ(far_end.z, -9.0f) << "the platform at its far end";
    EXPECT_EQ(course.route[1].takeoff + far_end, hop_off) << "a racer on the platform hops off where the check did";
    EXPECT_EQ(course.route[0].takeoff, editor.course.route[0].takeoff) << "a move without a ride is kept";
    EXPECT_EQ(course.route[2].takeoff, editor.course.route[2].takeoff);
    const course::LevelFile level = editor.course.level_file();
    EXPECT_FLOAT_EQ(level.route[1].takeoff[0], engine_to_wow(course.route[1].takeoff).x) << "and so does the file";
    EXPECT_EQ(track_hardness(level), 2) << "1 + 6 x 1 / 4: the hop off the ride's far end is no long jump";

    // Loaded again, the editor hops off at the far end as before.
    Editor loaded;
    // Loading must add the displacement that level_file() left out. The small tolerance allows for
    // rounding on the way through the file.
    ASSERT_TRUE(loaded.load_level(data, level));
    EXPECT_LT(distance(loaded.course.route[1].takeoff, hop_off), 0.01f);
}

TEST_F(EditorState, ANewCourseStartsWithItsDockAboveTheWater) {
    Editor editor;
    // Has to be set before new_course, which takes the water level and the start point from the
    // site.
    editor.course.site = course::SiteId::Kristallsee;
    editor.new_course(data);
    ASSERT_EQ(editor.course.pieces.size(), 1u);
    EXPECT_EQ(editor.course.pieces[0].fdid, start_piece_model);
    const course::Site& site = course::site_row(editor.course.site);
    EXPECT_NEAR(editor.course.route[0].position.y, site.water_level + 0.5f, 1e-4f);
    // The site's start point is in the game's axes, whose y runs against the engine's x.
    EXPECT_NEAR(editor.course.route[0].position.x, -site.start_point.y, 1e-3f);
    EXPECT_NE(editor.course.name.find("new track"), std::string::npos);
}

TEST_F(EditorState, PickingALibraryModel) {
    Editor editor;
    // A shape in the cache lets pick_model settle the size at once. The longest side of 45 m is
    // brought down to 30 m, a scale of about 0.667.
    editor.caches.shapes[42] = course::box_shape(45.0f, 3.0f, 1.0f);
    editor.pick_model(42);
    EXPECT_NEAR(editor.placing.scale, 30.0f / 45.0f, 1e-5f);
    EXPECT_EQ(editor.message.text, "Very big (45 m), so it starts smaller (+ / - changes the size).");
    editor.pick_model(42);
    EXPECT_EQ(std::ranges::count(editor.tray.tiles, 42u, &Tile::fdid), 1);

    // 37 more models after 42 make 38 different ones. The list holds 36, newest first, so 42 and
    // 100 drop out.
    for (std::uint32_t fdid = 100; fdid < 137; ++fdid) {
        editor.caches.shapes[fdid] = course::box_shape(2.0f, 2.0f, 1.0f);
        editor.pick_model(fdid);
    }
    EXPECT_EQ(editor.tray.recent.size(), 36u);
    EXPECT_EQ(editor.tray.recent.front(), 136u);
    EXPECT_EQ(std::ranges::count(editor.tray.recent, 42u), 0) << "the oldest went";

    // Model 7 has no cached shape, so the pick waits and the model is queued for measuring.
    // Picking it again must not queue it twice.
    editor.pick_model(7);
    EXPECT_EQ(editor.placing.pending_pick, 7u);
    EXPECT_EQ(editor.caches.measure_queue, std::vector<std::uint32_t>{7});
    editor.pick_model(7);
    EXPECT_EQ(editor.caches.measure_queue.size(), 1u);
}

} // namespace
} // namespace halvoria::editor
