/*
 * Turns the local player's mouse, keyboard and gamepad input into the target, slot and spot of
 * that racer's Intent. Clicks are cast as rays from the active race camera: pick_target tests them
 * against rivals' bodies, player_casts against the world's collision. An ability that needs a spot
 * goes through the shared Aiming state when its key is pressed, and is cast by a later left click;
 * a gamepad button or a developer cast finds its spot at once. Both systems write wishes that last
 * one frame, so they have to run every frame ahead of the casting.
 */
#include "combat/targeting.hpp"

#include "base/phase.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <array>
#include <cmath>

namespace halvoria::combat {

namespace {

/// The cursor's reach into the world, in metres.
constexpr float cursor_reach = 120.0f;
/// A press that moves the mouse this many pixels or more is a drag, not a click.
constexpr float click_drag = 12.0f;
/// A rival is clicked when the ray passes this near the middle of its body: metres, and metres above its feet.
constexpr float click_radius = 1.0f;
constexpr float body_middle = 1.0f;
/// A gamepad aims straight ahead this far beyond the ability's range: metres.
constexpr float pad_aim_beyond = 30.0f;
/// Seconds between developer casts, and before the first one unless the switch says otherwise.
constexpr float dev_cast_interval = 6.0f;
constexpr float dev_cast_delay = 1.0f;

// The position is the slot's index in Loadout and Cooldowns. player_casts relies on the same order
// through bare numbers: 1 for the air jump, 0 and 2 for attacks.
constexpr std::array<std::string_view, slot_count> slot_names{"Basic", "Movement", "Attack", "Rescue"};

// Both pointers are set or both are null, so testing the camera is enough before using the place.
struct ActiveCamera {
    const Camera* camera = nullptr;
    const GlobalTransform* place = nullptr;
};

ActiveCamera active_camera(const RaceCameras& cameras) {
    for (auto [camera, place] : cameras.in_spawn_order())
        if (camera.is_active) return {&camera, &place};
    return {};
}

/// The cursor in logical pixels, while it is inside the window.
std::optional<Vec2> cursor_in(const Window& window) {
    if (!window.cursor_position) return std::nullopt;
    const Vec2 at = *window.cursor_position;
    const Vec2 size(window.size);
    // The bounds are half open: in a window 1920 wide, x = 1919 is inside and x = 1920 is not. The
    // check comes before the division because position and size share the same unscaled pixels; at
    // a scale of 1.5, x = 960 becomes 640.
    if (at.x < 0.0f || at.y < 0.0f || !(at.x < size.x) || !(at.y < size.y)) return std::nullopt;
    return at / window.scale_factor;
}

std::optional<Ray> cursor_ray(const Window* window, const RaceCameras& cameras) {
    if (!window) return std::nullopt;
    const auto at = cursor_in(*window);
    const ActiveCamera eye = active_camera(cameras);
    if (!at || !eye.camera) return std::nullopt;
    return eye.camera->viewport_to_world(*eye.place, *at);
}

/// The slot that `HALVORIA_DEV_CAST` names, in any ASCII case.
std::optional<std::uint8_t> dev_cast_slot() {
    const auto text = env_text("HALVORIA_DEV_CAST");
    if (!text) return std::nullopt;
    for (std::size_t slot = 0; slot < slot_names.size(); ++slot)
        if (ascii_lower(*text) == ascii_lower(slot_names[slot])) return static_cast<std::uint8_t>(slot);
    return std::nullopt;
}

// Returns the slot on the one frame when a cast falls due, and moves the timer on as it does, so
// call it once a frame. With the default delay, a first call at 10 s sets 11 s and returns
// nothing; the call at 11 s returns the slot and sets 17 s.
std::optional<std::uint8_t> due_dev_cast(CastMemory& memory, float now) {
    const auto slot = dev_cast_slot();
    if (!slot) return std::nullopt;
    if (memory.dev_due == 0.0f)
        memory.dev_due = now + env_number<float>("HALVORIA_DEV_CAST_AT").value_or(dev_cast_delay);
    if (memory.dev_due > now) return std::nullopt;
    // Counted from now and not from the missed time, so a long frame leads to one cast and not to
    // several in a row.
    memory.dev_due = now + dev_cast_interval;
    return slot;
}

/// The first thing in the world straight ahead of the camera, for a gamepad's aim.
std::optional<Vec3> ahead_of_camera(const RaceCameras& cameras, const render::WorldCollision* collision, float range) {
    const ActiveCamera eye = active_camera(cameras);
    if (!eye.camera || !collision) return std::nullopt;
    const Vec3 from = eye.place->translation();
    // An ability with a range of 20 m looks 50 m ahead. What is hit beyond the range still goes to
    // aim_spot, which decides on the landing spot.
    const Vec3 to = from + eye.place->forward() * (range + pad_aim_beyond);
    const auto hit = render::collision_raycast(*collision, from, to);
    if (!hit) return std::nullopt;
    // The hit is a fraction of the way between the two points, not a distance: 0.5 on a 50 m line
    // is 25 m from the camera.
    return from + *hit * (to - from);
}

struct AimedEffect {
    float range = 0.0f;
    std::uint64_t ahead = 0;
};

// Tells casts that need a spot from those that go off at once. A leap with a range of 0 counts as
// the latter.
std::optional<AimedEffect> aimed_effect(const AbilityDef& ability) {
    if (const auto* grapple = std::get_if<effect::Grapple>(&ability.effect))
        return AimedEffect{grapple->range, grapple->ahead};
    if (const auto* leap = std::get_if<effect::Leap>(&ability.effect); leap && leap->range > 0.0f)
        return AimedEffect{leap->range, leap->ahead};
    return std::nullopt;
}

bool slot_pressed(const PlayerInput& input, std::size_t slot, bool* by_key) {
    const KeyCode key = input.ability_keys ? (*input.ability_keys)[slot] : KeyCode::KeyF;
    *by_key = input.keyboard.just_pressed(key);
    if (*by_key) return true;
    for (auto [pad] : input.pads)
        if (pad.just_pressed(slot_button(slot))) return true;
    return false;
}

} // namespace

std::optional<Vec3> cursor_world_point(const Window& window, const RaceCameras& cameras,
                                       const render::WorldCollision& collision) {
    const auto ray = cursor_ray(&window, cameras);
    if (!ray) return std::nullopt;
    const Vec3 end = ray->at(cursor_reach);
    const auto hit = render::collision_raycast(collision, ray->origin, end);
    if (!hit) return std::nullopt;
    return ray->origin + *hit * (end - ray->origin);
}

void pick_target(PlayerTarget& target, const Window* window, const MouseButtons& mouse, const MouseMotion* motion,
                 const UiPointer* pointer, Aiming& aiming, RaceCameras cameras,
                 Query<Entity, const Transform, const race::Racer, Without<race::PlayerRacer>> rivals,
                 Query<const Transform, Intent, With<race::PlayerRacer>> players, Local<std::pair<bool, float>> press) {
    if (target.entity) {
        // The lookup fails when the entity is gone or no longer matches the rivals query. The
        // target is dropped then, as it is when the rival has reached the summit.
        const race::Racer* racer = rivals.get<race::Racer>(*target.entity);
        if (!racer || racer->summit) target.entity.reset();
    }
    auto& [pressed, drag] = *press;
    if (mouse.just_pressed(MouseButton::Left)) {
        // Judged at the press, so a click that begins on the interface or while aiming never picks
        // a rival. This system has to see the press before player_casts does, which ends the
        // aiming on that same press.
        pressed = !aiming.aiming() && !(pointer && pointer->over_interface());
        drag = 0.0f;
    } else if (pressed && motion) {
        // Adds up the path and not the displacement: 7 pixels out and 7 back make 14, which is a
        // drag.
        drag += length(motion->delta);
    }
    if (mouse.just_released(MouseButton::Left)) {
        const bool click = pressed && drag < click_drag;
        pressed = false;
        if (click) {
            if (const auto ray = cursor_ray(window, cameras)) {
                std::optional<Entity> nearest;
                float best = infinity;
                for (auto [entity, place, racer] : rivals.in_spawn_order()) {
                    if (racer.summit) continue;
                    const Vec3 middle = place.translation + Vec3(0.0f, body_middle, 0.0f);
                    const float along = dot(middle - ray->origin, ray->direction);
                    // The first test drops rivals behind the ray's origin, the second those whose
                    // middle is too far from the ray's closest point. Of the rest, the one nearest
                    // along the ray wins.
                    if (!(along > 0.0f) || !(distance(middle, ray->at(along)) < click_radius)) continue;
                    if (along < best) {
                        best = along;
                        nearest = entity;
                    }
                }
                // A click that meets no rival clears the target.
                target.entity = nearest;
            }
        }
    }
    for (auto [place, intent] : players) {
        if (!target.entity && env_is_set("HALVORIA_DEV_CAST")) {
            float best = infinity;
            for (auto [entity, rival_place, racer] : rivals.in_spawn_order()) {
                const float reach = distance(place.translation, rival_place.translation);
                if (!racer.summit && reach < best) {
                    best = reach;
                    target.entity = entity;
                }
            }
        }
        intent.target = target.entity;
    }
}

void player_casts(PlayerInput input, const AbilityList& abilities, const course::Course* course,
                  const render::WorldCollision* collision, const race::PauseMenu* pause, const race::RaceRules& rules,
                  Aiming& aiming, RaceCameras cameras,
                  Query<const Transform, const Loadout, const race::Racer, const render::Unit, const Cooldowns, Intent,
                        With<race::PlayerRacer>>
                      players,
                  Local<CastMemory> memory) {
    const float now = input.clock.elapsed();
    // Taken once before the loops because asking advances the timer. A cast that falls due during
    // a pause is lost, and the next comes an interval later.
    const auto dev_slot = due_dev_cast(*memory, now);
    const bool shift = input.keyboard.pressed(KeyCode::ShiftLeft) || input.keyboard.pressed(KeyCode::ShiftRight);
    const bool paused = pause && pause->open;

    for (auto [place, loadout, racer, unit, cooldowns, intent] : players) {
        if (paused || racer.summit) reset_aiming(aiming);
        for (std::uint8_t slot = 0; slot < slot_count; ++slot) {
            bool by_key = false;
            const bool pressed = slot_pressed(input, slot, &by_key);
            const bool dev = dev_slot == slot;
            if ((!pressed && !dev) || paused) continue;
            const AbilityDef* ability = abilities.at(loadout.slots[slot]);
            if (!ability) continue;
            const auto aimed = aimed_effect(*ability);
            // No spot is needed, so the wish is complete here. If two slots are pressed in one
            // frame, the later one overwrites the earlier.
            if (!aimed) {
                intent.slot = slot;
                intent.new_circle = shift;
                continue;
            }
            // A key only switches aiming on or off: the same key again cancels it, another ready
            // slot's key takes it over. The cast waits for the click below.
            if (by_key && !dev) {
                if (aiming.slot == slot) {
                    reset_aiming(aiming);
                } else if (cooldowns.ready(slot) && !racer.summit) {
                    aiming = Aiming{.slot = slot};
                }
                continue;
            }
            std::optional<Vec3> candidate;
            if (dev) {
                if (course && !course->route.empty()) {
                    const std::size_t last = course->route.size() - 1;
                    // The node is capped at the route's end: with 40 nodes, a racer at 37 and 5
                    // ahead, min(39, 42) gives 39. A racer without a node counts as being at 0.
                    candidate =
                        course->route[std::min<std::uint64_t>(last, aimed->ahead + racer.node.value_or(0))].position;
                }
            } else {
                candidate = ahead_of_camera(cameras, collision, aimed->range);
            }
            if (!candidate || !course) continue;
            if (const auto spot = aim_spot(*course, collision, racer.node, place.translation, *candidate, aimed->range,
                                           aimed->ahead)) {
                intent.spot = spot;
                intent.slot = slot;
            }
        }

        if (aiming.aiming()) {
            const AbilityDef* ability = aiming.slot < slot_count ? abilities.at(loadout.slots[aiming.slot]) : nullptr;
            const auto aimed = ability ? aimed_effect(*ability) : std::nullopt;
            // Point and spot are worked out anew each frame, since both the cursor and the racer
            // move. Without a valid spot a click does nothing and aiming goes on.
            aiming.point =
                input.window && collision ? cursor_world_point(*input.window, cameras, *collision) : std::nullopt;
            aiming.spot = aiming.point && course && aimed ? aim_spot(*course, collision, racer.node, place.translation,
                                                                     *aiming.point, aimed->range, aimed->ahead)
                                                          : std::nullopt;
            if (input.mouse.just_pressed(MouseButton::Left) && aiming.spot) {
                intent.spot = aiming.spot;
                intent.slot = aiming.slot;
                reset_aiming(aiming);
            }
        }

        const AbilityDef* movement = abilities.at(loadout.slots[1]);
        const KeyCode jump = input.control_keys ? input.control_keys->jump : KeyCode::Space;
        // Being airborne last frame as well keeps the press that leaves the ground from also
        // spending the air jump.
        if (movement && std::holds_alternative<effect::AirJump>(movement->effect) &&
            input.keyboard.just_pressed(jump) && memory->was_airborne && unit.airborne)
            intent.slot = 1;
        // Must follow the test above, which needs last frame's value.
        memory->was_airborne = unit.airborne;

        // Stays last, so that it catches attack wishes from every path above. Slots 1 and 3 pass
        // even when attacks are off or the racer is alone.
        const bool attack = intent.slot == 0 || intent.slot == 2;
        if (attack && !(rules.attacks && rules.racers > 1)) intent.slot.reset();
    }
}

// Registers only the aiming state, its display and the clean-up; pick_target and player_casts have
// to be scheduled elsewhere. Hooks are cleared on leaving the race and again at the countdown, so
// none carries over into a new start.
void TargetingPlugin::build(App& app) {
    app.insert_resource(Aiming{});
    app.add(OnEnter(Phase::Countdown), chain(reset_aiming, clear_hooks));
    app.add(OnExit(Phase::Racing), group(clear_hooks));
    app.add(Update, chain(aim_hint, aim_marker).run_if(in_state(Phase::Racing)));
}

} // namespace halvoria::combat
