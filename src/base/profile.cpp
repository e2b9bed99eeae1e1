/*
 * Keeps the player's career: reads it from a TOML file, answers and changes ratings, titles and
 * tasks in memory, and writes it back. `load` gives the starting values when no file can be used,
 * and the record lists below tie each member to its name in the file. The changing methods never
 * touch the disk, so their results last only if `save` is called afterwards. `save` asks
 * `is_test_run` first, which keeps test races out of the file while the object in memory still
 * changes.
 */
#include "base/profile.hpp"

#include "base/folders.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/records/toml.hpp"

#include <algorithm>

namespace halvoria::profile {
namespace {

constexpr Logger logger{"halvoria::profile"};

/// Copies the profile that the game kept under its former name. The old file stays.
void take_over_old_profile(const Path& path) {
    const Path old_path = saves_folder() / "orvenmark.toml";
    if (!path_exists(old_path)) return;
    const auto old = read_file(old_path);
    // A failed read and a failed write both end in `copied`, so one warning covers them. After a
    // failure the next `load` tries again, unless a new profile has been saved by then.
    const IoResult<> copied = old ? replace_file(path, *old) : std::unexpected(old.error());
    if (!copied) return logger.warn("taking over the old profile: {}", copied.error().message());
    logger.info("profile taken over from {}", path_text(old_path));
}

} // namespace

// The unnamed pointer only selects the overload by type and is never read. The strings are the
// names used in the file, so renaming one cuts existing files off from that value.
Record<Tasks> record_of(const Tasks*) {
    return Record<Tasks>("Tasks", {field<&Tasks::period>("period"), field<&Tasks::chosen>("chosen"),
                                   field<&Tasks::progress>("progress")})
        .all_defaulted();
}

// A new member of `Profile` needs an entry here too, or it is neither saved nor loaded.
Record<Profile> record_of(const Profile*) {
    return Record<Profile>("Profile",
                           {
                               field<&Profile::rating>("rating"),
                               field<&Profile::ratings>("ratings"),
                               field<&Profile::endless_reached>("endless_reached"),
                               field<&Profile::best_rating>("best_rating"),
                               field<&Profile::races>("races"),
                               field<&Profile::wins>("wins"),
                               field<&Profile::podiums>("podiums"),
                               field<&Profile::best_times>("best_times"),
                               field<&Profile::splits>("splits"),
                               field<&Profile::best_height>("best_height"),
                               field<&Profile::falls>("falls"),
                               field<&Profile::kicks_landed>("kicks_landed"),
                               field<&Profile::summits>("summits"),
                               field<&Profile::titles>("titles"),
                               field<&Profile::hero>("hero"),
                               field<&Profile::mode>("mode"),
                               field<&Profile::site>("site"),
                               field<&Profile::loadout>("loadout"),
                               field<&Profile::time_limit_minutes>("time_limit_minutes"),
                               field<&Profile::fame>("fame"),
                               field<&Profile::daily>("daily"),
                               field<&Profile::weekly>("weekly"),
                           })
        .all_defaulted();
}

Profile Profile::load() {
    const Path path = profile_path();
    if (!path_exists(path)) take_over_old_profile(path);
    // Tested a second time, because the takeover may have created the file, found nothing to copy
    // or failed.
    if (!path_exists(path)) return {};

    const auto text = read_text_file(path);
    // A read error is turned into its message, so that reading and parsing fail with the same type
    // and share the path below.
    auto profile = text ? from_toml<Profile>(*text) : std::unexpected(text.error().message());
    if (profile) return std::move(*profile);
    // Must come before the return: the caller goes on with a new career, and its next save
    // replaces whatever stands at this path.
    set_aside_unreadable(path, profile.error());
    return {};
}

void Profile::save(const editor::EditorRun& run) const {
    if (is_test_run(run)) return;
    // The whole text is made before the file is touched, so a failed conversion leaves the last
    // saved career as it was.
    const auto text = to_toml(*this);
    if (!text) return logger.warn("saving the profile: {}", text.error());
    if (const auto saved = replace_file(profile_path(), *text); !saved) {
        logger.warn("saving the profile: {}", saved.error().message());
    }
}

std::int32_t Profile::rating_in(std::uint8_t bracket) const {
    // Six runners or more share `rating`: a bracket of 8 reads it just as 6 does. A bracket of 3
    // that was never played gives 1500, and the lookup adds no entry for it.
    if (bracket >= largest_bracket) return rating;
    const auto found = ratings.find(bracket);
    return found == ratings.end() ? start_rating : found->second;
}

void Profile::set_rating(std::uint8_t bracket, std::int32_t value) {
    // Only the largest bracket moves `best_rating`. From 1500, a value of 1480 here leaves the
    // best at 1500, and 1620 raises it; 1620 in bracket 2 changes only `ratings[2]`.
    if (bracket >= largest_bracket) {
        rating = value;
        best_rating = std::max(best_rating, value);
    } else {
        ratings[bracket] = value;
    }
}

bool Profile::add_title(std::string_view name) {
    if (has_title(name)) return false;
    titles.emplace_back(name);
    return true;
}

bool Profile::has_title(std::string_view name) const {
    return std::ranges::find(titles, name) != titles.end();
}

void Profile::refresh_tasks() {
    // The clock is read once, so that the day and the week come from the same moment even around
    // midnight.
    const std::uint64_t now = unix_seconds();
    pick_tasks(daily, day_number(now));
    pick_tasks(weekly, week_number(now));
}

std::vector<TaskDef> Profile::progress_tasks(const TaskFacts& race) {
    // Comes first, so that a race finished after the day or week has changed counts towards the
    // new tasks and not the expired ones.
    refresh_tasks();
    std::vector<TaskDef> completed = advance_tasks(daily, daily_tasks, race);
    std::ranges::copy(advance_tasks(weekly, weekly_tasks, race), std::back_inserter(completed));
    for (const TaskDef& task : completed)
        fame = saturating_add(fame, task.honor);
    return completed;
}

Path profile_path() {
    return saves_folder() / "halvoria.toml";
}

bool is_test_run(const editor::EditorRun& run) {
    // Any one of these is enough. `HALVORIA_START_NODE` makes a test run although
    // `autopilot_drives` doesn't look at it.
    return run.run_from_editor || env_is_set("HALVORIA_START_NODE") || env_is_set("HALVORIA_AUTOPILOT") ||
           env_is_set("HALVORIA_VERIFY");
}

} // namespace halvoria::profile
