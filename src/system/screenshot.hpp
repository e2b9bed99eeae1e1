#pragma once

#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "base/shot_target.hpp"
#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/image.hpp"

#include "base/racer.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/screenshot.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Pictures for scripts: a hidden or sized run draws into an image, and one screenshot is saved in a chosen phase.
namespace halvoria {

/// Seconds that the wanted phase must last before the shot, unless `HALVORIA_SHOT_AT` says otherwise.
inline constexpr float default_shot_delay = 5.0f;
/// Seconds between the shot and the end of the run, for the picture to be drawn and written.
inline constexpr float shot_exit_margin = 1.5f;
/// Seconds after the shot's request within which the picture must have reached its file.
inline constexpr float shot_write_timeout = 60.0f;
/// The picture of a hidden run whose size is not given.
inline constexpr UVec2 hidden_shot_size{1600, 900};

/// Two positive whole numbers at the start of `HALVORIA_SHOT_SIZE`, separated by white space.
std::optional<UVec2> shot_size_of(std::string_view text);

/// Each word that reads as a number, in order; the others are skipped.
std::vector<float> parse_floats(std::string_view text);

/// System, once after start-up: under `HALVORIA_HIDDEN` or `HALVORIA_SHOT_SIZE`, has the cameras draw into a picture.
void prepare_shot_target(Assets<Image>& images, Query<Camera, WithAny<render::OrbitCamera, DefaultUiCamera>> cameras,
                         Commands commands);

/// How far the picture of a screenshot run has got.
enum class ShotStage : std::uint8_t { Asked, Arrived, Saved, Failed };

/// How a screenshot run has come along.
struct ShotProgress {
    /// Real seconds at which the wanted phase was first seen.
    std::optional<float> first_seen;
    std::optional<Entity> request;
    /// Seconds at which the request went out.
    float requested_at = 0.0f;
    /// Moved on by the picture's observer and then by the file writer, which runs on a loading thread.
    std::shared_ptr<std::atomic<ShotStage>> stage = std::make_shared<std::atomic<ShotStage>>(ShotStage::Asked);
};

/// System: under `HALVORIA_SHOT`, saves one picture once `HALVORIA_SHOT_PHASE` has lasted `HALVORIA_SHOT_AT` seconds,
/// and ends the run when it is written, with a failure status if it could not be.
void take_shot(const RealClock& clock, const State<Phase>& phase, const ShotTarget* target, const RunMode* run_mode,
               Query<Entity, With<Screenshot>> requests, Commands commands, Local<ShotProgress> progress);

/// System: under `HALVORIA_SHOT_CAM` (yaw and pitch in degrees, distance, separated by blanks), holds the cameras at
/// that view behind the player's racer during a race. Another value is warned of once.
void aim_shot_camera(const State<Phase>& phase, Query<const Transform, const race::Racer> racers,
                     Query<render::OrbitCamera> cameras, Local<std::string> refused);

} // namespace halvoria
