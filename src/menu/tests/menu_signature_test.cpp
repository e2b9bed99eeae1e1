/*
 * Pins down which inputs change the value of menu_signature and which leave it alone. The menu
 * rebuilds its page when this value changes, so an input missing from it would leave the screen
 * stale, and a needless one would throw the page away for nothing. The fixture holds the choice,
 * settings and tracks, which the tests alter between calls. The last test leaves signatures aside
 * and compares the two looks of a tab chip.
 */
#include "base/online.hpp"
#include "base/settings.hpp"
#include "menu/lobby/lobby_browse.hpp"
#include "menu/main_menu.hpp"
#include "menu/menu_widgets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace halvoria::menu {
namespace {

class Signature : public testing::Test {
protected:
    // Portraits, online and browse are left at their defaults here, so the tests that need them
    // call menu_signature themselves.
    MenuSignature of(MenuScreen page, MenuPicker picker = {}) {
        return menu_signature(
            {.page = page, .picker = picker, .choice = choice, .settings = settings, .own_tracks = tracks});
    }

    RaceChoice choice;
    Settings settings;
    std::vector<course::OwnTrack> tracks;
};

TEST_F(Signature, TheHeroPickerWaitsForEachPortrait) {
    const auto with_portraits = [&](MenuPicker picker, std::size_t portraits) {
        return menu_signature({.page = MenuScreen::Setup,
                               .picker = picker,
                               .choice = choice,
                               .settings = settings,
                               .own_tracks = tracks,
                               .portraits = portraits});
    };
    // One more portrait, from 16 to 17, has to rebuild the open hero picker; with no picker open
    // the same step must not count.
    EXPECT_NE(with_portraits(MenuPicker(MenuPicker::Hero), 16), with_portraits(MenuPicker(MenuPicker::Hero), 17));
    EXPECT_EQ(with_portraits(MenuPicker(MenuPicker::None), 16), with_portraits(MenuPicker(MenuPicker::None), 17))
        << "without the picker nothing shows them";
}

TEST_F(Signature, FlagsAreAllZeroOnTheModePage) {
    choice.own_course = course::OwnTrack{.name = "x"};
    // The own course is set already, so the zero comes from the page and not from a lack of
    // anything to flag.
    EXPECT_EQ(of(MenuScreen::Modes).flags, 0u);
    // Each flag has a byte of its own: 0x01 for attacks, 0x0100 for the lobby and 0x01000000 for
    // an own course.
    EXPECT_EQ(of(MenuScreen::Setup).flags, 0x0100'0101u) << "attacks, lobby and an own course";
}

TEST_F(Signature, FlagsFollowTheModeAndTheAttacksSetting) {
    struct Case {
        Mode mode;
        bool attacks;
        std::uint32_t flags;
    };
    // The attacks flag is not simply the setting: Wochenturm has it with attacks off, Solo and
    // Endlos lack it with attacks on, and only Wettkampf follows the switch. The lobby flag
    // belongs to Wettkampf alone.
    for (const auto& [mode, attacks, flags] :
         {Case{Mode::Wettkampf, true, 0x0101}, Case{Mode::Wettkampf, false, 0x0100},
          Case{Mode::Wochenturm, false, 0x0001}, Case{Mode::Solo, true, 0}, Case{Mode::Endlos, true, 0}}) {
        choice.mode = mode;
        settings.attacks = attacks;
        EXPECT_EQ(of(MenuScreen::Setup).flags, flags) << int(mode) << attacks;
    }
}

TEST_F(Signature, OwnTracksCountOnlyOnTheirPageAndByListPage) {
    for (int index = 0; index < 8; ++index)
        tracks.push_back({.name = std::to_string(index), .path = std::to_string(index) + ".toml"});
    choice.mode = Mode::Solo;
    EXPECT_EQ(of(MenuScreen::Setup).own_count, 0u);
    EXPECT_EQ(of(MenuScreen::Own).own_count, 8u);

    choice.own_course = tracks[1];
    const MenuSignature first_page = of(MenuScreen::Own);
    // Tracks 1 and 4 are both on the first list page of six, so the signature stays equal and the
    // highlight has to move within the page that is already built.
    choice.own_course = tracks[4];
    EXPECT_EQ(of(MenuScreen::Own), first_page) << "the highlight follows without a rebuild";
    choice.own_course = tracks[7];
    // The mode sits in the low part, 2 for Solo, and the list page counts in eights above it:
    // track 7 is on page 7 / 6 = 1, which gives 2 + 8 = 10.
    EXPECT_EQ(of(MenuScreen::Own).mode_and_page, 2u + 8u);
    // A chosen track that is not in the list falls back to the first list page.
    choice.own_course = course::OwnTrack{.name = "gone", .path = "gone.toml"};
    EXPECT_EQ(of(MenuScreen::Own).mode_and_page, 2u);
}

TEST_F(Signature, TheSlotCountsOnlyForTheSlotPicker) {
    MenuPicker hero(MenuPicker::Hero);
    // A slot number left in a picker of another kind must not cause a rebuild.
    hero.slot = 3;
    EXPECT_EQ(of(MenuScreen::Setup, hero), of(MenuScreen::Setup, MenuPicker::Hero));
    EXPECT_NE(of(MenuScreen::Setup, MenuPicker::of_slot(2)), of(MenuScreen::Setup, MenuPicker::of_slot(3)));
}

TEST_F(Signature, TheLobbyBrowserChangesWithEveryFieldOfAListingAndTheSelection) {
    online::Online online;
    online.status = online::OnlineStatus::Online;
    online.lobbies = {{.code = "AB12", .listing = {.title = "Abend"}, .players = 2, .free = 4},
                      {.code = "CD34", .listing = {.title = "Gipfel"}, .players = 1, .free = 5}};
    lobby::LobbyBrowse browse;
    const auto shown = [&] {
        return menu_signature({.page = MenuScreen::Setup,
                               .picker = MenuPicker(MenuPicker::Lobbies),
                               .choice = choice,
                               .settings = settings,
                               .online = &online,
                               .own_tracks = tracks,
                               .browse = &browse});
    };
    // The changes pile up, and each new signature is compared with all before it, so two states
    // that share a value are caught even when they are not neighbours.
    std::vector<MenuSignature> seen{shown()};
    EXPECT_EQ(shown(), seen[0]) << "the same listings build nothing anew";
    // The new title has the same length and differs in one letter, so the text itself has to count
    // and not just its size. The swap keeps both listings and changes only their order.
    const std::vector<std::function<void()>> changes{
        [&] { online.lobbies[1].listing.title = "Gipfet"; },
        [&] { online.lobbies[0].players = 3; },
        [&] { online.lobbies[0].free = 3; },
        [&] { online.lobbies[1].playing = true; },
        [&] { std::swap(online.lobbies[0], online.lobbies[1]); },
        [&] { browse.selected = "AB12"; },
        [&] { browse.selected = "CD34"; },
        [&] { online.status = online::OnlineStatus::Lost; },
    };
    for (std::size_t index = 0; index < changes.size(); ++index) {
        changes[index]();
        const MenuSignature now = shown();
        EXPECT_TRUE(std::ranges::find(seen, now) == seen.end()) << "change " << index << " went unseen";
        seen.push_back(now);
    }
}

TEST(TabButton, SelectedDiffersOnlyInBorderGroundAndLetters) {
    World world;
    const Entity off = tab_button(UiBuilder::root(world.commands()), "a", false);
    const Entity on = tab_button(UiBuilder::root(world.commands()), "a", true);
    // The buttons are written to a command queue and exist only after this flush.
    world.flush();
    // This is a copy, so the two allowed differences can be overwritten. The comparison after that
    // fails if any other field differs, such as a size that would make the chip jump when
    // selected.
    Style off_style = *world.get<Style>(off);
    const Style& on_style = *world.get<Style>(on);
    EXPECT_NE(off_style, on_style);
    off_style.fill = on_style.fill;
    off_style.border_color = on_style.border_color;
    EXPECT_EQ(off_style, on_style);
    const auto letters = [&](Entity chip) { return world.get<Text>((*world.get<Children>(chip))[0])->style; };
    EXPECT_EQ(letters(on).color, palette::off_white);
    EXPECT_EQ(letters(off).color, palette::key_text);
}

} // namespace
} // namespace halvoria::menu
