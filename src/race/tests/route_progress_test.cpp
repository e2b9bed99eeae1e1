/*
 * Steps the race's progress systems over one course built from box shapes and checks how far
 * racers count as having come and when they are put back. A small fixture holds an app with
 * exactly one of two systems, the race's own or the one behind the results. A test spawns racers
 * at places derived from the route, runs frames, and reads node, best, falls and transform back.
 * Sixty updates stand for one second of play.
 */
#include "base/i18n.hpp"
#include "course/build_job.hpp"
#include "course/queries.hpp"
#include "course/testing/box_world.hpp"
#include "race/race_systems.hpp"

#include <gtest/gtest.h>

namespace halvoria::race {
namespace {

// Built on the first call and then shared by the tests as a constant, so the course is built once
// per process.
const course::Course& kristallsee() {
    static const course::Course course = build_course(course::BuiltFrom::level(course::SiteId::Kristallsee),
                                                      course::box_world(course::SiteId::Kristallsee))
                                             .value();
    return course;
}

/// The first node, from `from` on, that begins a new piece.
std::size_t piece_start(std::size_t from) {
    const course::Course& course = kristallsee();
    // Reads `node - 1`, so `from` must be at least 1. The loop has no upper bound: a new piece
    // must begin somewhere at or after `from`.
    for (std::size_t node = from;; ++node)
        if (course.route[node].piece != course.route[node - 1].piece) return node;
}

struct Progress {
    /// `after_race`: the check behind the results in place of the race's.
    explicit Progress(bool after_race = false) {
        // A copy of the shared course, so whatever a system does to the resource stays within this
        // fixture.
        world.insert_resource(course::Course(kristallsee()));
        // The clock stands still at 42 s unless a test edits it, which is why a racer who finishes
        // gets 42 as the summit time.
        world.insert_resource(RaceClock{.elapsed = 42.0f});
        world.insert_resource(FallStats{});
        world.insert_resource(Feed{});
        // The two systems are alternatives. With both in one app, a put-back could not be traced
        // to one of them, and a fall counted by one would spoil the other's expectation of none.
        if (after_race)
            app.add(Update, catch_falls_after_race);
        else
            app.add(Update, take_shortcuts);
    }

    Entity racer(Racer racer, Vec3 at, bool airborne = false) {
        render::Unit unit;
        unit.airborne = airborne;
        return world.spawn(std::move(racer), unit, Transform::from_translation(at));
    }

    // Stands 0.05 above the route point, while a put-back ends 0.1 above one. A racer placed here
    // can therefore be told from one put back, even on the same node.
    Vec3 point(std::size_t node) const { return kristallsee().route[node].position + Vec3(0.0f, 0.05f, 0.0f); }
    const Racer& of(Entity racer) const { return *world.get<Racer>(racer); }

