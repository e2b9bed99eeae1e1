/*
 * Checks the race display at three depths. Pure helpers are called with bare numbers; single
 * systems are run by hand on the small world that RaceWorld sets up; and whole layouts are built
 * in a ScreenStudio, where positions, layers and pictures can be examined. A test builds the
 * display after it has set the resources that spawning reads, and flushes the world so that queued
 * commands take effect before it looks. Tests that compare translated words choose the language
 * first, because it isn't part of the App.
 */
#include "base/feed.hpp"
#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "combat/loadout.hpp"
#include "combat/name_tags.hpp"
#include "race/display/race_display.hpp"
#include "race/display/race_display_systems.hpp"
#include "race/display/tutorial.hpp"
#include "race/ghost.hpp"
#include "ui/marks.hpp"
#include "ui/testing/screen_shots.hpp"
#include "ui/words.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <string>

namespace halvoria::hud {
namespace {

// The arguments are whether attacks are allowed and how many racers there are. Either lack cuts
// the bar to slots 1 and 3; a second racer is enough to bring back all four.
TEST(RaceDisplay, ShowsTwoSlotsAloneOrWithoutAttacks) {
    EXPECT_EQ(shown_slots(true, 1), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(shown_slots(false, 6), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(shown_slots(true, 2), (std::vector<std::size_t>{0, 1, 2, 3}));
}

// The first entry with the ability's spell number decides. For spell 7 that entry has an empty
// name, so the id is used although "Later" follows; spell 9 has no entry at all.
TEST(RaceDisplay, TitlesAnAbilityByItsSpellOrElseItsId) {
    const combat::Spells spells{
        {{.name = "", .spell = 7}, {.name = "Later", .spell = 7}, {.name = "Blink", .spell = 8}}};
    EXPECT_EQ(ability_title(spells, {.id = "feuerball", .spell = 7}), "feuerball") << "an empty name stops the search";
    EXPECT_EQ(ability_title(spells, {.id = "blinzeln", .spell = 8}), "Blink");
    EXPECT_EQ(ability_title(spells, {.id = "fehlt", .spell = 9}), "fehlt");
}

// Pins the borders: a hundredth of a second still counts as 1, so no "0" ever shows, zero turns to
// "GO!", and at -0.8 the text is gone.
TEST(RaceDisplay, CountsDownInWholeSecondsThenSaysGo) {
    set_language(Language::English);
    EXPECT_EQ(countdown_text(2.3f), "3");
    EXPECT_EQ(countdown_text(0.01f), "1");
    EXPECT_EQ(countdown_text(0.0f), "GO!");
    EXPECT_EQ(countdown_text(-0.79f), "GO!");
    EXPECT_EQ(countdown_text(-0.8f), std::nullopt);
    EXPECT_EQ(countdown_text(std::nullopt), std::nullopt);
    EXPECT_EQ(seconds_up(0.2f), "1");
    EXPECT_EQ(seconds_up(0.0f), "");
    EXPECT_EQ(whole_number(41.6f), "42");
    EXPECT_EQ(whole_number(2.5f), "2") << "halves to even";
}

TEST(RaceDisplay, RanksFinishedRacersFirstThenByNodeAndTenthsOfHeight) {
    // The finisher leads in spite of node 2, and node 12 comes second. Heights 80.0 and 80.04 are
    // both 800 tenths, so the two racers at node 9 tie, and the player, gathered later, comes
    // fourth.
    const std::vector<PlaceRow> rows{
        {.node = 9, .height = 80.0f},
        {.finish = 70.0f, .node = 2, .height = 1.0f},
        {.node = 9, .height = 80.04f, .is_player = true},
        {.node = 12, .height = 20.0f},
    };
    EXPECT_EQ(player_place(rows), 4u) << "a tie in tenths keeps the gathering order";
    // Equal in node and height, these rows differ only in `order`, where {0, 0} sorts before {0,
    // 1} and {1, 0}. The player is first although gathered second.
    const std::vector<PlaceRow> group{
        {.node = 9, .order = {1, 0}},
        {.node = 9, .is_player = true, .order = {0, 0}},
        {.node = 9, .order = {0, 1}},
    };
    EXPECT_EQ(player_place(group), 1u) << "a group race breaks a tie by the order that all its games share";
    EXPECT_EQ(player_place(std::vector<PlaceRow>{}), 1u);
}

// Heights from 0 to the climb map to offsets from -6 to 334, and values beyond are held at the
// ends. Six racers below the water would all sit at -6, so each is lifted 15 above the one before
// it. With the player's marker at index 2 the next gap is 21, from 24 to 45, and the ones after it
// are 15 again.
TEST(RaceDisplay, KeepsAltitudeMarkersFifteenPixelsApart) {
    EXPECT_EQ(marker_offsets(std::vector<float>(6, -3.0f), 100.0f), (std::vector<float>{-6, 9, 24, 39, 54, 69}));
    EXPECT_EQ(marker_offsets(std::vector<float>(6, -3.0f), 100.0f, 2), (std::vector<float>{-6, 9, 24, 45, 60, 75}))
        << "the name above the player's larger dot keeps clear of it";
    EXPECT_EQ(marker_offsets(std::vector<float>{500.0f}, 100.0f), (std::vector<float>{334}));
    // 50 of 100 m lies at 164 and 50.3 m at about 165, which is too close, so the higher one moves
    // up to 179. The results come back in the order of the input, not of the heights.
    const auto close = marker_offsets(std::vector<float>{50.3f, 50.0f}, 100.0f);
    EXPECT_FLOAT_EQ(close[1], 164.0f) << "the lower one stays where it is";
    EXPECT_FLOAT_EQ(close[0], 179.0f);
}

// The result is the marker's top left corner, 40 left of and 10 above the point it shows. The
// point itself is held 40 from each edge: x from 40 to 1560 gives 0 to 1520, and y from 40 to 860
// gives 30 to 850.
TEST(RaceDisplay, KeepsTheWaypointFortyPixelsFromTheEdges) {
    const Vec2 window{1600, 900};
    EXPECT_EQ(waypoint_offset({800, 450}, window), Vec2(760, 440));
    EXPECT_EQ(waypoint_offset({-5000, -5000}, window), Vec2(0, 30));
    EXPECT_EQ(waypoint_offset({9000, 9000}, window), Vec2(1520, 850));
}

TEST(RaceDisplay, PushesTheWaypointOffFixedPartsAcrossTheirShorterSideTowardsTheMiddle) {
    const Vec2 window{1600, 900};
    // The marker's drawn extent relative to its offset. It reaches 4 above the offset, so a test
    // of the offset alone would miss an overlap.
    const Rect marker{{28, -4}, {52, 36}};
    const Rect mode_label{{24, 24}, {330, 48}};
    const Rect track{{22, 250}, {110, 620}};
    const Rect bar{{600, 760}, {1000, 874}};
    const Rect place{{1440, 20}, {1576, 130}};
    struct Case {
        const char* what;
        Vec2 offset;
        std::vector<Rect> fixed;
        Vec2 cleared;
    };
    // A push leaves 4 pixels between marker and part. Under the mode label, which is wider than
    // high, the marker moves down: the label ends at 48, the marker's top goes to 52, and the
    // offset is 52 + 4 = 56. The track is higher than wide, so there the marker moves sideways:
    // its left side goes to 114, and the offset is 114 - 28 = 86.
    const std::vector<Case> cases{
        {"top left, under the mode label", {0, 30}, {mode_label}, {0, 56}},
        {"left edge, on the altitude track", {0, 400}, {track}, {86, 400}},
        {"bottom edge, on the ability bar", {760, 850}, {bar}, {760, 720}},
        {"top right, on the place card", {1520, 30}, {place}, {1520, 138}},
        {"pushed from one part onto another", {0, 30}, {mode_label, Rect{{0, 40}, {60, 80}}}, {0, 88}},
        {"clear already", {760, 440}, {mode_label, track, bar, place}, {760, 440}},
        {"a push out of the window stays", {0, 30}, {Rect{{0, 0}, {1600, 899}}}, {0, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(waypoint_clear_of(c.offset, marker, c.fixed, window), c.cleared) << c.what;
}

/// A course of three sections climbing 120 m above the water, racers on it, and the display over them.
struct RaceWorld {
    // Sets up the resources and racers but no display, so a test can still change what spawning
    // reads before it calls build(). The image assets are added only if the app has none yet. The
    // app must outlive this object, which keeps a reference to its world.
    explicit RaceWorld(App& app, Mode mode = Mode::Solo, std::size_t bots = 5) : world(app.world()) {
        if (!world.has_resource<Assets<Image>>()) app.add_plugin<AssetPlugin<Image>>();
        course::Course course;
        course.water_level = -20.0f;
        course.sections = {"Frostgrat", "Eisbruch", "Gipfel"};
        // Ten nodes to a section, each 4 m higher and 2 m farther on than the last. Node 12 is in
        // section 1 + 12 / 10 = 2, and the last node stands 29 * 4 = 116 m above the water, the
        // total in the height line.
        for (std::size_t i = 0; i < 30; ++i)
            course.route.push_back({.section = 1 + i / 10, .position = {0.0f, -20.0f + 4.0f * i, -2.0f * i}});
        course.end = course.route.back().position;
        world.insert_resource(std::move(course));

        combat::AbilityList abilities;
        // The loadout refers to these by their position in the list, while `spell` refers to the
        // numbers 1 to 5 given below. No ability has spell 5 as its own: it is the one named by
        // the circle's effect.
        abilities.list = {{.id = "tritt", .spell = 1, .cooldown = 4},
                          {.id = "spurt", .spell = 2, .cooldown = 10},
                          {.id = "feuerball", .spell = 3, .cooldown = 8},
                          {.id = "kreis", .spell = 4, .cooldown = 20, .effect = combat::effect::Circle{5}}};
        world.insert_resource(std::move(abilities));
        auto& images = world.edit_resource<Assets<Image>>();
        combat::Spells spells;
        const std::array<Color, 5> tints{Color::srgb(0.8f, 0.5f, 0.2f), Color::srgb(0.3f, 0.7f, 0.9f),
                                         Color::srgb(0.9f, 0.3f, 0.2f), Color::srgb(0.6f, 0.3f, 0.9f),
                                         Color::srgb(0.4f, 0.9f, 0.5f)};
        const std::array<const char*, 5> names{"Kick", "Sprint", "Fireball", "Demonic Circle", "Teleport"};
        for (std::uint32_t i = 0; i < 5; ++i)
            spells.list.push_back(
                {.name = names[i], .icon = images.add(Image::filled(8, 8, tints[i])), .spell = i + 1});
        world.insert_resource(std::move(spells));

        world.insert_resource(RaceChoice{.loadout = {0, 1, 2, 3}, .mode = mode});
        world.insert_resource(race::RaceRules{.racers = bots + 1, .attacks = true});
        // A countdown of -3 is well past "GO!", and 75.34 of 300 s leaves far more than a minute,
        // so the countdown and notice lines start out empty.
        world.insert_resource(race::RaceClock{.countdown = -3.0f, .elapsed = 75.34f, .limit = 300.0f});
        world.insert_resource(race::Feed{});
        world.insert_resource(race::PauseMenu{});
        world.insert_resource(PadNav{});
        world.insert_resource(AbilityKeys{});

        // Spawned before the rivals on purpose: tests that pick rival i from the list of racers
        // take entry i + 1. The best height of 61 differs from the present 58.4 m above the water,
        // so that a mix-up of the two would show. Slot 1 has 2.5 s of its 10 s cooldown left.
        player = world.spawn(race::Racer{.name = "Ada", .node = 12, .best = 12, .height = 61.0f, .is_player = true},
                             race::PlayerRacer{}, combat::Cooldowns{{0, 2.5f, 0, 0}}, combat::Loadout{{0, 1, 2, 3}},
                             combat::Buffs{}, render::Unit{}, Transform::from_xyz(0.0f, -20.0f + 58.4f, -24.0f));
        const std::array<const char*, 5> rivals{"Brann", "Cora", "Dagna", "Eryn", "Fargo"};
        // The best nodes are 8, 11, 14, 17 and 20. Three of them are past the player's 12, which
        // puts the player in fourth place.
        for (std::size_t i = 0; i < bots; ++i)
            world.spawn(race::Racer{.name = rivals[i], .node = 8 + 3 * i, .best = 8 + 3 * i},
                        Transform::from_xyz(1.0f, -20.0f + 30.0f + 14.0f * static_cast<float>(i), 0.0f));
    }

    void build() {
        world.run(race_hud_spawn);
        world.flush();
    }

    // The track has to get its markers first, and they exist only after the flush; race_hud_update
    // then has something to place.
    void update() {
        world.run(altitude_track_update);
        world.flush();
        world.run(race_hud_update);
        world.flush();
    }

    // Gives the first text with the marker. "(none)" tells a missing text from one that is there
    // but empty, which several tests expect.
    template <class Marker>
    std::string text_of() {
        for (auto [text] : world.query<const Text, With<Marker>>())
            return text.value;
        return "(none)";
    }

    World& world;
    Entity player;
};

// Follows the numbers of RaceWorld through to the screen: 75.34 s, fourth of six, 58.4 m rounded
// to 58, and a quarter of the cooldown in slot 1 with the other shades at zero. There is one
// altitude marker for each of the six racers.
TEST(RaceDisplayUpdate, FillsClockPlaceHeightSectionAndCooldowns) {
    set_language(Language::English);
    App app;
    RaceWorld scene(app);
    scene.build();
    scene.update();
    EXPECT_EQ(scene.text_of<ClockText>(), "01:15.3");
    EXPECT_EQ(scene.text_of<PlaceText>(), "4/6");
    EXPECT_EQ(scene.text_of<HeightText>(), "58 of 116 m  (best 61 m)");
    EXPECT_EQ(scene.text_of<SectionText>(), "SECTION 2 · Icefall");
    EXPECT_EQ(scene.text_of<NoticeText>(), "");
    EXPECT_EQ(scene.text_of<CountdownText>(), "");
    for (auto [slot, shade] : scene.world.query<const CooldownShade, const Style>())
        EXPECT_FLOAT_EQ(shade.height.value, slot.slot == 1 ? 25.0f : 0.0f);
    EXPECT_EQ(scene.world.query<const AltitudeMarker>().count(), 6u);
    EXPECT_EQ(scene.world.query<const race::GhostTag>().count(), 2u);

    // Leaves 59.6 s, just inside the last minute, which rounds to 60.
    scene.world.edit_resource<race::RaceClock>().elapsed = 240.4f;
    scene.update();
    EXPECT_EQ(scene.text_of<NoticeText>(), "60 s left, then height decides");
}

// Guards the remembered lines: they must survive a frame in which nothing changes, and give way
// when either the facts or the language do.
TEST(RaceDisplayUpdate, WritesTheSectionAndHeightAnewWhenWhatTheySayOrTheirLanguageChanges) {
    set_language(Language::English);
    App app;
    RaceWorld scene(app);
    scene.build();
    // One system over several frames, as in the game, so that it keeps what it wrote.
    ecs::System update{race_hud_update};
    const auto frame = [&] {
        update.run(scene.world, ecs::Role::System);
        scene.world.flush();
    };
    // The second frame finds the same keys and has to leave the first frame's words standing.
    frame();
    frame();
    EXPECT_EQ(scene.text_of<SectionText>(), "SECTION 2 · Icefall");
    EXPECT_EQ(scene.text_of<HeightText>(), "58 of 116 m  (best 61 m)");

    // Node 25 lies in section 3. Only the best height changes here; the transform stays, so the
    // line keeps 58 as the present height.
    scene.world.edit<race::Racer>(scene.player)->node = 25;
    scene.world.edit<race::Racer>(scene.player)->height = 70.4f;
    frame();
    EXPECT_EQ(scene.text_of<SectionText>(), "SECTION 3 · Summit");
    EXPECT_EQ(scene.text_of<HeightText>(), "58 of 116 m  (best 70 m)");

    // Nothing about the race changes from here on, so only the language part of the key can cause
    // the new words.
    set_language(Language::German);
    frame();
    EXPECT_EQ(scene.text_of<SectionText>(), "ABSCHNITT 3 · Gipfel");
    EXPECT_EQ(scene.text_of<HeightText>(), "58 von 116 m  (beste 70 m)");
    set_language(Language::English);
    frame();
    EXPECT_EQ(scene.text_of<SectionText>(), "SECTION 3 · Summit");
}

TEST(RaceDisplayUpdate, ThePlayersNameAndThePauseButtonsFollowTheLanguage) {
    set_language(Language::German);
    App app;
    RaceWorld scene(app);
    // Set before the display is built, so the racer carries the German word for the player as its
    // name.
    scene.world.edit<race::Racer>(scene.player)->name = translate(race::player_name_key);
    scene.build();
    scene.update();
    // The game's own refresh of interface words, over frames, as it keeps the language that it saw.
    ecs::System words{refresh_words};
    // Maps each racer's stored name to the word on its altitude marker. The text is the first
    // child of the marker's first child, so a change in how markers are built has to be followed
    // here.
    const auto names = [&] {
        std::map<std::string, std::string> shown;
        for (auto [marker, dot] : scene.world.query<const AltitudeMarker, const Children>()) {
            const Entity text = (*scene.world.get<Children>(dot[0]))[0];
            shown[scene.world.get<race::Racer>(marker.racer)->name] = scene.world.get<Text>(text)->value;
        }
        return shown;
    };
    // A first run in German lets the system note the language, so that the next run sees a switch.
    words.run(scene.world, ecs::Role::System);
    scene.world.flush();
    EXPECT_EQ(names().at("Du"), "Du");

    set_language(Language::English);
    words.run(scene.world, ecs::Role::System);
    scene.world.flush();
    const auto shown = names();
    EXPECT_EQ(shown.at("Du"), "You") << "the player's racer keeps the name it began with; the track shows the word";
    EXPECT_EQ(shown.at("Brann"), "Brann");
    EXPECT_EQ(shown.size(), 6u);

    // In spawn order, because the order of the buttons is part of what is checked.
    std::vector<std::string> pause_buttons;
    for (auto [action, button] : scene.world.query<const Action, const Children>().in_spawn_order())
        pause_buttons.push_back(scene.world.get<Text>(button[0])->value);
    EXPECT_THAT(pause_buttons, testing::ElementsAre("RESUME", "SETTINGS", "GIVE UP", "MAIN MENU"))
        << "in capitals, as when the menu was built";
}

// Checks the conversion from the window's pixels to the interface's, which differ here because the
// interface is scaled.
TEST(RaceDisplayUpdate, PlacesTheWaypointInTheInterfacesOwnPixels) {
    screens::ScreenStudio studio({1600, 900}, false);
    RaceWorld scene(studio.app);
    scene.build();
    // The next node is 13; the camera looks straight at the point above it.
    const Vec3 target = studio.world.resource<course::Course>().route[13].position + Vec3(0, 1, 0);
    Camera camera;
    camera.target_size = {1600, 900};
    // The eye stands 20 in front of the target and looks straight at it, so the target falls in
    // the middle of the window: (960, 540) in the interface's pixels, less the marker's (40, 10),
    // gives (920, 530).
    const Transform eye = Transform::from_translation(target + Vec3(0, 0, 20)).looking_at(target);
    studio.world.spawn(camera, render::OrbitCamera{}, eye, GlobalTransform(eye));
    studio.world.run(waypoint_update);
    studio.world.flush();
    for (auto [visibility, style] : studio.world.query<const Visibility, const Style, With<Waypoint>>()) {
        EXPECT_EQ(visibility, Visibility::Inherited);
        // The window is 1920 by 1080 of the interface's pixels at its scale of 5/6.
        EXPECT_NEAR(style.left.value, 920.0f, 0.5f);
        EXPECT_NEAR(style.top.value, 530.0f, 0.5f);
    }
    // The distance runs from the player to the node itself, not to the point above it: 6.4 m down
    // and 2 m on make about 6.7 m.
    EXPECT_EQ(scene.text_of<WaypointText>(), "7 m");

    // A racer with a finish time has no next node to be led to, so the marker must hide.
    studio.world.edit<race::Racer>(scene.player)->summit = 80.0f;
    studio.world.run(waypoint_update);
    for (auto [visibility] : studio.world.query<const Visibility, With<Waypoint>>())
        EXPECT_EQ(visibility, Visibility::Hidden);
}

// Runs the waypoint against real layouts: it has to stay near its direction, leave the fixed
// labels readable, and lie below both the display and the pause screen.
TEST(RaceDisplayUpdate, KeepsTheWaypointOffTheFixedLabelsAndUnderThePauseScreen) {
    set_language(Language::English);
    screens::ScreenStudio studio({1600, 900}, false);
    RaceWorld scene(studio.app, Mode::Endlos);
    scene.build();
    scene.update();
    const Vec3 target = studio.world.resource<course::Course>().route[13].position + Vec3(0, 1, 0);
    Camera camera;
    camera.target_size = {1600, 900};
    const Entity viewer = studio.world.spawn(camera, render::OrbitCamera{});
    // The eye stays put below and in front of the target, and only its aim changes. Aiming away
    // from the target moves it the other way in the window: looking right and down sends it to the
    // upper left.
    const auto look = [&](Vec3 at) {
        const Transform eye = Transform::from_translation(target + Vec3(0, -6, 20)).looking_at(target + at);
        studio.world.insert(viewer, eye, GlobalTransform(eye));
        // The marker keeps off the display as last laid out: the first frame lays out the marker where it is pushed.
        for (int frame = 0; frame < 2; ++frame) {
            studio.world.run(waypoint_update);
            studio.world.flush();
            studio.app.update();
        }
    };
    // Returns a copy, so a node read before a later frame still holds its old place and layer. The
    // marker type can't be deduced from an argument, hence the explicit `operator()` at the calls.
    const auto node_of = [&]<class Marker>() {
        return *studio.world.query<const ComputedNode, With<Marker>>().first();
    };
    // The waypoint is more than its text, so visible nodes turned away from (1, 0) are added to
    // the covered area.
    const auto marker_cover = [&] {
        Rect cover = node_of.operator()<WaypointText>().logical_rect();
        for (auto [node] : studio.world.query<const ComputedNode, With<ChildOf>>())
            if (node.turn != Vec2(1.0f, 0.0f) && node.visible) cover = cover.united(node.logical_rect());
        return cover;
    };
    // Found by its translation key, as it has no marker type of its own here. An absent label
    // gives an empty rectangle, which would overlap nothing; that is why the test first asserts
    // that it isn't empty.
    const auto mode_label = [&] {
        for (auto [words, node] : studio.world.query<const PadWords, const ComputedNode>())
            if (words.key == "mode-endlos") return node.logical_rect();
        return Rect{};
    };

    // The next point is up to the left, off the screen: the marker goes to the top left corner, where the mode
    // label stands.
    look(Vec3(30, -12, 0));
    ASSERT_TRUE(node_of.operator()<Waypoint>().visible);
    EXPECT_LT(node_of.operator()<Waypoint>().logical_rect().center().x, 100.0f) << "still in the corner";
    ASSERT_FALSE(mode_label().empty());
    EXPECT_TRUE(marker_cover().intersection(mode_label()).empty()) << "the mode label stays readable";

    // The next point is overhead: the marker is pushed to the top edge, where the clock stands.
    look(Vec3(0, -12, 0));
    const ComputedNode clock = node_of.operator()<ClockText>();
    const ComputedNode marker = node_of.operator()<Waypoint>();
    ASSERT_TRUE(marker.visible);
    EXPECT_NEAR(marker.logical_rect().center().x, clock.logical_rect().center().x, 1.0f) << "still overhead";
    EXPECT_TRUE(marker_cover().intersection(clock.logical_rect()).empty()) << "the clock stays readable";
    // Besides keeping clear of the clock, the waypoint must lie on a lower layer, and so must the
    // two ghosts' tags.
    EXPECT_LT(marker.layer, clock.layer);
    ASSERT_EQ(studio.world.query<const race::GhostTag>().count(), 2u);
    for (auto [node] : studio.world.query<const ComputedNode, With<race::GhostTag>>())
        EXPECT_LT(node.layer, clock.layer);

    // The pause screen dims them with the world instead of showing them between its title and its buttons.
    studio.world.edit_resource<race::PauseMenu>().open = true;
    // This run switches the overlay on; the app's update then lays it out, so that its node can be
    // read.
    scene.update();
    studio.app.update();
    const ComputedNode overlay = node_of.operator()<PauseOverlay>();
    ASSERT_TRUE(overlay.visible);
    // The overlay must cover the waypoint's place as well as lie above it, or the comparison of
    // layers would say nothing.
    EXPECT_TRUE(overlay.logical_rect().contains(marker.logical_rect().center()));
    EXPECT_LT(node_of.operator()<Waypoint>().layer, overlay.layer);
    for (auto [node] : studio.world.query<const ComputedNode, With<race::GhostTag>>())
        EXPECT_LT(node.layer, overlay.layer);
}

// Tags and display are separate trees, so their layers, not the order in which they were spawned,
// must decide which is in front.
TEST(RaceDisplayUpdate, KeepsTheRivalsNameTagsUnderItsPanels) {
    screens::ScreenStudio studio({1600, 900}, false);
    RaceWorld scene(studio.app);
    scene.build();
    // The tags come after the display, every race, so the order of spawning must not put them in front.
    studio.world.run(combat::spawn_tags);
    studio.world.flush();
    studio.app.update();
    const auto layer_of = [&]<class Marker>() {
        return studio.world.query<const ComputedNode, With<Marker>>().first()->layer;
    };
    const int clock = layer_of.operator()<ClockText>();
    // The clock, the place and the ability slots share one layer, so comparing the tags with the
    // clock covers all three. Five tags for six racers: the player gets none.
    EXPECT_EQ(clock, layer_of.operator()<PlaceText>());
    EXPECT_EQ(clock, layer_of.operator()<AbilitySlot>());
    ASSERT_EQ(studio.world.query<const combat::RacerTag>().count(), 5u);
    for (auto [node] : studio.world.query<const ComputedNode, With<combat::TagName>>())
        EXPECT_LT(node.layer, clock);
}

// Sets up conflicts between names at chosen pixels and checks who gives way: a name over the
// display, and the farther of two names in one spot unless it belongs to the target.
TEST(RaceDisplayPictures, KeepsTheRivalsNamesClearOfTheDisplayAndOfEachOther) {
    set_language(Language::English);
    screens::ScreenStudio studio({1600, 900});
    RaceWorld scene(studio.app);
    studio.world.insert_resource(combat::PlayerTarget{});
    scene.build();
    scene.update();
    studio.app.update();

    Camera camera;
    camera.target_size = {1600, 900};
    const Transform eye_place = Transform::from_xyz(0.0f, 30.0f, 40.0f).looking_at(Vec3(0.0f, 30.0f, 0.0f));
    const GlobalTransform eye(eye_place);
    studio.world.spawn(camera, render::OrbitCamera{}, eye_place, eye);
    // Read after a full update, as the clock's centre is known only once it has been laid out.
    const Vec2 clock = studio.world.query<const ComputedNode, With<ClockText>>().first()->center;
    // Each rival's head where the window shows this point, this far away; the tag stands just above the head.
    const auto stand = [&](std::size_t rival, Vec2 pixel, float away) {
        const Entity racer = studio.world.query<Entity, const race::Racer>().entities()[rival + 1];
        // Goes back from a pixel to a point on the camera's ray, then 2.5 down from there, so that
        // the tag above the head, rather than the head, comes out near the pixel.
        const Vec3 head = camera.viewport_to_world(eye, pixel)->at(away) - Vec3(0.0f, 2.5f, 0.0f);
        studio.world.insert(racer, Transform::from_translation(head),
                            GlobalTransform(Transform::from_translation(head)));
        return racer;
    };
    const Entity brann = stand(0, clock + Vec2(0.0f, 20.0f), 12.0f);
    // Cora and Dagna are only a few pixels apart, but at distances 10 and 16, so their names
    // collide and distance can decide. Eryn stands alone, and Fargo is far off at 60.
    const Entity cora = stand(1, {800.0f, 600.0f}, 10.0f);
    const Entity dagna = stand(2, {806.0f, 604.0f}, 16.0f);
    const Entity eryn = stand(3, {1100.0f, 600.0f}, 14.0f);
    stand(4, {400.0f, 600.0f}, 60.0f);

    // Placing works with the tags' laid-out nodes, so a second frame is run to place them by the
    // layout of the first. The result lists the racers whose tags are visible.
    const auto shown = [&] {
        studio.world.run(combat::spawn_tags);
        studio.world.flush();
        for (int frame = 0; frame < 2; ++frame) {
            studio.world.run(combat::place_tags);
            studio.app.update();
        }
        std::vector<Entity> named;
        for (auto [tag, node] : studio.world.query<const combat::RacerTag, const ComputedNode>())
            if (node.visible) named.push_back(tag.racer);
        return named;
    };
    EXPECT_THAT(shown(), testing::UnorderedElementsAre(cora, eryn))
        << "the name over the clock and the farther of two names in one place give way";
    studio.shoot("race-tags");
    studio.expect_texts_fit();

    // Dagna is farther away than Cora and lost the spot before; becoming the target is the only
    // change.
    studio.world.edit_resource<combat::PlayerTarget>().entity = dagna;
    EXPECT_THAT(shown(), testing::UnorderedElementsAre(dagna, eryn)) << "the target's name comes before a nearer one";
    studio.expect_texts_fit();
    EXPECT_THAT(shown(), testing::Not(testing::Contains(brann)));
}

// Compares two pictures of the same scene, one without and one with name tags: inside the panels
// no pixel may differ.
TEST(RaceDisplayPictures, HidesARivalsNameThatWouldShowThroughThePlaceCardOrTheBar) {
    set_language(Language::English);
    screens::ScreenStudio studio({1600, 900});
    RaceWorld scene(studio.app);
    studio.world.insert_resource(combat::PlayerTarget{});
    scene.build();
    scene.update();
    studio.app.update();

    Camera camera;
    camera.target_size = {1600, 900};
    const Transform eye_place = Transform::from_xyz(0.0f, 30.0f, 40.0f).looking_at(Vec3(0.0f, 30.0f, 0.0f));
    const GlobalTransform eye(eye_place);
    studio.world.spawn(camera, render::OrbitCamera{}, eye_place, eye);
    const auto parent_of = [&](Entity node) { return studio.world.get<ChildOf>(node)->parent; };
    const auto rect_of = [&](Entity node) { return studio.world.get<ComputedNode>(node)->rect(); };
    // The card holds the place; the bar's card holds the slots' columns.
    const Rect card = rect_of(parent_of(*studio.world.query<Entity, With<PlaceText>>().first()));
    // Two steps up from a slot, through its column, to the bar's card; one step up from the place
    // text to its card. A further box between them would make these the wrong rectangles.
    const Rect bar = rect_of(parent_of(parent_of(*studio.world.query<Entity, With<AbilitySlot>>().first())));
    const auto stand = [&](std::size_t rival, Vec2 pixel) {
        const Entity racer = studio.world.query<Entity, const race::Racer>().entities()[rival + 1];
        // Distances of 12 to 16 give each rival its own depth, so no two of them tie.
        const Vec3 head =
            camera.viewport_to_world(eye, pixel)->at(12.0f + static_cast<float>(rival)) - Vec3(0.0f, 2.5f, 0.0f);
        studio.world.insert(racer, Transform::from_translation(head),
                            GlobalTransform(Transform::from_translation(head)));
        return racer;
    };
    // Each name meets its panel away from the panel's texts, which make a name give way already.
    stand(0, {card.min.x + 8.0f, card.min.y + 40.0f});
    stand(1, {card.min.x + 40.0f, card.min.y + 60.0f});
    stand(2, {bar.min.x - 10.0f, bar.min.y + 30.0f});
    const Entity clear = stand(3, {600.0f, 500.0f});
    const Entity by_the_card = stand(4, {card.min.x - 70.0f, card.min.y + 40.0f});

    // Taken before any tag is spawned, so that later differences can come only from the tags.
    const Image bare = studio.shoot("race-tags-panels-bare");
    studio.world.run(combat::spawn_tags);
    studio.world.flush();
    for (int frame = 0; frame < 2; ++frame) {
        studio.world.run(combat::place_tags);
        studio.app.update();
    }
    std::vector<Entity> named;
    for (auto [tag, node] : studio.world.query<const combat::RacerTag, const ComputedNode>())
        if (node.visible) named.push_back(tag.racer);
    // The two names in the open must show. Without this, a run in which no tag appeared would pass
    // the comparison of pixels below.
    EXPECT_THAT(named, testing::UnorderedElementsAre(clear, by_the_card));

    const Image shot = studio.shoot("race-tags-panels");
    std::size_t changed = 0;
    for (const Rect& panel : {card, bar})
        for (auto y = static_cast<std::uint32_t>(panel.min.y); y < static_cast<std::uint32_t>(panel.max.y); ++y)
            for (auto x = static_cast<std::uint32_t>(panel.min.x); x < static_cast<std::uint32_t>(panel.max.x); ++x)
                changed += shot.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(changed, 0u) << "no name shows through a panel";
    studio.expect_texts_fit();
}

// Takes one card through its life: spawned beside the pointer, moved and flipped near the corner,
// removed when the hover ends.
TEST(SkillTooltip, FollowsThePointerFlipsAtTheRightEdgeAndGoesWithTheHover) {
    set_language(Language::English);
    screens::ScreenStudio studio({1600, 900}, false);
    RaceWorld scene(studio.app);
    // At a factor of 1 the expected positions can be read straight from the cursor: 100 + 18 = 118
    // and 200 + 18 = 218.
    studio.world.edit_resource<UiScale>().factor = 1.0f;
    auto& window = studio.world.edit_resource<Window>();
    window.cursor_position = Vec2(100, 200);
    const Entity card_slot = studio.world.spawn(Style{}, SkillHover{1}, Hover{.over = true});
    const auto tips = [&] { return studio.world.query<const SkillTip, const Style>(); };

    studio.world.run(skill_tooltip);
    studio.world.flush();
    ASSERT_EQ(tips().count(), 1u);
    for (auto [tip, style] : tips()) {
        EXPECT_EQ(tip.ability, 1u);
        EXPECT_FLOAT_EQ(style.left.value, 118.0f);
        EXPECT_FLOAT_EQ(style.top.value, 218.0f);
    }

    // Lays the card out, so that the next placement uses its real size instead of the assumed one.
    // The hover is set again afterwards, so the test doesn't depend on what the frame made of it.
    studio.app.update();
    studio.world.edit_resource<Window>().cursor_position = Vec2(1500, 880);
    studio.world.edit<Hover>(card_slot)->over = true;
    // No flush is needed before looking: an existing card is moved by writing its style directly.
    // Spawning and removing go through commands, and there the test flushes.
    studio.world.run(skill_tooltip);
    ASSERT_EQ(tips().count(), 1u) << "the same card stays";
    for (auto [tip, style] : tips()) {
        const ComputedNode& node =
            *studio.world.get<ComputedNode>(studio.world.query<Entity, With<SkillTip>>().entities().front());
        EXPECT_FLOAT_EQ(style.left.value, 1500.0f - 14.0f - node.logical_size().x) << "flipped to the left";
        EXPECT_FLOAT_EQ(style.top.value, 900.0f - node.logical_size().y - 8.0f) << "kept inside the window";
    }

    studio.world.edit<Hover>(card_slot)->over = false;
    studio.world.run(skill_tooltip);
    studio.world.flush();
    EXPECT_EQ(tips().count(), 0u);
}

// "Cora fell." gives way to "Dora fell.", so both the number of lines and their lengths stay the
// same, and only a comparison of the texts can tell the feeds apart.
TEST(RaceDisplayUpdate, RebuildsTheFeedForANewLineOfTheSameLength) {
    App app;
    RaceWorld scene(app);
    scene.build();
    auto& feed = scene.world.edit_resource<race::Feed>();
    for (const char* line : {"Cora fell.", "Eryn fell."})
        feed.lines.push_back({.text = line});
    scene.update();
    feed.lines.erase(feed.lines.begin());
    feed.lines.push_back({.text = "Dora fell."});
    // The result is dropped on purpose: asking for the resource again marks the feed as changed,
    // which writing through the older reference doesn't.
    scene.world.edit_resource<race::Feed>();
    scene.update();
    std::vector<std::string> shown;
    for (auto [text, node] : scene.world.query<const Text, const ChildOf>())
        if (text.value.ends_with("fell.")) shown.push_back(text.value);
    EXPECT_THAT(shown, testing::UnorderedElementsAre("Eryn fell.", "Dora fell."));
}

// The same button has two labels, so each case also checks that the other one is absent. EditorRun
// has to be in place before build(), since the menu's words are chosen while spawning.
TEST(RaceDisplay, PauseMenuNamesWhereItsLastButtonLeads) {
    set_language(Language::English);
    for (const bool from_editor : {false, true}) {
        App app;
        RaceWorld scene(app);
        scene.world.insert_resource(editor::EditorRun{.run_from_editor = from_editor});
        scene.build();
        std::vector<std::string> labels;
        for (auto [text] : scene.world.query<const Text>())
            labels.push_back(text.value);
        EXPECT_THAT(labels, testing::Contains(from_editor ? "BACK TO THE EDITOR" : "MAIN MENU"));
        EXPECT_THAT(labels, testing::Not(testing::Contains(from_editor ? "MAIN MENU" : "BACK TO THE EDITOR")));
    }
}

// Uses the plugin with real phase changes instead of running the systems by hand. The display must
// go with the results, and coming back to the countdown straight from racing must not leave a
// second one.
TEST(RaceDisplayUpdate, EnteringTheCountdownAgainLeavesOneDisplay) {
    App app;
    app.init_state(Phase::Countdown).add_plugin<RaceDisplayPlugin>();
    // Has to come before the first update, which enters the countdown and spawns the display from
    // these resources.
    RaceWorld scene(app, Mode::Wettkampf);
    app.update();
    app.world().edit_resource<NextState<Phase>>().set(Phase::Results);
    app.update();
    EXPECT_EQ(app.world().query<const RaceHud>().count(), 0u);
    app.world().edit_resource<NextState<Phase>>().set(Phase::Countdown);
    app.update();
    app.world().edit_resource<NextState<Phase>>().set(Phase::Racing);
    app.update();
    app.world().edit_resource<NextState<Phase>>().set(Phase::Countdown);
    app.update();
    EXPECT_EQ(app.world().query<const RaceHud>().count(), 1u);
    EXPECT_EQ(app.world().query<const race::GhostTag>().count(), 0u) << "no ghosts in Wettkampf";
}

// While the player's circle stands, slot 3 shows the spell named by the circle's effect, number 5,
// "Teleport". Once it is gone the ability's own spell 4 returns.
TEST(RaceDisplayUpdate, SwapsACirclesFaceWhileItStands) {
    App app;
    RaceWorld scene(app);
    scene.build();
    scene.world.edit<combat::Buffs>(scene.player)->circle = combat::CircleSpot{};
    scene.world.run(ability_bar_update);
    for (auto [name, text] : scene.world.query<const BarName, const Text>())
        if (name.slot == 3) {
            EXPECT_EQ(text.value, "Teleport");
        }
    scene.world.edit<combat::Buffs>(scene.player)->circle.reset();
    scene.world.run(ability_bar_update);
    for (auto [name, text] : scene.world.query<const BarName, const Text>())
        if (name.slot == 3) {
            EXPECT_EQ(text.value, "Demonic Circle");
        }
}

// The arguments are the step, the seconds it has been shown, and what the player did. Doing the
// task ends a step only after 1.5 s, and the first step gives up after 14 s. Steps 3 and 4 each
// take only their own deed: a cast doesn't end the kick step, nor a kick the ability step.
TEST(Tutorial, EachStepShowsLongEnoughAndEndsAtItsTimeOut) {
    using tutorial::Progress;
    using tutorial::step_ends;
    const Progress idle{};
    EXPECT_FALSE(step_ends(0, 1.4f, {.walked = 9.0f})) << "shown at least 1.5 s";
    EXPECT_TRUE(step_ends(0, 1.6f, {.walked = 4.1f}));
    EXPECT_FALSE(step_ends(0, 13.9f, idle));
    EXPECT_TRUE(step_ends(0, 14.01f, idle));
    EXPECT_FALSE(step_ends(2, 6.9f, {.airborne = true}));
    EXPECT_FALSE(step_ends(3, 5.0f, {.cast = true})) << "only the kick ends the kick step";
    EXPECT_FALSE(step_ends(4, 5.0f, {.kicked = true}));
    EXPECT_TRUE(step_ends(4, 5.0f, {.cast = true}));
}

// A frame lasts 0.1 s. After 685 frames, 68.5 s, a step is still up; 20 frames later, at 70.5 s,
// the tutorial has ended and its hint is gone.
TEST(Tutorial, WalksAnIdlePlayerThroughSixStepsInSixtyNineSeconds) {
    App app(RunMode::headless(0.1));
    app.init_state(Phase::Racing).add_plugin<tutorial::TutorialPlugin>();
    RaceWorld scene(app);
    app.world().edit_resource<tutorial::Tutorial>().step = 0;
    // Clears the 2.5 s that RaceWorld leaves on slot 1, so that the player really starts out idle.
    app.world().edit<combat::Cooldowns>(scene.player)->seconds = {};
    app.update(5);
    EXPECT_EQ(app.world().query<const tutorial::TutorialHint>().count(), 1u);
    app.update(680);
    EXPECT_TRUE(app.world().resource<tutorial::Tutorial>().step.has_value());
    app.update(20);
    EXPECT_FALSE(app.world().resource<tutorial::Tutorial>().step.has_value());
    EXPECT_EQ(app.world().query<const tutorial::TutorialHint>().count(), 0u);
}

// From step 2 the way leads past 3 and 4 straight to 5, and nothing follows 5.
TEST(Tutorial, ARaceWithoutAttacksLeavesOutTheKickAndTheAbilityStep) {
    EXPECT_EQ(tutorial::step_after(2, true), 3u);
    EXPECT_EQ(tutorial::step_after(2, false), 5u);
    EXPECT_EQ(tutorial::step_after(5, false), std::nullopt);

    App app(RunMode::headless(0.1));
    app.init_state(Phase::Racing).add_plugin<tutorial::TutorialPlugin>();
    RaceWorld scene(app);
    // Replaces the rules from RaceWorld, which allow attacks.
    app.world().insert_resource(race::RaceRules{.attacks = false});
    app.world().edit_resource<tutorial::Tutorial>().step = 0;
    app.world().edit<combat::Cooldowns>(scene.player)->seconds = {};
    std::set<std::size_t> shown;
    // 445 frames are 44.5 s, just short of the end. The set gathers the steps that came up, so a
    // skipped step shows as a missing number.
    for (int frame = 0; frame < 445; ++frame) {
        app.update();
        if (const auto step = app.world().resource<tutorial::Tutorial>().step) shown.insert(*step);
    }
    EXPECT_EQ(shown, (std::set<std::size_t>{0, 1, 2, 5})) << "an idle player sees four steps";
    app.update(20);
    EXPECT_FALSE(app.world().resource<tutorial::Tutorial>().step.has_value()) << "in 45 s";
}

// Goes through both languages at each window size, as German words and narrow windows strain the
// layout in different ways. The feed is filled before the display is built, with one plain and one
// highlighted line, so that both looks are in the picture.
TEST(RaceDisplayPictures, FitEveryWindow) {
    for (const Language language : {Language::English, Language::German}) {
        set_language(language);
        for (const UVec2& size : screens::screen_sizes) {
            screens::ScreenStudio studio(size);
            // Stands in for the world behind the display: a dusk sky over a dark valley.
            UiBuilder::root(
                studio.world.commands(),
                overlay({.gradients = {linear_gradient(to_bottom, {{Color::srgb(0.16f, 0.27f, 0.52f), 0},
                                                                   {Color::srgb(0.55f, 0.6f, 0.75f), 55},
                                                                   {Color::srgb(0.1f, 0.12f, 0.16f), 56},
                                                                   {Color::srgb(0.05f, 0.06f, 0.08f), 100}})}}));
            RaceWorld scene(studio.app);
            auto& feed = studio.world.edit_resource<race::Feed>();
            race::feed_push(feed, "Brann fell.", false);
            race::feed_push(feed, "You knocked Cora off!", true);
            scene.build();
            scene.update();
            studio.app.update();
            studio.shoot(fmt::format("race-{}", language_tag(language)));
            studio.expect_texts_fit();
            studio.expect_no_raw_keys();

            // The overlay follows the pause flag only when race_hud_update runs, hence the update
            // before the second picture.
            studio.world.edit_resource<race::PauseMenu>().open = true;
            scene.update();
            studio.shoot(fmt::format("pause-{}", language_tag(language)));
        }
    }
}

} // namespace
} // namespace halvoria::hud
