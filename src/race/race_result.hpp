#pragma once

#include "base/mode.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvoria::race {

struct ResultRow {
    std::string name{};
    /// It reached the summit, at race time `time`.
    bool finished = false;
    float time = 0.0f;
    std::int32_t rating = 0;
    /// Its best above the water, at most the summit's.
    float height = 0.0f;
    bool is_player = false;
};

struct FinishedTask {
    /// Already localised.
    std::string text{};
    std::int32_t reward = 0;
};

/// Resource: how the last race ended for the player. Absent before the first one has.
struct RaceResult {
    /// The winner first.
    std::vector<ResultRow> rows{};
    /// By their stored names.
    std::vector<std::string> new_titles{};
    std::vector<FinishedTask> tasks_done{};
    /// The course's name, when `key` is that of a player's own course.
    std::optional<std::string> own_course{};
    /// See `race_key`.
    std::string key{};
    /// At the summit, without giving up.
    bool finished = false;
    /// The summit time; 0 without one.
    float time = 0.0f;
    /// 0 is first.
    std::size_t place = 0;
    /// The stored name of the higher rank that the rating has reached.
    std::optional<std::string> new_rank{};
    std::int32_t rating_before = 0;
    std::int32_t rating_after = 0;
    std::uint32_t falls = 0;
    std::uint32_t pushes = 0;
    bool new_best = false;
    bool gave_up = false;
    bool rated = false;
    /// Against rivals, with attacks off.
    bool pure = false;
    Mode mode = Mode::Wettkampf;
    /// The field size that the rating belongs to, 2 to 6.
    std::uint8_t bracket = 6;
    /// A test run keeps nothing, so its results announce no best time, title, task or rating change.
    bool test_run = false;
};

/// Resource: present from the moment the player gives up until the race's end has read it.
struct GaveUp {};

} // namespace halvoria::race
