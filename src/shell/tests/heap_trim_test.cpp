/*
 * Drives the systems that trim the heap in a bare world and counts the "heap: " log lines as the
 * sign of a trim. One path counts frames after a race has loaded, the other counts clock time at
 * the title; both need arming first and trim once per arming.
 */
#include "shell/heap_trim.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/engine.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

TEST(HeapTrim, TrimsOnceAFewFramesAfterEachArming) {
    const LogCapture log;
    World world;
    world.init_resource<HeapTrim>();
    const auto frame = [&] { world.run(trim_heap_after_loading); };
    frame();
    EXPECT_EQ(log.count("heap: "), 0) << "not before a race has loaded";
    for (int race = 1; race <= 2; ++race) {
        world.run(arm_heap_trim);
        for (std::uint32_t waited = 0; waited < heap_trim_frames; ++waited)
            frame();
        // All `heap_trim_frames` frames have run and the count is still that of the earlier races;
        // the trim follows within the next five frames, and only once.
        EXPECT_EQ(log.count("heap: "), race - 1) << "the frames in flight still hold what the start let go";
        for (int more = 0; more < 5; ++more)
            frame();
        EXPECT_EQ(log.count("heap: "), race);
    }
}

TEST(HeapTrim, TrimsOnceTheTitleHasStoodLongEnoughAfterARace) {
    const LogCapture log;
    World world;
    world.init_resource<HeapTrim>();
    world.init_resource<GameClock>();
    const auto stand = [&](double seconds) {
        // The clock moves in steps of `longest_step` with the system run after each, so a wait can
        // overshoot by less than one step.
        for (double stood = 0; stood < seconds; stood += GameClock::longest_step) {
            world.edit_resource<GameClock>().advance(GameClock::longest_step);
            world.run(trim_heap_at_title);
        }
    };
    stand(title_trim_seconds * 2);
    EXPECT_EQ(log.count("heap: "), 0) << "not armed";

    world.run(arm_title_heap_trim);
    // Stops one second short of the limit; the two seconds that follow cross it.
    stand(title_trim_seconds - 1);
    EXPECT_EQ(log.count("heap: "), 0) << "the race's models are not forgotten yet";
    stand(2);
    EXPECT_EQ(log.count("heap: "), 1);
    stand(title_trim_seconds * 2);
    EXPECT_EQ(log.count("heap: "), 1) << "once for each return to the title";

    world.run(arm_title_heap_trim);
    // Disarmed at half the time, the title trim must not fire, although the clock then runs well
    // past the limit.
    stand(title_trim_seconds / 2);
    world.run(disarm_title_heap_trim);
    stand(title_trim_seconds * 2);
    EXPECT_EQ(log.count("heap: "), 1) << "a title left early leaves the trim to the countdown";
}

} // namespace
} // namespace halvoria
