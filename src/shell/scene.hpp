#pragma once

#include "base/prelude.hpp"
#include "base/settings.hpp"
#include "base/site_id.hpp"
#include "course/site.hpp"
#include "course/wanted_course.hpp"
#include "ui/art_files.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-render/actors/cursor.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/scenery/time_of_day.hpp"

#include "veldra-render/actors/camera/orbit_camera.hpp"
#include <cstdint>
#include <optional>

// What every screen shares: the sun, the cameras, the title logo, and the world around the chosen site.
namespace halvoria {

/// Component: the anchor around which the terrain of the current site streams.
struct SiteStream {};

/// The hour at which the world stands until a site is streamed.
inline constexpr float start_hour = 17.5f;

/// Terrain streams this far round a site's start point, by the effective view (near, normal, far), as a factor of the
/// site's own extent.
float stream_radius(const course::Site& site, std::uint8_t view);

/// The map tile (row, column) that holds a point of World of Warcraft (x, y).
IVec2 map_tile_of(Vec2 wow_point);

/// System, once: sun, game camera, interface camera, title logo and the first time of day.
void start_scene(Commands commands, Assets<Image>& images);

/// What `site_stream` last set the world up for.
struct StreamedSite {
    std::optional<course::SiteId> site;
    std::uint8_t view = 0;
};

/// System: once the data are open, keeps the world streamed, lit and drawn around the wanted course's site, at the
/// player's view distance.
void site_stream(const render::InstallStatus* status, const course::WantedCourse& wanted, const Settings& settings,
                 render::TimeOfDay& time, Query<Entity, render::OrbitCamera> cameras,
                 Query<Entity, With<SiteStream>> anchors, Commands commands, Local<StreamedSite> streamed);

/// System: gives the window the game's icon, once.
void window_icon(Mut<Window> window, Local<bool> done);

/// System: once the data are open, has the mouse pointer drawn from the game data's own, where they hold one.
void game_cursor(const render::Install* install, Commands commands, Local<bool> done);

} // namespace halvoria
