/*
 * Drives the menu through its resources and reads back the entities it built, by marker component
 * and by text. The fixture sets the app up for each test; show() picks page and mode and runs a
 * frame, after which count() and texts() look at the result. Later changes go into resources or,
 * as a player's click would, into UiActions, and need frame() before they show. Texts are compared
 * in English unless a test switches the language, and own tracks come from a temporary levels
 * folder.
 */
#include "base/i18n.hpp"
#include "course/level_file.hpp"
#include "editor/community_view.hpp"
#include "menu/community/menu_community.hpp"
#include "menu/tests/menu_app.hpp"
#include "online/signed_in_tag.hpp"
#include "race/display/race_display.hpp"
#include "shell/tests/language_scope.hpp"
#include "showcase/picture_marks.hpp"
#include "ui/marks.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>

namespace halvoria::menu {
namespace {

using testing::Contains;
using testing::Not;

class MenuScreens : public testing::Test {
protected:
    // The constructor body runs after all members are initialised, so the menu is added when
    // HALVORIA_SAVES already points at the temporary folder.
    MenuScreens() { add_menu(app, {1920, 1040}); }

    // Inserting MenuScreen replaces the page that was there. Nothing else is reset: the picker,
    // the settings and the other fields of RaceChoice carry over from an earlier show() in the
    // same test.
    void show(MenuScreen page, Mode mode) {
        world.insert_resource(page);
        world.edit_resource<RaceChoice>().mode = mode;
        frame();
    }

    // Flushing first applies the commands queued since the last frame, so the update already sees
    // their entities.
    void frame() {
        world.flush();
        app.update();
    }

    template <class Marker>
    std::size_t count() {
        return world.query<Entity, With<Marker>>().count();
    }

    std::vector<std::string> texts() {
        std::vector<std::string> values;
        for (auto [text] : world.query<const Text>())
            values.push_back(text.value);
        return values;
    }

    // Gold takes both the Primary marker and the fill colour. at(0) throws when there is no
    // StartButton, so call this only on a page that has one.
    bool start_is_gold() {
        const Entity start = world.query<Entity, With<StartButton>>().entities().at(0);
        return world.get<Primary>(start) && world.get<Style>(start)->fill == palette::gold;
    }

    /// Writes own tracks named "Track 1" and on into the levels folder.
    void write_tracks(std::size_t count, std::size_t route_points = 3) {
        const Path levels = saves.path() / "levels";
        // A failed ASSERT leaves only this helper, not the test that called it; the test then goes
        // on with fewer files than it asked for.
        ASSERT_TRUE(create_folders(levels));
        for (std::size_t index = 1; index <= count; ++index) {
            course::LevelFile level{.name = fmt::format("Track {}", index), .map = "Azeroth"};
            level.pieces.resize(1);
            // Three points make a track that can be raced; a test passes 1 to get one that cannot.
            level.route.resize(route_points);
            ASSERT_TRUE(replace_file(levels / fmt::format("track{}.toml", index), course::level_to_text(level)));
        }
    }

