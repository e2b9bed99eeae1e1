/*
 * Checks the menu's logic without an App. Menu holds the whole state as plain fields, and apply
 * runs a list of actions over it in order, after which a test reads the fields and the collected
 * effects. Further tests check the step before that, from pressed keys to actions, and the one
 * after it, the gate that holds a requested start until the course is ready. Many cases pass an
 * index that is too large on purpose, to pin down whether it wraps, stops at the end or is
 * ignored.
 */
#include "base/build_info.hpp"
#include "course/level_file.hpp"
#include "course/own_tracks.hpp"
#include "menu/input/menu_actions.hpp"
#include "menu/input/menu_keys.hpp"
#include "menu/input/start_gate.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

using combat::AbilityDef;
using combat::AbilityList;
using combat::Slot;
using course::OwnTrack;
using course::SiteId;

// The order matters, as the loadout stores indices into this list: 0 is Basic, 1, 2 and 4 are
// Movement, 3 is Attack. The fourth loadout slot has no ability at all, which the tests use as
// well.
AbilityList three_slots() {
    AbilityList abilities;
    for (const auto& [id, slot] : std::to_array<std::pair<const char*, Slot>>({{"tritt", Slot::Basic},
                                                                               {"blinzeln", Slot::Movement},
                                                                               {"sprung", Slot::Movement},
                                                                               {"schaf", Slot::Attack},
                                                                               {"haken", Slot::Movement}}))
        abilities.list.push_back(AbilityDef{.id = id, .slot = slot});
    return abilities;
}

/// A menu with its own copies of everything that the actions change.
struct Menu {
    RaceChoice choice{};
    MenuScreen page = MenuScreen::Modes;
    MenuPicker picker{};
    Settings settings{};
    halvoria::profile::Profile career{};
    menu::profile::ProfileView view{};
    lobby::LobbyBrowse browse{};
    Streamer streamer{};
    course::PendingCourse pending{};
    AbilityList abilities = three_slots();
    std::vector<OwnTrack> own_tracks{};
    bool start_requested = false;
    // Effects add up over several calls of apply; nothing resets them in between.
    MenuEffects effects{};

    void apply(std::initializer_list<Action> actions) {
        // The state is built anew for each call but works on the fields of this struct, so changes
        // last from one apply to the next. The values are given by position and have to keep the
        // order of MenuState's members.
        MenuState state{choice,   page,    picker,    settings,   career,  view,           browse,
                        streamer, pending, abilities, own_tracks, nullptr, start_requested};
        for (const Action& action : actions)
            apply_menu_action(state, action, effects);
    }
};

// Sites repeat after five tracks, so track 5 has the site of track 0, while names and paths stay
// distinct.
std::vector<OwnTrack> tracks(std::size_t count) {
    std::vector<OwnTrack> list;
    list.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        list.push_back({.name = "Strecke " + std::to_string(index),
                        .path = "levels/" + std::to_string(index) + ".toml",
                        .site = course::all_sites[index % 5]});
    return list;
}

TEST(MenuActions, HeroesWrapBothWays) {
    Menu menu;
    menu.apply({Action::HeroPrev});
    // There are 29 heroes, so one step back from 0 gives 28, and picking 30 below wraps to 30 - 29
    // = 1.
    EXPECT_EQ(menu.choice.hero, 28u);
    menu.apply({Action::HeroNext});
    EXPECT_EQ(menu.choice.hero, 0u);
    menu.apply({Action::HeroGrid, {Action::PickHero, 30}});
    EXPECT_EQ(menu.choice.hero, 1u);
    EXPECT_EQ(menu.picker, MenuPicker::None);
}

TEST(MenuActions, AbilitiesStayInTheirSlot) {
    Menu menu;
    menu.choice.loadout = {0, 1, 3, 0};
    // From 1 the first step goes to 2 and the second to 4, since index 3 belongs to the attack
    // slot. A third step finds no further Movement ability and returns to 1.
    menu.apply({{Action::SlotNext, 1}, {Action::SlotNext, 1}});
    EXPECT_EQ(menu.choice.loadout[1], 4u);
    menu.apply({{Action::SlotNext, 1}});
    EXPECT_EQ(menu.choice.loadout[1], 1u) << "wraps round to the slot's first";
    menu.apply({{Action::SlotNext, 3}});
    EXPECT_EQ(menu.choice.loadout[3], 0u) << "a slot without abilities keeps its index";

    menu.apply({{Action::SlotPicker, 1}});
    EXPECT_EQ(menu.picker, MenuPicker::of_slot(1));
    menu.apply({{Action::PickAbility, 1, 9}});
    EXPECT_EQ(menu.choice.loadout[1], 1u) << "an index beyond the list changes nothing";
    EXPECT_EQ(menu.picker, MenuPicker::None) << "but still closes";
    menu.apply({{Action::SlotPicker, 1}, {Action::PickAbility, 1, 2}});
    EXPECT_EQ(menu.choice.loadout[1], 2u);
}

