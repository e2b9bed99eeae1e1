#include "system/dev_switches.hpp"

#include "race/race_clock.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-engine/ui/style.hpp"

#include <cmath>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::dev"};

} // namespace

void log_phase(Ref<State<Phase>> phase) {
    if (phase.is_changed()) logger.info("phase: {}", enum_name(phase->get()));
}

void clean_screen(Query<Mut<Visibility>, With<Style>, Without<ChildOf>> roots) {
    if (!env_is_set("HALVORIA_CLEAN")) return;
    for (auto [visibility] : roots)
        visibility.set(Visibility::Hidden);
}

void log_frames(const RealClock& clock, Ref<State<Phase>> phase, const race::RaceClock* race, const RenderStats* render,
                Local<FrameTally> tally) {
    if (!env_is_set("HALVORIA_FRAMES")) return;
    const float dt = clock.delta();
    tally->in_phase = phase.is_changed() ? 0.0f : tally->in_phase + dt;
    const std::string_view name = enum_name(phase->get());
    if (dt > slow_frame_seconds) {
        logger.info("slow frame {:.0f} ms: {} at {:.2f} s, countdown {}, {} pipelines building", dt * 1000, name,
                    tally->in_phase, debug_text(race ? race->countdown : std::nullopt),
                    render ? render->pending_pipelines : 0);
    }
    tally->sum += dt;
    tally->count += 1;
    if (dt > tally->slowest) tally->slowest = dt;
    if (tally->sum >= frame_report_seconds) {
        logger.info("frames {}: {:.0f} fps, slowest {:.1f} ms", name, static_cast<float>(tally->count) / tally->sum,
                    tally->slowest * 1000);
        *tally = {.in_phase = tally->in_phase};
    }
}

} // namespace halvoria
