/*
 * Shows sun, moon and their glows as textured quads around the lit orbit camera.
 * `spawn_sky_bodies` loads the pictures on a task and spawns a quad for each one that loaded; from
 * then on `update_sky_bodies` asks `appear` for direction, width and strength and writes them to
 * the quad's transform and material. Day tables give path, size and glow by the time of day. Glows
 * also depend on where the camera looks and on what blocks the view, and their `fade` carries over
 * from frame to frame.
 */
#include "veldra-render/scenery/sky_bodies.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/models/texture.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"
#include "veldra-render/scenery/zone_lighting.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::celestial"};

struct SpriteStyle {
    CelestialKind kind;
    std::uint32_t texture;
    AlphaMode blending;
};

// Discs are blended over the sky and can cover it; glows are added to it and can only brighten it.
constexpr SpriteStyle sprite_styles[] = {
    {CelestialKind::SunDisc, 186220, AlphaMode::Blend},
    {CelestialKind::SunGlow, 186221, AlphaMode::Add},
    {CelestialKind::MoonDisc, 186179, AlphaMode::Blend},
    {CelestialKind::MoonGlow, 186182, AlphaMode::Add},
};

// Turns a clock time into a fraction of the day: 6:00 is 360 of 1440 minutes, so 0.25.
constexpr DayKey at(int hour, int minute, float value) {
    return {static_cast<float>(hour * 60 + minute) / (hours_per_day * 60), value};
}

// Degrees from the zenith.
constexpr DayKey sun_path[] = {at(5, 30, 100), at(11, 55, 5), at(12, 5, 5), at(21, 30, 100)};
// Angles over 90 lie below the horizon: 100 at both 4:00 and 22:00 keeps the moon down by day, and
// 35 near midnight is its highest point.
constexpr DayKey moon_path[] = {at(0, 5, 35), at(4, 0, 100), at(22, 0, 100), at(23, 55, 35)};
// Factors.
constexpr DayKey sun_glow_strength[] = {at(6, 30, 0), at(7, 30, 1), at(19, 30, 1), at(21, 0, 0)};
constexpr DayKey moon_glow_strength[] = {at(2, 0, 1), at(3, 15, 0), at(22, 45, 0), at(23, 59, 1)};
// Multiplies the disc's width, so at 6:00 the sun is 2 * 0.0833 = 0.1666 of the distance wide, and
// half that by 6:45.
constexpr DayKey sun_size[] = {at(6, 0, 2), at(6, 45, 1), at(20, 15, 1), at(21, 0, 2)};
constexpr DayKey moon_size[] = {at(1, 0, 1), at(4, 0, 1.5f), at(22, 0, 1.5f), at(23, 59, 1)};

// Widths, as shares of the sprites' distance.
constexpr float sun_disc_width = 0.0833f;
constexpr float moon_disc_width = 0.145775f;
constexpr float sun_glow_width_aside = 3.0f / 12.0f;
constexpr float sun_glow_width_ahead = 20.0f / 12.0f;
constexpr float moon_glow_width = 2.0f / 12.0f;
/// A glow fades across the horizon as a disc this wide would.
constexpr float glow_horizon_width = 0.035f;

/// The cosine of the angle from the view's middle at which a glow begins to flare, and its strength outside that.
constexpr float flare_from = 0.7f;
constexpr float sun_glow_aside = 0.5f;
constexpr float moon_glow_aside = 0.1f;

// Seconds.
constexpr float glow_fade_out = 0.66f;
constexpr float sun_glow_fade_in = 0.25f;
constexpr float moon_glow_fade_in = 0.33f;

/// As a share of the far plane: inside the sky models.
constexpr float sprite_distance = 0.65f;
// World units.
constexpr float distance_without_lens = 1950.0f;
constexpr float collision_reach = 400.0f;
constexpr float terrain_reach = 1500.0f;
constexpr int terrain_probes = 32;

/// A sprite in this frame.
struct Appearance {
    /// From the camera.
    Vec3 direction;
    float width = 0.0f;
    float strength = 0.0f;
};

/// The camera, and all that may stand between it and the sky.
struct Viewpoint {
    const Transform& eye;
    const TerrainHeights& terrain;
    const WorldCollision& collision;

