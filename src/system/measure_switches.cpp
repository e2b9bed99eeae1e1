/*
 * Measures a running game: periodic counts of what the world holds, a line when a course is fully
 * built, a file with one line per frame, and a tour through the sites. In the frame log,
 * log_frame_times collects the figures and take_frame_lines holds them in a queue, because GPU
 * times arrive only after later frames have begun. Finished lines leave the queue in frame order
 * and gather as text, which goes to the file at intervals and once more when the FrameLog is
 * destroyed. That state lives in one Local, and take_frame_lines must be called once per logged
 * frame, since its calls also age the waiting lines.
 */
#include "system/measure_switches.hpp"

#include "course/site.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-engine/render/storage_buffer.hpp"
#include "veldra-render/effects/spirit_look.hpp"
#include "veldra-render/materials/liquid_material.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/materials/particle_material.hpp"
#include "veldra-render/materials/quads.hpp"
#include "veldra-render/materials/terrain_material.hpp"
#include "veldra-render/materials/wmo_material.hpp"
#include "veldra-render/models/model_cache.hpp"
#include "veldra-render/models/prepared_model.hpp"
#include "veldra-render/scenery/streaming.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <type_traits>
#include <utility>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::dev"};

constexpr double mebibyte = 1024.0 * 1024.0;

// A kind of asset whose resource does not exist counts as 0.
template <class T>
std::size_t assets_of(const World& world) {
    const auto* assets = world.find_resource<Assets<T>>();
    return assets ? assets->size() : 0;
}

// Needs at least one type, since a fold over + has no value for an empty list.
template <class... Materials>
std::size_t materials_of(const World& world) {
    return (assets_of<Materials>(world) + ...);
}

double in_mebibytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) / mebibyte;
}

/// The switch's seconds, when they are a positive number.
std::optional<float> tour_seconds() {
    const auto seconds = env_number<float>("HALVORIA_SITE_TOUR");
    return seconds && *seconds > 0.0f ? seconds : std::nullopt;
}

// The second parameter carries no data. It lets the compiler take the terms out of a query type
// that is known only by an alias, such as SceneryProgress::Requests.
template <class... Terms>
std::size_t count_matches(World& world, std::type_identity<Query<Terms...>>) {
    return world.query<Terms...>().count();
}

} // namespace

WorldCounts count_world(const World& world) {
    WorldCounts counts{
        .entities = world.entity_count(),
        .meshes = assets_of<Mesh>(world),
        .images = assets_of<Image>(world),
        .buffers = assets_of<StorageBuffer>(world),
        .materials =
            materials_of<StandardMaterial, render::M2Material, render::QuadMaterial, render::TerrainMaterial,
                         render::WmoMaterial, render::LiquidMaterial, render::ParticleMaterial, render::SpiritMaterial>(
                world),
        .resident_memory = os::resident_memory(),
    };
    // The system keeps its peak a little behind the memory held.
    counts.peak_memory = std::max(os::peak_memory(), counts.resident_memory);
    // Only models that are ready are counted here.
    if (const auto* cache = world.find_resource<render::ModelCache>()) counts.models_cached = cache->ready.size();
    if (const auto* shared = world.find_resource<render::SharedModelAssets>())
        counts.models_prepared = shared->models.size();
    if (const auto* stats = world.find_resource<RenderStats>()) {
        counts.pipelines = stats->pipelines;
        counts.gpu_used = stats->memory_used;
        counts.gpu_reserved = stats->memory_reserved;
    }
    return counts;
}

std::string counts_text(const WorldCounts& counts) {
    return fmt::format("counts: {} entities, {} meshes, {} images, {} buffers, {} materials, {} models cached, {} "
                       "prepared, {} pipelines, GPU {:.1f} MiB used of {:.1f} MiB, memory {:.1f} MiB, peak {:.1f} MiB",
                       counts.entities, counts.meshes, counts.images, counts.buffers, counts.materials,
                       counts.models_cached, counts.models_prepared, counts.pipelines, in_mebibytes(counts.gpu_used),
                       in_mebibytes(counts.gpu_reserved), in_mebibytes(counts.resident_memory),
                       in_mebibytes(counts.peak_memory));
}

void log_counts(World& world, Local<float> since_line) {
    if (!env_is_set("HALVORIA_COUNTS")) return;
    const auto wanted = env_number<float>("HALVORIA_COUNTS");
    // A positive value is the interval in seconds, so 5 logs every five seconds. A set variable
    // without a positive number still turns the lines on, at the default interval.
    const float every = wanted && *wanted > 0.0f ? *wanted : counts_line_seconds;
    *since_line += world.resource<RealClock>().delta();
    if (*since_line < every) return;
    *since_line = 0.0f;
    logger.info("{}", counts_text(count_world(world)));
}

void log_course_built(const course::Course* course, menu::PieceAnswers pieces, Local<bool> was_built) {
    if (!env_is_set("HALVORIA_COUNTS")) return;
    // Without a course the fraction is not asked for. The line is written only on the step from
    // unfinished to finished, and a missing course or a fraction below 1 arms it again.
    const bool built = course && menu::built_fraction(pieces) >= 1.0f;
    if (built && !*was_built) logger.info("course {} built: {} pieces", course->name, course->pieces.size());
    *was_built = built;
}

