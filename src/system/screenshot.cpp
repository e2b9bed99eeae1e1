#include "system/screenshot.hpp"

#include "base/racer.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/screenshot.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

#include <cmath>
#include <utility>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::dev"};

constexpr float radians_per_degree = 0.017453292f;

/// The phase to shoot in, by its name.
std::string wanted_phase() {
    const auto named = env_text("HALVORIA_SHOT_PHASE");
    return named && is_utf8(*named) ? *named : "Racing";
}

float shot_delay() {
    const auto seconds = env_number<float>("HALVORIA_SHOT_AT");
    // "nan" reads as a float, but a delay of it would neither shoot nor end the run.
    return seconds && !std::isnan(*seconds) ? *seconds : default_shot_delay;
}

Screenshot shot_request(const ShotTarget* target) {
    return target ? Screenshot::of(target->image) : Screenshot::of_window();
}

/// The turn about the vertical axis, of a rotation taken apart as yaw, then pitch, then roll.
float heading_of(Quat rotation) {
    const Quat& q = rotation;
    return std::atan2(2 * (q.x * q.z + q.w * q.y), q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z);
}

bool is_settled(ShotStage stage) {
    return stage == ShotStage::Saved || stage == ShotStage::Failed;
}

/// Ends the run once the picture is written or has failed, or once it is clear that it never comes.
void finish_shot(const ShotProgress& progress, float now, Commands& commands) {
    const ShotStage stage = *progress.stage;
    if (!is_settled(stage)) {
        if (now - progress.requested_at <= shot_write_timeout) return;
        logger.error("the screenshot did not arrive within {} s", shot_write_timeout);
    }
    commands.send(AppExit{stage == ShotStage::Saved ? 0 : 1});
}

} // namespace

std::optional<UVec2> shot_size_of(std::string_view text) {
    const auto words = split_white_space(text);
    if (words.size() < 2) return std::nullopt;
    const auto width = parse_number<std::uint32_t>(words[0]);
    const auto height = parse_number<std::uint32_t>(words[1]);
    // A picture without pixels has nothing to draw into.
    if (!width || !height || *width == 0 || *height == 0) return std::nullopt;
    return UVec2(*width, *height);
}

std::vector<float> parse_floats(std::string_view text) {
    std::vector<float> numbers;
    for (const std::string_view word : split_white_space(text)) {
        if (const auto number = parse_number<float>(word)) numbers.push_back(*number);
    }
    return numbers;
}

void prepare_shot_target(Assets<Image>& images, Query<Camera, WithAny<render::OrbitCamera, DefaultUiCamera>> cameras,
                         Commands commands) {
    const auto text = env_text("HALVORIA_SHOT_SIZE");
    const auto size = text && is_utf8(*text) ? shot_size_of(*text) : std::nullopt;
    if (!size && !env_is_set("HALVORIA_HIDDEN")) return;

    const UVec2 picture = size.value_or(hidden_shot_size);
    const Handle<Image> image = images.add(Image::render_target(picture.x, picture.y));
    for (auto [camera] : cameras)
        camera.target = image;
    commands.insert_resource(ShotTarget{image});
}

void take_shot(const RealClock& clock, const State<Phase>& phase, const ShotTarget* target, const RunMode* run_mode,
               Query<Entity, With<Screenshot>> requests, Commands commands, Local<ShotProgress> progress) {
    const auto path = env_text("HALVORIA_SHOT");
    // Once asked for, the picture ends the run even where the phase it was taken in has ended meanwhile.
    if (!path || (!progress->request && enum_name(phase.get()) != wanted_phase())) return;

    const auto now = static_cast<float>(clock.elapsed());
    if (!progress->first_seen) progress->first_seen = now;
    const float delay = shot_delay();
    const float lasted = now - *progress->first_seen;

    if (!progress->request) {
        if (lasted <= delay) return;
        const std::shared_ptr<std::atomic<ShotStage>> stage = progress->stage;
        auto request = commands.spawn(shot_request(target));
        request.observe([stage](On<ScreenshotCaptured>) {
            // The writer may have been quicker.
            ShotStage asked = ShotStage::Asked;
            stage->compare_exchange_strong(asked, ShotStage::Arrived);
        });
        // Off the main thread, so that the race on screen does not stand still while the picture is encoded.
        request.observe(save_to_file_unwaited(
            path_from_text(*path), [stage](bool written) { *stage = written ? ShotStage::Saved : ShotStage::Failed; }));
        progress->request = request.id();
        progress->requested_at = now;
        return;
    }
    // A request that went without a picture, because nothing is drawn, is a failed shot.
    if (*progress->stage == ShotStage::Asked && !requests.contains(*progress->request)) {
        logger.error("the screenshot got no picture: {}", run_mode && run_mode->draw == DrawMode::Off
                                                              ? "nothing is drawn under VELDRA_DRAW=off"
                                                              : "nothing was drawn for it");
        *progress->stage = ShotStage::Failed;
    }
    if (lasted > delay + shot_exit_margin) finish_shot(*progress, now, commands);
}

void aim_shot_camera(const State<Phase>& phase, Query<const Transform, const race::Racer> racers,
                     Query<render::OrbitCamera> cameras, Local<std::string> refused) {
    const auto text = env_text("HALVORIA_SHOT_CAM");
    if (!text || !is_utf8(*text) || phase != Phase::Racing) return;
    const std::vector<float> view = parse_floats(*text);
    if (view.size() != 3) {
        if (std::exchange(*refused, *text) != *text)
            logger.warn("HALVORIA_SHOT_CAM \"{}\" is left unused: it takes three numbers separated by blanks, yaw and "
                        "pitch in degrees and the distance",
                        *text);
        return;
    }

    const Transform* player = nullptr;
    for (auto [place, racer] : racers.in_spawn_order()) {
        if (racer.is_player) {
            player = &place;
            break;
        }
    }
    if (!player) return;
    const float heading = heading_of(player->rotation);
    for (auto [camera] : cameras) {
        camera.yaw = view[0] * radians_per_degree + heading;
        camera.pitch = view[1] * radians_per_degree;
        camera.distance = view[2];
    }
}

} // namespace halvoria
