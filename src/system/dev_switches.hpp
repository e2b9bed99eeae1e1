#pragma once

#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "veldra-engine/engine.hpp"

#include "base/action.hpp"
#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/racer.hpp"
#include "course/course.hpp"
#include "course/wanted_course.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

/// `HALVORIA_DEV_TELEPORT`: at this race time, in seconds, the player's racer is put on this route node.
struct TeleportSwitch {
    float seconds = 0.0f;
    std::size_t node = 0;
};

/// "12.5:40"; nothing for anything else.
std::optional<TeleportSwitch> teleport_switch_of(std::string_view text);

/// System, in a race: carries out `HALVORIA_DEV_TELEPORT` once.
void dev_teleport(const race::RaceClock& clock, const course::Course* course,
                  Query<Transform, race::Racer, render::Unit> racers, Local<bool> done);

/// Yards from the site's middle at which `HALVORIA_PROBE` looks for floors, 16 directions each.
inline constexpr std::array<float, 9> probe_radii{0, 8, 16, 24, 32, 40, 50, 60, 80};
/// Real seconds after start at which the floors are probed.
inline constexpr float probe_after_seconds = 25.0f;

/// The height of the highest floor in each of 16 directions round `centre`, with one decimal, or "-" where none is.
std::array<std::string, 16> probe_ring(Vec3 centre, float radius, const render::WorldCollision& collision);

/// System: under `HALVORIA_PROBE`, logs the floors round the site's middle once, 25 seconds after start.
void probe_floors(const course::WantedCourse& wanted, const render::WorldCollision& collision, const RealClock& clock,
                  Local<bool> done);

/// System, on the results: under `HALVORIA_AUTOSTART=again`, goes back to the menu, which starts the next race, on
/// the site of `HALVORIA_SITE2` if that names one.
void autostart_again(UiActions& actions, Mut<RaceChoice> choice);

} // namespace halvoria