TEST(MenuActions, SitesStepOverTheFiveRaceSites) {
    struct Case {
        Mode mode;
        SiteId from;
        int step;
        SiteId to;
    };
    // The ends wrap round: back from Himmelsleiter comes Kueste. In Endlos the site stays as it
    // is, yet the key press still withdraws a start.
    for (const Case& c : {Case{Mode::Solo, SiteId::Himmelsleiter, 1, SiteId::Kristallsee},
                          Case{Mode::Solo, SiteId::Himmelsleiter, -1, SiteId::Kueste},
                          Case{Mode::Wettkampf, SiteId::Kueste, 1, SiteId::Fennhalde},
                          Case{Mode::Endlos, SiteId::Dirazud, 1, SiteId::Dirazud}}) {
        Menu menu;
        menu.page = MenuScreen::Setup;
        menu.choice.mode = c.mode;
        menu.choice.site = c.from;
        menu.start_requested = true;
        menu.apply({c.step > 0 ? Action::SiteNext : Action::SitePrev});
        EXPECT_EQ(menu.choice.site, c.to) << course::site_name(c.from) << " " << c.step;
        EXPECT_FALSE(menu.start_requested) << "stepping always cancels a start";
    }
}

TEST(MenuActions, PagesCloseThePickerAndCancelTheStart) {
    Menu menu;
    menu.choice.own_course = tracks(1)[0];
    menu.apply({{Action::OpenMode, 6}});
    EXPECT_EQ(menu.choice.mode, Mode::Solo);
    EXPECT_FALSE(menu.choice.own_course);
    EXPECT_EQ(menu.page, MenuScreen::Setup);

    menu.apply({Action::OpenProfile, Action::Start});
    // A start is accepted with a picker open. One MenuBack then undoes all of it: picker, page and
    // start.
    EXPECT_TRUE(menu.start_requested);
    menu.apply({Action::MenuBack});
    EXPECT_EQ(menu.page, MenuScreen::Modes);
    EXPECT_EQ(menu.picker, MenuPicker::None);
    EXPECT_FALSE(menu.start_requested);

    menu.own_tracks = tracks(2);
    // Own tracks are not raced in the Wochenturm, so opening their page falls back to Solo. With
    // nothing chosen yet, the first track is taken and the site follows it.
    menu.choice.mode = Mode::Wochenturm;
    menu.apply({Action::OpenOwn});
    EXPECT_EQ(menu.choice.mode, Mode::Solo);
    EXPECT_EQ(menu.choice.own_course, menu.own_tracks[0]);
    EXPECT_EQ(menu.choice.site, menu.own_tracks[0].site);
}

TEST(MenuActions, OwnPagesTurnBySixRows) {
    Menu menu;
    menu.page = MenuScreen::Own;
    menu.own_tracks = tracks(7);
    menu.choice.own_course = menu.own_tracks[4];
    // Seven tracks make two pages, with only index 6 on the second. Six rows on from 4 would be
    // 10, beyond the end, so the last track is taken.
    menu.apply({{Action::OwnPage, 1}});
    EXPECT_EQ(menu.choice.own_course, menu.own_tracks[6]);
    menu.choice.own_course = menu.own_tracks[0];
    // Paging back from the first page wraps to the last one.
    menu.apply({{Action::OwnPage, -1}});
    EXPECT_EQ(menu.choice.own_course, menu.own_tracks[6]);
    menu.apply({Action::SiteNext});
    EXPECT_EQ(menu.choice.own_course, menu.own_tracks[0]);
    // An index past the end is ignored here rather than wrapped.
    menu.apply({{Action::PickOwn, 7}});
    EXPECT_EQ(menu.choice.own_course, menu.own_tracks[0]);
}

TEST(MenuActions, StartOnTheOwnPageNeedsACourse) {
    Menu menu;
    menu.page = MenuScreen::Own;
    menu.apply({Action::Start});
    EXPECT_FALSE(menu.start_requested);
}

