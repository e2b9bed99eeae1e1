/*
 * Decides which racers ride and shows it. mount_zones sets Racer::riding from the racer's route
 * point and the course's mount traps, and follow_mounts brings the render::Mount component in line
 * with it; zero means on foot.
 */
#include "race/race_systems.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-render/audio/play_sound.hpp"

namespace halvoria::race {
namespace {

constexpr std::uint32_t mount_sound = 3429;

std::uint32_t wanted_mount(const Racer& racer, const course::Course& course) {
    // Stands before the check below, so the variable keeps the player mounted even at the summit.
    if (racer.is_player && env_text("HALVORIA_DEV_MOUNT")) return racer.mount;
    if (racer.progress_flag || racer.summit) return 0;
    const std::size_t n = racer.node.value_or(0);
    for (const course::CourseTrap& trap : course.traps) {
        if (trap.kind != course::TrapKind::Mount) continue;
        const auto steps = saturate_cast<std::uint64_t>(trap.reach);
        // The order test comes first because the subtraction is unsigned and would wrap. A trap at
        // 10 with reach 3 covers points 10, 11 and 12.
        if (trap.node <= n && n - trap.node < steps) return racer.mount;
    }
    return 0;
}

} // namespace

void mount_zones(Query<Mut<Racer>, Without<online::RemoteRacer>> racers, const course::Course* course) {
    if (!course) return;
    for (auto [racer] : racers) {
        const std::uint32_t wanted = wanted_mount(*racer, *course);
        if (wanted != racer->riding) racer.edit().riding = wanted;
    }
}

void follow_mounts(Commands commands, Query<Entity, const Racer, const render::Mount*> racers) {
    for (auto [entity, racer, mount] : racers) {
        if (racer.riding == 0) {
            if (mount) commands.entity(entity).remove<render::Mount>();
            continue;
        }
        const auto* creature = mount ? std::get_if<render::ModelRequest::Creature>(&mount->request.form) : nullptr;
        // Already on the right creature: inserting again would replay the sound on each run.
        if (creature && creature->display == racer.riding) continue;
        commands.entity(entity).insert(render::Mount{render::ModelRequest::creature(racer.riding)});
        commands.entity(entity).spawn_child(render::PlaySound{.kit = mount_sound, .despawn_when_done = true});
    }
}

} // namespace halvoria::race
