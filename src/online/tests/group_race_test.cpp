/*
 * Drives the systems of NetRacePlugin through an App without a window: a test places resources and
 * entities in the world, sends NetStart or NetMessage as if they had arrived from other players,
 * runs frames and reads back components, resources and the feed. GroupRace holds the common
 * starting point, a follower's game with one climber of its own and one of the leader's. Its
 * frames last 0.1 s, so frame counts in those tests are times: 100 frames are 10 s. Only the test
 * with a PlayService connects a client; the others feed the world directly.
 */
#include "base/folders.hpp"
#include "base/i18n.hpp"
#include "combat/combat.hpp"
#include "course/build_job.hpp"
#include "course/testing/box_world.hpp"
#include "online/group_race_systems.hpp"
#include "online/net_race_plugin.hpp"
#include "online/race_msg.hpp"
#include "online/race_note.hpp"
#include "online/tests/json_text.hpp"
#include "online/tests/play_service.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-render/effects/spell_effect.hpp"

#include <gtest/gtest.h>

namespace halvoria::online {
namespace {

using namespace std::chrono_literals;

// The game under test is player 7 in a group led by 3, so the rules for what a leader may send are
// seen from a follower's side.
constexpr PlayerId me = 7;
constexpr PlayerId leader = 3;

// The leader is not looked up among the ids: a group without player 3 needs its own second
// argument, as in group_with({me}, me).
Group group_with(std::vector<PlayerId> ids, PlayerId leading = leader) {
    Group group{.code = "ABCDEF", .leader = leading};
    for (const PlayerId id : ids)
        group.members.push_back({.player = {.id = id, .name = "P" + std::to_string(id) + "#1"}});
    return group;
}

/// A game in the middle of a group race on a short route, with its own climber and one of the leader's.
struct GroupRace {
    GroupRace() {
        world.insert_resource(RaceNotes{notes.path()});
        app.init_state(Phase::Racing);
        app.add_plugin<NetRacePlugin>();
        Online online;
        online.me = Player{.id = me, .name = "Ann#7"};
        online.group = group_with({leader, me});
        online.status = OnlineStatus::Online;
        world.insert_resource(std::move(online));
        // A copy, because the traps are replaced next and the course behind laid_out() is shared
        // by all fixtures of the process.
        course::Course course = laid_out();
        // Crumble messages name a trap by its place in this list: 0 is the saw, 1 the crumbling
        // platform, and anything higher does not exist.
        course.traps = {{.kind = course::TrapKind::Saw}, {.kind = course::TrapKind::Crumble, .node = 1}};
        world.insert_resource(std::move(course));
        world.insert_resource(race::Racers{});
        world.insert_resource(race::Feed{});
        world.insert_resource(combat::Crumbles{});
        world.insert_resource(NetRace{.leader = leader, .me = me, .active = true});
        own = world.spawn(NetIndex{0}, Transform{}, render::Unit{}, race::Racer{.name = "Ann", .node = 0},
                          combat::Buffs{});
        // Bot 0 stands for the player's own climber; the bots a leader brings are numbered from 1.
        theirs = world.spawn(RemoteRacer{.from = leader, .bot = 0}, Transform{}, render::Unit{},
                             race::Racer{.name = "Lea"}, combat::Buffs{});
    }

    // Built on the first call and kept for the whole run, so only one fixture pays for laying out
    // the course.
    static const course::Course& laid_out() {
        static const course::Course course = build_course(course::BuiltFrom::level(course::SiteId::Kristallsee),
                                                          course::box_world(course::SiteId::Kristallsee))
                                                 .value();
        return course;
    }

    // The highest node a climber's best may name. The route must not be empty, or size() - 1 would
    // wrap around to a huge number.
    std::size_t last_node() const { return world.resource<course::Course>().route.size() - 1; }

