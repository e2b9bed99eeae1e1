/*
 * Wires the race into the app: it inserts the resources its systems share, then hangs ordered
 * chains on the phases Countdown, Racing and Results. Control passes from chain to chain with the
 * phase, and data through the resources and the racers' components.
 */
#include "race/race_plugin.hpp"

#include "base/editor_run.hpp"
#include "base/pause_menu.hpp"
#include "base/sets.hpp"
#include "combat/name_tags.hpp"
#include "combat/race_systems.hpp"
#include "combat/targeting.hpp"
#include "race/ghost.hpp"
#include "race/ghost_run.hpp"
#include "race/race_systems.hpp"

namespace halvoria::race {
namespace {

/// The last race's name tags and ghosts go when the next one begins, and when its results are shown.
Systems clear_race_entities() {
    return chain(despawn_all<combat::RacerTag>, despawn_all<Ghost>);
}

} // namespace

void RacePlugin::build(App& app) {
    app.insert_resource(RaceClock{})
        .insert_resource(RaceStats{})
        .insert_resource(Racers{})
        .insert_resource(Feed{})
        .insert_resource(FallStats{})
        .insert_resource(Recording{})
        .insert_resource(PauseMenu{})
        .insert_resource(Aggression{})
        .insert_resource(RaceRules{});
    app.init_resource<editor::EditorRun>();

    // Clearing comes first, so that the new ghosts do not go with the old. start_racers precedes
    // place_at_start_node, which reads the rules it writes, and spawn_group_racers, which extends
    // its list.
    app.add(OnEnter(Phase::Countdown),
            chain(clear_race_entities(), start_racers, place_at_start_node, spawn_ghosts, reset_recording,
                  prepare_audience, spawn_group_racers, prepare_behind_curtain, spawn_prepared_effects)
                .in_set(RaceSet::Start));
    app.add(OnExit(Phase::Countdown), group(stop_preparing, despawn_all<PreparedEffect>));
    app.add(Update, chain(follow_player_camera, countdown_to_racing, let_prepared_effects_go, join_record_ghost,
                          place_ghost_tags)
                        .in_set(RaceSet::Countdown)
                        .run_if(in_state(Phase::Countdown)));
    // The outer chain runs Act wholly before Judge, so splits and samples see the frame's movement
    // done; the run condition covers both.
    app.add(Update,
            chain(chain(toggle_pause, pause_actions, tick_buffs, combat::pick_target, combat::player_casts,
                        player_emotes, move_racers, combat::cast_abilities, combat::pull_hooks, combat::fly_bolts,
                        combat::polymorph_racers, play_land_visuals, take_shortcuts, combat::trap_strikes,
                        combat::bounce_pads, mount_zones, follow_mounts, race_feed_and_finish, spectate_next)
                      .in_set(RaceSet::Act),
                  chain(race_splits, record_sample, move_ghosts, place_ghost_tags, log_racer_lines, log_fall_stats)
                      .in_set(RaceSet::Judge))
                .run_if(in_state(Phase::Racing)));
    // Clearing is last, so that save_ghost and the others run while the ghosts still stand.
    app.add(OnEnter(Phase::Results),
            chain(race_end, save_ghost, report_group_result, results_camera, halt_racers, clear_race_entities())
                .in_set(RaceSet::End));
    app.add(Update, group(catch_falls_after_race).run_if(in_state(Phase::Results)));
}

// Follows the order of the Act chain without pausing, the player's casts and emotes,
// race_feed_and_finish and spectating. A reordering there does not carry over to this list.
Systems bot_race_systems() {
    return chain(tick_buffs, move_racers, combat::cast_abilities, combat::pull_hooks, combat::fly_bolts,
                 combat::polymorph_racers, play_land_visuals, take_shortcuts, combat::trap_strikes, combat::bounce_pads,
                 mount_zones, follow_mounts);
}

} // namespace halvoria::race
