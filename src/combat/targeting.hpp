#pragma once

#include "base/key_bindings.hpp"
#include "base/pause_menu.hpp"
#include "base/race_rules.hpp"
#include "base/racer.hpp"
#include "combat/abilities.hpp"
#include "combat/aiming.hpp"
#include "combat/combat.hpp"
#include "combat/loadout.hpp"
#include "combat/race_cameras.hpp"
#include "course/course.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-engine/ui/text.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/actors/units/player_control.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/models/attachments.hpp"

#include <cstdint>
#include <optional>

// The player's side of abilities: picking a rival, casting from keys and buttons, aiming a spot, and the hook that
// a grapple throws.
namespace halvoria::combat {

/// The spot on the course where an aimed ability may land: on a piece in range and in sight, no more than `ahead`
/// route nodes beyond the caster's own.
std::optional<Vec3> aim_spot(const course::Course& course, const render::WorldCollision* collision,
                             std::optional<std::size_t> node, Vec3 caster, Vec3 aimed, float range,
                             std::uint64_t ahead);

/// The point of the world under the mouse cursor.
std::optional<Vec3> cursor_world_point(const Window& window, const RaceCameras& cameras,
                                       const render::WorldCollision& collision);

/// Pulls every hooked racer to its spot, with the hook, its rope and its anchor to show it.
void pull_hooks(const GameClock& clock, Commands commands, render::AttachmentPoints attachments, Assets<Mesh>* meshes,
                Assets<StandardMaterial>* materials, Query<Entity, const Transform, render::Unit, Hooked> racers,
                Query<Mut<Transform>> parts);

/// Makes a clicked rival the player's target, and hands it to the player's racer.
void pick_target(PlayerTarget& target, const Window* window, const MouseButtons& mouse, const MouseMotion* motion,
                 const UiPointer* pointer, Aiming& aiming, RaceCameras cameras,
                 Query<Entity, const Transform, const race::Racer, Without<race::PlayerRacer>> rivals,
                 Query<const Transform, Intent, With<race::PlayerRacer>> players, Local<std::pair<bool, float>> press);

/// Turns the ability keys and buttons into the player's wishes, and runs the aiming of spots.
struct PlayerInput {
    const Keyboard& keyboard;
    const MouseButtons& mouse;
    const Window* window;
    const AbilityKeys* ability_keys;
    const render::ControlKeys* control_keys;
    Query<const Gamepad> pads;
    const GameClock& clock;

    using Params = SystemParams<const Keyboard&, const MouseButtons&, const Window*, const AbilityKeys*,
                                const render::ControlKeys*, Query<const Gamepad>, const GameClock&>;
};

struct CastMemory {
    /// Game time of the next developer cast; 0 until one is due.
    float dev_due = 0.0f;
    bool was_airborne = false;
};

void player_casts(PlayerInput input, const AbilityList& abilities, const course::Course* course,
                  const render::WorldCollision* collision, const race::PauseMenu* pause, const race::RaceRules& rules,
                  Aiming& aiming, RaceCameras cameras,
                  Query<const Transform, const Loadout, const race::Racer, const render::Unit, const Cooldowns, Intent,
                        With<race::PlayerRacer>>
                      players,
                  Local<CastMemory> memory);

void reset_aiming(Aiming& aiming);
void clear_hooks(Commands commands, Query<Entity, const Hooked> hooked);
void aim_hint(const Aiming& aiming, const AbilityKeys* keys, const PadNav* pad,
              Query<Mut<Text>, With<hud::AimHint>> hints);
void aim_marker(const Aiming& aiming, Gizmos& gizmos);

/// The aiming state, its hint and marker, and the clearing of hooks between races.
struct TargetingPlugin {
    void build(App& app);
};

} // namespace halvoria::combat
