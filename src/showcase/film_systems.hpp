// The systems of the title clips' filming, for the plugin and for tests.
#pragma once

#include "race/racer.hpp"
#include "shell/phase.hpp"
#include "shell/prelude.hpp"
#include "showcase/title_clips.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

namespace veldra {
struct AdapterInfo;
}
namespace veldra::render {
struct Install;
} // namespace veldra::render

namespace halvoria {

struct ShotTarget;

/// System, at start-up: the placeholder poster, the capture target and the empty `TitleClips`.
void create_title_clips(Assets<Image>& images, const AdapterInfo* adapter, Commands commands);

/// System: the title's interface draws over black; every other screen draws over the world.
void ui_camera_clear(const State<Phase>& phase, Query<Mut<Camera>, With<DefaultUiCamera>> cameras);

/// System: reads the clips from the cache once, films the missing ones one take at a time, and writes them back.
void film_title_clips(const render::Install* install, Mut<TitleClips> clips, Mut<Assets<Image>> images,
                      const ShotTarget* shot, Mut<race::Aggression> aggression,
                      Query<Mut<Camera>, With<render::OrbitCamera>> cameras);

} // namespace halvoria