    // Sends the message and runs one whole frame, so every call also lets 0.1 s pass and every
    // other system of the plugin runs too. Tests that count silence or look at one system alone
    // have to allow for that.
    void receive(std::string_view data, PlayerId from = leader) {
        world.send(NetMessage{.data = json(data), .from = from});
        app.update();
    }

    // The entity must carry a Racer, since the result of edit is dereferenced unchecked.
    race::Racer& racer(Entity entity) { return *world.edit<race::Racer>(entity); }
    std::vector<std::string> feed() {
        std::vector<std::string> lines;
        for (const race::FeedLine& line : world.resource<race::Feed>().lines)
            lines.push_back(line.text);
        return lines;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The folder therefore outlives the app that uses it, and world is bound to an app
    // that already exists.
    TempFolder notes;
    App app{RunMode::headless(0.1)};
    World& world = app.world();
    Entity own;
    Entity theirs;
};

TEST(GroupRaceStart, AnAnnouncedStartIsFollowedOnceInTheMenu) {
    App app;
    app.init_state(Phase::Results).add_plugin<NetRacePlugin>();
    World& world = app.world();
    Online online;
    online.me = Player{.id = me, .name = "Ann#7"};
    online.group = group_with({leader, me});
    online.report = RaceReport{.score = 3.0};
    world.insert_resource(std::move(online));
    world.insert_resource(RaceChoice{.mode = Mode::Solo});
    world.insert_resource(course::PendingCourse{});
    // Doubled braces are fmt's escape for single ones. The setup asks for 9 bots, which are cut to
    // 6, and leaves out minutes and attacks, so the 15 minutes and the enabled attacks checked
    // below are the defaults.
    const std::string setup = fmt::format(R"({{"v":{},"mode":"Endlos","site":"Kueste","bots":9,)"
                                          R"("seats":[{{"id":3,"name":"Lea#3","hero":2}},{{"id":7,"name":"Ann#7"}}]}})",
                                          net_version());
    world.send(NetStart{.setup = json(setup), .at = 1000.0});
    // Several frames, so that the change from Results to Title has taken effect before the phase
    // is read.
    app.update(3);
    EXPECT_EQ(world.resource<State<Phase>>().get(), Phase::Title) << "from the results into the race";
    const NetRace& race = world.resource<NetRace>();
    EXPECT_TRUE(race.active);
    EXPECT_EQ(race.at, 1000.0);
    EXPECT_EQ(race.leader, leader);
    EXPECT_EQ(race.me, me);
    EXPECT_EQ(race.players.size(), 2u);
    EXPECT_EQ(race.bots, 6u) << "no more bots than a group has";
    EXPECT_EQ(race.minutes, 15.0f);
    EXPECT_TRUE(race.attacks);
    EXPECT_FALSE(race.pending);
    EXPECT_EQ(world.resource<RaceChoice>().mode, Mode::Endlos);
    EXPECT_EQ(world.resource<RaceChoice>().site, course::SiteId::Kueste);
    EXPECT_FALSE(world.resource<Online>().report) << "the last race's report is no longer wanted";

    // The server says it again after a reconnect: nothing changes.
    world.edit_resource<NetRace>().launch = false;
    // launch was cleared by hand just before, so a repeat taken for a new start would show as
    // launch being set again.
    world.send(NetStart{.setup = json(setup), .at = 1000.0});
    app.update();
    EXPECT_FALSE(world.resource<NetRace>().launch);
}

TEST(GroupRaceStart, AStartOfAnotherBuildOrWithAnUnreadableCourseIsNotFollowed) {
    App app;
    app.init_state(Phase::Title).add_plugin<NetRacePlugin>();
    World& world = app.world();
    world.insert_resource(Online{});
    world.insert_resource(RaceChoice{});
    world.insert_resource(course::PendingCourse{});
    // A version one higher than this build's is enough for the start to be refused with a notice.
    world.send(NetStart{.setup = json(fmt::format(R"({{"v":{}}})", net_version() + 1)), .at = 5.0});
    app.update(2);
    EXPECT_FALSE(world.resource<NetRace>().active);
    // This course has a name but neither author nor text, which makes it unreadable rather than
    // absent. A missing course would mean the built-in one, and the start would be followed.
    world.send(NetStart{.setup = json(fmt::format(R"({{"v":{},"course":{{"name":"T"}}}})", net_version())), .at = 6.0});
    app.update(2);
    EXPECT_FALSE(world.resource<NetRace>().active) << "another course would be another race";
    const auto& notices = world.resource<Online>().notices;
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].text, translate("net-leader-other-version"));
    EXPECT_EQ(notices[1].text, translate("work-cant-start"));
}

TEST(GroupRaceReceive, StatesMoveRemoteClimbersWithinBounds) {
    GroupRace race;
    // Nearly every number of climber 0 lies outside its range and is cut, not refused: yaw 12
    // becomes 10, air -3 becomes 0, best 5000 the last node and fin 90000 becomes 86400. The
    // second entry names climber 5, which nobody spawned; the first must be applied all the same.
    race.receive(R"({"k":"s","r":[{"i":0,"p":[1,2,3],"yaw":12,"d":[1,0],"f":3,"air":-3,"best":5000,)"
                 R"("fin":90000,"falls":2,"h":7.5,"ride":4},)"
                 R"({"i":5,"p":[9,9,9],"yaw":0,"d":[0,0],"f":0,"air":0,"best":1,"falls":0,"h":0,"ride":0}]})");
    const RemoteRacer& remote = *race.world.get<RemoteRacer>(race.theirs);
    ASSERT_TRUE(remote.target);
    EXPECT_EQ(remote.target->position, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(remote.target->yaw, 10.0f);
    const race::Racer& lea = race.racer(race.theirs);
    EXPECT_EQ(lea.best, race.last_node()) << "the last node of the route";
    EXPECT_EQ(lea.summit, 86400.0f);
    EXPECT_EQ(lea.falls, 2u);
    EXPECT_EQ(lea.riding, 4u);
    EXPECT_EQ(race.world.get<render::Unit>(race.theirs)->air_time, 0.0f);

    // Only yaw is bad here. The position 5, 5, 5 would read well on its own, so seeing the old
    // target afterwards shows that an entry is not applied in part.
    race.receive(R"({"k":"s","r":[{"i":0,"p":[5,5,5],"yaw":null,"d":[1,0],"f":3,"air":0,"best":1,"falls":0,)"
                 R"("h":0,"ride":0}]})");
    EXPECT_EQ(race.world.get<RemoteRacer>(race.theirs)->target->position, Vec3(1.0f, 2.0f, 3.0f))
        << "a message that fails to read changes nothing";
}

TEST(GroupRaceReceive, NothingIsAppliedOutsideAGroupRace) {
    GroupRace race;
    race.world.edit_resource<NetRace>().active = false;
    // The same kind of state as an array instead of an object. Its values stand in the order of
    // the keys: i, p, yaw, d, f, air, best, fin, falls, h, ride.
    race.receive(R"({"k":"s","r":[[0,[1,2,3],0,[0,0],0,0,1,null,0,0,0]]})");
    // Switching the race on again and running another frame shows that the message was dropped,
    // not kept back until the race was active.
    race.world.edit_resource<NetRace>().active = true;
    race.app.update();
    EXPECT_FALSE(race.world.get<RemoteRacer>(race.theirs)->target);
}

TEST(GroupRaceReceive, OnlyTheLeadersFirstBotListSpawnsBots) {
    GroupRace race;
    // Player 99 is not the leader, so this list must leave the names empty; otherwise it would
    // also block the real list, as only the first one counts.
    race.receive(R"({"k":"bots","b":[["Not",1]]})", 99);
    EXPECT_TRUE(race.world.resource<NetRace>().bot_names.empty());
    // Eight names arrive and six are kept. Hero 29 is out of range and comes out as 0, while its
    // bot still joins.
    race.receive(R"({"k":"bots","b":[["A",1],["B",29],["C",3],["D",4],["E",5],["F",6],["G",7],["H",8]]})");
    race.receive(R"({"k":"bots","b":[["Again",1]]})");
    const auto& bots = race.world.resource<NetRace>().bot_names;
    ASSERT_EQ(bots.size(), 6u);
    EXPECT_EQ(bots[1].hero, 0u);
    // The fixture adds neither of its two climbers to this list, so all six entries are bots.
    EXPECT_EQ(race.world.resource<race::Racers>().list.size(), 6u);
    std::vector<std::uint32_t> numbers;
    // The leader's own climber has bot 0 and is left out. Spawn order gives the numbers a fixed
    // sequence to compare with.
    for (auto [remote] : race.world.query<const RemoteRacer>().in_spawn_order())
        if (remote.from == leader && remote.bot > 0) numbers.push_back(remote.bot);
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
}

// The race list is watched by others; a frame in which no bot joins must leave it unchanged for them.
TEST(GroupRaceReceive, TheRacerListChangesOnlyWhenTheLeadersBotsJoin) {
    GroupRace race;
    std::vector<bool> changed;
    // The observer has to run after the receiving system. Before it, the change would be seen one
    // frame later and the expected sequence would shift.
    race.app.add(Update, group([&](Ref<race::Racers> racers) {
                             changed.push_back(racers.is_changed());
                         }).after(receive_race_messages));
    race.app.update(3);
    race.receive(R"({"k":"bots","b":[["A",1],["B",2]]})");
    race.app.update();
    // One entry for each of the five frames: three idle ones, of which the first counts as
    // changed, then the one that brings the bots, then one more idle one.
    EXPECT_EQ(changed, (std::vector<bool>{true, false, false, true, false})) << "the first run sees everything new";
}

TEST(GroupRaceReceive, HitsPushOwnClimbersButNotAtTheStart) {
    GroupRace race;
    race.receive(R"({"k":"hit","i":0,"b":0,"v":[0,300,400]})");
    EXPECT_FALSE(race.world.get<render::Unit>(race.own)->airborne) << "nobody is knocked off the start";
    // Any node past the start makes the climber open to pushes; the same message that had no
    // effect before now works.
    race.racer(race.own).set_progress(2);
    race.receive(R"({"k":"hit","i":0,"b":0,"v":[0,300,400]})");
    const render::Unit& unit = *race.world.get<render::Unit>(race.own);
    EXPECT_TRUE(unit.airborne);
    // The push of 0, 300, 400 has length 500 and is shortened to 80 with its direction kept, so z
    // becomes 80 * 400 / 500 = 64.
    EXPECT_NEAR(unit.air_velocity.z, 64.0f, 1e-3f) << "cut to the hardest push";
    EXPECT_EQ(race.racer(race.own).pusher, race.theirs);
}

TEST(GroupRaceReceive, CrumblesCastsAndHoldsActAsTheirOwnWould) {
    GroupRace race;
    race.receive(R"({"k":"cr","i":0})");
    // Index 9 lies past the end of the two traps and must be ignored rather than looked up.
    race.receive(R"({"k":"cr","i":9})");
    EXPECT_TRUE(race.world.resource<combat::Crumbles>().platforms.empty()) << "no crumbling platform there";
    race.receive(R"({"k":"cr","i":1})");
    const float started = race.world.resource<combat::Crumbles>().platforms.at(1).start;
    // A frame has passed since the first message, so a platform started again would have a later
    // start than the one remembered.
    race.receive(R"({"k":"cr","i":1})");
    EXPECT_EQ(race.world.resource<combat::Crumbles>().platforms.at(1).start, started) << "not started again";

    // Captures only from here on, so the count below covers just the two cast messages.
    const LogCapture log;
    // Visual 0 shows nothing: it leaves neither an effect nor a log line, which is why one of each
    // is expected after two casts.
    race.receive(R"({"k":"c","i":0,"v":0,"t":null})");
    // The target is a pair of player id and climber index: 7 and 0 mean this game's own climber.
    // The caster is climber 0 of whoever sent the message.
    race.receive(R"({"k":"c","i":0,"v":48021,"t":[7,0]})");
    EXPECT_EQ(log.count("casts spell visual"), 1) << "only the cast that shows is told of";
    EXPECT_TRUE(log.contains("together: Lea casts spell visual 48021 at Ann"))
        << ::testing::PrintToString(log.messages());
    std::vector<render::SpellEffect> effects;
    for (auto [effect] : race.world.query<const render::SpellEffect>())
        effects.push_back(effect);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].caster, race.theirs);
    EXPECT_EQ(effects[0].target, race.own);

