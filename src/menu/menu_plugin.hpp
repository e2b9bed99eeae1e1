// The feature of the title menu: its resources, and every system that runs while it is shown.
#pragma once

#include "base/menu_state.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/input/gamepad.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

namespace halvoria::race {
struct Racers;
}

namespace halvoria::online {
struct Online;
struct SignedInTag;
} // namespace halvoria::online

namespace halvoria::menu {

struct Greeting;

struct MenuPlugin {
    void build(App& app);
};

/// System, on entering the menu: despawns what is left of the last race's racers and lets the camera go free.
void clear_race_leftovers(race::Racers& racers, Query<Entity> alive, Query<render::OrbitCamera> cameras,
                          Commands commands);

/// System: the menu welcomes the player, and names the own lobby seat, by the BattleTag of the stored sign-in, if one
/// is valid; a sign-in or a sign-out during the run shows at once.
void greet_stored_sign_in(const online::Online* online, const online::SignedInTag* signed_in, Mut<Greeting> greeting);

/// Pixels of list per wheel line.
inline constexpr float rank_scroll_per_line = 68.0f;
/// Pixels per second at full stick.
inline constexpr float rank_scroll_stick_speed = 900.0f;
/// A smaller stick deflection scrolls nothing.
inline constexpr float rank_scroll_dead_zone = 0.2f;

/// How far the wheel and the sticks move the ranking list this frame, in pixels; positive moves towards its top.
float rank_scroll_amount(const MouseScroll& wheel, const Query<const Gamepad>& pads, float real_seconds);

/// System: scrolls the ranking list of the profile picker by wheel and right stick, in real time.
void scroll_rank_list(const MouseScroll& wheel, Query<const Gamepad> pads, const RealClock& clock,
                      Query<ScrollPosition, const ComputedNode, With<RankList>> lists);

} // namespace halvoria::menu
