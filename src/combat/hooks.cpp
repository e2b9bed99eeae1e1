#include "combat/hook_models.hpp"
#include "combat/targeting.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <cmath>

// A grapple hook flies to its spot on a rope, catches, and pulls its racer in.
namespace halvoria::combat {

namespace {

/// The hand throws from the first of these attachments that the model has, or else from this far above the feet.
constexpr std::int32_t hand_attachment = 1;
constexpr std::int32_t other_hand_attachment = 35;
constexpr float hand_height = 1.3f;
/// A racer carried farther than this in one frame has been put somewhere else: metres.
constexpr float hook_break = 6.0f;
/// The pull aims this far above the spot, stops within it, and is at most this fast: metres, metres per second.
constexpr float pull_aim_height = 1.2f;
constexpr float pull_top_speed = 24.0f;
constexpr float pull_lift = 1.5f;
/// The hop at the end: at most this fast across, at least this fast upward.
constexpr float hop_across = 3.0f;
constexpr float hop_lift = 4.0f;
constexpr float rope_radius = 0.025f;

Vec3 hand_of(const render::AttachmentPoints& attachments, Entity racer, Vec3 position) {
    if (auto hand = attachments.attachment_point(racer, hand_attachment)) return *hand;
    if (auto hand = attachments.attachment_point(racer, other_hand_attachment)) return *hand;
    return position + Vec3(0.0f, hand_height, 0.0f);
}

/// The rope's cylinder, along +y, stretched from `from` to `to`.
Transform rope_between(Vec3 from, Vec3 to) {
    const float span = std::max(length(to - from), 0.01f);
    const Vec3 along = (to - from) / span;
    const float facing = dot(axis_y, along);
    Quat turn = quat_identity;
    if (facing < -0.99999976f)
        turn = glm::angleAxis(pi, axis_z);
    else if (facing <= 0.99999976f)
        turn = rotation_arc(axis_y, along);
    return {(from + to) * 0.5f, turn, Vec3(1.0f, span, 1.0f)};
}

void end_hook(Commands commands, Entity racer, const Hooked& hook) {
    for (const auto& part : {hook.head, hook.rope, hook.anchor})
        if (part) commands.despawn(*part);
    commands.entity(racer).remove<Hooked>();
}

void final_hop(render::Unit& unit, Vec3 offset) {
    if (unit.state == render::UnitState::Inactive || unit.flying) return;
    const Vec3 across(offset.x, 0.0f, offset.z);
    const float reach = length(across);
    unit.airborne = true;
    unit.jumping = false;
    unit.air_time = 0.0f;
    unit.vertical_speed = std::max(unit.vertical_speed, hop_lift);
    unit.air_velocity = reach > 0.0f ? across / reach * std::min(reach, hop_across) : Vec3(0.0f);
    unit.air_lock = knock_lock;
}

void pull(render::Unit& unit, Vec3 offset, float dt) {
    if (unit.state == render::UnitState::Inactive || unit.flying) return;
    const float reach = length(offset);
    const float speed = std::min(reach / std::max(dt, 0.001f), pull_top_speed);
    unit.vertical_speed = offset.y / reach * speed + pull_lift;
    unit.airborne = true;
    unit.jumping = true;
    unit.air_time = 0.0f;
    unit.air_velocity = Vec3(offset.x / reach * speed, 0.0f, offset.z / reach * speed);
    unit.air_lock = knock_lock;
}

} // namespace

void pull_hooks(const GameClock& clock, Commands commands, render::AttachmentPoints attachments, Assets<Mesh>* meshes,
                Assets<StandardMaterial>* materials, Query<Entity, const Transform, render::Unit, Hooked> racers,
                Query<Mut<Transform>> parts) {
    const float dt = clock.delta();
    for (auto [racer, place, unit, hook] : racers) {
        const Vec3 position = place.translation;
        const Vec3 hand = hand_of(attachments, racer, position);
        hook.elapsed += dt;
        if (distance(position, hook.last) > hook_break) {
            end_hook(commands, racer, hook);
            continue;
        }
        hook.last = position;

        const Vec3 direction = normalize_or(hook.target - hand, Vec3(0.0f, 0.0f, -1.0f));
        const float out = std::min(hook.elapsed / hook.flight, 1.0f);
        const Vec3 tip = hand * (1.0f - out) + hook.target * out;
        if (!hook.head) {
            hook.head = commands.spawn(render::ModelRequest::m2(hook_model),
                                       Transform::from_translation(tip).looking_to(direction, axis_y),
                                       Visibility::Inherited, render::NoCollision{});
            // Without a renderer there is no rope to show.
            if (meshes && materials) {
                const StandardMaterial rope{.base_color = Color::srgb(0.32f, 0.24f, 0.16f), .roughness = 0.95f};
                hook.rope =
                    commands.spawn(MeshInstance{meshes->add(Mesh::cylinder(rope_radius, 1.0f, 32))},
                                   MeshMaterial{materials->add(rope)}, rope_between(hand, tip), Visibility::Inherited);
            }
        } else if (auto head = parts.get(*hook.head)) {
            head->set((*head)->with_translation(tip));
        }
        if (hook.rope) {
            if (auto rope = parts.get(*hook.rope)) rope->set(rope_between(hand, tip));
        }
        if (out < 1.0f) continue;

        if (!hook.anchor) {
            hook.anchor =
                commands.spawn(render::ModelRequest::m2(anchor_model), Transform::from_translation(hook.target),
                               Visibility::Inherited, render::NoCollision{});
            commands.entity(racer).spawn_child(render::PlaySound{.kit = hook_caught_sound, .despawn_when_done = true});
        }
        const Vec3 offset = hook.target + Vec3(0.0f, pull_aim_height, 0.0f) - position;
        if (length(offset) < pull_aim_height || hook.elapsed - hook.flight > hook.pull_limit) {
            final_hop(unit, offset);
            end_hook(commands, racer, hook);
            continue;
        }
        pull(unit, offset, dt);
    }
}

void clear_hooks(Commands commands, Query<Entity, const Hooked> hooked) {
    for (auto [racer, hook] : hooked)
        end_hook(commands, racer, hook);
}

} // namespace halvoria::combat