    // Only bounds are checked, because a frame has already run on the effect. The 12 that was sent
    // lies above the upper bound of 10.
    race.receive(R"({"k":"st","t":[7,0],"s":{"Slow":[1.5,12,0]}})");
    const combat::Buffs& buffs = *race.world.get<combat::Buffs>(race.own);
    EXPECT_GT(buffs.slow, 0.0f);
    EXPECT_LE(buffs.slow, 10.0f);
}

TEST(GroupRaceReceive, AnAnswerIsTakenOnlyWhileARejoinedGameWaitsForOne) {
    GroupRace race;
    race.world.edit_resource<NetRace>().rejoined = true;
    // Resuming would take the answer at once; here only the receiving is looked at.
    race.world.edit_resource<NetRace>().placed = false;
    // Each entry of an answer holds index, best, falls, finish, height and name, in this order.
    // Here the climber had reached node 2.
    race.world.send(NetMessage{.data = json(R"({"k":"here","r":[[0,2,1,null,1.5,"Ann"]]})"), .from = leader});
    // Both answers wait for the same run of the system, so the first must win within a single call
    // and not merely because a later frame finds one already there.
    race.world.send(NetMessage{.data = json(R"({"k":"here","r":[[0,3,1,null,1.5,"Ann"]]})"), .from = 9});
    race.world.run(receive_race_messages);
    ASSERT_TRUE(race.world.resource<NetRace>().answers);
    EXPECT_EQ(race.world.resource<NetRace>().answers->at(0).best, 2u) << "the first answer wins";
}