TEST(MenuActions, StartQueuesTheOwnCourseOnceAndRefusesOneThatCannotRace) {
    const TempFolder folder;
    const std::string level = course::level_to_text(course::LevelFile{
        .name = "Berg",
        .map = "Azeroth",
        .pieces = {course::PieceFile{.fdid = 7}},
        .route = {course::NodeFile{.piece = 0}, course::NodeFile{.piece = 0, .at = {0, 0, 2}}},
    });
    Menu menu;
    menu.page = MenuScreen::Own;
    menu.choice.mode = Mode::Solo;
    menu.choice.own_course = OwnTrack{.name = "Berg", .path = folder.write("berg.toml", level)};
    // The first Start reads the file, queues its text and gives the choice a ticket; the second
    // finds the course already queued.
    menu.apply({Action::Start, Action::Start});
    EXPECT_EQ(menu.pending.text(), level);
    EXPECT_EQ(menu.choice.own_course->ticket, 1u) << "the second Start queues nothing";

    // Cleared so that the expectation below shows what the refused start does and not what the
    // earlier one left behind.
    menu.start_requested = false;
    menu.choice.own_course = OwnTrack{.name = "Leer", .path = folder.write("leer.toml", "name = \"Leer\"\n")};
    menu.apply({Action::Start});
    ASSERT_TRUE(menu.choice.own_course) << "a course without pieces stays chosen";
    EXPECT_FALSE(menu.choice.own_course->raceable) << "so that the status line can say why it does not start";
    EXPECT_FALSE(menu.start_requested) << "and no other course races in its place";
    // The refused course has not replaced the text that was queued before.
    EXPECT_EQ(menu.pending.text(), level);
}

TEST(MenuActions, ClosingTheCommunityCancelsAStartWhoseCourseWentAway) {
    Menu menu;
    menu.own_tracks = tracks(2);
    // This course is chosen and queued but not among the own tracks, as after playing a shared
    // one. Closing the picker falls back to the first own track, and the start must go too, or it
    // would race a track that the player did not pick.
    menu.choice.own_course = OwnTrack{.name = "Geteilt", .path = "cache/shared.toml", .ticket = 3};
    menu.picker = MenuPicker::Community;
    menu.start_requested = true;
    menu.apply({Action::ClosePicker});
    EXPECT_EQ(menu.choice.own_course, menu.own_tracks[0]);
    EXPECT_EQ(menu.choice.site, menu.own_tracks[0].site);
    EXPECT_FALSE(menu.start_requested);

    menu.picker = MenuPicker::Community;
    menu.start_requested = true;
    menu.apply({Action::ClosePicker});
    EXPECT_TRUE(menu.start_requested) << "a listed course stays, and so does its start";
}

TEST(MenuActions, ClosingTheNewsOrThePatchNotesMarksTheNewsRead) {
    for (const MenuPicker shown : {MenuPicker::News, MenuPicker::PatchNotes}) {
        Menu menu;
        menu.picker = shown;
        menu.apply({Action::ClosePicker});
        EXPECT_EQ(menu.settings.news_read, build_stamp) << static_cast<int>(shown.kind);
        EXPECT_TRUE(menu.effects.save_settings);
        EXPECT_EQ(menu.picker, MenuPicker::None);
    }
    Menu other;
    other.picker = MenuPicker::Profile;
    other.apply({Action::ClosePicker});
    EXPECT_EQ(other.settings.news_read, 0U) << "another window says nothing about the news";
    EXPECT_FALSE(other.effects.save_settings);
}

