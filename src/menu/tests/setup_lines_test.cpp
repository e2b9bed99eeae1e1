/*
 * Checks the status, place and best-time lines of the setup page, first through plain functions,
 * then through an App that runs the setup_lines systems on marked nodes. The App tests write level
 * files to a temporary folder, change resources, run an update and read the nodes back. In each
 * update the First stage reads the track folder and follows a rename before the Update stage
 * writes the lines, so a new name appears within one update.
 */
#include "base/i18n.hpp"
#include "course/level_file.hpp"
#include "course/own_tracks.hpp"
#include "menu/input/own_track_choice.hpp"
#include "menu/input/setup_lines.hpp"
#include "race/race_key.hpp"
#include "ui/palette.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/engine.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

using course::SiteId;

/// Days since 1970 of a date, at noon UTC.
double unix_noon(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    // The parameters hide the chrono types of the same names, so the types have to be written with
    // their namespace.
    const sys_days date = year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day));
    // The result is in seconds: whole days times 86400, plus 43200 for noon. The second day of
    // 1970 gives 1 * 86400 + 43200 = 129600.
    return static_cast<double>(date.time_since_epoch().count()) * 86400.0 + 43200.0;
}

// The time must not be negative, because converting a negative double to an unsigned type is
// undefined.
std::uint64_t week_of(double unix_seconds) {
    return week_number(static_cast<std::uint64_t>(unix_seconds));
}

