/*
 * Keeps the traps' clock and moves what players see of the traps: blades, spikes, fireballs,
 * barrels, moving and spinning platforms, and platforms that crumble underfoot. Most poses are
 * computed afresh from TrapTime and the course, with nothing carried over from the last frame, so
 * equal times give equal poses. Crumbling is the exception: it starts when a racer steps on, runs
 * on the game clock and keeps its state in Crumbles. Pieces are found through their PieceIndex,
 * and the course's moving offsets tell others where platforms have gone.
 */
#include "combat/traps.hpp"

#include "base/i18n.hpp"
#include "base/net_log.hpp"
#include "base/net_race.hpp"
#include "base/phase.hpp"
#include "base/race_clock.hpp"
#include "base/racer.hpp"
#include "base/storm.hpp"
#include "base/streamer.hpp"
#include "course/course_entities.hpp"
#include "course/prop_models.hpp"
#include "course/site.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/audio/play_sound.hpp"
#include "veldra-render/models/model_request.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::combat {

// Registered by the plugin below; the ground's grip lives beside the jump pads.
void set_ground_grip(const race::Storm* storm, const course::Course* course,
                     Query<const Transform, Mut<render::Unit>, With<race::Racer>> racers);

namespace {

/// A saw's pivot stands this high above its trap point, and its blade spins this fast: metres, radians a second.
constexpr float saw_pivot_height = 3.5f;
constexpr float saw_spin = 9.0f;
/// A spike travels this far from below the strip, and shows once it is out this much.
constexpr float spike_travel = 1.6f;
// Height of the spike model's origin when fully in. Fully out it stands at -2.34 + 1.6 = -0.74,
// still below the trap point.
constexpr float spike_sunk = -2.34f;
constexpr float spike_shown = 0.02f;
/// Metres from the line to either row of spikes.
constexpr float spike_row_offset = 0.4f;
constexpr float spike_spacing = 0.5f;
constexpr float ice_sheet_lift = 0.04f;
/// The wind model stands on the side that it blows from.
constexpr float wind_source = 2.6f;
/// A barrel rolls this high above the way, this far to the side, and turns once per this many metres over 2 pi.
constexpr float barrel_height = 0.6f;
constexpr float barrel_side = 0.55f;
constexpr float barrel_radius = 0.6f;
/// Of a crumbling platform: seconds of shaking, and seconds from its start until it is back.
constexpr float crumble_shake = 0.9f;
// Counted from the step, not from the end of the shaking, so the platform is away for 4.4 - 0.9 =
// 3.5 s.
constexpr float crumble_return = 4.4f;
// Metres, reached at the very end of the shaking.
constexpr float crumble_amplitude = 0.08f;
constexpr std::uint32_t crumble_sound = 633402;

// In the countdown and the race the time is set from the race clock plus any rush, never summed
// up, so it follows that clock exactly. Otherwise, or without a race clock, it runs on from its
// last value. It can therefore jump, forwards or back, when the phase changes, and its readers
// must cope with that.
void advance_trap_clock(TrapTime& time, const State<Phase>& phase, const GameClock& clock, const race::RaceClock* race,
                        const TrapRush* rush) {
    if ((phase == Phase::Countdown || phase == Phase::Racing) && race) {
        time.seconds = race->elapsed + (rush ? rush->seconds : 0.0f);
    } else {
        time.seconds += clock.delta();
    }
}

Quat turn_about(Vec3 axis, float angle) {
    // The angle is in radians and the axis must have unit length.
    return glm::angleAxis(angle, axis);
}

const course::Theme& theme_of_trap(const course::Course& course, const course::CourseTrap& trap) {
    // A trap whose node lies beyond the route takes the theme of the first section instead of
    // reading past the end.
    const std::size_t section = trap.node < course.route.size() ? course.route[trap.node].section : 0;
    return course::route_section_theme(course::site_row(course.site), section);
}

/// Where the part stands, and whether it shows; nothing leaves it as it is.
struct PartPose {
    Vec3 translation{0.0f};
    Quat rotation = quat_identity;
    // Empty keeps the scale that the part was spawned with.
    std::optional<Vec3> scale{};
    bool shown = true;
};

std::optional<PartPose> pose_part(const TrapPart& part, const course::Course& course, const course::CourseTrap& trap,
                                  float time) {
    const Vec3 across = trap.across;
    const Vec3 ahead = trap.ahead();
    const float cycle = course::trap_cycle(trap, time);
    switch (part.role) {
    case TrapPartRole::SawBlade: {
        const float swing = course::saw_swing(trap, time);
        const Vec3 pivot = trap.position + Vec3(0.0f, saw_pivot_height, 0.0f);
        // The same path as blade_centre in trap_hits.cpp; change one and the blade strikes where
        // it is not seen. The spin about the model's own x applies first, then the turn to face
        // along `across`.
        return PartPose{pivot + course::saw_arm * (std::sin(swing) * across - std::cos(swing) * axis_y),
                        look_rotation(across, axis_y) * turn_about(axis_x, saw_spin * time)};
    }
    case TrapPartRole::Spike: {
        const float out = course::spike_extension(trap, time);
        const Vec3 side = (part.side ? spike_row_offset : -spike_row_offset) * ahead;
        // Leaves out the height of `across`, so the row stays level where the way tilts.
        const Vec3 row = spike_spacing * static_cast<float>(part.row) * Vec3(across.x, 0.0f, across.z);
        // Half out, a spike stands at -2.34 + 0.8 = -1.54; beyond that point spikes_hit starts to
        // strike.
        return PartPose{trap.position + row + side + Vec3(0.0f, spike_sunk + spike_travel * out, 0.0f),
                        look_rotation(ahead, axis_y) * turn_about(axis_x, pi), std::nullopt, out > spike_shown};
    }
    case TrapPartRole::FireTotem:
        // Stands at the +across end and looks back over the way, the direction in which the ball
        // flies. The theme's sink lowers models that would stand too high.
        return PartPose{trap.position + course::totem_distance * across -
                            Vec3(0.0f, theme_of_trap(course, trap).totem_sink, 0.0f),
                        look_rotation(-across, axis_y)};
    case TrapPartRole::Fireball: {
        const auto ball = course::fireball_position(trap, time);
        // Between shots there is no ball, so there is no position to give either.
        if (!ball) return PartPose{.shown = false};
        return PartPose{*ball, look_rotation(-across, axis_y)};
    }
    case TrapPartRole::IceSheet:
        return PartPose{trap.position + Vec3(0.0f, ice_sheet_lift, 0.0f), look_rotation(across, axis_y),
                        Vec3(trap.length / course::ice_sheet_half_size, 1.0f, trap.span / course::ice_sheet_half_size)};
    case TrapPartRole::Wind:
        // Shown during the same share of the cycle in which wind_hit pushes, and set back against
        // the push so that it blows towards the racer.
        return PartPose{trap.position - wind_source * across, look_rotation(across, axis_y), std::nullopt,
                        cycle < course::wind_share};
    case TrapPartRole::Barrel: {
        if (!(cycle < course::roll_share)) return PartPose{.shown = false};
        // The same run as in roll_hit: from +length to -length while the share lasts, then hidden
        // until the next cycle.
        const float along = trap.length * (1.0f - 2.0f * cycle / course::roll_share);
        const Vec3 centre = trap.position + along * ahead + Vec3(0.0f, barrel_height, 0.0f);
        const float rolled = distance(trap.position + trap.length * ahead, centre);
        // Read from the right: the half turn of pi about z lays the barrel on its side, the second
        // turn rolls it, the first faces it along the way. Rolling without slipping means distance
        // over radius, so each further 1.2 m adds 2 radians.
        return PartPose{centre + barrel_side * across, look_rotation(ahead, axis_y) *
                                                           turn_about(axis_x, -rolled / barrel_radius) *
                                                           turn_about(axis_z, half_pi)};
    }
    }
    // Roles without a case above are left as they are.
    return std::nullopt;
}

void move_trap_parts(const course::Course* course, const TrapTime& time,
                     Query<const TrapPart, Mut<Transform>, Mut<Visibility>> parts) {
    if (!course) return;
    for (auto [part, transform, visibility] : parts) {
        // A part can carry an index that the current course does not have; it is skipped rather
        // than read past the end.
        if (part.trap >= course->traps.size()) continue;
        const auto pose = pose_part(part, *course, course->traps[part.trap], time.seconds);
        if (!pose) continue;
        visibility.set(pose->shown ? Visibility::Inherited : Visibility::Hidden);
        // What is hidden keeps its last place. The spawned scale stays, since the course chose it.
        if (!pose->shown) continue;
        transform.set({pose->translation, pose->rotation, pose->scale.value_or(transform->scale)});
    }
}

using NamedPieces = Query<Entity, const course::PieceIndex, With<Transform>>;

/// The entity that shows each piece, by its index: the first of those that name it. Most indices are below
/// `piece_count`.
std::vector<Entity> piece_entities(const NamedPieces& named, std::size_t piece_count) {
    // Entities start out null, so an index that no entity names stays null and callers must check
    // for it.
    std::vector<Entity> first(piece_count);
    for (auto [entity, index] : named) {
        if (index.index >= first.size()) first.resize(index.index + 1);
        Entity& kept = first[index.index];
        // The order of spawning decides, not the order in which the query happens to yield them,
        // so the choice is the same in each frame.
        if (!kept || named.spawned_before(entity, kept)) kept = entity;
    }
    return first;
}

/// Others watch the course, so its offsets are written only when they change.
void move_trap_pieces(std::optional<Mut<course::Course>> moving, const TrapTime& time, NamedPieces named,
                      Query<Mut<Transform>, With<course::PieceIndex>> pieces) {
    if (!moving) return;
    // Reading goes through this const pointer. edit() is called just where something is written,
    // so that watchers are not woken in every frame.
    const course::Course* course = &**moving;
    const bool moves = std::ranges::any_of(course->traps, [](const course::CourseTrap& trap) {
        return trap.kind == course::TrapKind::Float || trap.kind == course::TrapKind::Slide ||
               trap.kind == course::TrapKind::Ride || trap.kind == course::TrapKind::Spin;
    });
    if (!moves) {
        // Offsets left from a course that had moving platforms are cleared once; after that the
        // list is empty and the course is not touched.
        if (!course->moving_offsets.empty()) moving->edit().moving_offsets.clear();
        return;
    }
    const std::vector<Entity> shown = piece_entities(named, course->pieces.size());
    const auto place_piece = [&](std::size_t piece, Vec3 translation, Quat rotation) {
        // A piece may have no entity, and then there is nothing to place. The scale is carried
        // over from the entity.
        if (piece >= shown.size() || !shown[piece]) return;
        if (auto transform = pieces.get(shown[piece])) transform->set({translation, rotation, (*transform)->scale});
    };

    std::vector<course::MovingOffset> offsets = platform_offsets(*course, time.seconds);
    for (const course::MovingOffset& moved : offsets) {
        const course::PlacedPiece& placed = course->pieces[moved.piece];
        // Starts from the placed position each time instead of the last one, so no error builds up
        // over a long race.
        place_piece(moved.piece, placed.translation + moved.offset, placed.rotation);
    }
    for (const course::CourseTrap& trap : course->traps) {
        // The trap sits on the node before the platform, so a trap on the route's last node has
        // nothing to turn.
        if (trap.kind != course::TrapKind::Spin || trap.node + 1 >= course->route.size()) continue;
        const course::RouteNode& node = course->route[trap.node + 1];
        const course::PlacedPiece& placed = course->pieces[node.piece];
        // For this kind, reach is the turning speed in radians a second: 0.5 gives 1 radian after
        // 2 s.
        const Quat turn = turn_about(axis_y, trap.reach * time.seconds);
        // Turns the piece about its node, not about its own origin. With the origin 2 m along +x
        // from the node, a quarter turn brings it 2 m along -z. The height stays that of the
        // placed piece.
        const Vec3 pivot(node.position.x, placed.translation.y, node.position.z);
        const Vec3 arm(placed.translation.x - node.position.x, 0.0f, placed.translation.z - node.position.z);
        place_piece(node.piece, pivot + turn * arm, turn * placed.rotation);
    }
    // Platforms were placed above in any case; the course is written just when an offset differs,
    // and a standing clock changes none.
    if (course->moving_offsets != offsets) moving->edit().moving_offsets = std::move(offsets);
}

/// Whether one of this game's racers stands on the node.
bool stood_on(std::size_t node,
              const Query<const race::Racer, const render::Unit, Without<online::RemoteRacer>>& racers) {
    for (auto [racer, unit] : racers)
        if (!unit.airborne && racer.node == node) return true;
    return false;
}

struct Platform {
    Entity entity;
    Vec3 placed;
};

// Takes each crumbling platform through its states by the time since a racer stepped on it: it
// shakes for 0.9 s, is then hidden and without a collider until 4.4 s, and comes back with its
// state erased so that it can start again. State is kept by trap index, while the platform is the
// piece of the node after the trap.
void crumble_platforms(
    Commands commands, const course::Course* course, const GameClock& clock, Crumbles& crumbles, NetLog* net,
    Query<const race::Racer, const render::Unit, Without<online::RemoteRacer>> racers,
    Query<Entity, const course::PieceIndex, Mut<Transform>, Mut<Visibility>, const render::ModelSpawned*> pieces,
    Query<const render::Collider> colliders) {
    if (!course) {
        crumbles.platforms.clear();
        return;
    }
    const bool crumbles_here = std::ranges::any_of(
        course->traps, [](const course::CourseTrap& trap) { return trap.kind == course::TrapKind::Crumble; });
    if (!crumbles_here) return;
    std::map<std::size_t, Entity> shown;
    // Going through the pieces in the order of spawning and keeping the first gives the same
    // entity per index as piece_entities.
    for (auto [entity, index, transform, visibility, spawned] : pieces.in_spawn_order())
        shown.try_emplace(index.index, entity);

    const float now = clock.elapsed();
    for (std::size_t index = 0; index < course->traps.size(); ++index) {
        const course::CourseTrap& trap = course->traps[index];
        if (trap.kind != course::TrapKind::Crumble || trap.node + 1 >= course->route.size()) continue;
        // While a state exists, another step does not restart it. This is also the one place where
        // a start is logged, so the net log gets one entry for each collapse.
        if (!crumbles.platforms.contains(index) && stood_on(trap.node + 1, racers)) {
            crumbles.platforms[index] = CrumbleState{.start = now};
            if (net) net->crumbles.push_back(index);
        }
        const auto state = crumbles.platforms.find(index);
        if (state == crumbles.platforms.end()) continue;

        const std::size_t piece = course->route[trap.node + 1].piece;
        const auto entity = shown.find(piece);
        auto row = entity == shown.end() ? std::nullopt : pieces.get(entity->second);
        // Without an entity to show the piece the state stays and its time runs on, so a later
        // entity joins at the right moment.
        if (!row) continue;
        auto [platform, piece_index, transform, visibility, spawned] = *row;
        const Vec3 placed = course->pieces[piece].translation;
        const float since = now - state->second.start;

        if (since < crumble_shake) {
            // Grows evenly from nothing: 0.04 m after 0.45 s, close to 0.08 m at the end.
            const float amplitude = crumble_amplitude * since / crumble_shake;
            // Three different frequencies keep the axes out of step, so it looks like trembling
            // rather than swinging along one line. Height moves half as much.
            const Vec3 shake(std::sin(61.0f * since), 0.5f * std::sin(47.0f * since), std::cos(53.0f * since));
            transform.set(transform->with_translation(placed + amplitude * shake));
        } else if (since < crumble_return) {
            // Back to the exact place before hiding, or the platform would return shifted by its
            // last shake.
            transform.set(transform->with_translation(placed));
            // The collider hangs on the model's root, which may not have spawned yet, so this is
            // tried in each frame until a collider has been taken. Once it is kept, the branch is
            // closed and the sound plays once.
            if (!state->second.collider && spawned) {
                if (const render::Collider* collider = colliders.get(spawned->root)) {
                    state->second.collider = *collider;
                    commands.entity(spawned->root).remove<render::Collider>().remove<render::ColliderRegistered>();
                    commands.spawn(render::PlaySound{.kit = crumble_sound, .despawn_when_done = true},
                                   Transform::from_translation(placed));
                }
            }
            visibility.set(Visibility::Hidden);
        } else {
            // Puts back the collider that was kept. If a long frame skipped the hidden stretch,
            // none was taken and none is inserted.
            if (state->second.collider && spawned) commands.entity(spawned->root).insert(*state->second.collider);
            visibility.set(Visibility::Inherited);
            // Comes last, because the state holds the kept collider and the iterator is of no use
            // after this.
            crumbles.platforms.erase(state);
        }
    }
}

} // namespace

