/*
 * Tests the environment switches that start the menu in a chosen state, the made-up online group,
 * the hint that names the mode to go on with, and the takeover of the music. The parsers are fed
 * tables of values through ScopedEnv, which sets a variable for one scope. The systems run in
 * small apps that hold just the resources they need, and an update() has to pass before their
 * effect can be read.
 */
#include "base/i18n.hpp"
#include "course/own_tracks.hpp"
#include "menu/input/fake_group.hpp"
#include "menu/input/go_on_hint.hpp"
#include "menu/input/start_switches.hpp"
#include "ui/title_music.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

TEST(MenuSwitches, SmallNumbersAreReadStrictly) {
    struct Case {
        std::optional<std::string> value;
        std::optional<std::uint8_t> expected;
    };
    // A value is taken only if the whole text is a number from 0 to 255, with at most one plus
    // sign. Anything else, such as 256 or a space at either end, gives no value instead of a
    // clamped or partial one.
    for (const Case& c : {Case{"9", 9}, Case{"+3", 3}, Case{"255", 255}, Case{"256", {}}, Case{"-1", {}}, Case{"", {}},
                          Case{" 3", {}}, Case{"3 ", {}}, Case{"++3", {}}, Case{std::nullopt, {}}}) {
        const ScopedEnv tab("HALVORIA_PROFILE_TAB", c.value);
        EXPECT_EQ(env_u8("HALVORIA_PROFILE_TAB"), c.expected) << c.value.value_or("(absent)");
    }
}

TEST(MenuSwitches, MenuWordsChoosePageModeAndPicker) {
    struct Case {
        const char* menu;
        std::optional<MenuScreen> page;
        std::optional<Mode> mode;
        std::optional<MenuPicker> picker;
    };
    const ScopedEnv badges("HALVORIA_SHOW_BADGES", "");
    // The badges switch is set for all rows, so a menu word without a picker ends at Badges, while
    // a picker named after the colon wins. Words are case sensitive: "Solo" matches nothing and
    // leaves page and mode unset. Either side of the colon may stand alone, and "eigene" gives a
    // page but no mode.
    for (const Case& c : {Case{"solo:helden", MenuScreen::Setup, Mode::Solo, MenuPicker::Hero},
                          Case{":profil", {}, {}, MenuPicker::Profile}, Case{"Solo", {}, {}, MenuPicker::Badges},
                          Case{"woche:patchnotes", MenuScreen::Setup, Mode::Wochenturm, MenuPicker::PatchNotes},
                          Case{"endlos:faehigkeit", MenuScreen::Setup, Mode::Endlos, MenuPicker::of_slot(2)},
                          Case{"eigene", MenuScreen::Own, {}, MenuPicker::Badges}}) {
        const ScopedEnv menu("HALVORIA_MENU", c.menu);
        const MenuStart start = read_menu_start();
        EXPECT_EQ(start.page, c.page) << c.menu;
        EXPECT_EQ(start.mode, c.mode) << c.menu;
        EXPECT_EQ(start.picker, c.picker) << c.menu;
    }
}

class MenuStartApp : public testing::Test {
protected:
    MenuStartApp() {
        app.init_resource<MenuScreen, MenuPicker, RaceChoice, profile::ProfileView, UiActions, community::MenuCommunity,
                          course::OwnTrackFiles>();
        // The folder is read in First, ahead of Update, so menu_env_start can use the track list
        // in the very first frame.
        app.add(First, group(course::watch_own_tracks));
        app.add(Update, group(menu_env_start));
    }

    App app;
    World& world = app.world();
};

TEST_F(MenuStartApp, RunsOnceAndReadsTheProfileSwitchesOnlyWithAMenu) {
    {
        // No menu is named here, so the profile tab must be ignored. The inner block ends both
        // scopes before the same variables are set again below.
        const ScopedEnv menu("HALVORIA_MENU", std::nullopt);
        const ScopedEnv tab("HALVORIA_PROFILE_TAB", "3");
        app.update();
    }
    EXPECT_EQ(world.resource<profile::ProfileView>().tab, 0);
    const ScopedEnv menu("HALVORIA_MENU", "eigene:community");
    const ScopedEnv tab("HALVORIA_PROFILE_TAB", "3");
    // The first update used up this app's one reading, although it found no menu, so the switches
    // set since then change nothing.
    app.update();
    EXPECT_EQ(world.resource<MenuScreen>(), MenuScreen::Modes) << "the switches are read once a process";

    // A fresh app reads the switches again and now finds the menu from its first frame on.
    App second;
    second.init_resource<MenuScreen, MenuPicker, RaceChoice, profile::ProfileView, UiActions, community::MenuCommunity,
                         course::OwnTrackFiles>();
    second.world().edit_resource<RaceChoice>().mode = Mode::Endlos;
    second.add(First, group(course::watch_own_tracks));
    second.add(Update, group(menu_env_start));
    second.update();
    EXPECT_EQ(second.world().resource<MenuScreen>(), MenuScreen::Own);
    // The menu word names no mode, yet Endlos does not stay on the own page: the start turns it
    // into Solo.
    EXPECT_EQ(second.world().resource<RaceChoice>().mode, Mode::Solo);
    EXPECT_EQ(second.world().resource<MenuPicker>(), MenuPicker::Community);
    // Besides setting the picker, the start queues the action for opening it.
    EXPECT_TRUE(second.world().resource<UiActions>().contains(Action::OpenCommunity));
    EXPECT_EQ(second.world().resource<profile::ProfileView>().tab, 3);
}

