/*
 * Checks how the editor's course gets to disk and back, with a temporary folder per test in place
 * of the player's own. `opened` builds an editor from a level text, save_course writes its course
 * under a file name made from the course name, and import_level opens another level, saves it
 * under a free name and updates the world reached through ActionContext. Undo and redo go through
 * apply_action where that world has to follow. The language is set first, as some messages are
 * compared word for word.
 */
#include "editor/course_files.hpp"

#include "base/i18n.hpp"
#include "course/level_conversion.hpp"
#include "course/own_tracks.hpp"
#include "editor/tests/small_level.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Gives the same shape, spanning -1 to 1, for any piece id, so a level opens without real course
// data.
EditorData blocks() {
    return {.shape_of = [](std::uint32_t) {
        return std::make_shared<const course::Shape>(course::Shape::flat(Vec3(-1.0f), Vec3(1.0f)));
    }};
}

/// An editor with the small level open under `name`.
Editor opened(std::string_view name) {
    Editor editor;
    const auto level = course::level_from_text(testing::small_level(name));
    // EXPECT is used because ASSERT needs a function that returns void. The check of `level` comes
    // first, so a text that fails to parse is not dereferenced.
    EXPECT_TRUE(level && editor.load_level(blocks(), *level));
    return editor;
}

/// What an import touches besides the editor.
struct ImportWorld {
    EditorData data = blocks();
    // The value that a failed import must leave standing.
    RaceChoice choice{.site = course::SiteId::Himmelsleiter};
    course::WantedCourse wanted;
    course::PendingCourse pending;
    render::OrbitCamera orbit{.focus = Vec3(50.0f), .distance = 40.0f};
    std::array<CameraHandle, 1> cameras{CameraHandle{&orbit, true}};
    // The context refers to the members above, so it has to come after them, and a copy of the
    // struct would still point into the original.
    ActionContext context{.data = data, .choice = choice, .wanted = wanted, .pending = pending, .cameras = cameras};
};

// Reads the folder anew, so the result shows what is on disk and not what the editor's panel
// remembers.
std::vector<std::string> listed(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const course::OwnTrack& track : course::list_own_tracks(folder.path()))
        names.push_back(track.name);
    return names;
}

TEST(CourseFiles, SavingWritesAFileNamedAfterTheCourse) {
    set_language(Language::English);
    const TempFolder folder;
    Editor editor = opened("Frostiger Aufstieg!");
    // Set by hand, so that the check below proves that saving clears it.
    editor.course.unsaved = true;
    ASSERT_TRUE(save_course(editor, folder.path()));
    // The file name is in lower case, with a hyphen for the space and without the exclamation
    // mark.
    EXPECT_EQ(editor.course.file, folder / "frostiger-aufstieg.toml");
    EXPECT_FALSE(editor.course.unsaved);
    EXPECT_TRUE(editor.message.ok);
    EXPECT_EQ(editor.message.text, "\"Frostiger Aufstieg!\" saved.");
    // Saving also refreshes the panel's list of own tracks.
    ASSERT_EQ(editor.panels.own_tracks.size(), 1u);
    EXPECT_EQ(editor.panels.own_tracks[0].name, "Frostiger Aufstieg!");
    // The file is a level that loads again.
    const auto text = read_text_file(*editor.course.file);
    ASSERT_TRUE(text);
    EXPECT_TRUE(course::level_from_text(*text));
}

TEST(CourseFiles, ACourseWhoseNameWasTypedAwayIsSavedAndListedUnderTheNameOfANamelessTrack) {
    set_language(Language::English);
    const TempFolder folder;
    Editor editor = opened("Grat");
    const std::string fallback = own_track_name(editor.course.site);
    // The second round starts with the file from the first. The fallback name then leads to the
    // course's own file, which must not be refused as taken.
    for (const char* typed : {"", "   "}) {
        editor.course.name = typed;
        editor.course.unsaved = true;
        ASSERT_TRUE(save_course(editor, folder.path())) << '"' << typed << '"';
        EXPECT_EQ(editor.course.name, fallback);
        EXPECT_EQ(editor.course.file, folder / (course::level_file_stem(fallback) + ".toml"));
        EXPECT_EQ(editor.message.text, fmt::format("\"{}\" saved.", fallback));
        EXPECT_THAT(listed(folder), ElementsAre(fallback)) << "saved again into its own file, not a second one";
    }
    // A refused save leaves the name as it was typed.
    editor.course.name = "";
    // One route point is too few to save. The fallback name may therefore only be put in once the
    // save is certain to go ahead.
    editor.course.route.resize(1);
    EXPECT_FALSE(save_course(editor, folder.path()));
    EXPECT_EQ(editor.course.name, "");
}

