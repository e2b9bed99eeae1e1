/*
 * Sets up the parts of the scene that outlast a site, then fits them to the wanted one.
 * `start_scene` spawns the sun and the cameras and inserts the logo and the time of day.
 * `site_stream` later moves the camera, swaps the terrain anchor and sets fog, hour, weather and
 * draw distances, doing work only when the site or the view distance has changed. `window_icon`
 * and `game_cursor` each do their work once, guarded by a local flag.
 */
#include "shell/scene.hpp"

#include "course/site.hpp"
#include "ui/art_files.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-base/embedded.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-formats/adt/grid.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/models/culling.hpp"
#include "veldra-render/scenery/sky.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include "veldra-render/scenery/weather.hpp"

#include <array>
#include <cmath>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria"};

constexpr std::string_view title_logo_file = "art/title-logo.png";
constexpr std::string_view window_icon_file = "art/window-icon.png";

/// Factor on a site's extent, by view distance.
constexpr std::array view_factors{0.65f, 1.0f, 1.5f};

/// Decorations are drawn this far, plus so much per yard of their radius; scenery this far past the streamed ring.
constexpr float decoration_distance = 60.0f;
// A decoration with a radius of 3 yards is drawn up to 60 + 3 * 40 = 180 yards away.
constexpr float decoration_distance_per_radius = 40.0f;
constexpr float scenery_margin = 40.0f;

/// The camera looks at a point this high above the water when a site comes in.
constexpr float camera_height_over_water = 10.0f;
constexpr float first_camera_distance = 120.0f;

/// Rows of the weather table: snow, and rain for every other kind.
constexpr std::uint32_t snow_weather_row = 7;
constexpr std::uint32_t rain_weather_row = 3;
// A site's own kind, not a row of the table: kind 2 is looked up in row 7.
constexpr std::uint32_t snow_weather_kind = 2;

// A file that is absent and one that does not decode both give nothing, without a log line; the
// caller chooses what to do instead.
std::optional<RgbaImage> embedded_picture(std::string_view name) {
    const EmbeddedFile* file = embedded::game_files().find(name);
    if (!file) return std::nullopt;
    auto picture = decode_png(file->bytes);
    return picture ? std::optional(std::move(*picture)) : std::nullopt;
}

void spawn_sun(Commands& commands) {
    const ShadowCascades cascades{
        .count = 2, .min_distance = 0.1f, .max_distance = 140, .first_far_bound = 18, .overlap = 0.2f};
    // A directional light has no real position: this point only sets the direction, from here
    // towards the origin.
    const Vec3 place(4, 8, 6);
    commands.spawn(DirectionalLight{.color = Color::linear(1, 1, 1),
                                    .illuminance = 8000,
                                    .shadows = true,
                                    .shadow_depth_bias = 0.02f,
                                    .shadow_normal_bias = 1.8f,
                                    .cascades = cascades},
                   Transform::from_translation(place).looking_to(-place), render::Sun{});
}

render::Weather site_weather(const course::Site& site) {
    // The default is still inserted by `site_stream`, so it replaces the weather of the site
    // before.
    if (site.weather.kind == 0) return {};
    return {.amount = site.weather.strength,
            .row = site.weather.kind == snow_weather_kind ? snow_weather_row : rain_weather_row,
            .kind = render::WeatherKind::Snow};
}

} // namespace

float stream_radius(const course::Site& site, std::uint8_t view) {
    // A view past the end of the table uses the last factor. A site with a view radius of 200 gets
    // 130 at view 0 and 300 at view 2 or above.
    return site.view_radius * view_factors[std::min<std::size_t>(view, view_factors.size() - 1)];
}

// The axes swap and flip: the tile's x comes from the point's y, and both fall as the point's
// values grow. With 64 tiles to a side, the origin lies in tile (32, 32), and a y of one and a
// half tiles gives x = floor(30.5) = 30. Rounding down, not towards zero, keeps a point just off
// the map from landing in tile 0.
IVec2 map_tile_of(Vec2 wow_point) {
    constexpr float tiles_to_middle = static_cast<float>(formats::tiles_per_map_side) / 2.0f;
    return {floor_to<int>(tiles_to_middle - wow_point.y / formats::terrain_tile_size),
            floor_to<int>(tiles_to_middle - wow_point.x / formats::terrain_tile_size)};
}

