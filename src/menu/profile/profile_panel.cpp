/*
 * Builds the quests card from a career and a given Unix time: the honor, then a daily and a weekly
 * section with its time left and its tasks. No clock is read here; the ends of day and week follow
 * from the passed time by remainder alone. Each section turns its stored tasks and their table
 * into rows, and each row shows its task, its state and a bar.
 */
#include "menu/profile/profile_panel.hpp"

#include "base/tasks.hpp"
#include "veldra-base/text.hpp"

namespace halvoria::menu::profile {
namespace {

using halvoria::profile::TaskRow;
using halvoria::profile::Tasks;
using halvoria::profile::TaskTable;

constexpr std::uint64_t seconds_per_day = 86400;
constexpr std::uint64_t seconds_per_week = 7 * seconds_per_day;
/// Unix time 0 was a Thursday, three days after a Monday.
constexpr std::uint64_t monday_offset = 3 * seconds_per_day;
constexpr float bar_height = 3;
constexpr Color done_green = Color::srgb(0.357f, 0.89f, 0.541f);
constexpr Color bar_track = Color::srgb(1.0f, 1.0f, 1.0f).with_alpha(0.08f);

// `done()` picks the text and the colours, while the bar's length is worked out from the numbers.
void task_row(UiBuilder column, const TaskRow& row) {
    const bool done = row.done();
    const UiBuilder box = column.column({.gap = 3, .pick = Pick::Ignore});
    box.text(row.task.text(), body_text(14, done ? palette::grey_blue : palette::key_text));
    if (done)
        box.text(translate("profile-done"), body_text(13, done_green));
    else
        box.text(translate("profile-progress",
                           {{"progress", row.progress}, {"target", row.task.target}, {"honor", row.task.honor}}),
                 body_text(13, palette::cyan));
    // A target of 0 counts as full and avoids a division by zero. Progress past the target is
    // capped: 7 of 5 fills the bar and no more.
    const float share = row.task.target == 0
                            ? 1.0f
                            : std::min(static_cast<float>(row.progress) / static_cast<float>(row.task.target), 1.0f);
    const UiBuilder track =
        box.node({.width = 100_pct, .height = bar_height, .radius = 2, .fill = bar_track, .pick = Pick::Ignore});
    track.node({.width = percent(share * 100.0f),
                .height = 100_pct,
                .radius = 2,
                .fill = done ? done_green : palette::cyan,
                .pick = Pick::Ignore});
}

// `label` is a translation key. Without rows, the heading and the time left still stand.
void task_section(UiBuilder card, std::string_view label, std::uint64_t seconds_left, const Tasks& tasks,
                  const TaskTable& table) {
    const UiBuilder head = card.row(
        {.align = Align::Center, .justify = Justify::SpaceBetween, .margin = edge::top(4), .pick = Pick::Ignore});
    TextStyle name = body_text(11, palette::grey_blue);
    name.spacing = 1.54f;
    head.text(to_upper(translate(label)), name);
    head.text(time_left_text(seconds_left), body_text(12, palette::grey_blue));
    for (const TaskRow& row : halvoria::profile::task_rows(tasks, table))
        task_row(card, row);
}

} // namespace

std::uint64_t daily_seconds_left(std::uint64_t now) {
    // At midnight the remainder is 0 and a full day is left, so the result is not 0; one second
    // earlier it is 1.
    return seconds_per_day - now % seconds_per_day;
}

std::uint64_t weekly_seconds_left(std::uint64_t now) {
    // The offset moves the week's start to Monday. The first Monday is at 345600; adding 259200
    // gives exactly one week, remainder 0, so a full week is left.
    return seconds_per_week - (now + monday_offset) % seconds_per_week;
}

// Rounds down to the smaller unit shown: 93600 gives 1 day 2 hours, 5400 gives 1 hour 30 minutes,
// and 59 gives 0 and 0.
std::string time_left_text(std::uint64_t seconds) {
    if (seconds >= seconds_per_day)
        return translate("profile-left-days",
                         {{"d", seconds / seconds_per_day}, {"h", seconds % seconds_per_day / 3600}});
    return translate("profile-left-hours", {{"h", seconds / 3600}, {"m", seconds % 3600 / 60}});
}

UiBuilder profile_panel(UiBuilder parent, const halvoria::profile::Profile& career, std::uint64_t now) {
    const UiBuilder panel = parent.column(card({.gap = 6, .padding = {12, 16}, .pick = Pick::Ignore}));
    caption(panel, translate("profile-quests"));
    panel.text(translate("profile-honor", {{"n", career.fame}}), body_text(14, palette::off_white));
    // Tasks and table belong together: daily with daily, weekly with weekly.
    task_section(panel, "profile-daily", daily_seconds_left(now), career.daily, halvoria::profile::daily_tasks);
    task_section(panel, "profile-weekly", weekly_seconds_left(now), career.weekly, halvoria::profile::weekly_tasks);
    return panel;
}

} // namespace halvoria::menu::profile
