/*
 * Checks which value each rule of the setup page shows and how knobs, cards and state texts
 * reflect it. rules_in_force condenses the settings and the career into one optional value per
 * rule; the fixture then runs the setup_switches systems over bare nodes and reads back frames,
 * fills and texts. Resources are the input of an update, so tests change them, update and compare.
 * Where the pointer is involved, the result also depends on earlier updates, and the order of the
 * steps matters.
 */
#include "base/i18n.hpp"
#include "course/own_tracks.hpp"
#include "menu/input/setup_switches.hpp"
#include "menu/tests/menu_app.hpp"
#include "ui/palette.hpp"
#include "veldra-engine/engine.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

using setup::Rule;

// The values are indexed by the rule's enumerator. An empty result means that no single value
// applies, so no chip is lit.
std::optional<std::uint8_t> value_of(const RulesInForce& rules, Rule rule) {
    return rules.values[static_cast<std::size_t>(rule)];
}

TEST(SetupSwitches, StrengthIsLitOnlyWhenAllRivalsShareIt) {
    Settings settings;
    settings.rival_count = 3;
    settings.rivals = 1;
    settings.bot_strengths = {1, 1, 2};
    EXPECT_EQ(value_of(rules_in_force({}, settings, {}, nullptr), Rule::Strength), std::nullopt);
    settings.bot_strengths = {2, 2, 2};
    EXPECT_EQ(value_of(rules_in_force({}, settings, {}, nullptr), Rule::Strength), 1) << "the value shown is rivals";
    settings.rival_count = 2;
    // Two rivals race, so the first two strengths count and agree on 0; the third belongs to a bot
    // that does not take part.
    settings.bot_strengths = {0, 0, 2};
    settings.rivals = 0;
    EXPECT_EQ(value_of(rules_in_force({}, settings, {}, nullptr), Rule::Strength), 0) << "bots beyond the count";
}

TEST(SetupSwitches, LimitsRoundToTheirChip) {
    // Minutes are rounded to whole ones and then need a chip of their own: 10.4 finds chip 1. 29.4
    // becomes 29, matches none and falls back to chip 2, although the 30 minutes at index 4 are
    // nearer.
    for (const auto& [minutes, index] : std::to_array<std::pair<float, std::uint8_t>>(
             {{5.0f, 0}, {10.4f, 1}, {12.0f, 2}, {20.0f, 3}, {30.0f, 4}, {29.4f, 2}}))
        EXPECT_EQ(limit_index(minutes), index) << minutes;
}

TEST(SetupSwitches, StartSectionStopsAtTheReachedOne) {
    Settings settings;
    // The wish for section 7 is capped by the career: the smaller of 7 and 4 is shown.
    settings.endless_start = 7;
    halvoria::profile::Profile career;
    career.endless_reached = 4;
    EXPECT_EQ(value_of(rules_in_force({}, settings, career, nullptr), Rule::StartSection), 4);
}

TEST(SetupSwitches, KnobsOfTheGroupLeaderAreDimmedAndStill) {
    EXPECT_EQ(knob_grounds(true, false, false), (OwnGround{palette::selected, palette::selected_hover}));
    const OwnGround led = knob_grounds(true, true, true);
    // Equal grounds mean that a knob the group leader controls does not react to the pointer.
    EXPECT_EQ(led.rest, led.hover);
    EXPECT_FLOAT_EQ(led.rest.a, 0.45f);
    // An unselected knob is fainter still: 0.405 is nine tenths of 0.45.
    EXPECT_FLOAT_EQ(knob_grounds(false, true, true).rest.a, 0.405f);
    EXPECT_EQ(knob_grounds(false, false, false).rest, Color::transparent);
}

/// The setup page's knobs, cards and texts, without the page itself.
class SwitchApp : public testing::Test {
protected:
    SwitchApp() {
        set_language(Language::English);
        // online::Online is not among these, so a test plays alone until go_online adds it.
        app.init_resource<RaceChoice, MenuScreen, Settings, halvoria::profile::Profile, HeroPreview, PadNav,
                          course::OwnTrackFiles>();
        app.add(First, group(course::watch_own_tracks));
        app.add(Update, group(setup_switches));
    }

    // No system here tracks the pointer, so tests set the Hover flag themselves.
    Entity card(Choice choice) { return world.spawn(Style{.border = 2}, choice, Hover{}); }

    App app;
    World& world = app.world();
};

TEST_F(SwitchApp, ChosenCardsAreFramedAndPreferred) {
    world.edit_resource<RaceChoice>().hero = 4;
    const Entity chosen = card({.kind = Choice::Hero, .index = 4});
    const Entity other = card({.kind = Choice::Hero, .index = 5});
    app.update();
    EXPECT_EQ(world.get<Style>(chosen)->border_color, palette::cyan);
    EXPECT_TRUE(world.get<Preferred>(chosen));
    EXPECT_FALSE(world.get<Preferred>(other));
    // The chosen hero alone gives no preview; it takes a pointer or the pad's focus on a card.
    EXPECT_EQ(world.resource<HeroPreview>().hero, std::nullopt);

    world.edit<Hover>(other)->over = true;
    app.update();
    EXPECT_EQ(world.resource<HeroPreview>().hero, 5u);
    EXPECT_EQ(world.get<Style>(other)->border_color, palette::off_white.with_alpha(0.6f));

    // The other card keeps its hover flag, so the preview can move to 4 only if an active pad
    // overrides the pointer.
    world.edit_resource<PadNav>() = {.active = true, .focused_node = chosen};
    app.update();
    EXPECT_EQ(world.resource<HeroPreview>().hero, 4u) << "with the pad only the focus counts";
}