TEST(SetupLines, StatusSaysWhyTheStartWaits) {
    set_language(Language::English);
    struct Case {
        const char* name;
        StatusFacts facts;
        std::string expected;
    };
    // The first three cases wait although course_ready is true, so on the own page the state of
    // the track has to be reported regardless of it. On the setup page a pending start shows the
    // building text even when the course is ready.
    const std::vector<Case> cases{
        {"no own tracks",
         {.page = MenuScreen::Own, .own_track_count = 0, .course_ready = true},
         "Build a track first, or get one from the community."},
        {"none chosen", {.page = MenuScreen::Own, .own_track_count = 2, .course_ready = true}, "Choose a track first."},
        {"chosen but cannot race",
         {.page = MenuScreen::Own,
          .own_track_count = 2,
          .own_course = true,
          .own_unraceable = true,
          .course_ready = true},
         "This track can't be raced yet: it needs at least two points on its pieces. Finish it in the editor."},
        {"alone and ready", {.page = MenuScreen::Setup, .course_ready = true}, ""},
        {"building", {.page = MenuScreen::Setup, .course_ready = false}, "Building the track ..."},
        {"start pending",
         {.page = MenuScreen::Setup, .course_ready = true, .start_pending = true},
         "Building the track ..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(start_status(c.facts), c.expected) << c.name;
}

TEST(SetupLines, PlaceNamesTheTowerWeekAndTheEndlessSite) {
    set_language(Language::English);
    RaceChoice tower{.mode = Mode::Wochenturm};
    // A week belongs to the year that holds its Thursday. The first day of 2026 is a Thursday
    // itself, so it lies in week 1.
    EXPECT_TRUE(place_text(tower, week_of(unix_noon(2026, 1, 1))).starts_with("Week 1 · "));
    // The first day of 2027 is a Friday. Its week has its Thursday in 2026 and so still counts as
    // week 53 of that year.
    EXPECT_TRUE(place_text(tower, week_of(unix_noon(2027, 1, 1))).starts_with("Week 53 · "));

    const RaceChoice endless{.mode = Mode::Endlos, .site = SiteId::Dirazud};
    const RaceChoice himmelsleiter{.mode = Mode::Solo, .site = SiteId::Himmelsleiter};
    // The endless mode has a fixed site: the chosen Dirazud is ignored and the text matches a solo
    // race on Himmelsleiter.
    EXPECT_EQ(place_text(endless, 0), place_text(himmelsleiter, 0));

    const RaceChoice own{.own_course = course::OwnTrack{.name = "Berg"}, .mode = Mode::Solo};
    EXPECT_EQ(place_text(own, 0), "Berg (your own, not rated)");
    // 83.46 s is 834.6 tenths and rounds to 835, which splits into 1 minute and 23.5 seconds.
    EXPECT_EQ(best_time_label(83.46f), "01:23.5");
    EXPECT_EQ(best_time_label(59.96f), "01:00.0");
    EXPECT_EQ(best_time_label(std::nullopt), "none yet");
}

/// The setup page's marked lines, with nothing else of the menu.
class SetupLineApp : public testing::Test {
protected:
    SetupLineApp() {
        set_language(Language::English);
        // These must exist before the first update. editor::Editor is not among them, so the
        // systems also have to run without one until a test inserts it.
        app.init_resource<RaceChoice, MenuScreen, combat::AbilityList, combat::Spells, halvoria::profile::Profile,
                          StartPending, course::OwnTrackFiles>();
        // The chain fixes the order: the folder is read first, then the rename is followed. In the
        // other order the follower would work with the listing of the update before, and tests
        // that update once would see the old name.
        app.add(First, chain(course::watch_own_tracks, follow_renamed_track));
        app.add(Update, group(setup_lines));
    }

    // The marker decides which line the systems write into the node; the text starts empty.
    Entity text_with(auto marker) { return world.spawn(Text{}, marker); }
    // The node must have a Text, as the result of get is dereferenced unchecked. The reference
    // points into the component, so fetch it anew after an update.
    const std::string& text(Entity node) { return world.get<Text>(node)->value; }

    // Writes a small level with one piece and two route points, the least that the status line
    // asks of a track that can be raced. Calling it again with the same file name replaces the
    // content.
    Path level(const Path& file, const std::string& name) const {
        return saves.write("levels" / file,
                           course::level_to_text({.name = name,
                                                  .map = "Azeroth",
                                                  .pieces = {course::PieceFile{.fdid = 7}},
                                                  .route = {course::NodeFile{}, course::NodeFile{.at = {0, 0, 2}}}}));
    }

    // Members are built in this order and destroyed in reverse. The folder must exist before its
    // path goes into the environment, and both must outlive the app whose systems read there.
    const TempFolder saves;
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
    App app;
    World& world = app.world();
};

TEST_F(SetupLineApp, OwnPageWithoutAChosenTrack) {
    // One track exists but none is chosen, which separates "Choose a track first." from the advice
    // to build one.
    saves.write("levels/berg.toml",
                course::level_to_text({.name = "Berg",
                                       .map = "Azeroth",
                                       .pieces = {course::PieceFile{.fdid = 7}},
                                       .route = {course::NodeFile{}, course::NodeFile{.at = {0, 0, 2}}}}));
    world.insert_resource(MenuScreen::Own);
    world.edit_resource<RaceChoice>().mode = Mode::Solo;
    const Entity best = text_with(BestLine{});
    const Entity time = text_with(setup::BestTime{});
    const Entity status = text_with(StartStatus{});
    app.update();
    EXPECT_EQ(text(best), "No track chosen");
    EXPECT_EQ(text(time), "\u2013");
    EXPECT_EQ(text(status), "Choose a track first.");
}

// The editor saves a renamed track to a new file and removes the old one; the race card follows it there.
TEST_F(SetupLineApp, TheRaceCardNamesTheChosenTrackAsTheEditorRenamedIt) {
    const Path berg = level("berg.toml", "Berg");
    world.insert_resource(MenuScreen::Own);
    world.edit_resource<RaceChoice>().mode = Mode::Solo;
    world.edit_resource<RaceChoice>().own_course = course::OwnTrack{.name = "Berg", .path = berg, .ticket = 3};
    const Entity line = text_with(BestLine{});
    const Entity time = text_with(setup::BestTime{});
    // Runs while the old file is still there, so the systems have met the track under its old name
    // before it is replaced.
    app.update();
    ASSERT_EQ(text(line), "Solo · Berg (your own, not rated)");

    const Path gipfel = level("gipfel.toml", "Gipfel");
    // The new file is written and the old one removed between two updates, so the systems see both
    // changes at once.
    std::filesystem::remove(berg);
    // The key is computed from a copy with the new name, because the choice in the world still
    // says "Berg". The time can be found only once the systems have taken over the name.
    RaceChoice renamed = world.resource<RaceChoice>();
    renamed.own_course->name = "Gipfel";
    world.edit_resource<halvoria::profile::Profile>().best_times[race::race_key(renamed, {})] = 83.46f;
    editor::Editor editor;
    // The chosen path no longer exists; the file open in the editor is what leads to the new one.
    editor.course.file = gipfel;
    world.insert_resource(std::move(editor));
    app.update();
    EXPECT_EQ(text(line), "Solo · Gipfel (your own, not rated)");
    EXPECT_EQ(text(time), "01:23.5");
    const course::OwnTrack& chosen = *world.resource<RaceChoice>().own_course;
    EXPECT_EQ(chosen.path, gipfel);
    EXPECT_EQ(chosen.ticket, 3u) << "the level in the pending slot is the same";

    // A name changed only in case keeps the file, and the card takes the new name from it all the same.
    level("gipfel.toml", "GIPFEL");
    app.update();
    EXPECT_EQ(text(line), "Solo · GIPFEL (your own, not rated)");
}

TEST_F(SetupLineApp, AChosenFileThatTheFolderDoesNotListStaysChosen) {
    const TempFolder cache;
    // This file exists but lies outside the levels folder, so being absent from the listing must
    // not be taken for a rename.
    const Path shared = cache.write("shared.toml", "");
    level("berg.toml", "Berg");
    const course::OwnTrack from_cache{.name = "Geteilt", .path = shared};
    world.edit_resource<RaceChoice>().own_course = from_cache;
    editor::Editor editor;
    // The editor has a different, listed track open. Following it here would silently swap the
    // player's choice.
    editor.course.file = saves / "levels" / "berg.toml";
    world.insert_resource(std::move(editor));
    app.update();
    EXPECT_EQ(world.resource<RaceChoice>().own_course, from_cache);
}

TEST_F(SetupLineApp, BestTimeOfTheChosenRaceInItsColour) {
    world.insert_resource(MenuScreen::Setup);
    RaceChoice& choice = world.edit_resource<RaceChoice>();
    choice.mode = Mode::Solo;
    choice.site = SiteId::Kueste;
    choice.hero = 0;
    // Building the key with race_key keeps the test independent of the key's format.
    world.edit_resource<halvoria::profile::Profile>().best_times[race::race_key(choice, {})] = 83.46f;
    const Entity time = text_with(setup::BestTime{});
    const Entity line = text_with(BestLine{});
    const Entity hero = text_with(HeroName{});
    const Entity slot = text_with(SlotName{.slot = 1});
    app.update();
    EXPECT_EQ(text(time), "01:23.5");
    EXPECT_EQ(world.get<Text>(time)->style.color, palette::off_white);
    EXPECT_TRUE(text(line).starts_with("Solo · ")) << text(line);
    EXPECT_EQ(text(hero), "Dwarf");
    EXPECT_EQ(text(slot), "") << "an ability beyond the list has no name";

    // No time is stored for this site. The node already shows one, so both its text and its colour
    // have to be reset.
    world.edit_resource<RaceChoice>().site = SiteId::Fennhalde;
    app.update();
    EXPECT_EQ(text(time), "none yet");
    EXPECT_EQ(world.get<Text>(time)->style.color, palette::grey_blue);
}

TEST_F(SetupLineApp, AnIconOutsideTheListTurnsInvisible) {
    // The ability list is empty, so slot 2 has nothing to show. The node stays in place and is
    // hidden through its tint.
    const Entity icon = world.spawn(ImageNode{}, SlotIcon{.slot = 2});
    app.update();
    EXPECT_EQ(world.get<ImageNode>(icon)->tint, Color::transparent);
}

} // namespace
} // namespace halvoria::menu
