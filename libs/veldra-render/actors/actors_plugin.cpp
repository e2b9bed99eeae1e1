/*
 * Puts the plugins for units, crowds, player control, cameras, cinematics, navigation debugging
 * and the cursor behind one plugin, so that an app adds them together. The order of the calls does
 * not settle when the orbit camera runs: its plugin places its systems by stage and RenderStep.
 */
#include "veldra-render/actors/actors_plugin.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/camera/view_walls.hpp"
#include "veldra-render/actors/cinematic/cinematic.hpp"
#include "veldra-render/actors/crowd.hpp"
#include "veldra-render/actors/cursor.hpp"
#include "veldra-render/actors/navigation/nav_debug.hpp"
#include "veldra-render/actors/units/animation_plugin.hpp"
#include "veldra-render/actors/units/movement_plugin.hpp"
#include "veldra-render/actors/units/player_control.hpp"

namespace veldra::render {

void ActorsPlugin::build(App& app) {
    app.add_plugin<UnitMovementPlugin>();
    app.add_plugin<UnitAnimationPlugin>();
    app.add_plugin<CrowdPlugin>();
    app.add_plugin<PlayerControlPlugin>();
    app.add_plugin<OrbitCameraPlugin>();
    app.add_plugin<ViewWallsPlugin>();
    app.add_plugin<CinematicPlugin>();
    app.add_plugin<NavDebugPlugin>();
    app.add_plugin<GameCursorPlugin>();
}

} // namespace veldra::render
