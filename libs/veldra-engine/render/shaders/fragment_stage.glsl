// The inputs and standard steps of a material's fragment shader:
//     out_color = finish(light(standard_surface()));
#ifndef VELDRA_FRAGMENT_STAGE_GLSL
#define VELDRA_FRAGMENT_STAGE_GLSL

#include "veldra-engine/render/shaders/display.glsl"
#include "veldra-engine/render/shaders/material.glsl"
#include "veldra-engine/render/shaders/shadows.glsl"
#include "veldra-engine/render/shaders/view.glsl"

#ifdef VIEW_VALUES_LOCATION
#include "veldra-engine/render/shaders/view_values.glsl"

VIEW_VALUES(in);
#define VIEW_POSITION view_eye_exposure.xyz
#define VIEW_EXPOSURE view_eye_exposure.w
#define VIEW_AMBIENT view_ambient_fog_start.xyz
#define VIEW_FOG_START view_ambient_fog_start.w
#define VIEW_FOG_COLOR view_fog_color
#define VIEW_FOG_INVERSE_DEPTH view_to_sun_fog_depth.w
#define VIEW_TO_LIGHT(i) ((i) == 0u ? view_to_sun_fog_depth.xyz : view.directional_lights[i].to_light)
#define VIEW_LIGHT_COLOR(i) ((i) == 0u ? view_sun_own.rgb : view.directional_lights[i].color)
#define VIEW_VALUES_OWN view_sun_own.w
#else
#define VIEW_POSITION view.position
#define VIEW_EXPOSURE view.exposure
#define VIEW_AMBIENT view.ambient
#define VIEW_FOG_START view.fog_start
#define VIEW_FOG_COLOR view.fog_color
#define VIEW_FOG_INVERSE_DEPTH view.fog_inverse_depth
#define VIEW_TO_LIGHT(i) view.directional_lights[i].to_light
#define VIEW_LIGHT_COLOR(i) view.directional_lights[i].color
#endif

// A material that packs its inputs otherwise defines MATERIAL_OWN_INPUTS and, in their place, `world_position`,
// `world_normal`, `vertex_color`, `uv0` and `uv1`, of the same types, before including this.
#ifndef MATERIAL_OWN_INPUTS
layout(location = 0) in vec3 world_position;
layout(location = 1) in vec3 world_normal; // interpolated: not of unit length, and not flipped on back faces
layout(location = 2) in vec4 vertex_uvs;
layout(location = 3) in vec4 vertex_color;
layout(location = 4) flat in uint mesh_tag;

#define uv0 (vertex_uvs.xy)
#define uv1 (vertex_uvs.zw)
#endif

layout(location = 0) out vec4 out_color;

layout(set = 0, binding = 2) uniform sampler2D scene_copy;

layout(push_constant) uniform Draw {
    uvec2 point_lights; // one bit for each entry of `view.point_lights` that reaches the mesh
} draw;

/// Whether the camera copies the picture for `scene_color` (`ScreenTransmission`).
bool scene_is_copied() {
    return view_copies_scene || view.scene_taps != 0u;
}

/// The copy of the picture, filtered at `uv`, in linear light.
vec3 scene_texel(vec2 uv) {
    // A branch on a view uniform alone would have a software device build the shader anew for every draw that binds
    // the view, so without the pipeline's word for it the curve is always worked out.
    vec3 texel = textureLod(scene_copy, uv, 0.0).rgb;
    if (view_copies_scene) return scene_copy_is_encoded ? srgb_to_linear(texel) : texel;
    return mix(texel, srgb_to_linear(texel), float(view.scene_is_encoded));
}

/// The picture drawn so far at `uv` ((0, 0) is top left), or black while `scene_is_copied` is false. Needs
/// `MaterialDescription::reads_scene`.
vec3 scene_color(vec2 uv) {
    // Without a copy a white texture is bound here, so it can be read either way.
    return scene_texel(uv) * float(scene_is_copied());
}

