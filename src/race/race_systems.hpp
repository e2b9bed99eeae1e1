#pragma once

#include "base/action.hpp"
#include "base/built_from.hpp"
#include "base/editor_run.hpp"
#include "base/feed.hpp"
#include "base/net_race.hpp"
#include "base/pause_menu.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/race_rules.hpp"
#include "base/race_stats.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "base/streamer.hpp"
#include "combat/ability.hpp"
#include "combat/loadout.hpp"
#include "course/course.hpp"
#include "race/race_result.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/units/mount.hpp"
#include "veldra-render/actors/units/player_control.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/effects/spell_effect.hpp"
#include "veldra-render/models/model_request.hpp"

#include <map>
#include <span>
#include <string_view>

namespace veldra {
struct RenderStats;
}
namespace veldra::render {
struct Install;
}
namespace halvoria::online {
struct Online;
}
namespace halvoria {
struct NetLog;
}
namespace halvoria::combat {
struct Spells;
struct TrapTime;
struct Crumbles;
} // namespace halvoria::combat
namespace halvoria::profile {
struct Profile;
}

// The race's systems, for `RacePlugin`, the films and the tests. Each reads like the rule it carries out.
namespace halvoria::race {

/// System parameter: what a race is set up from.
struct RaceSetup {
    const RaceChoice& choice;
    const Settings& settings;
    const profile::Profile& profile;
    const online::NetRace* group;
    const render::Install* install;
    const RealClock& clock;
    /// What the course was built from.
    const course::BuiltFrom* built;

