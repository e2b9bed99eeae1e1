#include "base/online.hpp"
#include "race/race_systems.hpp"
#include "race/sound.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/units/player_control.hpp"
#include "veldra-render/models/model_request.hpp"

#include <cmath>

namespace halvoria::race {
namespace {

constexpr Logger logger{"halvoria::race"};

/// Seconds for which every racer must have been ready before the countdown begins, and the most that the race waits
/// for pipelines.
constexpr float settle_time = 0.3f;
constexpr float longest_wait = 8.0f;
/// Seconds before the agreed start of a group race at which its countdown begins.
constexpr float group_lead = 4.0f;
/// Seconds of the countdown: just under four, so that its first tick is at once and the next at 3, 2 and 1.
constexpr float countdown_start = 3.999f;
constexpr std::uint32_t tick_sound = 3081;
constexpr std::uint32_t go_sound = 8459;
/// The seed of the bot that drives the player's racer under the autopilot.
constexpr std::uint32_t autopilot_seed = 0x2545F491;

// How the camera follows the player's racer at the start.
constexpr float start_pitch = 0.32f;
constexpr float start_distance = 9.0f;
constexpr float nearest_distance = 1.5f;
constexpr float farthest_distance = 35.0f;
constexpr float follow_rate = 2.5f;

/// The first site alone leaves the camera without a floor at the water. Its ground does not lie above the water
/// everywhere (near the stand-in's course it lies well below it), so there a view turned up over open water can sink
/// below the surface, where on the other sites it stops at the water.
bool has_own_floor(course::SiteId site) {
    return site == course::SiteId::Fennhalde;
}

bool racers_ready(const Racers& racers, const Query<Has<render::ModelSpawned>, Has<render::ModelFailed>>& models) {
    return std::ranges::all_of(racers.list, [&](Entity racer) {
        const auto row = models.get(racer);
        if (!row) return false;
        // A racer whose model failed would hold the race for ever; it races without one.
        auto [spawned, failed] = *row;
        return spawned || failed;
    });
}

} // namespace

void prepare_behind_curtain(Commands commands, Query<Entity, With<render::OrbitCamera>> cameras) {
    for (auto [camera] : cameras)
        commands.entity(camera).insert(PreparesWhileCovered{});
}

void stop_preparing(Commands commands, Query<Entity, With<render::OrbitCamera>> cameras) {
    for (auto [camera] : cameras)
        commands.entity(camera).remove<PreparesWhileCovered>();
}

void countdown_to_racing(Commands commands, RaceClock& clock, const Racers& racers,
                         Query<Has<render::ModelSpawned>, Has<render::ModelFailed>> models,
                         Query<Has<render::ModelSpawned>, Has<render::ModelFailed>, With<PreparedEffect>> effects,
                         Query<Entity, With<PlayerRacer>> players, const RenderStats* render_stats,
                         const online::Online* online, const online::NetRace* group, const GameClock& time,
                         NextState<Phase>& next) {
    const float dt = time.delta();
    // Until the first ping has measured the server's clock, a group race starts as a local one.
    const std::optional<double> server_time = online ? online->server_time() : std::nullopt;
    const bool group_race = group && group->active;
    if (!clock.countdown) {
        clock.waited += dt;
        const std::uint32_t pending = render_stats ? render_stats->pending_pipelines : 0;
        const bool ready = racers_ready(racers, models);
        // The effects' models only delay the start as long as the renderer may take to prepare them.
        const bool is_preparing = (render_stats && render_stats->is_preparing()) || !prepared_effects_loaded(effects);
        clock.settled = ready && !is_preparing ? clock.settled + dt : 0.0f;
        const bool grouped = online && online->group && online->group->members.size() >= 2;
        if (!ready || !(clock.settled >= settle_time || grouped || clock.waited >= longest_wait)) return;
        if (group_race && server_time && *server_time < group->at - group_lead) return;
        if (env_is_set("HALVORIA_FRAMES"))
            logger.info("warm after {:.2f} s ({} pipelines building)", clock.waited, pending);
        clock.countdown = countdown_start;
        play_kit(commands, tick_sound);
        return;
    }

    const float left = *clock.countdown - dt;
    if (left > 0.0f && std::ceil(left) < std::ceil(*clock.countdown)) play_kit(commands, tick_sound);
    clock.countdown = left;
    if (left > 0.0f) return;
    clock.late = group_race && group->rejoined && server_time
                     ? std::max(static_cast<float>(*server_time - group->at), 0.0f)
                     : 0.0f;
    for (auto [player] : players) {
        commands.entity(player).remove<render::AwaitsControl>();
        if (autopilot_drives())
            commands.entity(player).insert(Bot{.rng = Xorshift32{autopilot_seed}});
        else
            commands.entity(player).insert(render::PlayerControl{});
    }
    play_kit(commands, go_sound);
    next.set(Phase::Racing);
}

void follow_player_camera(Query<Entity, const Transform, Added<PlayerRacer>> players,
                          Query<render::OrbitCamera> cameras, const course::Course* course) {
    for (auto [player, transform] : players) {
        // At the racer's own yaw the camera stands behind it.
        const float yaw = transform.yaw();
        for (auto [camera] : cameras) {
            camera.target = player;
            camera.yaw = yaw;
            camera.pitch = start_pitch;
            camera.distance = start_distance;
            camera.min_distance = nearest_distance;
            camera.max_distance = farthest_distance;
            camera.turn_rate = follow_rate;
            camera.input = true;
            camera.keys = true;
            camera.smooth_zoom = true;
            camera.floor = course && !has_own_floor(course->site) ? std::optional(course->water_level) : std::nullopt;
        }
    }
}

void place_at_start_node(Query<Racer, Transform, render::Unit, With<PlayerRacer>> players, const RaceRules& rules,
                         const course::Course* course) {
    if (!course || !rules.start_node || *rules.start_node >= course->route.size()) return;
    const Vec3 point = course->route[*rules.start_node].position + Vec3(0.0f, 0.1f, 0.0f);
    for (auto [racer, transform, unit] : players) {
        unit.put(transform, point);
        racer.set_progress(*rules.start_node);
    }
}

} // namespace halvoria::race