    // Must stay declared before `world`, which is bound to it during construction; members are
    // initialised in the order of declaration.
    App app;
    World& world = app.world();
};

TEST(RouteProgress, AcceptsPointsAtMostFiveBeyondTheBestAndPutsShortcutsBack) {
    // Searching from 12 keeps the subtractions below from wrapping: `k` is at least 12, so `k - 6`
    // is at least 6.
    const std::size_t k = piece_start(12);
    Progress progress;
    // Both racers stand on point `k` and differ in how far they had come. With k = 12, `near`
    // comes from 7 and gains 5 nodes, which is accepted; `far` comes from 6 and would gain 6,
    // which is refused.
    const Entity near = progress.racer({.node = k - 5, .best = k - 5}, progress.point(k));
    const Entity far = progress.racer({.node = k - 6, .best = k - 6, .is_player = true}, progress.point(k));
    // After 60 frames the refused racer still stands where it was, and two more frames move it. A
    // shortcut is thus put back after about a second, not at first touch.
    progress.app.update(60);
    EXPECT_EQ(progress.of(near).node, k);
    EXPECT_EQ(progress.of(near).best, k);
    EXPECT_EQ(progress.of(far).node, k - 6);
    EXPECT_EQ(progress.world.get<Transform>(far)->translation, progress.point(k)) << "put back within a second";

    progress.app.update(2);
    // The target is the racer's own last node, `k - 6`, not the start of a section as after a
    // fall.
    EXPECT_EQ(progress.world.get<Transform>(far)->translation,
              kristallsee().route[k - 6].position + Vec3(0.0f, 0.1f, 0.0f));
    EXPECT_EQ(progress.of(far).falls, 0u);
    ASSERT_FALSE(progress.world.resource<Feed>().lines.empty());
    EXPECT_EQ(progress.world.resource<Feed>().lines.back().text, translate("race-shortcut"));
}

TEST(RouteProgress, TheWaterIsAFallButTheAirIsNot) {
    const float water = kristallsee().water_level;
    Progress progress;
    const Entity above = progress.racer({.node = 3, .best = 3}, {0.0f, water - 0.59f, 0.0f}, true);
    const Entity below = progress.racer({.node = 3, .best = 3}, {0.0f, water - 0.61f, 0.0f}, true);
    {
        // A put-back leaves nothing of the fall: a remembered step or ground speed would fling it off the point.
        render::Unit& falling = *progress.world.edit<render::Unit>(below);
        falling.vertical_speed = -12.0f;
        falling.air_velocity = Vec3(3.0f, 0.0f, 1.0f);
        falling.ground_velocity = Vec3(2.0f, 0.0f, 0.0f);
        falling.last_position = Vec3(0.0f, water, 0.0f);
        falling.air_lock = 0.4f;
    }
    progress.app.update();
    EXPECT_EQ(progress.of(above).falls, 0u);
    EXPECT_EQ(progress.of(below).falls, 1u);
    // The fall is booked under 3, the node and best the racer had when it fell, not under the node
    // it returns to.
    EXPECT_EQ(progress.world.resource<FallStats>().counts.at(3), 1u);
    // The node after the fall is read back rather than fixed, because it depends on where the
    // section begins. It may not lie ahead of the 3 the racer had reached, and the position must
    // match whichever node it is.
    const std::size_t back = progress.of(below).node.value();
    EXPECT_LE(back, 3u);
    EXPECT_EQ(progress.world.get<Transform>(below)->translation,
              kristallsee().route[back].position + Vec3(0.0f, 0.1f, 0.0f));
    const render::Unit& put_back = *progress.world.get<render::Unit>(below);
    EXPECT_FALSE(put_back.airborne);
    EXPECT_EQ(put_back.vertical_speed, 0.0f);
    EXPECT_EQ(put_back.air_velocity, Vec3(0.0f));
    EXPECT_EQ(put_back.ground_velocity, Vec3(0.0f));
    EXPECT_FALSE(put_back.last_position);
    EXPECT_FALSE(put_back.ground_cache);
    EXPECT_EQ(put_back.air_lock, 0.0f);
}

/// A node whose point stands more than `rise` metres above the water.
std::size_t node_above_water(float rise) {
    const course::Course& course = kristallsee();
    for (std::size_t node = 0; node < course.route.size(); ++node)
        if (course.route[node].position.y > course.water_level + rise) return node;
    // An ASSERT cannot be used in a function that returns a value, so this records a failure and
    // hands back node 0 to let the caller go on.
    ADD_FAILURE() << "the course climbs no " << rise << " m";
    return 0;
}

/// A racer on node `n`, standing off every piece just below point `k`, within the reach of point `k`, which lies
/// well below point `n`.
struct BesideALowerPoint {
    std::size_t n;
    Vec3 at;
};

std::optional<BesideALowerPoint> beside_a_lower_point() {
    const course::Course& course = kristallsee();
    // Starts from the lower point `k` and takes the racer's node two further on; the bound `k + 2`
    // keeps that node inside the route.
    for (std::size_t k = 1; k + 2 < course.route.size(); ++k) {
        const std::size_t n = k + 2;
        // Only pairs with a climb of at least 1.5 m qualify, so that standing near `k` is clearly
        // below the racer's own point.
        if (course.route[n].position.y < course.route[k].position.y + 1.5f) continue;
        for (int step = 0; step < 16; ++step) {
            // Sixteen steps of 0.3926991 rad, or 22.5 degrees, make one full turn around `k`. Step
            // 4, for example, tries the place 1.4 m along z and 0.3 m below the point.
            const float angle = static_cast<float>(step) * 0.3926991f;
            const Vec3 at = course.route[k].position + Vec3(1.4f * std::cos(angle), -0.3f, 1.4f * std::sin(angle));
            // The first place with no piece under it wins; a place over a piece would count as
            // standing on the course.
            if (!course::piece_under(course, at)) return BesideALowerPoint{n, at};
        }
    }
    return std::nullopt;
}

// Behind the results a racer is put back exactly where the race would have put it back, though it counts no fall.
TEST(RouteProgress, TheResultsPutBackWhomTheRaceWould) {
    const course::Course& course = kristallsee();
    const std::optional<BesideALowerPoint> beside = beside_a_lower_point();
    ASSERT_TRUE(beside) << "no point with room off the pieces beside it";
    // The point must be more than 32 m above the water because one case below hangs 31 m under it.
    // That leaves over 1 m of air, so depth alone and not the water causes that put-back.
    const std::size_t high = node_above_water(32.0f);
    const Vec3 high_point = course.route[high].position;
    // Lies on the course's axis, 1 m below point 6. The assertion after it makes sure that nothing
    // is underfoot there.
    const Vec3 away(course.axis.x, course.route[6].position.y - 1.0f, course.axis.z);
    ASSERT_FALSE(course::piece_under(course, away));

    struct Case {
        const char* what;
        Racer racer;
        Vec3 at;
        bool airborne;
        bool put_back;
    };
    // The rows come in pairs around a limit. In the air, 31 m below the own point is put back and
    // 20 m is not; on the ground, standing off the pieces is put back unless a lower point of the
    // route is within reach.
    const Case cases[] = {
        {"in the water", {.node = 3, .best = 3}, {0.0f, course.water_level - 1.0f, 0.0f}, true, true},
        {"above the water", {.node = 3, .best = 3}, {0.0f, course.water_level - 0.5f, 0.0f}, true, false},
        {"deep below its point", {.node = high, .best = high}, high_point - Vec3(0.0f, 31.0f, 0.0f), true, true},
        {"falling a little", {.node = high, .best = high}, high_point - Vec3(0.0f, 20.0f, 0.0f), true, false},
        {"landed off the course below its point", {.node = 6, .best = 6}, away, false, true},
        {"landed off the pieces beside a lower point",
         {.node = beside->n, .best = beside->n},
         beside->at,
         false,
         false},
    };
    for (const bool after_race : {false, true}) {
        Progress progress(after_race);
        // Filled in the order of `cases`, so one index serves both lists.
        std::vector<Entity> racers;
        for (const Case& c : cases)
            racers.push_back(progress.racer(c.racer, c.at, c.airborne));
        progress.app.update();
        for (std::size_t index = 0; index < racers.size(); ++index) {
            const Case& c = cases[index];
            // Exact comparison is intended: a racer who is left alone must not have moved at all.
            EXPECT_EQ(progress.world.get<Transform>(racers[index])->translation != c.at, c.put_back)
                << c.what << (after_race ? ", behind the results" : ", in the race");
            // The same put-back adds one fall in the race and none behind the results.
            EXPECT_EQ(progress.of(racers[index]).falls, !after_race && c.put_back ? 1u : 0u) << c.what;
        }
    }
}

// The results are shown over the summit: one who finished and then slid off it is stood back there, but only then.
TEST(RouteProgress, AFinishedRacerWhoFallsIsStoodBackOnTheSummitBehindTheResults) {
    const course::Course& course = kristallsee();
    const std::size_t last = course.route.size() - 1;
    // A summit time marks the racer as finished. During the race it is then left lying in the
    // water, as the expected position below shows.
    const Racer finished{.node = last, .best = last, .summit = 30.0f, .is_player = true};
    const Vec3 in_the_water(0.0f, course.water_level - 1.0f, 0.0f);
    for (const bool after_race : {false, true}) {
        Progress progress(after_race);
        const Entity racer = progress.racer(finished, in_the_water, true);
        progress.app.update();
        const Vec3 expected = after_race ? course.route[last].position + Vec3(0.0f, 0.1f, 0.0f) : in_the_water;
        EXPECT_EQ(progress.world.get<Transform>(racer)->translation, expected)
            << (after_race ? "behind the results" : "in the race");
        EXPECT_EQ(progress.of(racer).node, last);
        EXPECT_EQ(progress.of(racer).falls, 0u);
    }
}

TEST(RouteProgress, AFallReturnsToTheStartOfTheBestSection) {
    const std::vector<std::size_t>& starts = kristallsee().section_starts;
    // `starts[1]` is used below, so the course needs two sections.
    ASSERT_GE(starts.size(), 2u);
    Progress progress;
    const float water = kristallsee().water_level;
    // Both racers have the same node and differ in `best` by one, which shows that `best` picks
    // the section. If the sections began at 0 and 20, a best of 19 would lead back to 0 and a best
    // of 20 to 20.
    const Entity before = progress.racer({.node = starts[1], .best = starts[1] - 1}, {0, water - 1.0f, 0}, true);
    const Entity on = progress.racer({.node = starts[1], .best = starts[1]}, {0, water - 1.0f, 0}, true);
    // Has a summit time already, so the water counts no fall for it.
    const Entity done = progress.racer({.node = 5, .best = 5, .summit = 30.0f}, {0, water - 1.0f, 0}, true);
    progress.app.update();
    EXPECT_EQ(progress.of(before).node, starts[0]);
    EXPECT_EQ(progress.of(on).node, starts[1]);
    EXPECT_EQ(progress.of(done).falls, 0u);
}

TEST(RouteProgress, ABotWithoutProgressIsPutBackAfterTwelveSeconds) {
    Progress progress;
    const Vec3 stand = progress.point(4);
    const Entity bot = progress.racer({.node = 4, .best = 4}, stand);
    progress.world.commands().entity(bot).insert(Bot{});
    const Entity player = progress.racer({.node = 4, .best = 4, .is_player = true}, stand);
    // 720 frames are exactly twelve seconds and still bring no fall; two more frames do. The
    // player waits in the same place for as long and is left alone.
    progress.app.update(60 * 12);
    EXPECT_EQ(progress.of(bot).falls, 0u);
    progress.app.update(2);
    EXPECT_EQ(progress.of(bot).falls, 1u);
    EXPECT_EQ(progress.of(player).falls, 0u);
}

TEST(RouteProgress, TheLastPointFinishesOnce) {
    const std::size_t last = kristallsee().route.size() - 1;
    Progress progress;
    const Entity racer = progress.racer({.node = last - 1, .best = last - 1}, progress.point(last));
    progress.app.update();
    EXPECT_EQ(progress.of(racer).summit, 42.0f);
    // Moves the clock on while the racer still stands on the last point. The summit time must stay
    // 42 and not follow to 50.
    progress.world.edit_resource<RaceClock>().elapsed = 50.0f;
    progress.app.update();
    EXPECT_EQ(progress.of(racer).summit, 42.0f);
}

} // namespace
} // namespace halvoria::race
