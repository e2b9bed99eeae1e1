// The title menu's own music, which takes over from the sounds of the site's zone.
#pragma once

#include "ui/marks.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-render/audio/play_sound.hpp"
#include "veldra-render/audio/zone_audio.hpp"

#include <cstdint>

namespace halvoria::menu {

/// The music file of the title menu, and where in it the menu begins.
inline constexpr std::uint32_t menu_music_file = 229834;
/// Seconds; the file opens with a long quiet intro.
inline constexpr float menu_music_start = 9.8f;

/// The request that plays the menu's music, looped, on the music volume. The loading screen starts the same one.
render::PlaySound menu_music_request();

/// On entering the title: the zone stops sounding, and the menu's music starts unless it plays already. Only the
/// zone's component goes: its entity, the game camera, stays.
void start_menu_music(Query<Entity, With<render::ZoneAudio>> zone_sounds, Query<Entity, With<MenuMusic>> music,
                      Commands commands);

} // namespace halvoria::menu
