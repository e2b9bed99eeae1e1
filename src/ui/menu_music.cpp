/*
 * Once the phase is neither Loading nor Title, lowers the menu music a little each frame, despawns
 * it when no player is heard any more, and gives orbit cameras their zone audio.
 */
#include "ui/menu_music.hpp"

namespace halvoria {
namespace {

/// Turns the players among `children` down, and says whether any is still heard.
bool turn_down(const Children& children, const Query<AudioPlayer>& players, float step) {
    bool heard = false;
    for (const Entity child : children) {
        AudioPlayer* player = players.get(child);
        // A player whose next step would reach silence keeps its volume and no longer counts as
        // heard.
        if (!player || player->volume - step <= silent_volume) continue;
        player->volume -= step;
        heard = true;
    }
    return heard;
}

} // namespace

void fade_menu_music(const State<Phase>& phase, const RealClock& clock,
                     Query<Entity, With<render::OrbitCamera>, Without<render::ZoneAudio>> cameras,
                     Query<Entity, const Children*, With<MenuMusic>> music, Query<AudioPlayer> players,
                     Commands commands) {
    if (phase == Phase::Loading || phase == Phase::Title) return;
    // The query leaves out cameras that already have ZoneAudio, so each gets it once.
    for (auto [camera] : cameras)
        commands.entity(camera).insert(render::ZoneAudio{});
    const float step = menu_music_fade_rate * clock.delta();
    for (auto [entity, children] : music) {
        // Music without children has nothing to fade and goes at once.
        if (!children || !turn_down(*children, players, step)) commands.despawn(entity);
    }
}

} // namespace halvoria