TEST(MenuSwitches, AutostartPressesStartInTheTitleOnly) {
    App app;
    app.init_state(Phase::Title).init_resource<UiActions>();
    app.add(Update, group(menu_autostart));
    // This relies on HALVORIA_VERIFY being absent from the environment the tests run in. The next
    // update finds it set and acts, so the switch is looked up on each run and not remembered from
    // the first.
    app.update();
    EXPECT_TRUE(app.world().resource<UiActions>().list.empty());
    const ScopedEnv verify("HALVORIA_VERIFY", "");
    app.update();
    EXPECT_TRUE(app.world().resource<UiActions>().contains(Action::Start));
}

TEST(FakeGroup, SizesFromTheSwitch) {
    struct Case {
        std::optional<std::string> value;
        std::optional<std::size_t> size;
    };
    // Numbers are clamped to the range 2 to 6, so 1 gives 2 and 9 gives 6. The largest 64-bit
    // value still reads as a number and becomes 6; one more overflows and counts as no number at
    // all, as a negative one does.
    for (const Case& c :
         {Case{"1", 2}, Case{"9", 6}, Case{"+4", 4}, Case{"18446744073709551615", 6}, Case{"18446744073709551616", {}},
          Case{"-3", {}}, Case{"abc", {}}, Case{"4 ", {}}, Case{"", {}}}) {
        const ScopedEnv group("HALVORIA_FAKE_GROUP", c.value);
        EXPECT_EQ(fake_group_size(), c.size) << c.value.value_or("(absent)");
    }
}

struct OnlineParts {
    // Starts as Lost, so that Online afterwards can only come from the fill.
    online::OnlineStatus status{online::OnlineStatus::Lost};
    std::optional<online::Player> me;
    std::optional<online::Rating> rating;
    std::optional<online::Group> group;
    std::vector<online::LobbyInfo> lobbies;

    // The target refers to these members, so fill_fake_group writes straight into them and the
    // struct has to outlive the target.
    FakeGroupTarget target() { return {status, me, rating, group, lobbies}; }
};

TEST(FakeGroup, FillsGroupIdentityAndLobbiesAndKeepsWhatTheMenuSet) {
    OnlineParts online;
    fill_fake_group(online.target(), 6, false);
    EXPECT_EQ(online.status, online::OnlineStatus::Online);
    ASSERT_TRUE(online.me && online.group);
    EXPECT_EQ(online.me->id, 1u);
    EXPECT_EQ(online.group->leader, 1u);
    EXPECT_EQ(online.group->settings["bots"].as_u64(), 0u);
    ASSERT_EQ(online.group->members.size(), 6u);
    // The third and the sixth member are left unready, so the group shows both states.
    for (std::size_t index = 0; index < 6; ++index)
        EXPECT_EQ(online.group->members[index].state["ready"].as_bool(), index != 2 && index != 5) << index;
    ASSERT_EQ(online.lobbies.size(), 2u);
    EXPECT_EQ(online.lobbies[1].listing.info["site"].as_text(), "Dirazud");
    EXPECT_TRUE(online.lobbies[0].listing.title.starts_with("Lobby von "));
    EXPECT_EQ(online.lobbies[0].listing.title.find('#'), std::string::npos);

    // These stand for changes made between two fills. The second fill has to bring the new size
    // and leader but leave the setting, the shortened lobby list and the rating as they are.
    online.group->settings.set("attacks", false);
    online.lobbies.pop_back();
    online.rating->rating = 2222;
    fill_fake_group(online.target(), 3, true);
    EXPECT_EQ(online.group->leader, 2u) << "the player follows";
    EXPECT_EQ(online.group->settings["attacks"].as_bool(), false);
    EXPECT_EQ(online.group->members.size(), 3u);
    EXPECT_EQ(online.lobbies.size(), 1u) << "a list that holds any lobby stays";
    EXPECT_EQ(online.rating->rating, 2222);
}

TEST(GoOnHint, FollowsModeAndLanguage) {
    App app;
    app.init_resource<RaceChoice>();
    app.add(Update, group(update_go_on_hint));
    const Entity hint = app.world().spawn(Text{}, GoOnHint{});
    set_language(Language::English);
    app.update();
    EXPECT_EQ(app.world().get<Text>(hint)->value, "continue with Competitive");
    // Mode and language change together, and a single update has to bring both into the text.
    app.world().edit_resource<RaceChoice>().mode = Mode::Wochenturm;
    set_language(Language::German);
    app.update();
    EXPECT_EQ(app.world().get<Text>(hint)->value, "weiter mit Wochenturm");
}

TEST(MenuMusic, TakesOverFromTheZoneWithoutRemovingTheCamera) {
    App app;
    app.add(Update, group(start_menu_music));
    const Entity camera = app.world().spawn(render::ZoneAudio{});
    app.update();
    EXPECT_TRUE(app.world().contains(camera));
    // Only the ZoneAudio component goes. The entity is the camera itself, so despawning it to
    // silence the zone would take the view along.
    EXPECT_FALSE(app.world().get<render::ZoneAudio>(camera));
    std::size_t players = 0;
    for (auto [sound] : app.world().query<const render::PlaySound, With<MenuMusic>>()) {
        // Counted because the checks in this loop would pass unnoticed if no player had been
        // spawned.
        ++players;
        EXPECT_EQ(sound.file, menu_music_file);
        EXPECT_TRUE(sound.looping);
        EXPECT_EQ(sound.category, render::SoundCategory::Music);
    }
    EXPECT_EQ(players, 1u);
    app.update();
    EXPECT_EQ(app.world().query<const MenuMusic>().count(), 1u) << "music that plays already goes on";
}

} // namespace
} // namespace halvoria::menu
