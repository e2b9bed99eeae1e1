#include "base/profile.hpp"
#include "race/ghost.hpp"

namespace halvoria::race {
namespace {

/// Seconds of race time between two samples: twenty a second.
constexpr float sample_interval = 0.05f;

/// Where the unit means to go, flat and of length 1, or zero.
Vec3 move_direction(const render::Unit& unit, Vec3 position) {
    Vec3 wish{0.0f};
    switch (unit.state) {
    case render::UnitState::Walking: wish = unit.direction; break;
    case render::UnitState::GoTo:
        // A unit keeps no point that it set out from, so the way is reckoned from where it stands.
        wish = (unit.path.empty() ? unit.target : unit.path.front()) - position;
        break;
    case render::UnitState::Standing:
    case render::UnitState::Inactive: return Vec3(0.0f);
    }
    return from_xz(normalize_or_zero(xz(wish)));
}

bool moves(const render::Unit& unit) {
    return unit.state == render::UnitState::Walking || unit.state == render::UnitState::GoTo;
}

} // namespace

void reset_recording(Recording& recording, const RaceChoice& choice) {
    recording = Recording{.run = {.hero = static_cast<std::uint32_t>(choice.hero)}};
}

void record_sample(Recording& recording, const RaceClock& clock,
                   Query<const Transform, const render::Unit, With<PlayerRacer>> players) {
    if (clock.summit) return;
    const float now = clock.elapsed;
    if (now < recording.next_sample) return;
    recording.next_sample = now + sample_interval;
    for (auto [place, unit] : players) {
        const bool moving = moves(unit);
        recording.run.samples.push_back({.time = now,
                                         .position = place.translation,
                                         .heading = EulerAngles::of(place.rotation).yaw,
                                         .direction = move_direction(unit, place.translation),
                                         .air_time = unit.air_time,
                                         .run = moving && unit.gait >= render::run_gait,
                                         .airborne = unit.airborne,
                                         .jumping = unit.jumping});
    }
}

void save_ghost(Recording& recording, const RaceResult* result, const editor::EditorRun& run) {
    if (!result || !result->finished || !result->new_best) return;
    recording.run.time = result->time;
    if (profile::is_test_run(run)) return;
    store_ghost(result->key, recording.run);
}

} // namespace halvoria::race