TEST(GroupRaceLost, SilentPlayersAreLostLeaversLeftAndReturnersBack) {
    GroupRace race;
    const Entity bot = race.world.spawn(RemoteRacer{.from = leader, .bot = 1}, race::Racer{.name = "Bot"});
    // Player 8 is not even in the group, but a climber with a summit time has finished and is no
    // longer judged.
    const Entity done = race.world.spawn(RemoteRacer{.from = 8}, race::Racer{.name = "Fin", .summit = 30.0f});
    race.app.update(99);
    EXPECT_FALSE(race.world.get<Left>(race.theirs)) << "10 s of silence is not yet lost";
    // Now 102 frames or 10.2 s have passed without a state, just over the limit of 10 s; the 99
    // before were 9.9 s.
    race.app.update(3);
    EXPECT_TRUE(race.world.get<Left>(race.theirs));
    EXPECT_TRUE(race.world.get<Left>(bot)) << "the leader's bots follow the leader";
    EXPECT_FALSE(race.world.get<Left>(done)) << "whoever finished keeps the place";
    // One line for Lea alone: her bot is marked as left together with her but gets no line of its
    // own.
    EXPECT_EQ(race.feed(), (std::vector<std::string>{translate("net-player-lost", {{"name", "Lea"}})}));

    // A single state from the leader is enough to take back the mark, and the feed tells of it.
    race.receive(R"({"k":"s","r":[[0,[1,2,3],0,[0,0],0,0,1,null,0,0,0]]})");
    race.app.update();
    EXPECT_FALSE(race.world.get<Left>(race.theirs));
    EXPECT_EQ(race.feed().back(), translate("net-player-back", {{"name", "Lea"}}));

    // Leaving is read from the group's member list and needs no wait: the leader sent a state just
    // now, yet is gone as soon as the list lacks her.
    race.world.edit_resource<Online>().group = group_with({me}, me);
    race.app.update();
    EXPECT_TRUE(race.world.get<RemoteRacer>(race.theirs)->gone);
    EXPECT_EQ(race.feed().back(), translate("net-player-left", {{"name", "Lea"}}));
}

