// The graphics quality: the renderer follows the preset, the graphics card picks the first one, and a race that runs
// too slowly lowers it.
#pragma once

#include "base/feed.hpp"
#include "base/prelude.hpp"
#include "base/race_clock.hpp"
#include "base/settings.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-engine/window/window.hpp"

#include <cstdint>
#include <optional>

namespace halvoria {

/// Texels; none at high quality.
std::optional<std::uint32_t> texture_size_limit(std::uint8_t quality, bool little_memory);

/// What the slow-race watch has measured so far.
struct FrameRateWatch {
    float seconds = 0.0f;
    std::uint32_t frames = 0;
};

// Systems

void apply_quality(const Settings& settings, Query<Mut<DirectionalLight>> lights, Query<Mut<Camera>> cameras);

/// Once per settings file: high on a graphics card of its own, else low.
void choose_first_quality(Mut<Settings> settings, const AdapterInfo* adapter);

/// Steps the quality down after 10 s below 35 frames a second, unless the player picked it.
void lower_quality_when_slow(Mut<Settings> settings, const race::RaceClock& clock, const RealClock& real_time,
                             const Window& window, std::optional<Mut<race::Feed>> feed, Local<FrameRateWatch> watch);

} // namespace halvoria