    // The order of these members matters: saves_here reads saves.path(), and app comes after both,
    // so it is destroyed while the variable and the folder still exist.
    const LanguageScope english{Language::English};
    const TempFolder saves;
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
    App app;
    World& world = app.world();
};

TEST_F(MenuScreens, ModePageShowsSixCardsAndRebuildsOnlyWhenItsInputsChange) {
    show(MenuScreen::Modes, Mode::Wettkampf);
    EXPECT_EQ(count<ModeCard>(), 4u);
    EXPECT_EQ(count<CoverArt>(), 6u);
    EXPECT_THAT(texts(), Contains("continue with Competitive"));
    // This entity marks the build: a rebuild despawns the old cards, so as long as the handle is
    // in the world nothing was built anew.
    const Entity first_card = world.query<Entity, With<ModeCard>>().entities().at(0);

    frame();
    world.edit_resource<halvoria::profile::Profile>().rating = 2000;
    frame();
    EXPECT_TRUE(world.contains(first_card)) << "nothing that the signature covers changed";

    world.insert_resource(MenuPicker::of_slot(2));
    frame();
    const Entity with_slot_two = world.query<Entity, With<ModeCard>>().entities().at(0);
    EXPECT_FALSE(world.contains(first_card));
    world.insert_resource(MenuPicker::of_slot(3));
    frame();
    EXPECT_FALSE(world.contains(with_slot_two)) << "another slot is another picker";
}

TEST_F(MenuScreens, TheTopBarWelcomesTheStoredSignInAndNobodyWithoutOne) {
    show(MenuScreen::Modes, Mode::Solo);
    EXPECT_THAT(texts(), Not(Contains(testing::StartsWith("Welcome back"))));

    // A second app is used so that the tag is in place before its very first frame. It shares the
    // fixture's language and saves folder.
    App signed_in;
    add_menu(signed_in, {1920, 1040});
    signed_in.insert_resource(online::SignedInTag{.battletag = "Bergfink#2741"});
    signed_in.update();
    std::vector<std::string> shown;
    for (auto [text] : signed_in.world().query<const Text>())
        shown.push_back(text.value);
    EXPECT_THAT(shown, Contains("Welcome back, Bergfink#2741"));
}

TEST_F(MenuScreens, SwitchingTheLanguageRebuildsInIt) {
    show(MenuScreen::Modes, Mode::Solo);
    EXPECT_THAT(texts(), Contains("Choose your mode"));
    // The language is not a resource of this world, so the next frame has to notice the change by
    // itself.
    set_language(Language::German);
    frame();
    EXPECT_THAT(texts(), Contains("Wähle deinen Modus"));
    EXPECT_THAT(texts(), Not(Contains("Choose your mode")));
}

TEST_F(MenuScreens, RaceColumnHoldsTheLobbyInACompetition) {
    show(MenuScreen::Setup, Mode::Wettkampf);
    EXPECT_EQ(count<LobbyPanel>(), 1u);
    EXPECT_EQ(count<BestLine>(), 0u);
    EXPECT_EQ(count<setup::RatedLine>(), 1u);
    EXPECT_EQ(count<Choice>(), 5u) << "five worlds; the own-course card opens the own tracks";

    // The same app goes on to Solo, so a count of 0 for LobbyPanel also proves that the old column
    // was taken down.
    show(MenuScreen::Setup, Mode::Solo);
    EXPECT_EQ(count<LobbyPanel>(), 0u);
    EXPECT_EQ(count<WorldLine>(), 1u);
    EXPECT_TRUE(start_is_gold());
}

TEST_F(MenuScreens, RulesFollowTheMode) {
    struct Case {
        MenuScreen page;
        Mode mode;
        std::size_t knobs;
        std::size_t states;
        /// The arrows choose nothing where there is one place to race, or none: these own pages have no tracks.
        bool arrows;
    };
    // The own page has more knobs than Setup in the same mode: 3 against 2 in Solo and 12 against
    // 10 in Wettkampf. In Solo it also has one state fewer. All rows run in one app, so the counts
    // hold only if each page clears what the row before it built.
    for (const auto& [page, mode, knobs, states, arrows] : {
             Case{MenuScreen::Setup, Mode::Wettkampf, 3 + 5 + 2, 2, true},
             Case{MenuScreen::Setup, Mode::Solo, 2, 2, true},
             Case{MenuScreen::Setup, Mode::Endlos, 2, 3, false},
             Case{MenuScreen::Setup, Mode::Wochenturm, 2, 2, false},
             Case{MenuScreen::Own, Mode::Solo, 2 + 1, 1, false},
             Case{MenuScreen::Own, Mode::Wettkampf, 2 + 3 + 5 + 2, 2, false},
         }) {
        show(page, mode);
        EXPECT_EQ(count<setup::RuleKnob>(), knobs) << int(page) << " " << int(mode);
        EXPECT_EQ(count<setup::RuleState>(), states) << int(page) << " " << int(mode);
        // Where the arrows choose nothing their hint is left out, which leaves 5 of the 6.
        EXPECT_EQ(count<Hint>(), arrows ? 6u : 5u) << "the key hints under Start";
        EXPECT_EQ(std::ranges::count(texts(), "Arrows"), arrows ? 1 : 0) << int(page) << " " << int(mode);
    }
}

TEST_F(MenuScreens, WithoutRivalsTheKickAndAttackSlotsAreBlanks) {
    show(MenuScreen::Setup, Mode::Solo);
    EXPECT_EQ(count<SlotIcon>(), 2u) << "movement and recovery stay cards";
    EXPECT_THAT(texts(), Contains("BASIC ATTACK"));
    for (auto [action] : world.query<const Action>())
        EXPECT_NE(action, Action(Action::SlotPicker, std::size_t{0})) << "no way to change a Kick the race lacks";
    // Wettkampf has rivals, so here it is the setting that blanks the two slots, and the text has
    // to give that reason.
    world.edit_resource<Settings>().attacks = false;
    show(MenuScreen::Setup, Mode::Wettkampf);
    EXPECT_EQ(count<SlotIcon>(), 2u);
    EXPECT_THAT(texts(), Contains("Only against rivals with attacks"));
    EXPECT_THAT(texts(), Contains("Click to change · attacks are off, so no attack and no Kick")) << "five bots race";
    EXPECT_THAT(texts(), Not(Contains("Click to change · no rivals, so no attack and no Kick")));
    // Attacks are still off at this point, but in Solo the missing rivals are the reason that is
    // shown.
    show(MenuScreen::Setup, Mode::Solo);
    EXPECT_THAT(texts(), Contains("Click to change · no rivals, so no attack and no Kick"));
    // Both reasons are gone now: attacks are on again and this mode brings its attack slots back,
    // so all four cards are filled.
    world.edit_resource<Settings>().attacks = true;
    show(MenuScreen::Setup, Mode::Wochenturm);
    EXPECT_EQ(count<SlotIcon>(), 4u);
    EXPECT_EQ(count<hud::SkillHover>(), 4u) << "each card shows its ability's tooltip";
}

TEST_F(MenuScreens, OwnPageWithoutTracksWaitsForOne) {
    // Reached as the player reaches it, by the mode card, after a built-in world was the choice.
    world.edit_resource<RaceChoice>().site = course::SiteId::Fennhalde;
    show(MenuScreen::Modes, Mode::Wettkampf);
    world.edit_resource<UiActions>().list.emplace_back(Action::OpenOwn);
    // The action is taken from the queue during these two frames; the page is looked at only after
    // the second, which leaves time for the switch and the rebuild that follows it.
    frame();
    frame();
    ASSERT_EQ(world.resource<MenuScreen>(), MenuScreen::Own);
    EXPECT_FALSE(start_is_gold());
    EXPECT_THAT(texts(), Contains("No tracks of your own yet"));
    EXPECT_EQ(count<WorldLine>(), 0u);
    EXPECT_THAT(texts(), Contains("No track chosen")) << "the lobby's track";
    EXPECT_THAT(texts(), Not(Contains("Fenn Heights"))) << "no world is raced from this page";
}

TEST_F(MenuScreens, OwnPageOffersStartOnlyOnceATrackIsChosen) {
    write_tracks(2);
    show(MenuScreen::Own, Mode::Solo);
    EXPECT_FALSE(start_is_gold());
    EXPECT_THAT(texts(), Contains("Choose a track first."));
    EXPECT_THAT(texts(), Contains("Arrows")) << "they step through the tracks";

    world.edit_resource<UiActions>().list.emplace_back(Action::PickOwn, 1);
    frame();
    frame();
    ASSERT_TRUE(world.resource<RaceChoice>().own_course);
    EXPECT_TRUE(start_is_gold());
    EXPECT_THAT(texts(), Not(Contains("Choose a track first.")));
    EXPECT_THAT(texts(), Not(Contains("No track chosen"))) << "the lobby names the chosen track";
}

TEST_F(MenuScreens, OwnTracksArePagedBySix) {
    write_tracks(7);
    RaceChoice& choice = world.edit_resource<RaceChoice>();
    // Set before the first frame, the choice decides which list page opens: track 7 has index 6,
    // and 6 / 6 = 1 is the second page, with that one track on it.
    choice.own_course = course::OwnTrack{.name = "Track 7", .path = saves.path() / "levels" / "track7.toml"};
    show(MenuScreen::Own, Mode::Solo);
    EXPECT_TRUE(start_is_gold());
    EXPECT_THAT(texts(), Contains("2 / 2"));
    EXPECT_EQ(count<Choice>(), 1u) << "one track on the second page, five empty places";
    EXPECT_THAT(texts(), Contains("3 points \u00b7 Best time \u2013"));
    EXPECT_THAT(texts(), Contains("EDIT IN THE EDITOR"));

    // Only the path changes while the name stays "Track 7", so the list page has to be found by
    // path.
    world.edit_resource<RaceChoice>().own_course->path = saves.path() / "levels" / "track1.toml";
    frame();
    EXPECT_EQ(count<Choice>(), 6u) << "a track on another page builds that page";
}

TEST_F(MenuScreens, TheCommunityPickerOpensOverThePageAndOffersToSignIn) {
    show(MenuScreen::Own, Mode::Solo);
    EXPECT_THAT(texts(), Not(Contains("Community tracks")));
    // The picker is a resource of its own. Opening it leaves MenuScreen at Own, which is why the
    // texts of both are in the world together.
    world.insert_resource(MenuPicker(MenuPicker::Community));
    // What the community input leaves in the view when there is no connection.
    world.edit_resource<community::MenuCommunity>().view.list = {.state = editor::TrackList::Message,
                                                                 .message = "No connection"};
    frame();
    EXPECT_THAT(texts(), Contains("Community tracks"));
    EXPECT_THAT(texts(), Contains("No connection")) << "the track browser shows why there is no list";
    EXPECT_THAT(texts(), Contains("SIGN IN"));
    EXPECT_THAT(texts(), Contains("No tracks of your own yet")) << "the page stays beneath";
}

TEST_F(MenuScreens, ATrackThatCannotBeRacedShowsItsBestTimeAlone) {
    // With a single route point the line loses its "3 points" part. The substring match below also
    // catches the singular, so no wording of the count can slip through.
    write_tracks(1, 1);
    show(MenuScreen::Own, Mode::Solo);
    EXPECT_THAT(texts(), Contains("Best time \u2013"));
    EXPECT_THAT(texts(), Not(Contains(testing::HasSubstr("point"))));
}

} // namespace
} // namespace halvoria::menu
