#include "race/racer.hpp"
#include "showcase/clip_file.hpp"
#include "showcase/film_systems.hpp"
#include "system/screenshot.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/models/install.hpp"

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::film"};

bool filming_off() {
    return env_is_set("HALVORIA_NO_FILM");
}

/// Reads every clip that the cache holds, once.
void consult_cache(const render::Install& install, TitleClips& clips, Mut<Assets<Image>>& images) {
    clips.cache_consulted = true;
    const auto folder = clip_cache_dir(&install);
    if (!folder) return;
    for (std::size_t slot = 0; slot < clips.slots.size(); ++slot) {
        const auto file = read_file(*folder / clip_file_name(slot));
        if (!file) continue;
        if (auto frames = read_clip(*file)) load_clip_slot(clips, slot, std::move(*frames), images.edit());
    }
    clips.done = clips.all_filled() || filming_off();
    if (clips.done) logger.info("title clips from {}", path_text(*folder));
}

/// Writes the filmed clips into the cache; a failure costs only the next start's time.
void keep_clips(const render::Install& install, const TitleClips& clips) {
    const auto folder = clip_cache_dir(&install);
    if (!folder) return;
    (void)create_folders(*folder);
    for (std::size_t slot = 0; slot < clips.slots.size(); ++slot)
        if (auto written = replace_file(*folder / clip_file_name(slot), write_clip(clips.slots[slot])); !written)
            logger.warn("title clip not kept: {}", written.error().message());
}

void give_cameras_back(const Handle<Image>& capture_target, const ShotTarget* shot,
                       Query<Mut<Camera>, With<render::OrbitCamera>>& cameras) {
    for (auto [camera] : cameras)
        if (camera->target == capture_target) camera.edit().target = shot ? shot->image : Handle<Image>{};
}

} // namespace

void film_title_clips(const render::Install* install, Mut<TitleClips> clips, Mut<Assets<Image>> images,
                      const ShotTarget* shot, Mut<race::Aggression> aggression,
                      Query<Mut<Camera>, With<render::OrbitCamera>> cameras) {
    if (!install) return;
    if (!clips->cache_consulted && !env_is_set("HALVORIA_FILM_STILLS")) consult_cache(*install, clips.edit(), images);
    if (clips->all_filled() || filming_off()) {
        give_cameras_back(clips->capture_target, shot, cameras);
        if (!clips->done && clips->all_filled()) {
            clips.edit().done = true;
            keep_clips(*install, *clips);
        }
        if (aggression->value != 1.0f) aggression.edit().value = 1.0f;
        return;
    }
}

} // namespace halvoria