void append_thousandths(std::string& out, float value) {
    // Room for the widest float written out in full.
    std::array<char, 64> text{};
    // The largest float has 39 digits before the point; with sign, point and three decimals that
    // makes 44 characters. The buffer therefore suffices and the error code needs no check.
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 3);
    out.append(text.data(), written.ptr);
}

namespace {

/// Appends `figures` as "{:.3f}" would, each after a blank.
void append_figures(std::string& out, std::initializer_list<float> figures) {
    for (const float figure : figures) {
        out += ' ';
        append_thousandths(out, figure);
    }
}

/// Formats straight onto the end of `out`: a frame's line costs no texts of its own.
void append_frame_log_line(std::string& out, const FrameFigures& frame) {
    // The waiting time is measured separately from the frame time and can exceed it, hence the
    // floor at 0: 16 ms with 10 ms of waiting leaves 6, with 17 ms it leaves 0.
    const float busy = std::max(frame.frame_seconds - frame.wait_seconds, 0.0f);
    const RenderStats& drawing = frame.drawing;
    // The first fourteen fields follow the heading that log_frame_times writes, so a change to one
    // needs the same change to the other. The named figures after them vary from line to line.
    out += enum_name(frame.phase);
    append_figures(out, {frame.frame_seconds * 1000, busy * 1000});
    fmt::format_to(std::back_inserter(out), " {} {} {} {} {} {} {} {} ", frame.entities, frame.tiles, frame.waiting,
                   drawing.draw_calls, drawing.triangles, drawing.pipeline_binds, drawing.descriptor_binds,
                   drawing.descriptor_writes);
    // A dash means that the times never came. A frame that drew nothing has an empty set of passes
    // instead and shows 0.000.
    if (frame.gpu_passes) {
        float gpu_ms = 0.0f;
        for (const auto& pass : *frame.gpu_passes)
            gpu_ms += pass.second;
        append_thousandths(out, gpu_ms);
    } else {
        out += '-';
    }
    append_figures(out, {frame.others_cpu_seconds * 1000, frame.main_cpu_seconds * 1000});
    if (frame.gpu_passes) {
        for (const auto& [pass, ms] : *frame.gpu_passes) {
            out += ' ';
            out += pass;
            out += '=';
            append_thousandths(out, ms);
        }
    }
    for (const auto& [shader, count] : frame.fragments)
        fmt::format_to(std::back_inserter(out), " fragments:{}={}", shader, count);
    for (const auto& [shader, count] : frame.invocations)
        fmt::format_to(std::back_inserter(out), " invocations:{}={}", shader, count);
    for (const auto& [shader, count] : frame.kept)
        fmt::format_to(std::back_inserter(out), " kept:{}={}", shader, count);
    out += '\n';
}

} // namespace

std::string frame_log_line(const FrameFigures& frame) {
    std::string line;
    append_frame_log_line(line, frame);
    return line;
}

// Queues this frame, fills in the GPU times that have come in for earlier ones, and returns the
// lines that are now ready, which may be none. If frame 7 still lacks its times and a frame that
// drew nothing follows it, both are held; when the times of 7 arrive, both go out together, 7
// first.
std::string take_frame_lines(FrameLog& log, FrameFigures frame, std::optional<std::uint64_t> drawn,
                             std::span<const FramePassTimes> finished) {
    // These are the times of earlier frames, which would otherwise be kept again with each held
    // line. The caller's `finished` must not point into this copy, because it is read further
    // down.
    frame.drawing.gpu_frames.clear();
    if (drawn) {
        frame.gpu_passes.reset();
        log.held.push_back({*drawn, std::move(frame)});
    } else {
        // Nothing drawn, nothing to time; it still waits its turn behind the frames before it.
        frame.gpu_passes.emplace();
        log.held.push_back({0, std::move(frame)});
    }
    for (const FramePassTimes& times : finished) {
        // Frames that went out without their times, or that were drawn before the log began, are past mending.
        const auto held = std::ranges::find_if(log.held, [&](const FrameLog::Held& line) {
            // Asking for missing times also passes over the frames that drew nothing: they are
            // queued under number 0 but already hold an empty set, so the real frame 0 cannot be
            // mistaken for one.
            return !line.figures.gpu_passes && line.frame == times.frame;
        });
        if (held == log.held.end()) continue;
        held->figures.gpu_passes = times.passes;
        held->figures.fragments = times.fragments;
        held->figures.invocations = times.invocations;
        held->figures.kept = times.kept;
    }
    std::string lines;
    for (FrameLog::Held& line : log.held)
        ++line.age;
    // Only the front is tested, so a finished line behind an unfinished one waits and the file
    // keeps its order. The age counts calls, and past the limit a line goes out without its times,
    // which keeps one lost result from blocking the queue.
    while (!log.held.empty() && (log.held.front().figures.gpu_passes || log.held.front().age > frame_log_wait_limit)) {
        append_frame_log_line(lines, log.held.front().figures);
        log.held.pop_front();
    }
    return lines;
}

