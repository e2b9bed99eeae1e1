#pragma once

#include "base/editor_run.hpp"
#include "base/mode.hpp"
#include "base/ranks.hpp"
#include "base/site_id.hpp"
#include "base/tasks.hpp"
#include "veldra-base/files.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria::profile {

/// Resource: the player's career on this machine. Players see a rating as "Fame", and `fame` as "Honor".
struct Profile {
    /// Never fails: without a readable file it gives a new career. The file of an older version is taken over.
    static Profile load();

    /// Writes nothing during a test run; what changed meanwhile goes out with the next real save.
    void save(const editor::EditorRun& run) const;

    [[nodiscard]] std::int32_t rating_in(std::uint8_t bracket) const;
    /// Also keeps `best_rating`.
    void set_rating(std::uint8_t bracket, std::int32_t value);

    /// Takes a name of `all_titles`. True when the title is new.
    bool add_title(std::string_view name);
    [[nodiscard]] bool has_title(std::string_view name) const;

    /// Picks the task sets anew whose day or week has passed.
    void refresh_tasks();
    /// Counts one race, and pays for and returns the tasks that it completed, the daily ones first.
    std::vector<TaskDef> progress_tasks(const TaskFacts& race);

    /// Of the largest bracket.
    std::int32_t rating = start_rating;
    /// Of the smaller brackets that were played, by number of runners.
    std::map<std::uint8_t, std::int32_t> ratings{};
    /// The highest section of the endless tower.
    std::uint64_t endless_reached = 0;
    std::int32_t best_rating = start_rating;
    std::uint32_t races = 0;
    std::uint32_t wins = 0;
    std::uint32_t podiums = 0;
    /// Seconds to the summit, by race key.
    std::map<std::string, float> best_times{};
    /// Of the runs that set `best_times`.
    std::map<std::string, std::vector<float>> splits{};
    /// Metres.
    float best_height = 0.0f;
    std::uint32_t falls = 0;
    std::uint32_t kicks_landed = 0;
    std::uint32_t summits = 0;
    /// In the order earned.
    std::vector<std::string> titles{};

    // The choice of the last race
    std::uint64_t hero = 0;
    Mode mode = Mode::Wettkampf;
    course::SiteId site = course::SiteId::Fennhalde;
    /// Ability ids, in slot order.
    std::vector<std::string> loadout{};
    float time_limit_minutes = 15.0f;

    /// The honor earned by tasks.
    std::uint32_t fame = 0;
    Tasks daily{};
    Tasks weekly{};

    bool operator==(const Profile&) const = default;
};

Path profile_path();

/// Whether the current race only tests the game or a course. Such a run stays out of the profile's file, the boards,
/// the ghosts and the tutorial.
bool is_test_run(const editor::EditorRun& run);

} // namespace halvoria::profile
