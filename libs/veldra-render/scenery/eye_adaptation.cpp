/*
 * Translates a camera's `EyeAdaptation` into the engine's `AutoExposure`. When the settings
 * change, they become a compensation curve that lifts below one brightness, dims above another and
 * does nothing in between. A second system takes `AutoExposure` away again once the settings are
 * removed. Both run in `PostUpdate`.
 */
#include "veldra-render/scenery/eye_adaptation.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/auto_exposure.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::exposure"};

// All in EV.
constexpr float darkest_scene = -12.0f;
constexpr float brightest_scene = 8.0f;
/// How far beyond its threshold the lift, or the dimming, is complete.
constexpr float lift_ramp = 1.75f;
constexpr float dim_ramp = 1.25f;
// Holds the bright threshold at least this far above the dark one, even if the settings put them
// the other way round.
constexpr float narrowest_plain_range = 0.5f;

/// To 1/64 EV, so that the sums below are exact and the plain range adapts by exactly nothing.
float quantised(float ev) {
    // For example 0.3 becomes 19/64, which is 0.296875.
    return std::round(ev * 64.0f) / 64.0f;
}

// A point's second coordinate is brightness plus exposure, so equal coordinates mean no change.
// With `dark_below` 0 and `lift` 1 the curve runs through (-1.75, -0.75) to (0, 0). The points
// rise in brightness only while the dark threshold is above -10.25 and the bright one below 6.75.
std::optional<CompensationCurve> compensation_curve(const EyeAdaptation& eye) {
    const float dark = quantised(eye.dark_below);
    const float bright = quantised(max_num(eye.bright_above, eye.dark_below + narrowest_plain_range));
    const float lift = quantised(eye.lift);
    const float dim = quantised(eye.dim);
    const auto exposure_at = [](float brightness, float exposure) { return Vec2(brightness, brightness + exposure); };
    return CompensationCurve::from_points({exposure_at(darkest_scene, lift), exposure_at(dark - lift_ramp, lift),
                                           exposure_at(dark, 0.0f), exposure_at(bright, 0.0f),
                                           exposure_at(bright + dim_ramp, -dim), exposure_at(brightest_scene, -dim)});
}

void apply_eye_adaptation(Query<Entity, const EyeAdaptation, Changed<EyeAdaptation>> cameras, Commands commands) {
    // The query holds only cameras whose settings changed, so on other frames the environment is
    // not even read.
    if (cameras.empty() || env_text("VELDRA_EYE") == "0") return;
    for (auto [camera, eye] : cameras) {
        std::optional<CompensationCurve> curve = compensation_curve(eye);
        if (!curve) {
            logger.warn("exposure: no curve for {}", debug_form(eye));
            // This camera keeps whatever exposure it had, and the others still get theirs.
            continue;
        }
        commands.entity(camera).insert(AutoExposure{.min_brightness = darkest_scene,
                                                    .max_brightness = brightest_scene,
                                                    .speed_brighten = eye.speed_brighten,
                                                    .speed_darken = eye.speed_darken,
                                                    .compensation = *std::move(curve)});
    }
}

void drop_auto_exposure(Removed<EyeAdaptation> removed, Query<Entity, Without<EyeAdaptation>, With<AutoExposure>> stale,
                        Commands commands) {
    for (const Entity camera : removed.read()) {
        // The query leaves out a camera that has been given new settings since the removal, so its
        // fresh `AutoExposure` stays.
        if (stale.contains(camera)) commands.entity(camera).remove<AutoExposure>();
    }
}

} // namespace

std::string debug_form(const EyeAdaptation& eye) {
    return DebugRecord("EyeAdaptation")
        .field("dark_below", eye.dark_below)
        .field("lift", eye.lift)
        .field("bright_above", eye.bright_above)
        .field("dim", eye.dim)
        .field("speed_brighten", eye.speed_brighten)
        .field("speed_darken", eye.speed_darken)
        .text();
}

void EyeAdaptationPlugin::build(App& app) {
    app.add(PostUpdate, group(apply_eye_adaptation, drop_auto_exposure));
}

} // namespace veldra::render
