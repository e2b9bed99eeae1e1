#pragma once

#include "shell/phase.hpp"
#include "shell/prelude.hpp"
#include "veldra-engine/engine.hpp"

#include "race/race_clock.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-engine/ui/style.hpp"
#include <cstdint>

// Switches for testing and measuring, each read every time its system runs.
namespace halvoria {

/// Frames longer than this are logged one by one under `HALVORIA_FRAMES`.
inline constexpr float slow_frame_seconds = 0.08f;
/// Seconds of frames that one frame-rate line of `HALVORIA_FRAMES` sums up.
inline constexpr float frame_report_seconds = 2.0f;

/// System: logs the phase at start and at every change.
void log_phase(Ref<State<Phase>> phase);

/// System: under `HALVORIA_CLEAN`, hides the whole interface, so that pictures show the world alone.
void clean_screen(Query<Mut<Visibility>, With<Style>, Without<ChildOf>> roots);

struct FrameTally {
    float sum = 0.0f;
    std::uint32_t count = 0;
    float slowest = 0.0f;
    /// Seconds since the phase last changed.
    float in_phase = 0.0f;
};

/// System: under `HALVORIA_FRAMES`, logs each slow frame and, every two seconds, the frame rate.
void log_frames(const RealClock& clock, Ref<State<Phase>> phase, const race::RaceClock* race, const RenderStats* render,
                Local<FrameTally> tally);

} // namespace halvoria
