// The scene panel beside the mode cards and on the setup page: the chosen mode's title clip in a loop, its title,
// a caption, and for Solo a staged race against the player's own best time.
#pragma once

#include "base/prelude.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/title_clips.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/text.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace halvoria {

/// Component: the image node that plays the chosen mode's clip.
struct ScenePicture {};
/// Component: the panel's title text.
struct SceneTitle {};
/// Component: the panel's caption text.
struct SceneCaption {};
/// Component: the two race-clock lines of Solo, the player's first and the ghost's second.
struct SceneTimes {};

/// Clips play at this many frames a second, the rate at which they were filmed.
inline constexpr float clip_frames_per_second = 15.0f;
/// Seconds on the staged player's clock when the clip starts.
inline constexpr float scene_player_start_time = 96.0f;
/// Seconds on the ghost's clock for a player who has no best time yet.
inline constexpr float scene_ghost_default_time = 287.4f;
/// Pixels under a clock line that shows a time. Empty lines take none, so the other modes' panels end at the caption.
inline constexpr float scene_time_room = 10.0f;

/// Spawns the panel's nodes under `parent`, all texts empty; the systems below fill them.
void spawn_hero_stage(Commands commands, Entity parent, const TitleClips* clips);

/// The clip slot of a mode, none for the weekly tower, which has no clip.
std::optional<std::size_t> clip_slot_of(Mode mode);

/// The frame of a clip of `count` frames that `clock` seconds of playback show; it loops.
std::size_t clip_frame_at(float clock, std::size_t count);

/// What `play_scene_picture` keeps from frame to frame: the frames that are likely to come next, decoding on tasks.
struct ClipDecoding {
    struct Ahead {
        Bytes frame;
        Task<std::optional<RgbaImage>> decoding;
    };
    std::vector<Ahead> ahead;
};

/// System: puts the chosen mode's clip frame, or the live take of that mode, into every scene picture.
void play_scene_picture(const GameClock& clock, const RaceChoice& choice, Mut<TitleClips> clips,
                        Mut<Assets<Image>> images, Query<Mut<ImageNode>, With<ScenePicture>> pictures,
                        Local<ClipDecoding> decoding);

/// System: writes the panel's title, caption and Solo's two clock lines for the chosen mode.
void write_scene_texts(const RaceChoice& choice, const TitleClips& clips, const profile::Profile& profile,
                       Query<Mut<Text>, With<SceneTitle>> titles, Query<Mut<Text>, With<SceneCaption>> captions,
                       Query<Mut<Text>, Mut<Style>, With<SceneTimes>> times);

} // namespace halvoria