void TrapsPlugin::build(App& app) {
    app.insert_resource(Crumbles{});
    app.insert_resource(TrapLog{});
    app.insert_resource(TrapTime{});
    // The part and piece movers read the TrapTime that advance_trap_clock writes, while
    // crumble_platforms goes by the game clock.
    app.add(Update, group(advance_trap_clock, move_trap_parts, crumble_platforms, move_trap_pieces, set_ground_grip));
}

std::string trap_title(course::TrapKind kind, const course::Theme* theme) {
    // A theme has its own names for fire and floating platforms. Other kinds, and calls with a
    // null theme, use the general name of the kind.
    if (theme && kind == course::TrapKind::Fire) return named("trap", theme->fire_name);
    if (theme && kind == course::TrapKind::Float) return named("trap", theme->float_name);
    return named("trap", course::names_of(kind).title);
}

// Gives each floating, sliding or riding platform its displacement from its placed position at a
// time. Spinning ones are left out, since they turn instead of shifting. The order follows the
// course's traps, which lets move_trap_pieces compare two lists directly.
std::vector<course::MovingOffset> platform_offsets(const course::Course& course, float time) {
    std::vector<course::MovingOffset> offsets;
    for (const course::CourseTrap& trap : course.traps) {
        const bool moves = trap.kind == course::TrapKind::Float || trap.kind == course::TrapKind::Slide ||
                           trap.kind == course::TrapKind::Ride;
        if (!moves || trap.node + 1 >= course.route.size()) continue;
        offsets.push_back({course.route[trap.node + 1].piece, course::trap_displacement(trap, time)});
    }
    return offsets;
}

// Ice lies on the trap's own node, unlike platforms, which belong to the next one. Two ice traps
// on one node list its piece twice.
std::vector<std::size_t> ice_pieces(const course::Course& course) {
    std::vector<std::size_t> pieces;
    for (const course::CourseTrap& trap : course.traps)
        if (trap.kind == course::TrapKind::Ice && trap.node < course.route.size())
            pieces.push_back(course.route[trap.node].piece);
    return pieces;
}

} // namespace halvoria::combat
