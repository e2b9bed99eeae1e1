/*
 * Writes the log lines that describe the machine, the settings, the window, the menu, the frame
 * rate and the races. The systems that run on every update remember in their own Local what they
 * last saw or logged, and stay silent until something worth a line differs. The race reports keep
 * nothing and read the world as it is when their phase begins. Small text helpers build the parts
 * that several lines share.
 */
#include "system/diagnostics.hpp"

#include "base/built_from.hpp"
#include "base/race_clock.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-render/scenery/streaming.hpp"

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::diag"};

/// ", race 12.3 s" while a race runs, else nothing.
std::string race_suffix(Phase phase, const race::RaceClock* race) {
    return phase == Phase::Racing && race ? fmt::format(", race {:.1f} s", race->elapsed) : std::string();
}

} // namespace

// At low quality the view is given as 0 whatever the setting holds. Since log_settings compares
// these texts, changing the view at low quality writes no new line.
std::string settings_text(const Settings& settings) {
    return fmt::format("quality {} ({}), view {}, vsync {}, shadows {}, full screen {}, language '{}'",
                       settings.quality, settings.quality_auto ? "auto" : "chosen",
                       settings.quality == quality_low ? 0 : settings.view, settings.vsync, settings.shadows,
                       settings.full_screen, settings.language);
}

std::string_view window_mode_text(const Window& window) {
    return window.full_screen ? "BorderlessFullscreen" : "Windowed";
}

void log_machine(const AdapterInfo* adapter, const Window& window, Local<bool> done) {
    // The flag is set only once an adapter exists, so the system tries again on each update until
    // then.
    if (*done || !adapter) return;
    *done = true;
    logger.info("machine: {} ({}, Vulkan, driver {}), window {}x{} at scale {:.2f}, {}", adapter->name,
                to_string(adapter->device_type), adapter->driver, window.size.x, window.size.y, window.scale_factor,
                window_mode_text(window));
}

void log_settings(Ref<Settings> settings, Local<std::string> last_text) {
    if (!settings.is_changed()) return;
    std::string text = settings_text(*settings);
    // The change flag can be raised without altering anything that the line shows, so the texts
    // decide. The remembered text starts empty, which lets the first line through.
    if (text == *last_text) return;
    logger.info("settings: {}", text);
    *last_text = std::move(text);
}

void log_window(Ref<Window> window, Local<UVec2> last_size) {
    if (!window.is_changed()) return;
    const UVec2 size = window->size;
    const UVec2& last = *last_size;
    // Nothing to do when the size is the same; with a width of 0 on both sides the height does not
    // matter.
    if (size.x == last.x && (last.x == 0 || size.y == last.y)) return;
    // A width of 0 is not remembered. A window going from 1280x720 to 0x0 and back therefore still
    // finds 1280x720 here and logs neither step.
    if (size.x != last.x && size.x == 0) return;
    // The first size is in the machine line already.
    const bool first = last.x == 0;
    *last_size = size;
    if (first) return;
    logger.info("window: {}x{} ({})", size.x, size.y, window_mode_text(*window));
}

void watch_frames(const RealClock& clock, Ref<State<Phase>> phase, const race::RaceClock* race,
                  const RenderStats* render, const render::TerrainStreamer* streamer, Local<FrameWindow> window) {
    // Under this switch log_frames reports the frames instead, so the two do not log side by side.
    if (env_is_set("HALVORIA_FRAMES")) return;
    const float dt = clock.delta();
    // The pause runs down by frame time, the stuck frame's own included. After a line sets it to
    // 1.0, a frame of 0.4 s leaves 0.6 and is only counted; one of 0.7 s after it brings -0.1 and
    // is logged.
    window->stuck_pause -= dt;
    const Phase now = phase->get();
    if (dt > stuck_frame_seconds && window->stuck_pause <= 0) {
        window->stuck_pause = stuck_line_pause;
        logger.info("stuck frame {:.0f} ms in {}{} ({} shaders building, {} tiles loaded)", dt * 1000, enum_name(now),
                    race_suffix(now, race), render ? render->pending_pipelines : 0,
                    streamer ? streamer->loaded.size() : 0);
    }
    // A new phase drops the unfinished window without a line and leaves this frame out of the next
    // one. The stuck check stands before it, so a long frame at the change is still reported, and
    // the pause is carried over to keep its limit across phases.
    if (phase.is_changed()) {
        *window = {.stuck_pause = window->stuck_pause};
        return;
    }
    window->time += dt;
    window->frames += 1;
    if (dt > window->slowest) window->slowest = dt;
    if (dt > stuck_frame_seconds) window->stuck += 1;
    if (window->time >= frames_window_seconds) {
        logger.info("frames {}{}: {:.0f} fps, slowest {:.0f} ms, {} stuck", enum_name(now), race_suffix(now, race),
                    static_cast<float>(window->frames) / window->time, window->slowest * 1000, window->stuck);
        *window = {.stuck_pause = window->stuck_pause};
    }
}

void log_menu(std::optional<Ref<menu::MenuScreen>> page, std::optional<Ref<menu::MenuPicker>> picker,
              Local<std::string> last_text) {
    // Both the page and the picker must exist, as the line is made from the two together.
    if (!page || !picker || (!page->is_changed() && !picker->is_changed())) return;
    std::string text = menu::menu_state_line(**page, **picker);
    if (text == *last_text) return;
    logger.info("{}", text);
    *last_text = std::move(text);
}

std::string racer_label(const race::Racer& racer) {
    return racer.is_player ? fmt::format("{} (you)", racer.name) : racer.name;
}

void log_race_start(const RaceChoice& choice, const Settings& settings, const course::Course* course,
                    const online::Online* online, Query<const race::Racer> racers) {
    std::vector<std::string> labels;
    for (auto [racer] : racers)
        labels.push_back(racer_label(racer));
    const std::string size =
        course ? fmt::format("{} pieces, {} points", course->pieces.size(), course->route.size()) : "no course";
    // A group with a single member does not count as racing together.
    const bool together = online && online->group && online->group->members.size() >= 2;
    // The choice is resolved with the current week number, so the line names the actual course.
    logger.info("race: {} on {} ({}), hero {}, loadout {}, {} racers [{}], together {}, quality {}",
                enum_name(choice.mode), course::to_string(choice.course_in(week_number(unix_seconds()))), size,
                choice.hero, debug_text(choice.loadout), labels.size(), join(labels, ", "), together, settings.quality);
}

void log_race_end(const race::RaceClock& clock, Query<const race::Racer> racers) {
    for (auto [racer] : racers) {
        logger.info("race end {:.1f} s: {} at point {}, finished {}, {} falls", clock.elapsed, racer_label(racer),
                    debug_text(racer.node), debug_text(racer.summit), racer.falls);
    }
}

} // namespace halvoria
