#version 460
#define MATERIAL_OWN_INPUTS
#include "veldra-engine/render/shaders/vertex_stage.glsl"

#include "veldra-render/materials/liquid.glsl"

LIQUID_SURFACE_VALUES(out);
LIQUID_DRAW_VALUES(out);

void main() {
    const Vertex vertex = mesh_vertex();
    surface_position_far = vec4(place_vertex(vertex, world_from_local()), vertex.color.r);
    surface_uv_deep = vec3(vertex.uv0, vertex.color.a);
    draw_close = vec4(params.close, params.shallow_opacity);
    draw_far = vec4(params.far, params.deep_opacity);
    draw_sky_top = vec4(params.sky_top, params.sparkle_strength);
    draw_sky_middle = vec4(params.sky_middle, view.time);
    draw_sky_horizon = params.sky_horizon;
    draw_sun = params.sun.rgb;
    const mat4 clip = transpose(view.clip_from_world);
    draw_clip_x = clip[0];
    draw_clip_y = clip[1];
    draw_clip_w = clip[3];
    draw_fog_color = view.fog_color;
    if (directional_light_count > 0u) {
        draw_to_sun = view.directional_lights[0].to_light;
        draw_sun_height_bits = floatBitsToUint(sun_height_share(draw_to_sun));
    }
    draw_eye_x = view.position.x;
    draw_eye_y = view.position.y;
    draw_eye_z = view.position.z;
    draw_fog_bits = uvec2(floatBitsToUint(view.fog_start), floatBitsToUint(view.fog_inverse_depth));
}