    // `direction` must have length 1 for the reaches to be in world units. Collision is tested
    // first, as one ray; the terrain beyond its reach is judged by heights alone.
    bool is_blocked(Vec3 direction) const {
        if (collision_raycast(collision, eye.translation, eye.translation + direction * collision_reach)) return true;
        for (int probe = 1; probe <= terrain_probes; ++probe) {
            // Squaring packs the probes close to the eye, where small rises hide much: the first
            // is about 1.5 units away, the sixteenth 375 and the last 1500.
            const float distance = square(static_cast<float>(probe) / terrain_probes) * terrain_reach;
            const Vec3 point = eye.translation + direction * distance;
            if (terrain_ground_height(terrain, point.x, point.z) >= point.y) return true;
        }
        return false;
    }

    /// 1 when it looks straight that way.
    float flare(Vec3 direction) const { return clamp01(inverse_lerp(flare_from, 1.0f, dot(direction, eye.forward()))); }
};

/// Both bodies rise and set in the north-west.
Vec3 direction_on(std::span<const DayKey> path, float day) {
    // The result has length 1, which `flare` relies on to read a dot product as a cosine. An angle
    // of 0 points straight up, and 90 gives a height of 0.
    const float angle = to_radians(sample_day_table(path, day));
    return from_xz(normalize(Vec2(-1.0f)) * std::sin(angle), std::cos(angle));
}

// A direction's height stands in for its angle above the horizon. The share is 0.5 on the horizon;
// with a width of 0.035 it reaches 0 at a height of -0.0175, about one degree below.
float share_above_horizon(Vec3 direction, float width) {
    return smoothstep(-0.5f * width, 0.5f * width, direction.y);
}

Appearance disc(Vec3 direction, float width) {
    return {direction, width, share_above_horizon(direction, width)};
}

// Advances `sprite.fade` for glows, so call it once per sprite and frame. Discs neither fade over
// time nor cast rays.
Appearance appear(CelestialSprite& sprite, const Viewpoint& view, float day, float seconds) {
    const auto fade = [&](Vec3 direction, std::span<const DayKey> strength, float fade_in) {
        float target = share_above_horizon(direction, glow_horizon_width) * sample_day_table(strength, day);
        // Rays are cast only for a glow that would otherwise show, which spares the probes while
        // its body is down.
        if (target > 0.0f && view.is_blocked(direction)) target = 0.0f;
        // Limits the change by the frame's length: in 0.033 seconds a glow can lose 0.05, while
        // the sun's can gain 0.132.
        return sprite.fade += std::clamp(target - sprite.fade, -seconds / glow_fade_out, seconds / fade_in);
    };
    const Vec3 sun = direction_on(sun_path, day);
    const Vec3 moon = direction_on(moon_path, day);
    switch (sprite.kind) {
    case CelestialKind::SunDisc: return disc(sun, sample_day_table(sun_size, day) * sun_disc_width);
    case CelestialKind::MoonDisc: return disc(moon, sample_day_table(moon_size, day) * moon_disc_width);
    case CelestialKind::SunGlow:
        // Looking towards the sun both widens and brightens its glow. At a cosine of 0.85 the
        // flare is 0.5, which gives a width of about 0.96 and a factor of 0.75 on the fade.
        return {sun, lerp(sun_glow_width_aside, sun_glow_width_ahead, view.flare(sun)),
                fade(sun, sun_glow_strength, sun_glow_fade_in) * lerp(sun_glow_aside, 1.0f, view.flare(sun))};
    case CelestialKind::MoonGlow:
        // The moon's glow grows with the moon's size, not with the flare, which only raises its
        // strength.
        return {moon, sample_day_table(moon_size, day) * moon_glow_width,
                fade(moon, moon_glow_strength, moon_glow_fade_in) * lerp(moon_glow_aside, 1.0f, view.flare(moon))};
    }
    // A new `CelestialKind` needs its own case above, since reaching this line is undefined
    // behaviour.
    std::unreachable();
}

using SpritePictures = std::vector<std::pair<SpriteStyle, Image>>;

