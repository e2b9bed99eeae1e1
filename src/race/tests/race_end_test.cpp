/*
 * Spawns racers in a chosen final state, runs race_end on them and checks the RaceResult and the
 * profile that come out. The Ending fixture supplies the choice, rules and stats of an unrated
 * solo race, which tests replace before they end it. Both end() and places() run race_end, so each
 * call counts as another finished race against the same profile. Places are counted from zero, and
 * the player's row carries the translated name instead of the racer's own.
 */
#include "base/i18n.hpp"
#include "base/profile.hpp"
#include "base/racer.hpp"
#include "race/race_systems.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

/// A race that has just ended, with the profile in a folder of its own.
struct Ending {
    Ending() {
        world.insert_resource(RaceChoice{.mode = Mode::Solo, .site = course::SiteId::Kristallsee});
        // The one split of 21.5 s is what a new best time should carry into the profile.
        world.insert_resource(RaceStats{.splits = {21.5f}});
        world.insert_resource(profile::Profile{});
        world.insert_resource(RaceRules{.racers = 1, .attacks = false, .rated = false});
        world.insert_resource(editor::EditorRun{});
    }

    Entity racer(Racer racer) {
        // Read before the racer is moved into the world, as the parameter is not to be relied on
        // afterwards.
        const bool player = racer.is_player;
        const Entity entity = world.spawn(std::move(racer));
        if (player) world.commands().entity(entity).insert(PlayerRacer{});
        // Without the flush the PlayerRacer tag would still be queued when race_end looks for the
        // player.
        world.flush();
        return entity;
    }

    // The reference points at the world's own RaceResult, so whatever a test needs from it has to
    // be read before end() is called again.
    const RaceResult& end() {
        world.run(race_end);
        world.flush();
        return world.resource<RaceResult>();
    }

    std::vector<std::string> places() {
        std::vector<std::string> names;
        for (const ResultRow& row : end().rows)
            names.push_back(row.name);
        return names;
    }

    TempFolder saves;
    // The folder exists before the variable names it, and both come before the app. Destruction
    // runs the other way, so the app is gone before the variable is reset and the folder removed.
    ScopedEnv moved{"HALVORIA_SAVES", path_text(saves.path())};
    App app;
    World& world = app.world();
};

/// The player's row in the results, in the language of the moment.
std::string you() {
    return translate(player_name_key);
}

TEST(RaceEnd, PlacesGoBySummitTimeThenNodeThenHeightAndGivingUpLast) {
    Ending race;
    // Only 0.0004 s behind "quick" and spawned earlier, yet placed second: summit times are
    // compared in full, not as rounded for display.
    race.racer({.name = "slow", .node = 30, .summit = 70.0004f});
    race.racer({.name = "high", .node = 9, .height = 30.0f});
    // Node 20 and 50 m would beat everyone who is still climbing, so the last place comes from
    // GaveUp alone.
    race.racer({.name = "you", .node = 20, .height = 50.0f, .is_player = true});
    race.racer({.name = "quick", .node = 31, .summit = 70.0f});
    race.racer({.name = "far", .node = 12, .height = 10.0f});
    // Ties with "high" on node 9, so 31 m against 30 m decides.
    race.racer({.name = "higher", .node = 9, .height = 31.0f});
    race.world.insert_resource(GaveUp{});
    EXPECT_EQ(race.places(), (std::vector<std::string>{"quick", "slow", "far", "higher", "high", you()}));
    const RaceResult& result = race.world.resource<RaceResult>();
    EXPECT_TRUE(result.gave_up);
    EXPECT_EQ(result.place, 5u);
    // race_end uses the marker up, so that it cannot make the next race count as given up.
    EXPECT_FALSE(race.world.has_resource<GaveUp>());
}

TEST(RaceEnd, AFallBackToTheSectionStartKeepsThePlaceThatTheClimbEarned) {
    // Time ran out: "fell" had climbed to node 20 and 34 m, then fell and stands at its section's start again.
    Ending race;
    // By the current node "steady" would lead with 12 against 8. The best node reached, 20 against
    // 12, is what puts "fell" first.
    race.racer({.name = "fell", .node = 8, .best = 20, .height = 34.0f});
    race.racer({.name = "steady", .node = 12, .best = 12, .height = 24.0f});
    race.racer({.name = "you", .node = 2, .best = 2, .height = 3.0f, .is_player = true});
    EXPECT_EQ(race.places(), (std::vector<std::string>{"fell", "steady", you()}));
}

