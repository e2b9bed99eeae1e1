#pragma once

#include "base/prelude.hpp"
#include "course/course.hpp"
#include "veldra-engine/app/app.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// `HALVORIA_VERIFY`: the autopilot races the course, and a report in German says where it struggled.
namespace halvoria::course {

/// A racer with no progress for this long hangs.
inline constexpr float hang_seconds = 5.0f;

struct PointStats {
    bool reached = false;
    float first_reached = 0.0f;
    float time_there = 0.0f;
    float standing = 0.0f;
    std::uint32_t jumps = 0;
    std::uint32_t falls = 0;
    float hanging = 0.0f;
};

struct FallRecord {
    /// Where the racer was next on its feet.
    std::optional<std::pair<std::size_t, Vec3>> landed{};
    std::size_t point = 0;
    float time = 0.0f;
    Vec3 position{0.0f};
};

struct HangRecord {
    std::size_t point = 0;
    /// The race time of the last progress.
    float start = 0.0f;
    Vec3 position{0.0f};
    float duration = 0.0f;
    bool open = true;
};

/// Resource: what the test run has seen so far. Times are race seconds.
struct VerifyLog {
    std::optional<std::pair<std::size_t, Vec3>> last{};
    /// One for each route point.
    std::vector<PointStats> points{};
    std::vector<FallRecord> falls{};
    std::vector<HangRecord> hangs{};
    std::optional<Vec3> moved_from{};
    std::optional<float> peak_time{};
    std::uint64_t best_point = 0;
    std::size_t progress_point = 0;
    float progress_time = 0.0f;
    std::uint32_t seen_falls = 0;
    /// Real seconds.
    float last_report = 0.0f;
    bool was_airborne = false;
};

/// What the player's racer does in one frame, as the test run sees it.
struct RunFrame {
    /// Race seconds, and the frame's game-time step.
    float time = 0.0f;
    float step = 0.0f;
    /// The route point that it stands at, if any.
    std::optional<std::size_t> node{};
    std::size_t best = 0;
    std::uint32_t falls = 0;
    std::optional<float> summit{};
    Vec3 position{0.0f};
    bool airborne = false;
    /// In the air without having jumped.
    bool falling = false;
};

/// Adds one frame to the log. The caller starts a new run when the course has another number of points.
void record_frame(VerifyLog& log, const RunFrame& frame);

/// Clears the log for a course with this many route points.
void begin_run(VerifyLog& log, std::size_t points, float time);

/// Points whose score is above 2, the worst first, at most 30.
std::vector<std::pair<std::size_t, float>> problem_spots(const std::vector<PointStats>& points);

/// What the report names beside the course and the log.
struct ReportContext {
    std::string mode;
    std::string hero;
    float time = 0.0f;
    bool finished = false;
    /// Trap hits by kind, in kind order.
    std::vector<std::uint32_t> trap_hits{};
    /// By ability name: uses and opponents reached.
    std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> abilities{};
};

std::string test_report(const Course& course, const VerifyLog& log, const ReportContext& context);

/// Registers `VerifyLog`, the recording and the report.
struct VerifyPlugin {
    void build(App& app);
};

} // namespace halvoria::course