TEST(MenuActions, RulesAndBots) {
    Menu menu;
    // Both numbers are larger than the choices offered: the limit ends at 15 minutes and the
    // strength at 2. The limit lives in the profile, hence save_profile.
    menu.apply({{Action::SetLimit, 7}, {Action::SetStrength, 9}});
    EXPECT_EQ(menu.career.time_limit_minutes, 15.0f);
    EXPECT_EQ(menu.settings.rivals, 2);
    EXPECT_TRUE(menu.effects.save_profile);

    menu.settings.rival_count = 5;
    menu.apply({Action::AddBot});
    EXPECT_EQ(menu.settings.rival_count, 5);

    menu.settings.rivals = 1;
    // An empty list means that the bots share the common strength, here 1. Changing bot 2 first
    // fills the list up to it with 1 and then raises its own entry to 2. The next steps give 0 and
    // then 1, and as all entries equal the common strength again, the list is emptied.
    menu.settings.bot_strengths = {};
    menu.apply({{Action::BotStrength, 2}});
    EXPECT_EQ(menu.settings.bot_strengths, (std::vector<std::uint8_t>{1, 1, 2}));
    menu.apply({{Action::BotStrength, 2}});
    EXPECT_EQ(menu.settings.bot_strengths, (std::vector<std::uint8_t>{1, 1, 0}));
    menu.apply({{Action::BotStrength, 2}});
    EXPECT_TRUE(menu.settings.bot_strengths.empty()) << "back to the common strength, which is not stored";
    // A stored strength above the highest steps on to 0, just as 2 does.
    menu.settings.bot_strengths = {7};
    menu.apply({{Action::BotStrength, 0}});
    EXPECT_EQ(menu.settings.bot_strengths, (std::vector<std::uint8_t>{0}));

    menu.settings.rival_count = 1;
    menu.settings.bot_strengths = {2, 0};
    // The last rival stays, but its strength is still taken out, so the later entries move up.
    menu.apply({{Action::RemoveBotAt, 0}});
    EXPECT_EQ(menu.settings.rival_count, 1);
    EXPECT_EQ(menu.settings.bot_strengths, (std::vector<std::uint8_t>{0}));

    menu.career.endless_reached = 4;
    // The stored start lies beyond what was reached. Stepping up ends at 4, and stepping down by 9
    // stops at 0 instead of running below it.
    menu.settings.endless_start = 7;
    menu.apply({{Action::StepCheckpoint, 1}});
    EXPECT_EQ(menu.settings.endless_start, 4u);
    menu.apply({{Action::StepCheckpoint, -9}});
    EXPECT_EQ(menu.settings.endless_start, 0u);
}

TEST(MenuActions, ViewersLeaveAndAreBlockedByName) {
    Menu menu;
    menu.settings.rival_count = 3;
    menu.streamer.joined = {"Ada", "Bo"};
    menu.streamer.talkers = {"ada", "Cy", "ADA"};
    // Names match without regard to case, so both spellings of Ada leave the talkers, and the
    // blocked list keeps the one she joined with. Blocking leaves the number of rivals at 3; the
    // seat lost below comes from the drop alone.
    menu.apply({{Action::BlockViewer, 0}});
    EXPECT_EQ(menu.streamer.joined, (std::vector<std::string>{"Bo"}));
    EXPECT_EQ(menu.streamer.talkers, (std::vector<std::string>{"Cy"}));
    EXPECT_EQ(menu.streamer.blocked, (std::vector<std::string>{"Ada"}));
    menu.apply({{Action::DropViewer, 5}});
    EXPECT_EQ(menu.settings.rival_count, 2) << "a missing viewer still gives up a seat";
}

TEST(MenuActions, ProfilePicker) {
    Menu menu;
    menu.settings.rival_count = 3;
    menu.apply({Action::OpenRankings});
    EXPECT_EQ(menu.picker, MenuPicker::Profile);
    EXPECT_EQ(menu.view.tab, 3);
    menu.choice.mode = Mode::Solo;
    menu.choice.site = SiteId::Himmelsleiter;
    menu.view.full = true;
    menu.apply({Action::OpenBoardOf});
    EXPECT_EQ(menu.view.tab, 6);
    EXPECT_EQ(menu.view.board, 0);
    EXPECT_TRUE(menu.view.full) << "the boards keep their length";
    // There are seven tabs, 0 to 6, so 9 wraps to 2. Changing the tab folds the long list up
    // again, whereas opening a board above did not.
    menu.apply({{Action::ProfileTab, 9}, Action::BoardRefresh});
    EXPECT_EQ(menu.view.tab, 2);
    EXPECT_FALSE(menu.view.full);
    EXPECT_EQ(menu.view.refresh, 1u);
}

TEST(MenuActions, EditorAndFriendsAreLeftForTheirHandlers) {
    Menu menu;
    menu.apply({Action::NewCourse, Action::Friends, Action::Editor});
    EXPECT_TRUE(menu.effects.fresh_course);
    // Only a single Editor goes back to the queue for its handler; the new course is passed on as
    // a flag beside it.
    EXPECT_EQ(menu.effects.requeue, std::vector<Action>{Action::Editor});
}

