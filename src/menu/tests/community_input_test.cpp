/*
 * Checks the way of a shared track into the menu: how its name becomes a free name and a file
 * stem, how it is imported or cached for play, and how the picker handles keys and actions. The
 * first tests call plain functions on strings and temporary folders. The later ones run
 * community_input in an App: they push an action or send a key event, call update, and then read
 * the changed resources.
 */
#include "base/i18n.hpp"
#include "base/online.hpp"
#include "course/level_file.hpp"
#include "course/own_tracks.hpp"
#include "course/shared_courses.hpp"
#include "editor/community_view.hpp"
#include "menu/input/community_input.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/engine.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

// One piece and two route nodes, the second moved by 2 on the third axis. Only the name varies
// between calls.
course::LevelFile small_level(std::string name) {
    return {.name = std::move(name),
            .map = "Kalimdor",
            .pieces = {course::PieceFile{.fdid = 7}},
            .route = {course::NodeFile{}, course::NodeFile{.at = {0, 0, 2}}}};
}

TEST(OwnTrackNames, StemsAndFreeNames) {
    EXPECT_EQ(course::level_file_stem("Frostiger Aufstieg!"), "frostiger-aufstieg");
    EXPECT_EQ(course::level_file_stem("Über  Grat"), "ueber-grat");
    EXPECT_EQ(course::level_file_stem("Straße"), "strasse");
    // Nothing of this name can be carried into the stem, so the prefix is followed by a part that
    // differs by name; otherwise two such tracks would claim one file.
    const std::string foreign = course::level_file_stem("雪山");
    EXPECT_TRUE(foreign.starts_with("track-")) << "never the empty stem of \".toml\"";
    EXPECT_NE(foreign, course::level_file_stem("火山"));
    // Windows takes these for devices with any extension, and neither writes nor reads such a file.
    const struct {
        std::string_view name;
        std::string_view stem;
    } devices[] = {{"Con", "track-con"}, {"NUL!", "track-nul"}, {"com1", "track-com1"},    {"LPT9", "track-lpt9"},
                   {"Cons", "cons"},     {"com10", "com10"},    {"nul punkt", "nul-punkt"}};
    // Only a whole stem that equals a device name gets the prefix: Con becomes track-con, while
    // Cons, com10 and nul punkt merely begin like one and stay as they are.
    for (const auto& [name, stem] : devices)
        EXPECT_EQ(course::level_file_stem(name), stem) << name;

    set_language(Language::English);
    // The comparison ignores case, so gipfel already blocks Gipfel, and with Gipfel (2) taken too
    // the counter moves on to 3.
    const std::vector<std::string> taken{"gipfel", "Gipfel (2)"};
    EXPECT_EQ(course::unique_track_name("Gipfel", taken), "Gipfel (3)");
    EXPECT_EQ(course::unique_track_name("  Grat ", taken), "Grat");
    EXPECT_EQ(course::unique_track_name(" ", {}), translate("work-imported-track"));
}

TEST(CommunityCourses, ImportTakesAFreeNameAndOpensTheOwnPage) {
    set_language(Language::English);
    const TempFolder levels;
    levels.write("berg.toml", course::level_to_text(small_level("Berg")));
    RaceChoice choice{.mode = Mode::Wochenturm};
    MenuScreen page = MenuScreen::Modes;
    MenuPicker picker = MenuPicker::Community;
    const std::string notice = import_community_course(small_level("Berg"), choice, page, picker, levels.path());
    EXPECT_EQ(notice, "\"Berg (2)\" is now one of your tracks.");
    EXPECT_EQ(choice.mode, Mode::Solo);
    EXPECT_EQ(page, MenuScreen::Own);
    EXPECT_EQ(picker, MenuPicker::None);
    ASSERT_TRUE(choice.own_course);
    EXPECT_EQ(choice.own_course->path, levels / "berg-2.toml");
    EXPECT_EQ(course::list_own_tracks(levels.path()).size(), 2u);

    // A name that gives the stem of another file must not overwrite it.
    levels.write("berg-3.toml", "# not a level of ours\n");
    // Berg and Berg (2) are taken by now, so the next free name is Berg (3). The foreign file is
    // no level and blocks no name, yet it already sits at berg-3.toml; the import gives up with a
    // notice and leaves the choice as it was.
    const RaceChoice before = choice;
    EXPECT_EQ(import_community_course(small_level("Berg"), choice, page, picker, levels.path()),
              translate("work-cant-start"));
    EXPECT_EQ(choice, before);
}