// A picture that fails to load is logged and left out, so the result can be shorter than
// `sprite_styles`. Each picture therefore travels with its style.
SpritePictures load_sprite_pictures(const Install& install) {
    SpritePictures pictures;
    for (const SpriteStyle& style : sprite_styles) {
        if (Loaded<Image> image = load_texture_image(install.storage(), install.texture_cache, style.texture)) {
            image->releases_pixels = true;
            pictures.emplace_back(style, *std::move(image));
        } else {
            logger.warn("sky texture {}: {}", style.texture, image.error().text());
        }
    }
    return pictures;
}

/// The task is started once, and gives its result once.
void spawn_sky_bodies(Local<std::optional<Task<SpritePictures>>> loading, const Install& install,
                      Mut<Assets<Image>> images, Assets<Mesh>& meshes, Assets<StandardMaterial>& materials,
                      Commands commands) {
    // The install is captured by copy because the task outlives this call.
    if (!*loading) *loading = spawn_task([install] { return load_sprite_pictures(install); });
    std::optional<SpritePictures> pictures = (*loading)->poll();
    if (!pictures) return;

    const Handle<Mesh> quad = meshes.add(Mesh::rectangle(Vec2(1.0f)));
    for (auto& [style, picture] : *pictures) {
        const Handle<StandardMaterial> material =
            materials.add({.base_color_texture = images.edit().add(std::move(picture)),
                           .unlit = true,
                           .fog_enabled = false,
                           .double_sided = true,
                           .cull_mode = CullMode::None,
                           .alpha_mode = style.blending});
        // The scale of zero keeps the quad invisible until `update_sky_bodies` first places it.
        commands.spawn(MeshInstance{quad}, MeshMaterial{material}, CelestialSprite{material, style.kind},
                       Transform::from_scale(Vec3(0.0f)), NotShadowCaster{}, NoFrustumCulling{}, Name{"sky body"});
    }
}

void update_sky_bodies(Query<const Transform, const Camera*, With<WorldLighting, OrbitCamera>> cameras,
                       Query<CelestialSprite, Mut<Transform>> sprites, const TimeOfDay& time,
                       const CurrentAtmosphere& atmosphere, const TerrainHeights& terrain,
                       const WorldCollision& collision, const GameClock& clock, Assets<StandardMaterial>& materials,
                       const NothingShown* unseen) {
    // Its long rays to the sun and moon only judge their glow.
    if (unseen) return;
    const auto lit_camera = cameras.first();
    if (!lit_camera) return;
    auto [eye, camera] = *lit_camera;
    // A far plane of 2000 puts the sprites at 1300, in front of the sky dome at 1800.
    const float distance = camera ? camera->projection.far_plane * sprite_distance : distance_without_lens;
    const Vec3 tint = atmosphere.sample ? atmosphere.sample->sun : Vec3(1.0f);

    for (auto [sprite, transform] : sprites) {
        const Appearance look = appear(sprite, {eye, terrain, collision}, time.day_fraction(), clock.delta());
        // Width times distance keeps the apparent size the same for every far plane. The quad's z
        // axis is turned back towards the eye, and a strength of 0 collapses the quad to nothing.
        transform.set({.translation = eye.translation + look.direction * distance,
                       .rotation = rotation_arc(axis_z, -look.direction),
                       .scale = Vec3(look.strength > 0.0f ? look.width * distance : 0.0f)});
        const Color colour = Color::srgb(tint, clamp01(look.strength));
        const StandardMaterial* material = materials.get(sprite.material);
        // Edits the material only when the colour differs, leaving unchanged ones untouched.
        if (material && material->base_color != colour) materials.edit(sprite.material)->base_color = colour;
    }
}

} // namespace

void SkyBodiesPlugin::build(App& app) {
    // `SkyPlugin` supplies the time and atmosphere read here. Terrain and collision are
    // initialised so that the update can run before anything fills them.
    app.add_plugin<SkyPlugin>().init_resource<TerrainHeights, WorldCollision>();
    app.add(Update, group(spawn_sky_bodies).run_if(resource_exists<Install>() && any_match<With<WorldLighting>>()));
    app.add(PostUpdate, group(update_sky_bodies).in_set(RenderStep::PlaceSkyBodies));
}

} // namespace veldra::render
