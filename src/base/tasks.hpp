#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The daily and weekly quests. The period alone decides which are picked, so all players have the same ones.
namespace halvoria::profile {

/// What advances a task. `Height` and `Endless` keep the best single race; the others add up.
enum class TaskKind : std::uint8_t { Races, Summits, Clean, Kicks, Podium, Wins, Height, Weekly, Endless };

struct TaskDef {
    [[nodiscard]] std::string text() const;

    /// Of its text.
    std::string_view key;
    std::uint32_t target = 0;
    /// Paid once, on completion.
    std::uint32_t honor = 0;
    TaskKind kind = TaskKind::Races;
};

using TaskTable = std::array<TaskDef, 6>;

inline constexpr TaskTable daily_tasks{{
    {"task-races-3", 3, 50, TaskKind::Races},
    {"task-summits-2", 2, 75, TaskKind::Summits},
    {"task-kicks-3", 3, 50, TaskKind::Kicks},
    {"task-podium-1", 1, 60, TaskKind::Podium},
    {"task-height-40", 40, 50, TaskKind::Height},
    {"task-clean-1", 1, 100, TaskKind::Clean},
}};

inline constexpr TaskTable weekly_tasks{{
    {"task-wins-5", 5, 250, TaskKind::Wins},
    {"task-summits-10", 10, 200, TaskKind::Summits},
    {"task-weekly-1", 1, 300, TaskKind::Weekly},
    {"task-kicks-30", 30, 200, TaskKind::Kicks},
    {"task-races-15", 15, 150, TaskKind::Races},
    {"task-endless-10", 10, 300, TaskKind::Endless},
}};

/// The tasks of one day or week.
struct Tasks {
    /// The day or week number they were picked for.
    std::uint64_t period = 0;
    /// Indices into their table.
    std::vector<std::uint64_t> chosen{};
    /// For each of `chosen`.
    std::vector<std::uint32_t> progress{};

    bool operator==(const Tasks&) const = default;
};

/// What the player did in one race.
struct TaskFacts {
    std::uint32_t kicks_landed = 0;
    /// Metres.
    float height = 0.0f;
    /// The section; 0 outside the endless tower.
    std::uint32_t endless_reached = 0;
    bool summit = false;
    bool no_fall = false;
    /// Among the first three of two or more.
    bool podium = false;
    /// Of a rated race.
    bool win = false;
    bool weekly_tower = false;
};

struct TaskRow {
    [[nodiscard]] bool done() const { return progress >= task.target; }

    TaskDef task;
    std::uint32_t progress = 0;
};

/// Picks anew, without progress, unless `tasks` is a sound set of this period.
void pick_tasks(Tasks& tasks, std::uint64_t period);

/// The set's tasks in the order picked, without any that a damaged file got wrong.
std::vector<TaskRow> task_rows(const Tasks& tasks, const TaskTable& table);

/// Counts one race towards a set that `pick_tasks` has seen, and returns the tasks that it completed. Entries that a
/// damaged file got wrong count for nothing.
std::vector<TaskDef> advance_tasks(Tasks& tasks, const TaskTable& table, const TaskFacts& race);

} // namespace halvoria::profile
