#pragma once

#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "ui/marks.hpp"
#include "veldra-engine/audio/audio.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/audio/zone_audio.hpp"

namespace halvoria {

/// Volume per second by which the menu's music fades out once a race or the editor begins.
inline constexpr float menu_music_fade_rate = 0.4f;
/// Quieter than this, the music is gone.
inline constexpr float silent_volume = 0.01f;

/// System: outside the menus, the menu's music fades out and the zone's sounds follow the camera.
void fade_menu_music(const State<Phase>& phase, const RealClock& clock,
                     Query<Entity, With<render::OrbitCamera>, Without<render::ZoneAudio>> cameras,
                     Query<Entity, const Children*, With<MenuMusic>> music, Query<AudioPlayer> players,
                     Commands commands);

} // namespace halvoria