TEST(GroupRaceLost, WhileTheOwnConnectionIsDownOneChipShowsAndNobodyIsJudged) {
    GroupRace race;
    race.app.update(95); // 9.5 s without a state from the other game, then this game's connection goes
    race.world.edit_resource<Online>().status = OnlineStatus::Lost;
    // 15 s of outage on top of 9.5 s of silence, far beyond the limit. The chip and the feed line
    // must still appear once and not once per frame.
    race.app.update(150);
    EXPECT_FALSE(race.world.get<Left>(race.theirs));
    EXPECT_EQ(race.world.query<const LostChip>().count(), 1u);
    EXPECT_EQ(race.feed(), (std::vector<std::string>{translate("net-lost-race-goes-on")}));

    // Back after the outage: the others were silent only because nothing could reach this game, so each has the
    // whole limit again before it counts as lost.
    race.world.edit_resource<Online>().status = OnlineStatus::Online;
    // 5 s after the return. Had the silence been counted on from before the outage, it would stand
    // at 29.5 s and Lea would be lost.
    race.app.update(50);
    EXPECT_FALSE(race.world.get<Left>(race.theirs));
    EXPECT_EQ(race.feed(),
              (std::vector<std::string>{translate("net-lost-race-goes-on"), translate("net-reconnected")}));
}

