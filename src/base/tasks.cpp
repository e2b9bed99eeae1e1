/*
 * Picks three quests per period from a table of six and carries their progress from race to race.
 * `pick_tasks` must run first, since it replaces a stored set that is stale or damaged;
 * `advance_tasks` then counts a finished race, and `task_rows` pairs each quest with its progress
 * for display. `chosen` and `progress` are matched by position, so neither may be reordered alone.
 */
#include "base/tasks.hpp"

#include "base/i18n.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/random.hpp"

#include <algorithm>
#include <tuple>

namespace halvoria::profile {
namespace {

constexpr std::size_t tasks_per_set = 3;
constexpr std::size_t table_size = std::tuple_size_v<TaskTable>;
/// Sets the seeds of neighbouring periods far apart.
constexpr std::uint64_t period_spread = 0x9E3779B97F4A7C15;

/// The file is the player's to edit, so nothing about a stored set is certain.
bool is_sound(const Tasks& tasks) {
    if (tasks.chosen.size() != tasks_per_set || tasks.progress.size() < tasks_per_set) return false;
    for (auto index = tasks.chosen.begin(); index != tasks.chosen.end(); ++index) {
        // Searching only the entries in front of this one finds repeats: in {4, 1, 4} the third
        // entry meets the first, and the set is refused.
        if (*index >= table_size || std::find(tasks.chosen.begin(), index, *index) != index) return false;
    }
    return true;
}

/// A task that a damaged file names twice is one task: only its first entry counts.
bool is_first_entry(const Tasks& tasks, std::size_t position) {
    const auto entry = tasks.chosen.begin() + static_cast<std::ptrdiff_t>(position);
    return std::find(tasks.chosen.begin(), entry, *entry) == entry;
}

// Gives the count after the race without a cap; `advance_tasks` limits it to the target.
std::uint32_t progress_after(TaskKind kind, std::uint32_t before, const TaskFacts& race) {
    const auto count_if = [before](bool happened) { return happened ? before + 1 : before; };
    switch (kind) {
    case TaskKind::Races: return before + 1;
    case TaskKind::Summits: return count_if(race.summit);
    case TaskKind::Clean: return count_if(race.summit && race.no_fall);
    case TaskKind::Kicks: return saturating_add(before, race.kicks_landed);
    case TaskKind::Podium: return count_if(race.podium);
    case TaskKind::Wins: return count_if(race.win);
    case TaskKind::Height: return std::max(before, saturate_cast<std::uint32_t>(race.height));
    case TaskKind::Weekly: return count_if(race.summit && race.weekly_tower);
    case TaskKind::Endless: return std::max(before, race.endless_reached);
    }
    return before;
}

} // namespace

std::string TaskDef::text() const {
    return translate(key);
}

void pick_tasks(Tasks& tasks, std::uint64_t period) {
    if (tasks.period == period && is_sound(tasks)) return;
    tasks = {.period = period, .progress = std::vector<std::uint32_t>(tasks_per_set)};
    // The lowest bit is set because a xorshift generator never leaves state 0: period 0 would
    // otherwise draw index 0 forever, and the loop below would never find a second task.
    Xorshift64 random{(period * period_spread) | 1};
    while (tasks.chosen.size() < tasks_per_set) {
        const std::uint64_t index = random.next() % table_size;
        if (std::ranges::count(tasks.chosen, index) == 0) tasks.chosen.push_back(index);
    }
}

std::vector<TaskRow> task_rows(const Tasks& tasks, const TaskTable& table) {
    std::vector<TaskRow> rows;
    for (std::size_t i = 0; i < std::min(tasks.chosen.size(), tasks.progress.size()); ++i) {
        if (tasks.chosen[i] < table.size() && is_first_entry(tasks, i))
            rows.push_back({table[tasks.chosen[i]], tasks.progress[i]});
    }
    return rows;
}

std::vector<TaskDef> advance_tasks(Tasks& tasks, const TaskTable& table, const TaskFacts& race) {
    std::vector<TaskDef> completed;
    for (std::size_t i = 0; i < std::min(tasks.chosen.size(), tasks.progress.size()); ++i) {
        if (tasks.chosen[i] >= table.size() || !is_first_entry(tasks, i)) continue;
        const TaskDef& task = table[tasks.chosen[i]];
        std::uint32_t& progress = tasks.progress[i];
        // A finished task is passed over, so it is returned once and not after every later race. A
        // height task at 25 of 40 takes a 52 m race as 40, completes, and is skipped from then on.
        if (progress >= task.target) continue;
        progress = std::min(progress_after(task.kind, progress, race), task.target);
        if (progress == task.target) completed.push_back(task);
    }
    return completed;
}

} // namespace halvoria::profile