void start_scene(Commands commands, Assets<Image>& images) {
    spawn_sun(commands);
    // The focus at the origin is a placeholder until `site_stream` sets the first site's.
    render::spawn_orbit_camera(commands, Vec3(0), first_camera_distance, 0);
    commands.spawn(Camera::overlay(), DefaultUiCamera{});

    auto logo = embedded_picture(title_logo_file);
    // Without a picture the logo is an empty image, so the `TitleLogo` resource exists either way.
    Image image = logo ? Image::rgba8(logo->width, logo->height, std::move(logo->pixels)) : Image{};
    commands.insert_resource(TitleLogo{images.add(std::move(image))});
    // `site_stream` takes this resource by reference and writes the site's hour into it.
    commands.insert_resource(render::TimeOfDay{.hours = start_hour, .speed = 0});
}

namespace {

/// `HALVORIA_HOUR` shows every site at that hour, so that one site can be looked at by day and by night.
float site_hour(const course::Site& site) {
    const auto text = env_text("HALVORIA_HOUR");
    const auto hour = text ? parse_number<float>(*text) : std::nullopt;
    // Text that is no finite number falls back to the site's own hour.
    return hour && std::isfinite(*hour) ? *hour : site.hour;
}

} // namespace

void site_stream(const render::InstallStatus* status, const course::WantedCourse& wanted, const Settings& settings,
                 render::TimeOfDay& time, Query<Entity, render::OrbitCamera> cameras,
                 Query<Entity, With<SiteStream>> anchors, Commands commands, Local<StreamedSite> streamed) {
    // Nothing is remembered before the install is ready, so the first call after that still sees
    // the site as new.
    if (!status || status->kind != render::InstallStatus::Kind::Ready) return;
    const course::SiteId site_id = wanted.request.site;
    const std::uint8_t view = settings.effective_view();
    if (streamed->site == site_id && streamed->view == view) return;
    // Must be worked out before `streamed` is overwritten, or no site would ever count as changed.
    const bool site_changed = streamed->site != site_id;
    *streamed = {site_id, view};

    const course::Site& site = course::site_row(site_id);
    const float radius = stream_radius(site, view);
    const Vec3 anchor = site.start_position();
    // The fog follows the radius, so it is set for a new view distance too. The focus moves only
    // with the site, which leaves the camera where it is when just the setting changes.
    for (auto [entity, camera] : cameras) {
        if (site_changed) camera.focus = anchor + Vec3(0, camera_height_over_water, 0);
        commands.entity(entity).insert(render::WorldLighting{
            .map = std::string(site.map),
            .fog_end_max = radius,
            .fog_end_min = site.rock ? std::optional(radius) : std::nullopt,
        });
    }

    // A new view distance alone keeps the anchor, the hour and the weather. For a new site the old
    // anchors, found by their `SiteStream` mark, are despawned so that one remains.
    if (site_changed) {
        for (auto [entity] : anchors)
            commands.despawn(entity);
        const IVec2 tile = map_tile_of(site.start_point);
        logger.info("world: streaming {} round the anchor of {} (tile ({}, {}))", site.map, site.title, tile.x, tile.y);
        commands.spawn(Transform::from_translation(anchor),
                       render::StreamTerrain{.map = std::string(site.map), .radius = 1, .objects_radius = 1},
                       SiteStream{}, Name{"site stream"});
        time.hours = site_hour(site);
        commands.insert_resource(site_weather(site));
        commands.insert_resource(render::SkyExtras{{site.extra_fdids.begin(), site.extra_fdids.end()}});
    }
    // Outside the branch above because it depends on the radius: a radius of 300 draws models and
    // scenery up to 340.
    commands.insert_resource(render::DrawDistance{.base = decoration_distance,
                                                  .per_radius = decoration_distance_per_radius,
                                                  .model_max = radius + scenery_margin,
                                                  .scenery = radius + scenery_margin});
}

void window_icon(Mut<Window> window, Local<bool> done) {
    // The flag is set first, so a picture that cannot be had is not looked for again.
    if (std::exchange(*done, true)) return;
    auto picture = embedded_picture(window_icon_file);
    if (!picture) return;
    window.edit().icon =
        std::make_shared<const Icon>(Icon{{picture->width, picture->height}, std::move(picture->pixels)});
}

void game_cursor(const render::Install* install, Commands commands, Local<bool> done) {
    // Unlike in `window_icon`, the flag waits for the install, so calls before it exists do not
    // use up the one attempt.
    if (!install || *done) return;
    *done = true;
    // Without the game's own pointer the system's stays.
    if (const auto file = install->storage().file_id_for_path(cursor_texture_path)) {
        commands.insert_resource(render::GameCursor{*file});
    }
}

} // namespace halvoria