TEST(CommunityCourses, PlayCachesTheCourseOnceAndStarts) {
    const TempFolder cache;
    course::PendingCourse pending;
    const course::SharedCourse shared{
        .name = "Geteilt", .author = "Ada", .text = course::level_to_text(small_level("G"))};
    const auto first = course::take_shared_course(shared, pending, cache.path());
    ASSERT_TRUE(first);
    const auto again = course::take_shared_course(shared, pending, cache.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(first->path, again->path) << "the same text keeps one file";
    // Path and text are equal both times, so only the ticket tells the second start from the
    // first.
    EXPECT_NE(first->ticket, again->ticket) << "and is queued anew";
    EXPECT_EQ(first->path.filename().string().size(), 16u + 5u);
    EXPECT_FALSE(course::take_shared_course({.name = "x", .text = "kaputt"}, pending, cache.path()));
}

TEST(CommunitySearch, TypingKeepsFortyCharacters) {
    std::string search;
    // With a limit of 40, keys 0 to 39 are taken and 40 to 44 dropped. Odd keys type ä, so the
    // last one kept, key 39, is an ä of two bytes; Backspace has to remove both to leave the b of
    // key 38.
    for (int key = 0; key < 45; ++key)
        type_search_key(search, {.key = LogicalKey::Character, .text = key % 2 ? "ä" : "b"});
    EXPECT_EQ(char_count(search), search_text_limit);
    type_search_key(search, {.key = LogicalKey::Backspace});
    EXPECT_EQ(char_count(search), search_text_limit - 1);
    EXPECT_TRUE(search.ends_with("b")) << "the multi-byte letter goes whole";
    type_search_key(search, {.key = LogicalKey::Character, .text = "\x07"});
    EXPECT_EQ(char_count(search), search_text_limit - 1) << "control characters are not taken";
    search.clear();
    // The result says whether the field used up the key, not whether it added text: a shortcut
    // returns true and types nothing, while Enter returns false and is left to the caller.
    EXPECT_TRUE(type_search_key(search, {.key = LogicalKey::Character, .text = "z", .shortcut = true}));
    EXPECT_TRUE(type_search_key(search, {.key = LogicalKey::Space, .text = " ", .shortcut = true}));
    EXPECT_EQ(search, "") << "Ctrl+Z and Ctrl+Space type nothing";
    EXPECT_FALSE(type_search_key(search, {.key = LogicalKey::Enter}));
}

TEST(CommunitySearch, TheFieldTakesTheKeyboardOnlyInItsPicker) {
    App app;
    app.init_resource<UiActions, MenuPicker, community::MenuCommunity, CommunitySearch, MenuScreen, RaceChoice,
                      course::PendingCourse, PlayedCommunityTrack>();
    app.add(Update, group(community_input));
    // The flag is set by hand while no picker is open. The system has to clear it, or letters
    // would go into a field that is not shown.
    app.world().edit_resource<community::MenuCommunity>().typing = true;
    app.world().send(KeyboardInput{.code = KeyCode::KeyA, .key = LogicalKey::Character, .text = "a"});
    app.update();
    EXPECT_FALSE(app.world().resource<community::MenuCommunity>().typing) << "no community picker, no focus";
    EXPECT_EQ(app.world().resource<CommunitySearch>().text, "");

    app.world().edit_resource<UiActions>().push(Action::OpenCommunity);
    app.update();
    EXPECT_EQ(app.world().resource<MenuPicker>(), MenuPicker::Community);
    app.world().edit_resource<community::MenuCommunity>().typing = true;
    app.world().send(KeyboardInput{.code = KeyCode::KeyA, .key = LogicalKey::Character, .text = "a"});
    app.update();
    EXPECT_EQ(app.world().resource<CommunitySearch>().text, "a");
    // The field takes the press out of the Keyboard resource; otherwise a menu shortcut on the
    // same key would fire while the player types.
    EXPECT_FALSE(app.world().resource<Keyboard>().just_pressed(KeyCode::KeyA)) << "no one else sees the key";
}

// Holds what community_input reads and writes, but no online service: a test that does not insert
// online::Online itself sees the picker offline.
void add_community_input(App& app) {
    app.init_resource<UiActions, MenuPicker, community::MenuCommunity, CommunitySearch, MenuScreen, RaceChoice,
                      course::PendingCourse, PlayedCommunityTrack>();
    app.add(Update, group(community_input));
}

TEST(CommunityPicker, AnIdleFrameChangesNeitherThePicturesNorTheView) {
    App app;
    add_community_input(app);
    app.init_resource<Assets<Image>>();
    std::vector<bool> changed;
    // The watcher runs after community_input and so sees a change of the same frame. Only the last
    // of three frames counts, because fresh resources may still report as changed in the first.
    app.add(Update, group([&](Ref<Assets<Image>> images, Ref<community::MenuCommunity> view) {
                        changed.push_back(images.is_changed() || view.is_changed());
                    }).after(community_input));
    app.update(3);
    EXPECT_EQ(changed.back(), false);
}

TEST(CommunityPicker, OpeningAsksForTheListAndOfflineSaysWhyThereIsNone) {
    set_language(Language::English);
    App app;
    add_community_input(app);
    app.world().edit_resource<UiActions>().push(Action::OpenCommunity);
    app.update();
    const auto& shown = app.world().resource<community::MenuCommunity>();
    EXPECT_EQ(app.world().resource<MenuPicker>(), MenuPicker::Community);
    // Opening wants the list, and the same update answers the wish: without a service that is a
    // message in the list, with no request left waiting.
    EXPECT_FALSE(shown.list_wanted) << "the wish is taken at once";
    EXPECT_EQ(shown.view.list.state, editor::TrackList::Message);
    EXPECT_EQ(shown.view.list.message, translate("work-online-offline"));
    EXPECT_TRUE(shown.view.requests.empty());
}

TEST(CommunityPicker, TheDemoTracksOpenAndCloseWithoutAServer) {
    set_language(Language::English);
    App app;
    add_community_input(app);
    app.world().edit_resource<community::MenuCommunity>().fill_demo_community();
    // The demo comes with its first track open. Closing it here proves that the detail seen below
    // comes from the Open action.
    app.world().edit_resource<community::MenuCommunity>().view.detail.reset();
    app.world().edit_resource<UiActions>().push(Action::OpenCommunity);
    app.world().edit_resource<UiActions>().push(Action(CommunityAction(CommunityAction::Open, 1)));
    app.update();
    const auto& shown = app.world().resource<community::MenuCommunity>();
    EXPECT_EQ(shown.view.list.state, editor::TrackList::Cards) << "no connection message over the demo list";
    ASSERT_TRUE(shown.view.detail);
    EXPECT_EQ(shown.view.detail->card, shown.view.list.cards[1]);

    app.world().edit_resource<UiActions>().push(Action(CommunityAction(CommunityAction::Search)));
    app.update();
    EXPECT_TRUE(app.world().resource<community::MenuCommunity>().typing);
    // The system finds the field by its SearchText mark, so a bare entity with that mark is enough
    // here.
    const Entity field = app.world().spawn(Text{.value = "|"}, editor::SearchText{});
    for (const char* key : {"s", "e", "e"})
        app.world().send(KeyboardInput{.code = KeyCode::KeyS, .key = LogicalKey::Character, .text = key});
    app.update();
    EXPECT_EQ(app.world().get<Text>(field)->value, "see|") << "the field shows what is typed, with the cursor";
    // CommunitySearch holds the text being typed, view.search the one last sent. Enter carries the
    // first over to the second, so single letters cause no requests.
    EXPECT_EQ(shown.view.search, "") << "nothing is asked for while typing";
    app.world().send(KeyboardInput{.code = KeyCode::Enter, .key = LogicalKey::Enter});
    app.update();
    EXPECT_FALSE(shown.typing);
    EXPECT_EQ(shown.view.search, "see") << "Enter sends the typed search";
    EXPECT_FALSE(shown.list_wanted) << "the demo view asks nothing";

    // Enter has ended the typing, so Escape now goes to the picker, which closes one layer at a
    // time.
    app.world().send(KeyboardInput{.code = KeyCode::Escape, .key = LogicalKey::Escape});
    app.update();
    EXPECT_FALSE(shown.view.detail) << "Escape closes the opened track first";
    EXPECT_EQ(app.world().resource<MenuPicker>(), MenuPicker::Community);
}

TEST(CommunityPicker, AGuestIsOfferedNeitherLikeNorReportAlsoOnTheDemoTracks) {
    set_language(Language::English);
    // The demo view asks no server, so the guest flag must not depend on a request being made;
    // hence both rounds.
    for (const bool demo : {false, true}) {
        App app;
        add_community_input(app);
        online::Online online;
        online.status = online::OnlineStatus::Online;
        online.me = online::Player{.id = 7, .name = "Gast#7", .guest = true};
        app.insert_resource(std::move(online));
        auto& shown = app.world().edit_resource<community::MenuCommunity>();
        if (demo) shown.fill_demo_community();
        app.world().edit_resource<UiActions>().push(Action::OpenCommunity);
        app.update();
        EXPECT_TRUE(app.world().resource<community::MenuCommunity>().view.guest) << demo;
    }
}

} // namespace
} // namespace halvoria::menu