TEST(GroupRaceLost, APlayerLostBeforeTheOwnOutageIsNotBackAfterIt) {
    GroupRace race;
    race.app.update(102);
    ASSERT_TRUE(race.world.get<Left>(race.theirs));
    // The outage starts only after Lea is lost. Reconnecting gives silent players a new time
    // limit, but that must not clear a mark set earlier; only a message of hers may do so.
    race.world.edit_resource<Online>().status = OnlineStatus::Lost;
    race.app.update(20);
    race.world.edit_resource<Online>().status = OnlineStatus::Online;
    race.app.update(20);
    EXPECT_TRUE(race.world.get<Left>(race.theirs)) << "nothing of theirs arrived";
    EXPECT_EQ(race.feed(),
              (std::vector<std::string>{translate("net-player-lost", {{"name", "Lea"}}),
                                        translate("net-lost-race-goes-on"), translate("net-reconnected")}));
}

TEST(GroupRaceLost, NobodyIsJudgedWhileTheOwnConnectionBringsNothingBeforeItIsGivenUp) {
    // Before the race, whose client the service outlives.
    testing::PlayService service;
    GroupRace race;
    // Pings far apart enough for a loaded machine to answer in time, and a silence limit beyond the test.
    veldra::online::ClientTiming timing = testing::quick_timing;
    timing.ping_period = 500ms;
    timing.silence_after_welcome = 60s;
    Online& online = race.world.edit_resource<Online>();
    online.client = connect_client(std::string(testing::play_url), "halvoria", auth::Dev{.name = "ann"}, timing);
    // Refers into the Online resource, so neither that resource nor its client may be replaced
    // while this reference is in use.
    const ClientHandle& client = *online.client;
    ASSERT_TRUE(testing::eventually([&] { return client.hears_service(); }));
    // The connection stays open but falls silent. The client notices the missing answers long
    // before the 60 s after which it would give up, and the test looks at just this stretch.
    service.answers_pings = false;
    ASSERT_TRUE(testing::eventually([&] { return !client.hears_service(); }));
    // 15 s in the game's time, which passes as fast as the frames run, while the client's pings
    // follow the real clock.
    race.app.update(150);
    EXPECT_FALSE(race.world.get<Left>(race.theirs)) << "the other game is silent only to this one";
    EXPECT_TRUE(race.feed().empty());
}

