/*
 * Turns the quality number in the settings into engine state, and changes that number in two
 * cases: when a graphics adapter is first known, and after a slow stretch of a race. Both changes
 * are written to `Settings` and saved, and the lights, cameras and texture limit follow when
 * `apply_quality` next reads them. A choice made by the player clears `quality_auto`, which stops
 * the measuring here.
 */
#include "shell/settings/graphics_quality.hpp"

#include "base/i18n.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-render/models/texture.hpp"

#include <limits>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::settings"};

/// Texels.
constexpr std::uint32_t low_texture_limit = 512;
constexpr std::uint32_t little_memory_texture_limit = 256;
constexpr std::uint32_t medium_texture_limit = 2048;

/// Race seconds of warming up (loading, the start crowd) that would spoil a measurement.
constexpr float settle_seconds = 15.0f;
/// Seconds over which the frame rate is measured.
constexpr float watch_seconds = 10.0f;
/// Frames a second below which a race is too slow to play well.
constexpr float lowest_frame_rate = 35.0f;

std::string_view quality_word(std::uint8_t quality) {
    return quality == quality_low ? "low" : quality == quality_medium ? "medium" : "high";
}

// `quality > quality_low` also guards the decrement in `lower_quality_when_slow`: at the lowest
// preset it is never reached, so the unsigned number cannot wrap.
bool may_measure(const Settings& settings, const Window& window) {
    // A hidden run never has the focus, and is just what should find out.
    return settings.quality_auto && settings.quality > quality_low && (window.focused || env_is_set("HALVORIA_HIDDEN"));
}

} // namespace

std::optional<std::uint32_t> texture_size_limit(std::uint8_t quality, bool little_memory) {
    if (quality == quality_low) return little_memory ? little_memory_texture_limit : low_texture_limit;
    if (quality == quality_medium) return medium_texture_limit;
    return std::nullopt;
}

void apply_quality(const Settings& settings, Query<Mut<DirectionalLight>> lights, Query<Mut<Camera>> cameras) {
    // The renderer's limit is a plain number, so "no limit" becomes the largest one it can hold.
    render::max_texture_size = texture_size_limit(settings.quality, settings.little_memory)
                                   .value_or(std::numeric_limits<std::uint32_t>::max());
    const bool shadows = settings.effective_shadows();
    for (auto [light] : lights) {
        if (light->shadows != shadows) light.edit().shadows = shadows;
    }
    const bool multisampling = settings.quality >= quality_high;
    for (auto [camera] : cameras) {
        if (camera->multisampling != multisampling) camera.edit().multisampling = multisampling;
    }
}

void choose_first_quality(Mut<Settings> settings, const AdapterInfo* adapter) {
    // Without an adapter nothing is marked as known, so the choice waits for a later run.
    if (settings->quality_known || !adapter) return;
    Settings& chosen = settings.edit();
    chosen.quality = adapter->device_type == DeviceType::DiscreteGpu ? quality_high : quality_low;
    chosen.quality_known = true;
    logger.info("graphics card {} ({}): quality {}", adapter->name, to_string(adapter->device_type),
                quality_word(chosen.quality));
    save_settings(chosen);
}

void lower_quality_when_slow(Mut<Settings> settings, const race::RaceClock& clock, const RealClock& real_time,
                             const Window& window, std::optional<Mut<race::Feed>> feed, Local<FrameRateWatch> watch) {
    // A break throws away the partial measurement, so the ten seconds have to be unbroken: losing
    // the focus after 8 s starts again from zero.
    if (!may_measure(*settings, window) || clock.elapsed < settle_seconds) {
        *watch = {};
        return;
    }
    watch->seconds += real_time.delta();
    ++watch->frames;
    if (watch->seconds < watch_seconds) return;

    // 340 frames in 10 s give 34 and lower the quality; 350 give 35, which is enough.
    const float frame_rate = static_cast<float>(watch->frames) / watch->seconds;
    *watch = {};
    if (frame_rate >= lowest_frame_rate) return;

    Settings& lowered = settings.edit();
    --lowered.quality;
    // Catches a stored number above the presets: 7 drops to 6 and then lands on medium.
    if (lowered.quality > quality_high) lowered.quality = quality_medium;
    save_settings(lowered);
    logger.info("frame rate {}: graphics down to {}", frame_rate, quality_word(lowered.quality));
    if (feed) {
        const std::string name = translate(quality_label_key(lowered.quality));
        race::feed_push(feed->edit(), translate("set-quality-lowered", {{"name", name}}), true);
    }
}

} // namespace halvoria
