/*
 * Creates the images that the title clips start with and keeps the interface camera's clear colour
 * in step with the phase. create_title_clips inserts the TitleClips resource, so it must run
 * before systems that need it.
 */
#include "showcase/clip_frames.hpp"
#include "showcase/film_systems.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/status.hpp"

namespace halvoria {
namespace {

/// What the menu shows of a clip until one is there.
constexpr Color placeholder_poster = Color::srgb8(14, 12, 22);

} // namespace

void create_title_clips(Assets<Image>& images, const AdapterInfo* adapter, Commands commands) {
    // Without an adapter the constant max_image_side sets the limit, so a capture target is still
    // made.
    const UVec2 capture = film_capture_size(adapter ? adapter->max_image_side : max_image_side);
    TitleClips clips;
    clips.poster = images.add(Image::filled(clip_frame_size.x, clip_frame_size.y, placeholder_poster));
    Image target = Image::render_target(capture.x, capture.y);
    target.pipelines_go_with_it = true;
    clips.capture_target = images.add(std::move(target));
    commands.insert_resource(std::move(clips));
}

void ui_camera_clear(const State<Phase>& phase, Query<Mut<Camera>, With<DefaultUiCamera>> cameras) {
    const std::optional<Color> wanted =
        phase == Phase::Title ? std::optional(Color::linear(0.0f, 0.0f, 0.0f, 1.0f)) : std::nullopt;
    // The comparison comes first, so a camera that already has the wanted colour is not edited
    // again on each update.
    for (auto [camera] : cameras)
        if (camera->clear_color != wanted) camera.edit().clear_color = wanted;
}

} // namespace halvoria
