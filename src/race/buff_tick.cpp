/*
 * Counts down the cooldowns and effects of the racers once per frame, then derives each unit's
 * speeds afresh from the base values, so an effect that ends needs no undoing. The timers go
 * first: an effect that reaches 0 in this frame no longer counts in it.
 */
#include "race/race_systems.hpp"
#include "veldra-render/actors/units/mount.hpp"

#include <algorithm>

namespace halvoria::race {
namespace {

/// Metres per second without any effect, and the factor of a mount.
constexpr float base_walk = 2.5f;
constexpr float base_run = 7.0f;
constexpr float base_jump = 7.96f;
constexpr float mount_factor = 1.5f;

void count_down(float& seconds, float dt) {
    seconds = std::max(seconds - dt, 0.0f);
}

} // namespace

void tick_buffs(Query<combat::Cooldowns, combat::Buffs, render::Unit, Has<render::Mount>> racers, const GameClock& time,
                const ChatBoost* boost) {
    const float dt = time.delta();
    const ChatBoost factors = boost ? *boost : ChatBoost{};
    for (auto [cooldowns, buffs, unit, mounted] : racers) {
        for (float& seconds : cooldowns.seconds)
            count_down(seconds, dt);
        for (float* seconds : {&buffs.sprint, &buffs.slow_fall, &buffs.root, &buffs.stun, &buffs.slow})
            count_down(*seconds, dt);
        const bool held = buffs.root > 0.0f || buffs.stun > 0.0f;
        // The factors multiply: slowed to 0.5 on a mount, with a boost of 1, gives 0.75 and a run
        // of 5.25.
        const float speed =
            (buffs.slow > 0.0f ? buffs.slow_factor : 1.0f) * factors.speed * (mounted ? mount_factor : 1.0f);
        const float sprint = buffs.sprint > 0.0f ? buffs.sprint_factor : 1.0f;
        unit.speeds[render::run_gait] = held ? 0.0f : base_run * speed * sprint;
        unit.speeds[render::walk_gait] = held ? 0.0f : base_walk * speed;
        // A root stops the feet but leaves the jump; a stun takes both.
        unit.jump_speed = buffs.stun > 0.0f ? 0.0f : factors.jump * base_jump;
        unit.max_fall_speed = buffs.slow_fall > 0.0f ? buffs.max_fall : infinity;
    }
}

} // namespace halvoria::race
