#include "showcase/clip_frames.hpp"
#include "showcase/scene_panel.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-engine/render/image.hpp"

#include <cmath>

namespace halvoria {
namespace {

/// While a mode's clip is still being filmed, the menu shows the film as it is recorded.
Handle<Image> shown_image(const TitleClips& clips, std::optional<std::size_t> slot) {
    if (slot && clips.slots[*slot].empty() && clips.take && clips.take->slot == *slot) return clips.capture_target;
    return clips.poster;
}

} // namespace

std::optional<std::size_t> clip_slot_of(Mode mode) {
    switch (mode) {
    case Mode::Wettkampf: return 0;
    case Mode::Endlos: return 1;
    case Mode::Solo: return 2;
    case Mode::Wochenturm: return std::nullopt;
    }
    return std::nullopt;
}

std::size_t clip_frame_at(float clock, std::size_t count) {
    if (count == 0) return 0;
    return std::size_t(veldra::saturate_cast<std::uint64_t>(std::floor(clock * clip_frames_per_second)) % count);
}

void play_scene_picture(const GameClock& clock, const RaceChoice& choice, Mut<TitleClips> clips,
                        Mut<Assets<Image>> images, Query<Mut<ImageNode>, With<ScenePicture>> pictures) {
    const std::optional<std::size_t> slot = clip_slot_of(choice.mode);
    const Handle<Image> image = shown_image(*clips, slot);
    for (auto [node] : pictures)
        if (node->image != image) node.edit().image = image;

    if (!slot) return;
    const std::vector<Bytes>& frames = clips->slots[*slot];
    if (frames.empty()) return;

    const TitleClips::Display& was = clips->display;
    const bool same_slot = was.shown && was.slot == *slot;
    const float playback = same_slot ? was.clock + clock.delta() : 0.0f;
    const std::size_t frame = clip_frame_at(playback, frames.size());
    TitleClips& edited = clips.edit();
    edited.display.clock = playback;
    if (same_slot && was.frame == frame) return;
    edited.display = {.shown = true, .slot = *slot, .frame = frame, .clock = playback};

    std::optional<RgbaImage> decoded = decode_clip_frame(frames[frame]);
    if (!decoded || decoded->width != clip_frame_size.x || decoded->height != clip_frame_size.y) return;
    if (Image* poster = images.edit().edit(edited.poster))
        *poster = Image::rgba8(decoded->width, decoded->height, std::move(decoded->pixels));
}

} // namespace halvoria