// The expected actions are compared in order, and that order need not be the one in which the keys
// are listed.
struct KeyCase {
    const char* name;
    MenuKeyContext context;
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> pad;
    std::vector<Action> expected;
};

// On the setup page confirm comes before back, and back before the steps, whatever was pressed
// first. Without attacks F and 2 do nothing, and 1 turns slot 1. In a picker Enter and Escape in
// one frame close it just once, and keys of the page below have no effect. In the profile Q and E
// together turn only one tab, Q winning: from 0 round to 6.
TEST(MenuKeys, EachSituationHasItsKeys) {
    const MenuKeyContext modes{};
    const MenuKeyContext setup{.page = MenuScreen::Setup, .mode = Mode::Solo};
    const MenuKeyContext hero{.page = MenuScreen::Setup, .picker = MenuPicker::Hero};
    const MenuKeyContext profile{.picker = MenuPicker::Profile, .profile_tab = 0};
    const MenuKeyContext tower{.page = MenuScreen::Setup, .mode = Mode::Wochenturm};
    const std::vector<KeyCase> cases{
        {"mode cards",
         modes,
         {KeyCode::Digit2, KeyCode::Digit5, KeyCode::Enter},
         {},
         {{Action::OpenMode, Mode::Solo}, Action::OpenOwn, {Action::OpenMode, Mode::Wettkampf}}},
        {"setup",
         setup,
         {KeyCode::Escape, KeyCode::ArrowDown},
         {GamepadButton::Start},
         {Action::Start, Action::MenuBack, Action::SiteNext}},
        {"no Kick or attack key without attacks",
         setup,
         {KeyCode::KeyF, KeyCode::Digit1, KeyCode::Digit2},
         {},
         {{Action::SlotNext, 1}}},
        {"the tower keeps them",
         tower,
         {KeyCode::KeyF, KeyCode::Digit2},
         {},
         {{Action::SlotNext, 0}, {Action::SlotNext, 2}}},
        {"a picker takes confirm and back once",
         hero,
         {KeyCode::Enter, KeyCode::Escape, KeyCode::ArrowLeft},
         {GamepadButton::RightShoulder},
         {Action::ClosePicker, Action::HeroPrev, Action::HeroNext}},
        {"a picker keeps the page's keys", hero, {KeyCode::ArrowUp, KeyCode::Digit1}, {}, {}},
        {"profile tabs go round", profile, {KeyCode::KeyQ, KeyCode::KeyE}, {}, {{Action::ProfileTab, 6}}},
        {"the pad's shoulders turn the tabs", profile, {}, {GamepadButton::RightShoulder}, {{Action::ProfileTab, 1}}},
    };
    for (const KeyCase& c : cases) {
        // Fresh inputs for each case, or keys of the last one would still count as pressed.
        Keyboard keys;
        for (const KeyCode key : c.keys)
            keys.press(key);
        ButtonInput<GamepadButton> pad;
        for (const GamepadButton button : c.pad)
            pad.press(button);
        EXPECT_EQ(menu_key_actions(keys, pad, c.context), c.expected) << c.name;
    }
}

TEST(StartGate, WaitsForTheWantedCourseAndItsModels) {
    const auto wanted = course::BuiltFrom::level(SiteId::Dirazud);
    EXPECT_EQ(start_gate(false, wanted, {}).progress, std::nullopt);
    // Another course stands ready with its models loaded in full, which must not count: the bar
    // stays at the waiting mark.
    EXPECT_EQ(
        start_gate(true, wanted, {.built = course::BuiltFrom::level(SiteId::Kueste), .exists = true, .fraction = 1.0f})
            .progress,
        waiting_progress);
    // The bar runs ahead of the models: half of them loaded shows as 0.625.
    EXPECT_FLOAT_EQ(*start_gate(true, wanted, {.built = wanted, .exists = true, .fraction = 0.5f}).progress, 0.625f);
    // Loaded models alone do not open the gate; the course must exist as well.
    EXPECT_FALSE(start_gate(true, wanted, {.built = wanted, .exists = false, .fraction = 1.0f}).go);
    const GateState ready = start_gate(true, wanted, {.built = wanted, .exists = true, .fraction = 1.0f});
    EXPECT_TRUE(ready.go);
    // Once the gate opens there is nothing left to wait for, so the bar goes away.
    EXPECT_EQ(ready.progress, std::nullopt);
}

} // namespace
} // namespace halvoria::menu