TEST(CourseFiles, ANameOfAnotherFileIsRefusedAndARenameMovesTheFile) {
    set_language(Language::English);
    const TempFolder folder;
    Editor first = opened("Grat");
    ASSERT_TRUE(save_course(first, folder.path()));

    // The names differ, but both lead to grat.toml. This course has no file yet, so the one on
    // disk is not its own and must not be overwritten.
    Editor second = opened("grat!");
    second.course.unsaved = true;
    EXPECT_FALSE(save_course(second, folder.path()));
    EXPECT_FALSE(second.message.ok);
    EXPECT_EQ(second.message.text, translate("editor-name-taken", {{"name", "grat!"}}));
    EXPECT_TRUE(second.course.unsaved);
    EXPECT_FALSE(second.course.file);

    // Its own file may be written again.
    EXPECT_TRUE(save_course(first, folder.path()));
    // Ü becomes "ue" and the two spaces become a single hyphen, while the name itself keeps both
    // spaces.
    first.course.name = "Über  Grat";
    ASSERT_TRUE(save_course(first, folder.path()));
    EXPECT_EQ(first.course.file, folder / "ueber-grat.toml");
    EXPECT_FALSE(path_exists(folder / "grat.toml"));
    EXPECT_THAT(listed(folder), ElementsAre("Über  Grat"));

    // A file outside the folder that the course came from stays.
    const Path elsewhere = folder.write("elsewhere/mine.toml", testing::small_level("Mine"));
    // This file lies in a subfolder of the save folder, so being somewhere below it is not enough
    // for a rename to remove it.
    first.course.file = elsewhere;
    first.course.name = "Noch ein Grat";
    ASSERT_TRUE(save_course(first, folder.path()));
    EXPECT_TRUE(path_exists(elsewhere));
}

TEST(CourseFiles, ACourseThatCouldNeverBeListedIsNotSaved) {
    set_language(Language::English);
    const TempFolder folder;
    Editor editor = opened("Kurz");
    // A single point again: the save is refused before a file is written or remembered.
    editor.course.route.resize(1);
    EXPECT_FALSE(save_course(editor, folder.path()));
    EXPECT_FALSE(editor.message.ok);
    EXPECT_TRUE(listed(folder).empty());
    EXPECT_FALSE(editor.course.file);
}

TEST(CourseFiles, ImportingTakesAFreeNameAndCanBeUndone) {
    set_language(Language::English);
    const TempFolder folder;
    // These take gipfel.toml and gipfel-2.toml, so the import of "Gipfel" has to go on to the
    // number 3. Upper and lower case make no difference.
    for (const char* name : {"gipfel", "Gipfel (2)"}) {
        Editor other = opened(name);
        ASSERT_TRUE(save_course(other, folder.path()));
    }
    Editor editor = opened("Offen");
    // Leaves one point against the imported level's two, so the undo below shows in the size of
    // the route.
    editor.course.route.pop_back();
    const EditedCourse edited = editor.course;
    // Emptied so that tiles found afterwards must come from the import.
    editor.tray.tiles.clear();
    ImportWorld world;
    const auto level = course::level_from_text(testing::small_level("Gipfel"));
    ASSERT_TRUE(import_level(editor, world.context, *level, folder.path()));
    EXPECT_EQ(editor.course.name, "Gipfel (3)");
    // The world follows: its course, the tray of the level's site, the race's site and the camera's focus.
    EXPECT_EQ(world.wanted.request, course::BuiltFrom::custom(editor.course.site, editor.build_ticket));
    EXPECT_NE(editor.build_ticket, 0u);
    EXPECT_FALSE(editor.tray.tiles.empty());
    EXPECT_EQ(world.choice.site, editor.course.site);
    // Only the focus moves, to the last route point; the distance stays at the 40 it started with.
    EXPECT_EQ(world.orbit.focus, editor.course.route.back().position);
    EXPECT_EQ(world.orbit.distance, 40.0f);
    EXPECT_EQ(editor.course.file, folder / "gipfel-3.toml");
    EXPECT_FALSE(editor.course.unsaved);
    EXPECT_EQ(editor.message.text, "\"Gipfel (3)\" is now one of your tracks.");
    EXPECT_TRUE(editor.course.undo());
    EXPECT_EQ(editor.course.route.size(), edited.route.size());

    // A name of spaces counts as none and is replaced by the translated default.
    const auto blank = course::level_from_text(testing::small_level("  "));
    ASSERT_TRUE(import_level(editor, world.context, *blank, folder.path()));
    EXPECT_EQ(editor.course.name, translate("work-imported-track"));
}