TEST(RaceEnd, AFinishSetsTheBestTimeWithItsSplitsOnceAndEarnsTitles) {
    Ending race;
    race.racer({.name = "you", .node = 40, .summit = 179.9f, .height = 60.0f, .is_player = true});
    const RaceResult& first = race.end();
    EXPECT_TRUE(first.finished);
    // A fresh profile holds no time for this key, and a first finish then counts as a new best.
    EXPECT_TRUE(first.new_best);
    // A race alone is put in bracket 2, while the field of three further down gets bracket 3.
    EXPECT_EQ(first.bracket, 2);
    // The rules say unrated, so the rating passes through unchanged.
    EXPECT_EQ(first.rating_after, first.rating_before);
    EXPECT_EQ(first.new_titles, (std::vector<std::string>{"Felsenfalke", "Unbeirrbar", "Blitzaufstieg"}));
    const profile::Profile& profile = race.world.resource<profile::Profile>();
    EXPECT_EQ(profile.best_times.at(first.key), 179.9f);
    EXPECT_EQ(profile.splits.at(first.key), std::vector{21.5f});
    EXPECT_EQ(profile.races, 1u);
    EXPECT_EQ(profile.summits, 1u);
    // Alone, a race is neither won nor a podium.
    EXPECT_EQ(profile.wins, 0u);
    EXPECT_EQ(profile.podiums, 0u);

    // The same time again is no new best, and titles come only once.
    const RaceResult& again = race.end();
    EXPECT_FALSE(again.new_best);
    EXPECT_TRUE(again.new_titles.empty());
}

TEST(RaceEnd, AQuickAscentMeansUnderThreeMinutes) {
    Ending race;
    // Exactly 180 s is not under three minutes and there are two falls, so of the three titles
    // that 179.9 s without a fall earned just Felsenfalke is left.
    race.racer({.name = "you", .summit = 180.0f, .falls = 2, .is_player = true});
    EXPECT_EQ(race.end().new_titles, std::vector<std::string>{"Felsenfalke"});
}

TEST(RaceEnd, ATestRunLeavesTheProfileAloneAndClaimsNothingItDoesNotKeep) {
    for (const bool from_editor : {false, true}) {
        Ending race;
        // Filled in the pass without the editor, and emptied at the end of that pass, so the
        // variable does not reach the other one.
        std::optional<ScopedEnv> autopilot;
        if (from_editor)
            race.world.edit_resource<editor::EditorRun>().run_from_editor = true;
        else
            autopilot.emplace("HALVORIA_AUTOPILOT", "1");
        race.world.insert_resource(RaceChoice{.mode = Mode::Wettkampf, .site = course::SiteId::Kristallsee});
        // A rated win in 100 s would change rating, wins, titles and best time in a normal race,
        // which gives the checks below something to catch.
        race.world.insert_resource(RaceRules{.racers = 2, .attacks = true, .rated = true});
        race.racer({.name = "you", .summit = 100.0f, .rating = 1500, .is_player = true});
        race.racer({.name = "bot", .node = 3, .rating = 1500});
        const RaceResult& result = race.end();
        EXPECT_TRUE(result.finished);
        EXPECT_TRUE(result.test_run) << from_editor;
        EXPECT_TRUE(result.new_titles.empty()) << from_editor;
        EXPECT_TRUE(result.tasks_done.empty()) << from_editor;
        EXPECT_EQ(result.rating_after, result.rating_before) << from_editor;
        // Compares the whole profile with an empty one, so a write to any compared field fails the
        // test.
        EXPECT_EQ(race.world.resource<profile::Profile>(), profile::Profile{});
    }
}

