#include "showcase/clip_frames.hpp"
#include "showcase/scene_panel.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-engine/render/image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace halvoria {
namespace {

/// While a mode's clip is still being filmed, the menu shows the film as it is recorded.
Handle<Image> shown_image(const TitleClips& clips, std::optional<std::size_t> slot) {
    if (slot && clips.slots[*slot].empty() && clips.take && clips.take->slot == *slot) return clips.capture_target;
    return clips.poster;
}

/// Decoding clip frames, fifteen a second, took about a twelfth of the main thread's time in the title menu; so the
/// frames that are likely to come next are decoded on tasks while this one shows. A frame whose turn comes before its
/// task is done, or that was not foreseen, is decoded at once, so that the picture always shows the frame that the
/// playback clock says.
std::optional<RgbaImage> decoded_frame(ClipDecoding& decoding, const Bytes& frame) {
    const auto found = std::ranges::find(decoding.ahead, frame, &ClipDecoding::Ahead::frame);
    if (found != decoding.ahead.end()) {
        if (auto done = found->decoding.poll()) return std::move(*done);
    }
    return decode_clip_frame(frame);
}

/// Frames decoded ahead at most: on a slow machine, frames of the game that take longer than a clip frame skip some.
constexpr std::size_t most_frames_ahead = 4;

/// The frames that the next run may show if it comes up to twice as long after this one as this one did after the
/// last: the one after this at least.
std::vector<std::size_t> frames_ahead(float playback, float step, std::size_t frame, std::size_t count) {
    const std::size_t first = (frame + 1) % count;
    const std::size_t last = clip_frame_at(playback + 2.0f * step, count);
    std::vector<std::size_t> ahead{first};
    if (last == frame) return ahead;
    for (std::size_t next = first; next != last && ahead.size() < most_frames_ahead && ahead.size() < count;) {
        next = (next + 1) % count;
        ahead.push_back(next);
    }
    return ahead;
}

void decode_ahead(ClipDecoding& decoding, const std::vector<Bytes>& frames, const std::vector<std::size_t>& wanted) {
    std::vector<ClipDecoding::Ahead> kept;
    for (const std::size_t index : wanted) {
        const Bytes& frame = frames[index];
        const auto found = std::ranges::find(decoding.ahead, frame, &ClipDecoding::Ahead::frame);
        if (found != decoding.ahead.end()) {
            kept.push_back(std::move(*found));
        } else {
            kept.push_back({frame, spawn_task([frame] { return decode_clip_frame(frame); })});
        }
    }
    decoding.ahead = std::move(kept);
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
                        Mut<Assets<Image>> images, Query<Mut<ImageNode>, With<ScenePicture>> pictures,
                        Local<ClipDecoding> decoding) {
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
    const bool unchanged = same_slot && was.frame == frame;
    std::optional<RgbaImage> decoded;
    if (!unchanged) {
        edited.display = {.shown = true, .slot = *slot, .frame = frame, .clock = playback};
        decoded = decoded_frame(*decoding, frames[frame]);
    }
    decode_ahead(*decoding, frames, frames_ahead(playback, clock.delta(), frame, frames.size()));
    if (!decoded || decoded->width != clip_frame_size.x || decoded->height != clip_frame_size.y) return;
    if (Image* poster = images.edit().edit(edited.poster))
        *poster = Image::rgba8(decoded->width, decoded->height, std::move(decoded->pixels));
}

} // namespace halvoria