TEST(CourseFiles, UndoingAnImportOfAnotherSiteBringsBackTheSiteWithThePieces) {
    set_language(Language::English);
    const TempFolder folder;
    Editor editor = opened("Offen");
    const course::SiteId home = editor.course.site;
    const std::size_t home_points = editor.course.route.size();
    ImportWorld world;
    const auto level = course::level_from_text(testing::small_level("Fremd", "site = \"Dirazud\"\n"));
    ASSERT_TRUE(level);
    ASSERT_TRUE(import_level(editor, world.context, *level, folder.path()));
    // With equal sites the checks below would pass without proving anything.
    ASSERT_NE(editor.course.site, home);
    const course::SiteId away = editor.course.site;

    // Undo has to go through apply_action here, since course.undo() alone knows nothing of the
    // race or the wanted build.
    apply_action({EditorAction::Kind::Undo}, editor, world.context);
    EXPECT_EQ(editor.course.site, home);
    EXPECT_EQ(editor.course.route.size(), home_points);
    // The world, the race and the saved file follow the site back.
    EXPECT_EQ(world.choice.site, home);
    EXPECT_EQ(world.wanted.request, course::BuiltFrom::custom(home, editor.build_ticket));
    EXPECT_EQ(course::site_of_level(editor.course.level_file()), home);

    const std::uint32_t ticket = editor.build_ticket;
    apply_action({EditorAction::Kind::Redo}, editor, world.context);
    EXPECT_EQ(editor.course.site, away);
    EXPECT_EQ(world.choice.site, away);
    EXPECT_EQ(world.wanted.request, course::BuiltFrom::custom(away, editor.build_ticket));
    // Redo asks under a new ticket, so its request differs from the earlier one.
    EXPECT_NE(editor.build_ticket, ticket);
}

TEST(CourseFiles, UndoingAnImportBringsBackTheNameAndFileSoThatASaveLeavesTheImportedTrackOnDisk) {
    set_language(Language::English);
    const TempFolder folder;
    Editor editor = opened("Offen");
    // One point more than the imported track has, to tell the files apart.
    editor.course.route.push_back(editor.course.route.back());
    editor.course.unsaved = true;
    ASSERT_TRUE(save_course(editor, folder.path()));
    const auto own_file = editor.course.file;
    const std::size_t own_points = editor.course.route.size();
    ImportWorld world;
    const auto level = course::level_from_text(testing::small_level("Fremd"));
    ASSERT_TRUE(level);
    ASSERT_TRUE(import_level(editor, world.context, *level, folder.path()));
    const auto imported_file = editor.course.file;
    ASSERT_NE(imported_file, own_file);

    // Name and file have to go back together with the pieces. If the file stayed at the imported
    // track, the save below would write the old course over it or move it away.
    apply_action({EditorAction::Kind::Undo}, editor, world.context);
    EXPECT_EQ(editor.course.name, "Offen");
    EXPECT_EQ(editor.course.file, own_file);
    ASSERT_TRUE(save_course(editor, folder.path()));
    EXPECT_THAT(listed(folder), UnorderedElementsAre("Fremd", "Offen"));
    const auto imported = course::level_from_text(*read_text_file(*imported_file));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->route.size(), level->route.size()) << "the imported track is still its own";
    EXPECT_EQ(course::level_from_text(*read_text_file(*own_file))->route.size(), own_points);

    apply_action({EditorAction::Kind::Redo}, editor, world.context);
    EXPECT_EQ(editor.course.name, "Fremd");
    EXPECT_EQ(editor.course.file, imported_file);
    // A step over an edit leaves them alone.
    editor.course.begin_edit();
    apply_action({EditorAction::Kind::Undo}, editor, world.context);
    EXPECT_EQ(editor.course.name, "Fremd");
    EXPECT_EQ(editor.course.file, imported_file);
}

TEST(CourseFiles, AnImportThatCannotOpenLeavesTheCourseAlone) {
    set_language(Language::English);
    const TempFolder folder;
    Editor editor = opened("Offen");
    ImportWorld world;
    // Yields an empty pointer for any piece, so the level cannot be opened.
    world.data = {.shape_of = [](std::uint32_t) { return course::SharedShape{}; }};
    // Opening "Offen" worked with the shapes from blocks(). They are dropped so that the import
    // cannot draw on them.
    editor.caches.shapes.clear();
    const auto level = course::level_from_text(testing::small_level("Fremd"));
    EXPECT_FALSE(import_level(editor, world.context, *level, folder.path()));
    EXPECT_EQ(editor.course.name, "Offen");
    // Still equal to a fresh WantedCourse: no build was asked for.
    EXPECT_EQ(world.wanted.request, course::WantedCourse().request);
    EXPECT_EQ(world.choice.site, course::SiteId::Himmelsleiter);
    EXPECT_EQ(editor.message.text, translate("editor-cannot-open"));
    // The import must open the level before it saves, or a track that cannot be opened would be
    // left on disk.
    EXPECT_TRUE(listed(folder).empty());
}

} // namespace
} // namespace halvoria::editor