// Writes the finished lines that the interval in log_frame_times was still holding back.
FrameLog::~FrameLog() {
    if (file && !unwritten.empty()) (void)file->write(bytes_of(unwritten));
}

void log_frame_times(World& world, Local<FrameLog> log) {
    const auto path = env_text("HALVORIA_FRAME_LOG");
    // After a failure the log stays off for the rest of the run, so the warning appears once and
    // not on every frame.
    if (!path || log->failed) return;
    if (!log->file) {
        auto opened = os::File::open(path_from_text(*path), os::FileMode::Truncate);
        constexpr std::string_view heading = "phase frame_ms busy_ms entities tiles waiting draws triangles pipelines "
                                             "sets set_writes gpu_ms others_ms main_ms\n";
        if (!opened || !opened->write(bytes_of(heading))) {
            log->failed = true;
            logger.warn("the frame log {} cannot be written", *path);
            return;
        }
        log->file = std::move(*opened);
        log->last_write = world.resource<WallClock>().unix_seconds;
    }
    // Wall time, as a stepped run's clocks do not tell it. The first frame has no duration yet.
    const WallClock& wall = world.resource<WallClock>();
    const double started = wall.unix_seconds;
    // Each exchange stores the new reading and hands back the one from the previous frame, from
    // which the differences below are taken.
    const std::optional<double> last = std::exchange(log->last_start, started);
    // This system runs on the main thread.
    const double main_cpu = os::thread_cpu_seconds();
    // The CPU time of all threads less that of this one. The two readings are taken one after the
    // other, so a difference between frames is held at 0 or above further down.
    const double others_cpu = os::process_cpu_seconds() - main_cpu;
    const double last_others_cpu = std::exchange(log->last_others_cpu, others_cpu);
    const double last_main_cpu = std::exchange(log->last_main_cpu, main_cpu);
    const auto* render = world.find_resource<RenderStats>();
    // A frame that draws nothing has no figures of its own.
    std::optional<std::uint64_t> drawn;
    // Frames are numbered from 0, so a count that has risen to 8 means that frame 7 was drawn
    // last. This number is what the GPU times are matched by later.
    if (render && render->frames_drawn > log->frames_drawn) drawn = render->frames_drawn - 1;
    if (render) log->frames_drawn = render->frames_drawn;
    // The first run stops only here, after the baselines are stored. Returning earlier would leave
    // the second run nothing to subtract from.
    if (!last) return;
    const auto* phase = world.find_resource<State<Phase>>();
    const auto* streamer = world.find_resource<render::TerrainStreamer>();
    // The renderer's waiting time and figures are taken only if something was drawn, as they would
    // otherwise repeat those of an earlier frame. The pacing time counts either way.
    FrameFigures frame{
        .phase = phase ? phase->get() : Phase::Loading,
        .frame_seconds = static_cast<float>(started - *last),
        .wait_seconds = (drawn ? render->wait_seconds : 0.0f) + static_cast<float>(wall.paced_seconds),
        .entities = world.entity_count(),
        .tiles = streamer ? streamer->loaded.size() : 0,
        .waiting = count_matches(world, std::type_identity<render::SceneryProgress::Requests>{}),
        .others_cpu_seconds = static_cast<float>(std::max(others_cpu - last_others_cpu, 0.0)),
        .main_cpu_seconds = static_cast<float>(std::max(main_cpu - last_main_cpu, 0.0)),
        .drawing = drawn ? *render : RenderStats{},
    };
    // Refers to the renderer's own list and not to the copy in `frame`, whose list
    // take_frame_lines empties.
    const auto finished = render ? std::span(render->gpu_frames) : std::span<const FramePassTimes>{};
    log->unwritten += take_frame_lines(*log, std::move(frame), drawn, finished);
    // A measuring run may be cut off at any frame, so the lines do not wait for long.
    if (log->unwritten.empty() || started - log->last_write < frame_log_write_seconds) return;
    (void)log->file->write(bytes_of(log->unwritten));
    log->unwritten.clear();
    log->last_write = started;
}

// Goes round in the order of all_sites: the last site leads back to the first, and a site that is
// not in the list leads to the first as well.
course::SiteId next_tour_site(course::SiteId site) {
    const auto here = std::ranges::find(course::all_sites, site);
    const auto next = here == course::all_sites.end() ? course::all_sites.begin() : here + 1;
    return next == course::all_sites.end() ? course::all_sites.front() : *next;
}

void site_tour(const RealClock& clock, Mut<course::WantedCourse> wanted, Local<float> on_site) {
    const auto seconds = tour_seconds();
    if (!seconds) return;
    *on_site += clock.delta();
    // The time runs from the last request, not from the moment a site is fully built, so a short
    // interval can move on earlier.
    if (*on_site < *seconds) return;
    *on_site = 0.0f;
    const course::SiteId next = next_tour_site(wanted->request.site);
    logger.info("site tour: to {}", course::site_name(next));
    wanted.set(course::WantedCourse{course::BuiltFrom::level(next)});
}

} // namespace halvoria