TEST(GroupRaceBack, ARejoinedGameIsPutBackByTheAnswersOrStartsAfresh) {
    GroupRace race;
    NetRace& state = race.world.edit_resource<NetRace>();
    state.rejoined = true;
    // Answers take precedence and are used in the next frame. Best 9000 lies beyond the route and
    // is cut to its last node, where the climber is then placed, 0.1 above the ground point;
    // finish -1 stands for not finished.
    state.answers = std::vector<ClimberNote>{{.index = 0, .best = 9000, .falls = 3, .finish = -1.0f, .height = 4.5f}};
    race.racer(race.own).name = "Ann";
    race.app.update();
    EXPECT_TRUE(race.world.resource<NetRace>().placed);
    const course::Course& course = race.world.resource<course::Course>();
    EXPECT_EQ(race.racer(race.own).best, race.last_node());
    EXPECT_EQ(race.racer(race.own).falls, 3u);
    EXPECT_EQ(race.world.get<Transform>(race.own)->translation, course.route.back().position + Vec3(0.0f, 0.1f, 0.0f));
    EXPECT_EQ(race.feed().back(), translate("net-back-at-point"));

    GroupRace fresh;
    fresh.world.edit_resource<NetRace>().rejoined = true;
    fresh.world.edit_resource<NetRace>().at = 123.5;
    fresh.world.edit_resource<NetRace>().me = 0xfeedbeef;
    // After 4.0 s the game still waits for an answer, after 4.2 s it has given up. With no note to
    // fall back on, it begins at the start and leaves the feed empty.
    fresh.app.update(40);
    EXPECT_FALSE(fresh.world.resource<NetRace>().placed) << "still asking";
    fresh.app.update(2);
    EXPECT_TRUE(fresh.world.resource<NetRace>().placed);
    EXPECT_TRUE(fresh.feed().empty()) << "a start afresh says nothing";

    GroupRace noted;
    noted.world.edit_resource<NetRace>().rejoined = true;
    noted.world.edit_resource<NetRace>().at = 123.5;
    // This note belongs to another player and to a race with another start time, so a best of 1 at
    // the end would mean that the wrong one was used.
    const RaceNote other_race{.at = 99.0, .climbers = {{.index = 0, .best = 1, .finish = -1.0f}}};
    const RaceNote this_race{.at = 123.5, .climbers = {{.index = 0, .best = 2, .finish = -1.0f, .height = 1.0f}}};
    ASSERT_TRUE(replace_file(noted.world.resource<RaceNotes>().of(8), write_race_note(other_race)));
    ASSERT_TRUE(replace_file(noted.world.resource<RaceNotes>().of(me), write_race_note(this_race)));
    // No answer comes, so the note is consulted only once the wait of a little over 4 s has run
    // out.
    noted.app.update(43);
    EXPECT_TRUE(noted.world.resource<NetRace>().placed);
    EXPECT_EQ(noted.racer(noted.own).best, 2u);
}

