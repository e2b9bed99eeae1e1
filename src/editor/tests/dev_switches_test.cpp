/*
 * Drives `dev_switches` through the moment a demo build ends. The editor then either goes on to
 * the course that the site lays out, or stays as it was when there is none. The fixture owns the
 * data, the choice and the two course requests that the `ActionContext` is filled from, next to
 * the editor and the switch state. A test fills the editor's course first, calls `end_demo` with
 * its own source of courses, and then reads the outcome from `editor` and `state`.
 */
#include "course/build_job.hpp"
#include "course/site.hpp"
#include "course/testing/box_world.hpp"
#include "editor/dev_switches.hpp"
#include "editor/testing/blocks.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <fmt/format.h>

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using namespace testing;

class PublishSwitch : public ::testing::Test {
protected:
    /// Ends a demo build at once: there are no tiles to build with.
    void end_demo(const SiteCourse& site_course) {
        editor.demo_build = true;
        dev_switches(editor, context, state, {}, site_course);
    }

    ScopedEnv panel{"HALVORIA_EDITOR_PANEL", "publish"};
    ScopedEnv demo{"HALVORIA_EDITOR_DEMO", std::nullopt};
    EditorData data = block_data();
    RaceChoice choice;
    course::WantedCourse wanted;
    course::PendingCourse pending;
    // Members are initialised in the order they are declared, so the four that this one is filled
    // from have to stay above it.
    ActionContext context{.data = data, .choice = choice, .wanted = wanted, .pending = pending};
    Editor editor;
    DevSwitchState state;
};

TEST_F(PublishSwitch, OpensTheSitesLaidOutCourseAndCountsDownToPublishing) {
    editor.course.site = course::SiteId::Kristallsee;
    editor.course.pieces.push_back(block(start_piece_model, Vec3(0.0f)));
    editor.course.route.push_back(point_on(0, Vec3(0.0f)));
    editor.course.file = "fenn-heights.toml";
    const course::Course laid_out =
        course::build_course(course::BuiltFrom::level(editor.course.site), course::box_world(editor.course.site))
            .value();
    // The course that is open has one route point. A laid-out route of more than two cannot be
    // mistaken for it when the sizes are compared below.
    ASSERT_GT(laid_out.route.size(), 2u);

    std::vector<SiteId> asked;
    end_demo([&](SiteId site) {
        asked.push_back(site);
        return std::optional(laid_out);
    });

    EXPECT_EQ(asked, std::vector{course::SiteId::Kristallsee});
    EXPECT_EQ(editor.course.pieces.size(), laid_out.pieces.size());
    EXPECT_EQ(editor.course.route.size(), laid_out.route.size());
    EXPECT_EQ(editor.course.traps.size(), laid_out.traps.size());
    EXPECT_EQ(editor.course.name, fmt::format("Prüfstrecke {}", course::site_row(editor.course.site).title));
    EXPECT_EQ(state.publish_frames, 1u);
    EXPECT_FALSE(editor.course.file.has_value()) << "a save must not write it over the course that was open";
    EXPECT_TRUE(editor.course.unsaved);
    // The camera glides to the end of this course, not to where the demonstration ended.
    ASSERT_TRUE(editor.camera.look_at.has_value());
    EXPECT_EQ(*editor.camera.look_at, editor.course.route.back().position);
    EXPECT_TRUE(editor.camera.frame_all);
    // The course it replaced is one undo away.
    ASSERT_TRUE(editor.course.undo());
    EXPECT_EQ(editor.course.route.size(), 1u);
}

TEST_F(PublishSwitch, WithoutACourseNothingChangesAndNothingIsPublished) {
    editor.course.pieces.push_back(block(start_piece_model, Vec3(0.0f)));
    editor.course.route.push_back(point_on(0, Vec3(0.0f)));
    const EditedCourse before = editor.course;
    // An empty optional stands for a site without a laid-out course. The demo still ends, but the
    // route keeps its one point and the count towards publishing stays at 0.
    end_demo([](SiteId) { return std::optional<course::Course>(); });
    EXPECT_EQ(editor.course.route.size(), before.route.size());
    EXPECT_EQ(state.publish_frames, 0u);
    EXPECT_FALSE(editor.demo_build);
}

} // namespace
} // namespace halvoria::editor
