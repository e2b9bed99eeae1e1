/*
 * Turns a camera entity into the data that its draws share for one frame: matrices, lights, fog,
 * shadow cascades and feature bits. The constructor fills in the camera's own values first,
 * because the light helpers read `layers`, `frustum` and `uniforms.position` back from the
 * half-built view. A directional light that casts shadows gets one fitted box for each cascade.
 * Point lights get an index in the uniforms, and the two mask methods set the bit of that same
 * index.
 */
#include "veldra-engine/gpu/view.hpp"

#include "veldra-engine/ecs/world.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/time/clocks.hpp"

#include <utility>

namespace veldra::gpu {
namespace {

/// Shader time wraps, because a float that counts on loses the precision that smooth motion needs.
constexpr double time_wrap_seconds = 3600;

/// The distance at which a cascade ends.
float far_bound_of(const ShadowCascades& cascades, std::uint32_t index, std::uint32_t count) {
    // Far bounds grow by a constant ratio: a first bound of 10, a maximum of 1000 and 3 cascades
    // give 10, 100 and 1000. Returning the last one directly also keeps a single cascade from
    // dividing by count - 1 = 0.
    if (index + 1 == count) return cascades.max_distance;
    const float growth = cascades.max_distance / cascades.first_far_bound;
    return cascades.first_far_bound * std::pow(growth, static_cast<float>(index) / static_cast<float>(count - 1));
}

struct Sphere {
    Vec3 center;
    float radius;
};

/// The smallest sphere around a slice of a camera's view. Its size does not change as the camera turns, so neither
/// does that of the shadow texels.
Sphere slice_sphere(const Camera& camera, const GlobalTransform& place, float from, float to) {
    // The squared ratio of a corner ray's distance from the view axis to its depth.
    const float corner_slope_squared =
        square(std::tan(camera.projection.fov / 2)) * (1 + square(camera.aspect_ratio()));
    // The depth that is equally far from the near and the far corners. With a squared slope of 0.5
    // and a slice from 2 to 10 it is 6 * 1.5 = 9, where the radius is sqrt(1 + 50) to the far
    // corners and sqrt(49 + 2) to the near ones. In a wide view that point would lie beyond the
    // slice; the far corners alone then decide, so it stops at `to`.
    const float depth = std::min((from + to) / 2 * (1 + corner_slope_squared), to);
    return {place.translation() + place.forward() * depth,
            std::sqrt(square(to - depth) + square(to) * corner_slope_squared)};
}

void add_cascade(View& view, Sphere sphere, float far_bound, float normal_bias) {
    // Room for the filter, the biases and the snapping.
    constexpr float margin = 1.02f;
    const float radius = sphere.radius * margin;
    const float texel = 2 * radius / shadow_map_side;
    // Moving in whole texels keeps shadow edges from crawling.
    const Vec3 center = glm::floor(transform_point(view.uniforms.light_from_world, sphere.center) / texel) * texel;

    const Vec3 to_map = Vec3(0.5f, -0.5f, 0.5f) / radius;
    // The count of shadow views so far is this cascade's index, so the entry must be written
    // before the push below for both lists to stay in step. Scale and offset take light space to
    // 0..1 across the box, with y flipped against clip space.
    view.uniforms.cascades[view.shadow_views.size()] = {.scale = to_map,
                                                        .far_bound = far_bound,
                                                        .offset = 0.5f - center * to_map,
                                                        .normal_offset = texel * normal_bias};

    const Vec3 to_clip = Vec3(1, 1, 0.5f) / radius;
    const Mat4 clip_from_world =
        compose_matrix(Vec3(0, 0, 0.5f) - center * to_clip, quat_identity, to_clip) * view.uniforms.light_from_world;
    Frustum casters = Frustum::from_clip(clip_from_world, transpose(clip_from_world)[2] / to_clip.z);
    // A zero plane gives every point the distance zero, so objects between the light and the box,
    // which still throw shadows into it, are not culled.
    casters.planes[Frustum::near_side] = Vec4(0);
    view.shadow_views.push_back({clip_from_world, casters});
}

void add_shadows(View& view, const Camera& camera, const GlobalTransform& place, const DirectionalLight& light,
                 Vec3 direction) {
    const ShadowCascades& cascades = light.cascades;
    view.features |= ReceivesShadows;
    // A pure rotation, which `add_cascade` reads to snap and place its boxes, so it must be set
    // before the loop.
    view.uniforms.light_from_world = mat4_cast(conjugate(look_rotation(direction, axis_y)));
    view.uniforms.shadow_depth_bias = light.shadow_depth_bias;
    view.uniforms.cascade_overlap = cascades.overlap;
    view.uniforms.shadow_distance = cascades.max_distance;
    view.uniforms.shadow_texel = 1.0f / shadow_map_side;

    const std::uint32_t count = std::clamp(cascades.count, 1u, max_shadow_cascades);
    float from = cascades.min_distance;
    for (std::uint32_t index = 0; index < count; ++index) {
        const float to = far_bound_of(cascades, index, count);
        add_cascade(view, slice_sphere(camera, place, from, to), to, light.shadow_normal_bias);
        // Neighbouring slices share a stretch to blend over: with a bound of 10 and an overlap of
        // 0.2 the next slice starts at 8.
        from = to * (1 - cascades.overlap);
    }
}

void add_directional_lights(View& view, World& world, const Camera& camera, const GlobalTransform& place) {
    std::vector<std::pair<const DirectionalLight*, Vec3>> lights;
    for (auto [light, light_place, inherited] :
         world.query<const DirectionalLight, const GlobalTransform, const InheritedVisibility>().in_spawn_order()) {
        if (inherited.visible && inherited.layers.intersects(view.layers))
            lights.emplace_back(&light, light_place.forward());
    }
    // Only index 0 can cast shadows, so shadow casters move to the front before the list is cut to
    // its limit. Being stable on top of spawn order, this picks the same lights each frame while
    // the set is unchanged.
    std::ranges::stable_partition(lights, [](const auto& entry) { return entry.first->shadows; });

    const std::uint32_t count = std::min(count_of(lights), max_directional_lights);
    view.features |= count << directional_light_count_shift;
    for (std::uint32_t index = 0; index < count; ++index) {
        const auto [light, direction] = lights[index];
        view.uniforms.directional_lights[index] = {Vec4(-direction, 0), light->color.to_linear() * light->illuminance};
        if (index == 0 && light->shadows) add_shadows(view, camera, place, *light, direction);
    }
}

void add_point_lights(View& view, World& world) {
    // From lumen, which leave in all directions, to candela.
    constexpr float whole_sphere = 4 * pi;
    std::vector<ViewUniforms::Point> lights;
    for (auto [light, place, inherited] :
         world.query<const PointLight, const GlobalTransform, const InheritedVisibility>()) {
        const bool shines =
            inherited.visible && inherited.layers.intersects(view.layers) && light.intensity > 0 && light.range > 0;
        // The range was checked above zero because its square is divided by below. Dropping
        // positions that are not finite also keeps NaN distances out of the sort, which needs a
        // consistent order.
        if (!shines || !is_finite(place.translation()) ||
            !view.frustum.intersects_sphere(place.translation(), light.range))
            continue;
        lights.push_back(
            {place.translation(), 1 / square(light.range), light.color.to_linear() * (light.intensity / whole_sphere)});
    }
    // Beyond the limit the lights nearest the camera win; otherwise the query's order stands and
    // no sort is paid for.
    if (lights.size() > max_point_lights) {
        std::ranges::stable_sort(
            lights, {}, [&](const auto& light) { return distance_squared(light.position, view.uniforms.position); });
        lights.resize(max_point_lights);
    }
    std::ranges::copy(lights, view.uniforms.point_lights.begin());
    view.point_light_count = count_of(lights);
}

void add_fog(View& view, const DistanceFog& fog) {
    constexpr float least_depth = 1e-3f;
    view.features |= Fog | feature_if(fog.color.a != 1, ThinFog);
    view.uniforms.fog_color = fog.color.to_linear();
    view.uniforms.fog_start = fog.start;
    // An end at or before the start counts as a depth of 0.001, so the fog becomes a sharp edge
    // instead of a division by zero or a negative slope.
    view.uniforms.fog_inverse_depth = 1 / std::max(fog.end - fog.start, least_depth);
}

} // namespace

View::View(World& world, Entity camera_entity) : camera(camera_entity) {
    // The entity needs a `GlobalTransform` and an `InheritedVisibility` besides its `Camera`, as
    // all three are dereferenced here. Fog and transmission are optional.
    const Camera& camera = *world.get<Camera>(camera_entity);
    const GlobalTransform& place = *world.get<GlobalTransform>(camera_entity);
    target = camera.target.id();
    const AmbientLight& ambient = world.resource<AmbientLight>();
    layers = world.get<InheritedVisibility>(camera_entity)->layers;
    frustum = camera.frustum(place);
    features = feature_if(camera.tone_mapping, ToneMapping) | feature_if(camera.dithering, Dither);

    uniforms.clip_from_world = camera.clip_from_world(place);
    uniforms.view_from_world = place.inverse_matrix();
    uniforms.position = place.translation();
    // Wrapped in double and only then narrowed, so 7300.25 seconds become exactly 100.25.
    uniforms.time = static_cast<float>(std::fmod(world.resource<GameClock>().elapsed_exact(), time_wrap_seconds));
    uniforms.ambient = Vec3(ambient.color.to_linear()) * ambient.brightness;
    uniforms.exposure = camera.exposure;
    uniforms.size = camera.target_size;

    if (const DistanceFog* fog = world.get<DistanceFog>(camera_entity)) add_fog(*this, *fog);
    if (const ScreenTransmission* transmission = world.get<ScreenTransmission>(camera_entity)) {
        scene_copies = transmission->steps;
        if (scene_copies > 0) uniforms.scene_taps = 4u << std::to_underlying(transmission->quality);
    }
    add_directional_lights(*this, world, camera, place);
    add_point_lights(*this, world);
}

PointLightMask View::lights_touching(Vec3 center, Vec3 half_extents) const {
    PointLightMask mask = 0;
    for (std::uint32_t index = 0; index < point_light_count; ++index) {
        const ViewUniforms::Point& light = uniforms.point_lights[index];
        // The distance from the box to the light on each axis, zero where the light lies within
        // its extent. For a light at x = 5 and a half extent of 2 around 0 the gap is 3; with a
        // range of 4, 9/16 is below 1 and the bit is set.
        const Vec3 gap = glm::max(glm::abs(light.position - center) - half_extents, 0.0f);
        mask |= PointLightMask{length_squared(gap) * light.inverse_range_squared < 1} << index;
    }
    return mask;
}

PointLightMask View::all_point_lights() const {
    // Shifting by the full width would be undefined, hence the separate zero. Three lights leave
    // the lowest three bits, provided that the mask is `max_point_lights` bits wide.
    return point_light_count == 0 ? 0 : ~PointLightMask{0} >> (max_point_lights - point_light_count);
}

} // namespace veldra::gpu