TEST(GroupRaceNote, ReadsBackOnlyWhole) {
    const RaceNote note{
        .at = 1767225600.25,
        .climbers = {{.index = 1, .best = 12, .falls = 1, .finish = -1.0f, .height = 3.5f, .name = "Bo"}}};
    const std::string text = write_race_note(note);
    // The five numbers stand without keys in the order index, best, falls, finish, height. The
    // start time ends in .25, which binary floating point holds exactly, so it can be compared for
    // equality after reading.
    EXPECT_EQ(text, R"({"at":1767225600.25,"climbers":[[[1.0,12.0,1.0,-1.0,3.5],"Bo"]]})");
    const auto read = read_race_note(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at, note.at);
    EXPECT_EQ(read->climbers.at(0).best, 12u);
    EXPECT_EQ(read->climbers.at(0).name, "Bo");
    // The array form is read as well, with the start time first. Index -3 and best 1e30 do not fit
    // their types but are cut to the range, so the note still counts as readable.
    EXPECT_TRUE(read_race_note(R"([5,[[[-3,1e30,2,-1,0],"x"]]])")) << "numbers are saturated";
    // In turn: four numbers instead of five, no name, a start time given as text, and an array
    // that lacks the climbers.
    for (std::string_view bad : {R"({"at":1,"climbers":[[[1,2,3,4],"x"]]})", R"({"at":1,"climbers":[[[1,2,3,4,5]]]})",
                                 R"({"at":"1","climbers":[]})", "[1]"})
        EXPECT_FALSE(read_race_note(bad)) << bad;
}

TEST(GroupRaceSend, StatesGoOutAtMostOnceAFrameAndTwentyTimesASecond) {
    GroupRace race;
    // A frame of 0.1 s spans two sending periods of 0.05 s, yet one state goes out and the second
    // is not made up for later.
    race.app.update();
    EXPECT_EQ(race.world.resource<NetRace>().send_count, 1u);
    EXPECT_EQ(race.world.resource<NetRace>().send_timer, 0.05f) << "a long frame does not catch up";
    race.world.edit_resource<NetRace>().rejoined = true;
    // 0.3 s is well within the time a rejoined game waits for answers. A state sent now would show
    // the others a climber at the start.
    race.app.update(3);
    EXPECT_EQ(race.world.resource<NetRace>().send_count, 1u) << "a game that waits to be put back stays silent";
}

TEST(GroupRaceSmoothing, RemoteClimbersGlideOrJump) {
    App app{RunMode::headless(0.05)};
    app.init_state(Phase::Racing).add_plugin<NetRacePlugin>();
    // A target 5 away is approached over several frames, one 6.5 away is taken at once, so the
    // limit between gliding and jumping lies between these two.
    const Entity near = app.world().spawn(
        Transform{}, RemoteRacer{.target = RemoteRacer::Pose{.position = Vec3(5.0f, 0.0f, 0.0f), .yaw = 1.0f}});
    const Entity far = app.world().spawn(
        Transform{}, RemoteRacer{.target = RemoteRacer::Pose{.position = Vec3(6.5f, 0.0f, 0.0f), .yaw = 1.0f}});
    app.update();
    const float glided = app.world().get<Transform>(near)->translation.x;
    EXPECT_GT(glided, 0.0f);
    EXPECT_LT(glided, 5.0f);
    EXPECT_EQ(app.world().get<Transform>(far)->translation.x, 6.5f);
    // 60 frames are 3 s. Gliding comes ever closer to the target, hence the comparison with a
    // tolerance, while the jump above is exact.
    app.update(60);
    EXPECT_NEAR(app.world().get<Transform>(near)->translation.x, 5.0f, 1e-3f);
    EXPECT_NEAR(app.world().get<Transform>(near)->yaw(), 1.0f, 1e-3f);
}

TEST(GroupRaceEnd, AgainLeadsToTheMenuDuringAGroupRace) {
    App app;
    app.init_state(Phase::Results).add_plugin<NetRacePlugin>();
    app.world().insert_resource(NetRace{.active = true});
    app.world().insert_resource(UiActions{{Action::Again, Action::Quit}});
    // Run on its own, so that nothing else takes the actions from the list. Again is replaced in
    // its place and Quit stays behind it.
    app.world().run(again_goes_to_menu);
    EXPECT_EQ(app.world().resource<UiActions>().list, (std::vector<Action>{Action::Menu, Action::Quit}));
}

} // namespace
} // namespace halvoria::online
