/*
 * Checks how a set of three tasks is picked for a period, how a race's facts advance it, and how
 * finished tasks pay honor into a profile. A set holds indexes into a task table and, at the same
 * positions, the progress of each. Picking comes before counting and also repairs a set that a
 * file has damaged, while counting must cope with such a set on its own.
 */
#include "base/tasks.hpp"

#include <gmock/gmock.h>

#include "base/profile.hpp"

#include <limits>

namespace halvoria::profile {
namespace {

using testing::ElementsAre;

TEST(Tasks, ThePeriodAloneDecidesWhichArePicked) {
    struct Case {
        std::uint64_t period;
        std::vector<std::uint64_t> chosen;
    };
    // The sets are written out because the pick must depend on nothing but the period; a change to
    // how it is drawn would replace the tasks of a running period.
    for (const auto& [period, chosen] :
         {Case{0, {3, 5, 1}}, Case{1, {3, 0, 2}}, Case{2920, {0, 5, 4}}, Case{20000, {4, 2, 1}}}) {
        Tasks tasks;
        pick_tasks(tasks, period);
        EXPECT_EQ(tasks.chosen, chosen) << period;
        EXPECT_THAT(tasks.progress, ElementsAre(0, 0, 0));
        EXPECT_EQ(tasks.period, period);
    }
}

TEST(Tasks, ASetIsKeptThroughItsPeriodAndPickedAnewAfter) {
    Tasks tasks{.period = 7, .chosen = {0, 1, 2}, .progress = {2, 1, 0}};
    // The period matches and the set is sound, so this call must change nothing; the next one, for
    // period 8, starts from zero.
    pick_tasks(tasks, 7);
    EXPECT_THAT(tasks.progress, ElementsAre(2, 1, 0));
    pick_tasks(tasks, 8);
    EXPECT_EQ(tasks.period, 8u);
    EXPECT_THAT(tasks.progress, ElementsAre(0, 0, 0));
}

TEST(Tasks, ADamagedSetFromTheFileIsPickedAnew) {
    // In turn an index past the table, fewer counts than tasks, only two tasks, and one task three
    // times.
    for (const Tasks& damaged : {Tasks{.period = 7, .chosen = {0, 9, 2}, .progress = {1, 1, 1}},
                                 Tasks{.period = 7, .chosen = {0, 1, 2}, .progress = {1}},
                                 Tasks{.period = 7, .chosen = {0, 1}, .progress = {1, 1}},
                                 Tasks{.period = 7, .chosen = {5, 5, 5}, .progress = {0, 0, 0}}}) {
        // Counting never reads past the set or the table, even before the set is picked anew.
        Tasks untouched = damaged;
        EXPECT_THAT(advance_tasks(untouched, daily_tasks, {.summit = true}), testing::SizeIs(testing::Le(1)));

        Tasks tasks = damaged;
        pick_tasks(tasks, 7);
        Tasks fresh;
        pick_tasks(fresh, 7);
        // The period already is 7, so a matching period alone must not be enough to keep a set.
        EXPECT_EQ(tasks, fresh);
    }
}

TEST(Tasks, ATaskNamedTwiceByTheFileIsCountedAndShownOnce) {
    // Clean 1 three times, as an edited file may hold it.
    Tasks tasks{.period = 7, .chosen = {5, 5, 5}, .progress = {0, 0, 0}};
    // All three entries reach their target in this race, yet only one may be paid.
    const auto done = advance_tasks(tasks, daily_tasks, {.summit = true, .no_fall = true});
    EXPECT_EQ(done.size(), 1u);
    EXPECT_THAT(task_rows(tasks, daily_tasks), testing::SizeIs(1));
}

TEST(Tasks, ProgressStopsAtTheTargetAndPaysOnce) {
    // Kicks 3, Height 40, Clean 1.
    Tasks tasks{.period = 1, .chosen = {2, 4, 5}, .progress = {2, 12, 0}};
    // Kicks add up, 2 + 5, and stop at the target of 3. Height does not add up: the best climb
    // counts in whole metres, so 12 becomes 39 and not 51.
    auto done = advance_tasks(tasks, daily_tasks, {.kicks_landed = 5, .height = 39.9f});
    EXPECT_THAT(tasks.progress, ElementsAre(3, 39, 0));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].key, "task-kicks-3");

    done = advance_tasks(tasks, daily_tasks, {.kicks_landed = 4, .height = 40.0f, .summit = true, .no_fall = true});
    EXPECT_THAT(tasks.progress, ElementsAre(3, 40, 1));
    // The kicks were complete before this race, so only the height and the clean climb are newly
    // done.
    EXPECT_EQ(done.size(), 2u);

    // Turning NaN or a negative float into an unsigned integer is undefined in C++, so neither may
    // reach the conversion; the 5 metres already counted stay.
    const float nowhere = std::numeric_limits<float>::quiet_NaN();
    Tasks heights{.period = 1, .chosen = {4, 0, 1}, .progress = {5, 0, 0}};
    advance_tasks(heights, daily_tasks, {.height = nowhere});
    advance_tasks(heights, daily_tasks, {.height = -3.0f});
    EXPECT_EQ(heights.progress[0], 5u);
}

TEST(Tasks, ARaceCountsForTheDayAndTheWeekAndEarnsHonorOnce) {
    // A new profile has no sets yet; the first call to progress_tasks has to pick both before it
    // counts.
    Profile profile;
    // A race that does everything that a race can.
    const TaskFacts everything{.kicks_landed = 100,
                               .height = 100,
                               .endless_reached = 10,
                               .summit = true,
                               .no_fall = true,
                               .podium = true,
                               .win = true,
                               .weekly_tower = true};
    const auto honor_of = [](const std::vector<TaskDef>& tasks) {
        std::uint32_t honor = 0;
        for (const TaskDef& task : tasks)
            honor += task.honor;
        return honor;
    };
    const auto first = profile.progress_tasks(everything);
    EXPECT_EQ(profile.daily.chosen.size(), 3u);
    EXPECT_EQ(profile.weekly.chosen.size(), 3u);
    // The profile starts without fame, so the total is exactly the honor of the tasks returned.
    EXPECT_EQ(profile.fame, honor_of(first));

    const std::uint32_t before = profile.fame;
    // A second race may still finish tasks whose target the first did not reach, so the list need
    // not be empty; it just must not name a task again.
    const auto second = profile.progress_tasks(everything);
    EXPECT_EQ(profile.fame, before + honor_of(second));
    for (const TaskDef& task : second)
        EXPECT_THAT(first, testing::Not(testing::Contains(testing::Field(&TaskDef::key, task.key))));
}

} // namespace
} // namespace halvoria::profile
