#pragma once

#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "course/course.hpp"
#include "course/course_readiness.hpp"
#include "course/wanted_course.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/status.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Switches for measuring what a run holds and how long its frames take, and for walking it through every site.
namespace halvoria {

/// Seconds between two lines of `HALVORIA_COUNTS` when its value is no positive number.
inline constexpr float counts_line_seconds = 5.0f;

/// What the world holds: the figures that must come back to where they were after a walk through the sites.
struct WorldCounts {
    std::size_t entities = 0;
    std::size_t meshes = 0;
    std::size_t images = 0;
    std::size_t buffers = 0;
    /// Of every material kind together.
    std::size_t materials = 0;
    std::size_t models_cached = 0;
    std::size_t models_prepared = 0;
    /// Render pipelines made so far.
    std::uint32_t pipelines = 0;
    std::uint64_t gpu_used = 0;
    std::uint64_t gpu_reserved = 0;
    std::uint64_t resident_memory = 0;
    std::uint64_t peak_memory = 0;
};

WorldCounts count_world(const World& world);

/// "counts: 1200 entities, 300 meshes, ..., GPU 12.5 MiB used of 16.0 MiB, memory 380.0 MiB, peak 410.2 MiB".
std::string counts_text(const WorldCounts& counts);

/// System, every frame: under `HALVORIA_COUNTS` (seconds between lines, 5 for any other value), logs the counts.
void log_counts(World& world, Local<float> since_line);

/// System, every frame: under `HALVORIA_COUNTS`, logs the moment at which every piece of the standing course has its
/// model, or has failed to get one: from then on the course is built.
void log_course_built(const course::Course* course, menu::PieceAnswers pieces, Local<bool> was_built);

/// Lines of `HALVORIA_FRAME_LOG` that have waited this many frames for the device's times go without them.
inline constexpr std::size_t frame_log_wait_limit = 8;

/// Seconds of wall time between two writes of `HALVORIA_FRAME_LOG`: a write a frame would cost the frames it
/// measures, and a run cut off loses at most the lines of this long.
inline constexpr double frame_log_write_seconds = 0.25;

/// What a frame of `HALVORIA_FRAME_LOG` tells of itself.
struct FrameFigures {
    Phase phase = Phase::Loading;
    float frame_seconds = 0.0f;
    /// Of this much the main thread waited for the device or the display, or slept to keep an unseen game's pace.
    float wait_seconds = 0.0f;
    std::size_t entities = 0;
    /// Terrain tiles that stand or load.
    std::size_t tiles = 0;
    /// Scenery and model requests still unanswered.
    std::size_t waiting = 0;
    /// Processor time that every thread but the main one spent in the frame: the workers', and on a software device
    /// its drawing.
    float others_cpu_seconds = 0.0f;
    /// Processor time that the main thread itself spent in the frame: unlike the frame's time less its waits, a thread
    /// that the machine's other work pre-empts does not count the time it stood still.
    float main_cpu_seconds = 0.0f;
    /// All zero when nothing is drawn.
    RenderStats drawing;
    /// The device's milliseconds of each pass of the frame drawn, none when they were not timed; nothing when the
    /// frame was drawn but its times never came in.
    std::optional<std::vector<std::pair<std::string, float>>> gpu_passes = std::vector<std::pair<std::string, float>>{};
    /// Samples that passed the depth test, by fragment shader, when they came in with the times.
    std::vector<std::pair<std::string, std::uint64_t>> fragments;
    /// The fragment shader's invocations, likewise, where the device counts them.
    std::vector<std::pair<std::string, std::uint64_t>> invocations;
    /// The samples that the picture keeps of the opaque draws, under `VELDRA_COUNT_KEPT`.
    std::vector<std::pair<std::string, std::uint64_t>> kept;
};

/// The frame log of `HALVORIA_FRAME_LOG`, opened at its first frame.
struct FrameLog {
    FrameLog() = default;
    FrameLog(FrameLog&&) = default;
    FrameLog& operator=(FrameLog&&) = default;
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    /// Writes the lines that are still to be written.
    ~FrameLog();

    /// A frame's line held back until the device has timed what it drew.
    struct Held {
        std::uint64_t frame = 0;
        FrameFigures figures;
        /// Frames logged since.
        std::size_t age = 0;
    };

    std::optional<os::File> file;
    bool failed = false;
    /// When the frame before began, in seconds of the wall clock.
    std::optional<double> last_start;
    /// The processor seconds of all threads but the main one when the frame before began.
    double last_others_cpu = 0.0;
    /// The main thread's processor seconds when the frame before began.
    double last_main_cpu = 0.0;
    /// `RenderStats::frames_drawn` as the last line saw it.
    std::uint64_t frames_drawn = 0;
    /// In the order of the frames; the first whose times are in, or have waited too long, go out.
    std::deque<Held> held;
    /// Lines that have gone out but are not written yet, and when the last write was, in seconds of the wall clock.
    std::string unwritten;
    double last_write = 0.0;
};

/// "phase frame_ms busy_ms entities tiles waiting draws triangles pipelines sets set_writes gpu_ms others_ms main_ms",
/// where busy is the frame without the wait, gpu the sum of the passes, each of which follows as "name=ms", others the
/// processor time of the other threads and main that of the main thread; gpu is "-" for a frame drawn whose times
/// never came in. The fragments counted for each shader follow the passes, as "fragments:shader=count", then its
/// invocations, as "invocations:shader=count", and the samples kept, as "kept:shader=count".
std::string frame_log_line(const FrameFigures& frame);

/// Appends the number with three decimals, rounded as "{:.3f}" rounds it, without making a text of it first.
void append_thousandths(std::string& out, float value);

/// Takes in a frame's figures, which drew the frame `drawn` if any, and the device's times of the frames that it has
/// finished since; returns the lines that may be written now. Each line carries the times of its own frame: it waits
/// for them, in order, up to `frame_log_wait_limit` frames.
std::string take_frame_lines(FrameLog& log, FrameFigures frame, std::optional<std::uint64_t> drawn,
                             std::span<const FramePassTimes> finished);

/// System, every frame: under `HALVORIA_FRAME_LOG`, writes one line per frame to the file that it names, a quarter
/// second's lines at a time.
void log_frame_times(World& world, Local<FrameLog> log);

/// The site that follows `site` in the walk of `HALVORIA_SITE_TOUR`: every site in turn, the tower's too.
course::SiteId next_tour_site(course::SiteId site);

/// System, in the title menu: under `HALVORIA_SITE_TOUR` (seconds on each site), moves the wanted course to the next
/// site's built-in level each time those seconds have passed.
void site_tour(const RealClock& clock, Mut<course::WantedCourse> wanted, Local<float> on_site);

} // namespace halvoria