TEST(RaceEnd, ARatedRaceChangesTheRatingOfItsBracket) {
    Ending race;
    race.world.insert_resource(RaceChoice{.mode = Mode::Wettkampf});
    race.world.insert_resource(RaceRules{.racers = 3, .attacks = true, .rated = true});
    // All three start from 1500, so first place has to raise the rating, whatever the size of the
    // step.
    race.racer({.name = "you", .summit = 90.0f, .rating = 1500, .is_player = true});
    race.racer({.name = "b", .node = 3, .rating = 1500});
    race.racer({.name = "c", .node = 2, .rating = 1500});
    const RaceResult& result = race.end();
    EXPECT_EQ(result.bracket, 3);
    EXPECT_GT(result.rating_after, result.rating_before);
    const profile::Profile& profile = race.world.resource<profile::Profile>();
    EXPECT_EQ(profile.rating_in(3), result.rating_after);
    // The rating of bracket 3 is kept apart from this one, which stays at its starting value.
    EXPECT_EQ(profile.rating, profile::start_rating);
    // The player's row already shows the new rating; the rows of the others keep the 1500 they
    // came with.
    for (const ResultRow& row : result.rows)
        EXPECT_EQ(row.rating, row.is_player ? result.rating_after : 1500) << row.name;
    EXPECT_EQ(profile.wins, 1u);
    EXPECT_EQ(profile.podiums, 1u);
}

TEST(RaceEnd, NamesThePlayerInTheLanguageChosenDuringTheRaceAndLeavesTheRacersNameAlone) {
    set_language(Language::German);
    Ending race;
    const Entity player = race.racer({.name = translate(player_name_key), .node = 3, .is_player = true});
    race.racer({.name = "Oskara", .node = 5});
    // The switch falls between spawning and ending: the row is translated when the race ends and
    // reads "You", while the Racer keeps the German name it was spawned with.
    set_language(Language::English);
    EXPECT_EQ(race.places(), (std::vector<std::string>{"Oskara", "You"}));
    EXPECT_EQ(race.world.get<Racer>(player)->name, "Du") << "the name that the group's other games know it by";
}

/// A group of two players, the leader with one bot, whose climbers all stand at the start when the time runs out:
/// each game spawns its own climbers first, and yet both list the same order, the group's.
TEST(RaceEnd, ExactTiesInAGroupRaceGoByTheGroupsOrderInEveryGame) {
    // The leader has the higher id on purpose. Sorting ties by id would put Bo's 3 before Ann's 7,
    // but the group's order starts with the leader.
    constexpr online::PlayerId leader = 7;
    constexpr online::PlayerId member = 3;
    for (const online::PlayerId me : {leader, member}) {
        Ending race;
        race.world.insert_resource(
            online::NetRace{.leader = leader,
                            .me = me,
                            .players = {{.name = "Ann#1", .id = leader}, {.name = "Bo#2", .id = member}},
                            .bots = 1,
                            .active = true});
        const std::string own = me == leader ? "Ann" : "Bo";
        const std::string other = me == leader ? "Bo" : "Ann";
        const Entity player = race.racer({.name = own, .node = 0, .is_player = true});
        // A game numbers its own climbers from 0, the player first and then its bots, so Cy is 1
        // in the leader's game.
        race.world.commands().entity(player).insert(online::NetIndex{0});
        if (me == leader) {
            race.world.spawn(Racer{.name = "Cy", .node = 0}, online::NetIndex{1});
            race.world.spawn(Racer{.name = other, .node = 0}, online::RemoteRacer{.from = member});
        } else {
            race.world.spawn(Racer{.name = other, .node = 0}, online::RemoteRacer{.from = leader});
            // In the member's game the same bot arrives as a remote racer: the leader's id with
            // bot number 1, which places it right behind Ann and before Bo, although Bo was
            // spawned first.
            race.world.spawn(Racer{.name = "Cy", .node = 0}, online::RemoteRacer{.from = leader, .bot = 1});
        }
        race.world.flush();
        const auto named = [&](const std::string& name) { return name == own ? you() : name; };
        EXPECT_EQ(race.places(), (std::vector<std::string>{named("Ann"), "Cy", named("Bo")})) << own << "'s game";
        // Ann is first and Bo third in both games, so the player's own place is 0 in one and 2 in
        // the other.
        EXPECT_EQ(race.world.resource<RaceResult>().place, me == leader ? 0u : 2u) << own << "'s game";
    }
}

} // namespace
} // namespace halvoria::race