/// The mean of the picture drawn so far over a disc of `radius` pixels around `uv`, as frosted glass shows it. The
/// camera's `TransmissionQuality` sets how many points of the disc are read.
vec3 blurred_scene_color(vec2 uv, float radius) {
    const float golden_angle = 2.39996323;
    vec3 sum = vec3(0.0);
    for (uint tap = 0u; tap < view.scene_taps; ++tap) {
        float turn = float(tap) * golden_angle;
        float reach = radius * sqrt((float(tap) + 0.5) / float(view.scene_taps));
        sum += scene_texel(uv + vec2(cos(turn), sin(turn)) * reach / view.size);
    }
    return sum / float(max(view.scene_taps, 1u));
}

/// The input of lighting. A material may change any of it between `standard_surface` and `light`.
struct Surface {
    vec4 base_color;
    vec3 emissive;
    vec3 normal; // unit length; faces the viewer on double-sided materials
    vec3 to_eye;
    vec3 specular;
    float roughness;
    float metallic;
};

Surface standard_surface() {
    vec3 normal = normalize(world_normal);
    if (material_is_double_sided && !gl_FrontFacing) normal = -normal;
    return Surface(standard.base_color * vertex_color * base_texture(uv0),
                   material_is_emissive ? standard.emissive : vec3(0.0), normal,
                   normalize(VIEW_POSITION - world_position), standard.specular,
                   material_is_glossy ? standard.roughness : 1.0, material_is_metallic ? standard.metallic : 0.0);
}

/// Steps through the point lights that reach this mesh: start with `remaining = draw.point_lights`.
bool next_point_light(inout uvec2 remaining, out PointLight found) {
    if (!has_point_lights || remaining == uvec2(0u)) return false;
    bool low = remaining.x != 0u;
    found = view.point_lights[low ? findLSB(remaining.x) : 32 + findLSB(remaining.y)];
    remaining &= remaining - (low ? uvec2(1u, 0u) : uvec2(0u, 1u));
    return true;
}

/// The light that arrives from `source`: inverse square, windowed to end at its range.
vec3 point_light_arriving(PointLight source, vec3 position, out vec3 to_light) {
    vec3 to = source.position - position;
    float distance_squared = max(dot(to, to), 0.0001);
    float reach = distance_squared * source.inverse_range_squared;
    float window = clamp(1.0 - reach * reach, 0.0, 1.0);
    to_light = to * inversesqrt(distance_squared);
    return source.color * (window * window / distance_squared);
}

/// What the point lights alone make of a white matt surface, exposed.
vec3 point_light_diffuse(vec3 position, vec3 normal) {
    vec3 sum = vec3(0.0);
    uvec2 remaining = draw.point_lights;
    PointLight source;
    while (next_point_light(remaining, source)) {
        vec3 to_light;
        vec3 arriving = point_light_arriving(source, position, to_light);
        sum += arriving * clamp(dot(normal, to_light), 0.0, 1.0);
    }
    return sum * (VIEW_EXPOSURE / pi);
}

/// The terms of the reflection model that do not depend on the light.
struct Reflector {
    vec3 diffuse;
    vec3 f0;
    float f90;
    float n_dot_v;
    float alpha;
};

Reflector reflector_of(Surface surface) {
    // Below this, highlights are smaller than a pixel and flicker.
    const float least_roughness = 0.089;
    float roughness = clamp(surface.roughness, least_roughness, 1.0);
    float metallic = material_has_specular ? surface.metallic : 0.0;
    vec3 f0 = mix(surface.specular, surface.base_color.rgb, metallic);
    return Reflector(surface.base_color.rgb * (1.0 - metallic), f0, clamp(dot(f0, vec3(16.5)), 0.0, 1.0),
                     max(dot(surface.normal, surface.to_eye), 1e-4), roughness * roughness);
}