    using Params = SystemParams<const RaceChoice&, const Settings&, const profile::Profile&, const online::NetRace*,
                                const render::Install*, const RealClock&, const course::BuiltFrom*>;
};

// The start

/// Seconds of a race's time limit.
float choice_limit(Mode mode, float minutes);
/// This game's player among the members of a group race.
std::size_t group_position(const online::NetRace& group);

void start_racers(Commands commands, RaceSetup setup, const course::Course& course,
                  const combat::AbilityList* abilities, Racers& racers, RaceClock& clock, RaceStats& stats, Feed& feed,
                  RaceRules& rules, Aggression& aggression);
void place_at_start_node(Query<Racer, Transform, render::Unit, With<PlayerRacer>> players, const RaceRules& rules,
                         const course::Course* course);
void spawn_group_racers(Commands commands, online::NetRace* group, const course::Course& course,
                        const render::Install* install, Racers& racers);
void prepare_audience(Streamer* streamer, const online::NetRace* group, ChatBoost* boost, TrapRush* rush,
                      Query<Mut<Racer>, Without<PlayerRacer>> bots);

void follow_player_camera(Query<Entity, const Transform, Added<PlayerRacer>> players,
                          Query<render::OrbitCamera> cameras, const course::Course* course);
/// Behind the start curtain the race's cameras get ready what they will show, and the countdown waits for that.
void prepare_behind_curtain(Commands commands, Query<Entity, With<render::OrbitCamera>> cameras);

/// Component of a model that stands out of sight behind the start curtain, and goes when the curtain lifts: the
/// renderer prepares its pipelines and first draws there, so that no cast of the race waits for them.
struct PreparedEffect {};

/// Spawns, out of sight, each model that the racers' abilities can show.
void spawn_prepared_effects(Commands commands, const Racers& racers, Query<const combat::Loadout> loadouts,
                            const combat::AbilityList* abilities, const render::Install* install, const RunMode& run);
/// Whether every prepared effect has its model, or has failed to get one.
bool prepared_effects_loaded(
    const Query<Has<render::ModelSpawned>, Has<render::ModelFailed>, With<PreparedEffect>>& effects);
void let_prepared_effects_go(Commands commands, Query<Entity, With<PreparedEffect>> effects, const RaceClock& clock);
void stop_preparing(Commands commands, Query<Entity, With<render::OrbitCamera>> cameras);
void countdown_to_racing(Commands commands, RaceClock& clock, const Racers& racers,
                         Query<Has<render::ModelSpawned>, Has<render::ModelFailed>> models,
                         Query<Has<render::ModelSpawned>, Has<render::ModelFailed>, With<PreparedEffect>> effects,
                         Query<Entity, With<PlayerRacer>> players, const RenderStats* render_stats,
                         const online::Online* online, const online::NetRace* group, const GameClock& time,
                         NextState<Phase>& next);

// The race

void toggle_pause(Commands commands, const Keyboard& keyboard, Query<const Gamepad> pads, PauseMenu& menu,
                  GameClock& clock, const online::NetRace* group,
                  Query<Entity, render::Unit, Has<render::PlayerControl>, Has<HeldControl>, With<PlayerRacer>> players);
void pause_actions(Commands commands, UiActions& actions, PauseMenu& menu, GameClock& clock,
                   Query<Entity, With<HeldControl>> held, NextState<Phase>& next, const editor::EditorRun& run);
void player_emotes(const Keyboard& keyboard, Query<const Gamepad> pads, Query<render::Unit, With<PlayerRacer>> players);
/// After the summit, shows the next racer.
void spectate_next(const Keyboard& keyboard, Query<const Gamepad> pads, const RaceClock& clock, const Racers& racers,
                   Query<render::OrbitCamera> cameras, Local<std::size_t> index);
void results_camera(Query<render::OrbitCamera> cameras);
/// At the race's end every racer of this game stops where it is; another player's racer is placed by the group race's
/// messages, never by its steering.
void halt_racers(Query<render::Unit, With<Racer>, Without<online::RemoteRacer>> racers);

void tick_buffs(Query<combat::Cooldowns, combat::Buffs, render::Unit, Has<render::Mount>> racers, const GameClock& time,
                const ChatBoost* boost);

/// Plays an ability's landing visual where the racer comes down.
void play_land_visuals(Commands commands, Query<Entity, combat::LandVisual, const render::Unit> racers,
                       const combat::Spells* spells, NetLog* net, const GameClock& time);

void move_racers(Query<Entity, Bot, const Racer, const combat::Loadout, const combat::Cooldowns, const combat::Buffs,
                       render::Unit, Transform, combat::Intent>
                     bots,
                 Query<Entity, const Racer, const Transform, Without<Bot>> others, const course::Course& course,
                 const combat::AbilityList* abilities, const Aggression& aggression, const RaceClock& clock,
                 const GameClock& time, const combat::TrapTime* trap_time, const combat::Crumbles* crumbles);

/// What the route progress remembers of a racer between frames.
struct ProgressMemory {
    std::size_t seen_node = 0;
    std::uint32_t seen_falls = 0;
    /// Seconds without progress.
    float stall = 0.0f;
};

/// Stops a racer on the spot, `point` being the route point to stand on.
void put_back(Transform& transform, render::Unit& unit, Vec3 point);

void take_shortcuts(Query<Entity, Racer, render::Unit, Transform, Has<Bot>, Without<online::RemoteRacer>> racers,
                    const course::Course& course, const RaceClock& clock, const GameClock& time, FallStats& fall_stats,
                    Mut<Feed> feed, Local<std::map<Entity, ProgressMemory>> memory);

/// On the results, a racer of this game that was in the air as the race ended and comes down in the water, too deep
/// or off the course is put back where the race would have put it; the race is written down, so nothing is counted.
void catch_falls_after_race(Query<Racer, render::Unit, Transform, Without<online::RemoteRacer>> racers,
                            const course::Course& course);

void mount_zones(Query<Mut<Racer>, Without<online::RemoteRacer>> racers, const course::Course* course);
void follow_mounts(Commands commands, Query<Entity, const Racer, const render::Mount*> racers);

/// What the feed has told of each racer.
struct FeedMemory {
    struct Seen {
        std::uint32_t falls = 0;
        bool summit = false;
    };
    std::map<Entity, Seen> seen;
    std::uint32_t summits = 0;
};

void race_feed_and_finish(Commands commands, RaceClock& clock, Mut<Feed> feed,
                          Query<Entity, const Racer, render::Unit, Has<online::Left>> racers, const GameClock& time,
                          const Keyboard& keyboard, Query<const Gamepad> pads, NextState<Phase>& next,
                          Local<FeedMemory> memory);

/// "  (+1.2 s)", or empty without a best split.
std::string split_delta(float elapsed, std::optional<float> best);

void race_splits(Commands commands, RaceStats& stats, Mut<Feed> feed, Query<const Racer, With<PlayerRacer>> players,
                 const RaceClock& clock, const RaceRules& rules, const course::Course& course, const RaceChoice& choice,
                 const profile::Profile& profile, const editor::EditorRun& run);
void log_racer_lines(Query<const Racer> racers, const RaceClock& clock, const course::Course* course,
                     Local<float> last);
void log_fall_stats(const FallStats& stats, const RaceClock& clock, Local<float> last);

// The end

void race_end(Commands commands,
              Query<const Racer, Has<online::Left>, const online::NetIndex*, const online::RemoteRacer*> racers,
              Query<Entity, With<render::SpellEffect>> effects, Query<Entity, With<PlayerRacer>> players,
              const course::Course* course, const RaceChoice& choice, const combat::AbilityList* abilities,
              const RaceStats& stats, profile::Profile& stored, const GaveUp* gave_up_marker,
              const online::NetRace* group, const RaceRules& rules, const editor::EditorRun& run);
void report_group_result(const online::NetRace* group, online::Online* online, const RaceResult* result,
                         Query<const online::RemoteRacer, const Racer, Has<online::Left>> remote);

} // namespace halvoria::race