TEST_F(SwitchApp, AFollowerSeesTheGroupsCourseChosen) {
    world.init_resource<lobby::LobbyBrowse>();
    world.edit_resource<RaceChoice>().site = course::SiteId::Fennhalde;
    const Entity fennhalde = card({.kind = Choice::Site, .index = 0});
    const Entity kristallsee = card({.kind = Choice::Site, .index = 1});
    // Runs an update before reading the frames, so changes made just before the call are in
    // effect.
    const auto chosen = [&] {
        app.update();
        return std::pair{world.get<Style>(fennhalde)->border_color == palette::cyan,
                         world.get<Style>(kristallsee)->border_color == palette::cyan};
    };
    EXPECT_EQ(chosen(), std::pair(true, false)) << "alone the own choice counts";

    for (const bool follows : {true, false}) {
        // Clears the role of the round before. In the first round there is nothing to remove yet.
        world.remove_resource<online::Online>();
        go_online(world, follows ? Lobby::Member : Lobby::Leader);
        // Both roles get the same group settings, which differ from the own choice: a member must
        // see Kristallsee, the leader the own Fennhalde.
        world.edit_resource<online::Online>().group->settings = Value::Object{{"site", "Kristallsee"}};
        EXPECT_EQ(chosen(), std::pair(!follows, follows)) << follows;
    }
    world.remove_resource<online::Online>();
    go_online(world, Lobby::Member);
    // The site stays in the settings, so the shared course has to take precedence over it.
    world.edit_resource<online::Online>().group->settings =
        Value::Object{{"site", "Kristallsee"}, {"course", Value::Object{{"name", "Turm"}}}};
    EXPECT_EQ(chosen(), std::pair(false, false)) << "a shared course is none of the worlds";
}

TEST_F(SwitchApp, TheModeFollowsThePointerOnTheModePageOnly) {
    world.edit_resource<RaceChoice>().mode = Mode::Solo;
    // The index is the mode's slot, not its place in the grid: 1 stands for Endlos. The pointer is
    // over the card from the start.
    const Entity endless = world.spawn(Style{.border = 1}, Hover{.over = true}, ModeCard{.index = 1});
    app.update(3);
    EXPECT_EQ(world.resource<RaceChoice>().mode, Mode::Solo)
        << "a pointer that rests where the window opened keeps the last race's mode";

    // Hovering starts to count with an actual movement of the mouse.
    world.send(MouseMoved{{2.0f, 0.0f}});
    app.update(2);
    EXPECT_EQ(world.resource<RaceChoice>().mode, Mode::Endlos);
    // The preference is derived from the mode, so it gets one more update to catch up with the
    // change.
    app.update();
    EXPECT_TRUE(world.get<Preferred>(endless)) << "the focus then prefers the chosen mode's card";

    world.edit_resource<RaceChoice>().mode = Mode::Solo;
    // The card still reports the pointer, but on another page it must not change the mode.
    world.insert_resource(MenuScreen::Setup);
    app.update();
    EXPECT_EQ(world.resource<RaceChoice>().mode, Mode::Solo);

    // The earlier movement must not count for the page's second showing, or returning to it would
    // overwrite the mode.
    world.insert_resource(MenuScreen::Modes);
    app.update();
    EXPECT_EQ(world.resource<RaceChoice>().mode, Mode::Solo) << "the page came back beneath the resting pointer";
    world.edit_resource<PadNav>() = {.active = true, .focused_node = endless};
    app.update();
    EXPECT_EQ(world.resource<RaceChoice>().mode, Mode::Endlos) << "the pad's focus always chooses";
}

TEST_F(SwitchApp, SwitchesAndStateTextsShowTheRules) {
    world.edit_resource<Settings>().attacks = false;
    // Without a value of their own these knobs act as switches: the thumb sits at the start when
    // the rule is off and at the end when it is on.
    const Entity attacks = world.spawn(Style{}, setup::RuleKnob{Rule::Attacks, std::nullopt});
    const Entity weather = world.spawn(Style{}, setup::RuleKnob{Rule::Weather, std::nullopt});
    const Entity state = world.spawn(Text{}, setup::RuleState{Rule::Attacks});
    // Settings and career have their defaults here, and the lowest start is named in words instead
    // of a number.
    const Entity start = world.spawn(Text{}, setup::RuleState{Rule::StartSection});
    app.update();
    EXPECT_EQ(world.get<Style>(attacks)->justify, Justify::Start);
    EXPECT_EQ(world.get<Style>(weather)->justify, Justify::End);
    EXPECT_EQ(world.get<Style>(weather)->fill, palette::selected);
    EXPECT_EQ(world.get<Text>(state)->value, "Off");
    EXPECT_EQ(world.get<Text>(start)->value, "At the bottom");
}

} // namespace
} // namespace halvoria::menu