/// Lambert diffuse and GGX specular, times the cosine of incidence.
vec3 reflected(Surface surface, Reflector reflector, vec3 to_light) {
    float n_dot_l = clamp(dot(surface.normal, to_light), 0.0, 1.0);
    vec3 response = reflector.diffuse / pi;
    if (material_has_specular) {
        vec3 sum = to_light + surface.to_eye;
        vec3 halfway = sum * inversesqrt(max(dot(sum, sum), 1e-8));
        float n_dot_h = clamp(dot(surface.normal, halfway), 0.0, 1.0);
        float k = reflector.alpha / (1.0 + n_dot_h * n_dot_h * (reflector.alpha * reflector.alpha - 1.0));
        float visibility = 0.5 / mix(2.0 * n_dot_l * reflector.n_dot_v, n_dot_l + reflector.n_dot_v, reflector.alpha);
        float grazing = 1.0 - clamp(dot(to_light, halfway), 0.0, 1.0);
        float fresnel = grazing * grazing * grazing * grazing * grazing;
        response += mix(reflector.f0, vec3(reflector.f90), fresnel) * (k * k / pi * visibility);
    }
    return response * n_dot_l;
}

/// The share of uniform surrounding light that is reflected; the specular part is Karis's fit of the split sum.
vec3 ambient_reflected(Surface surface, Reflector reflector) {
    if (!material_has_specular) return reflector.diffuse;
    vec4 r = surface.roughness * vec4(-1.0, -0.0275, -0.572, 0.022) + vec4(1.0, 0.0425, 1.04, -0.04);
    float a = min(r.x * r.x, exp2(-9.28 * reflector.n_dot_v)) * r.x + r.y;
    vec2 terms = vec2(-1.04, 1.04) * a + r.zw;
    return reflector.diffuse + reflector.f0 * terms.x + reflector.f90 * terms.y;
}

/// The exposed colour of the surface under all lights, plus its emission. An unlit material gives its base colour.
vec4 light(Surface surface) {
    if (material_is_unlit) return surface.base_color;

    Reflector reflector = reflector_of(surface);
    vec3 sum = VIEW_AMBIENT * ambient_reflected(surface, reflector);
    for (uint i = 0u; i < directional_light_count; ++i) {
        vec3 direct = VIEW_LIGHT_COLOR(i) * reflected(surface, reflector, VIEW_TO_LIGHT(i));
        sum += receives_shadows && i == 0u ? direct * sun_visibility(world_position, surface.normal) : direct;
    }
    uvec2 remaining = draw.point_lights;
    PointLight source;
    while (next_point_light(remaining, source)) {
        vec3 to_light;
        vec3 arriving = point_light_arriving(source, world_position, to_light);
        sum += arriving * reflected(surface, reflector, to_light);
    }
    return vec4(sum * VIEW_EXPOSURE + surface.emissive, surface.base_color.a);
}

/// What `finish` reads of the view.
struct ViewFog {
    vec3 eye;
    float start;
    float inverse_depth;
    vec4 color;
};

ViewFog fog_of_view() {
    return ViewFog(VIEW_POSITION, VIEW_FOG_START, VIEW_FOG_INVERSE_DEPTH, VIEW_FOG_COLOR);
}

/// `finish` with what it reads of the view given: a material that has it as flat inputs spares a software device the
/// reading of those uniforms for every pixel.
vec4 finish_in(vec4 color, ViewFog fog) {
    if (alpha_mode == alpha_mask && color.a < standard.alpha_cutoff) discard;
    if (applies_fog) {
        float depth = (distance(fog.eye, world_position) - fog.start) * fog.inverse_depth;
        float thickness = fog_is_thin ? fog.color.a : 1.0;
        color.rgb = mix(color.rgb, fog.color.rgb, clamp(depth, 0.0, 1.0) * thickness);
    }
    vec3 rgb = to_display(color.rgb);
    float alpha = clamp(color.a, 0.0, 1.0);
    if (alpha_mode <= alpha_mask) return vec4(rgb, 1.0);
    if (alpha_mode == alpha_add) return vec4(rgb * alpha, 0.0);
    if (alpha_mode == alpha_multiply) return vec4(mix(vec3(1.0), rgb, alpha), alpha);
    return vec4(rgb, alpha);
}

/// Applies fog, the camera's tone mapping, and what the alpha mode asks for, a mask's cut-off included.
vec4 finish(vec4 color) {
    return finish_in(color, fog_of_view());
}

#endif
