#pragma once

#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "base/settings.hpp"
#include "veldra-engine/engine.hpp"

#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/racer.hpp"
#include "course/course.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include <cstdint>
#include <string>

// Lines in the log that tell, after the fact, what the game ran on and how smoothly.
namespace halvoria {

/// A frame longer than this counts as stuck.
inline constexpr float stuck_frame_seconds = 0.15f;
/// At most one stuck-frame line in this many seconds.
inline constexpr float stuck_line_pause = 1.0f;
/// Seconds of one phase that a frames line sums up.
inline constexpr float frames_window_seconds = 60.0f;

/// "quality 2 (auto), view 1, vsync true, shadows true, full screen false, language 'de'"
std::string settings_text(const Settings& settings);

/// "Windowed" or "BorderlessFullscreen".
std::string_view window_mode_text(const Window& window);

/// System: logs the graphics device and the window, once both are known.
void log_machine(const AdapterInfo* adapter, const Window& window, Local<bool> done);

/// System: logs the settings at start and whenever a change shows in their line.
void log_settings(Ref<Settings> settings, Local<std::string> last_text);

/// System: logs a new size of the window, except the first one, a minimised window and its restoring.
void log_window(Ref<Window> window, Local<UVec2> last_size);

struct FrameWindow {
    float time = 0.0f;
    std::uint32_t frames = 0;
    float slowest = 0.0f;
    std::uint32_t stuck = 0;
    /// Seconds until the next stuck-frame line may be written.
    float stuck_pause = 0.0f;
};

/// System: logs stuck frames, and the frame rate of each minute in one phase. Silent under `HALVORIA_FRAMES`.
void watch_frames(const RealClock& clock, Ref<State<Phase>> phase, const race::RaceClock* race,
                  const RenderStats* render, const render::TerrainStreamer* streamer, Local<FrameWindow> window);

/// System: logs the page and the picker of the title menu whenever either changes.
void log_menu(std::optional<Ref<menu::MenuScreen>> page, std::optional<Ref<menu::MenuPicker>> picker,
              Local<std::string> last_text);

/// "Ada (you)" for the player's racer, else the name alone.
std::string racer_label(const race::Racer& racer);

/// System, on entering a race: what it is run on, by whom, and at which quality.
void log_race_start(const RaceChoice& choice, const Settings& settings, const course::Course* course,
                    const online::Online* online, Query<const race::Racer> racers);

/// System, on entering the results: where each racer got to.
void log_race_end(const race::RaceClock& clock, Query<const race::Racer> racers);

} // namespace halvoria
