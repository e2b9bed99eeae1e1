/*
 * Silences the zone and requests the menu's looped, non-spatial music, with the `MenuMusic` mark
 * as the sign that it is already there.
 */
#include "ui/title_music.hpp"

namespace halvoria::menu {

render::PlaySound menu_music_request() {
    return {.file = menu_music_file,
            .start = menu_music_start,
            .spatial = false,
            .looping = true,
            .category = render::SoundCategory::Music};
}

void start_menu_music(Query<Entity, With<render::ZoneAudio>> zone_sounds, Query<Entity, With<MenuMusic>> music,
                      Commands commands) {
    for (auto [entity] : zone_sounds)
        commands.entity(entity).remove<render::ZoneAudio>();
    // The mark is spawned together with the request, so a later call finds it and starts no second
    // copy.
    if (music.empty()) commands.spawn(MenuMusic{}, menu_music_request());
}

} // namespace halvoria::menu
