// The inputs, outputs and standard steps of a material's vertex shader. The same shader also draws the shadow maps.
#ifndef VELDRA_VERTEX_STAGE_GLSL
#define VELDRA_VERTEX_STAGE_GLSL

#include "veldra-engine/render/shaders/material.glsl"
#include "veldra-engine/render/shaders/view.glsl"

layout(location = 0) in vec3 attribute_position;
layout(location = 1) in vec3 attribute_normal;
layout(location = 2) in vec2 attribute_uv0;
layout(location = 3) in vec2 attribute_uv1;
layout(location = 4) in vec4 attribute_color;
layout(location = 5) in uvec4 attribute_bones;
layout(location = 6) in vec4 attribute_weights;
layout(location = 7) in vec4 instance_row0;
layout(location = 8) in vec4 instance_row1;
layout(location = 9) in vec4 instance_row2;
layout(location = 10) in uint mesh_tag;

// A material's own outputs start at location 5. One whose fragment stage defines MATERIAL_OWN_INPUTS defines it here
// too, and hands its vertex over with `place_vertex` and its own outputs in place of `emit_vertex`.
#ifndef MATERIAL_OWN_INPUTS
layout(location = 0) out vec3 out_world_position;
layout(location = 1) out vec3 out_world_normal;
layout(location = 2) out vec4 out_uvs;
layout(location = 3) out vec4 out_color;
layout(location = 4) flat out uint out_mesh_tag;
#endif

// Layers of one surface are drawn by different pipelines and must meet at exactly the same depth.
invariant gl_Position;

struct Vertex {
    vec3 position;
    vec3 normal;
    vec2 uv0;
    vec2 uv1;
    vec4 color;
    uvec4 bones; // with `weights`, only where `mesh_is_skinned`
    vec4 weights;
};

/// The mesh's vertex. Absent attributes read as normal +y, uv0 (0, 0), uv1 = uv0, and white.
Vertex mesh_vertex() {
    vec2 uv0 = mesh_has_uv0 ? attribute_uv0 : vec2(0.0);
    return Vertex(attribute_position, mesh_has_normals ? attribute_normal : vec3(0.0, 1.0, 0.0), uv0,
                  mesh_has_uv1 ? attribute_uv1 : uv0, mesh_has_colors ? attribute_color : vec4(1.0),
                  attribute_bones, attribute_weights);
}

mat4 world_from_local() {
    return transpose(mat4(instance_row0, instance_row1, instance_row2, vec4(0.0, 0.0, 0.0, 1.0)));
}

/// A normal through the inverse transpose of `transform`, at unit length.
vec3 transform_normal(mat4 transform, vec3 normal) {
    vec3 x = transform[0].xyz, y = transform[1].xyz, z = transform[2].xyz;
    vec3 turned = mat3(cross(y, z), cross(z, x), cross(x, y)) * normal;
    float handedness = dot(z, cross(x, y)) < 0.0 ? -1.0 : 1.0;
    return turned * (handedness * inversesqrt(max(dot(turned, turned), 1e-36)));
}

/// Places `vertex` in the world by `transform` and on the screen, and returns its place in the world.
vec3 place_vertex(Vertex vertex, mat4 transform) {
    vec4 world = transform * vec4(vertex.position, 1.0);
    gl_Position = view.clip_from_world * vec4(world.xyz, 1.0);
    return world.xyz;
}

#ifndef MATERIAL_OWN_INPUTS
/// Places `vertex` in the world by `transform` and hands it to the fragment stage.
void emit_vertex(Vertex vertex, mat4 transform) {
    vec4 world = transform * vec4(vertex.position, 1.0);
    gl_Position = view.clip_from_world * vec4(world.xyz, 1.0);
    out_world_position = world.xyz;
    out_world_normal = is_shadow_pass ? vec3(0.0) : transform_normal(transform, vertex.normal);
    out_uvs = vec4(vertex.uv0, vertex.uv1);
    out_color = vertex.color;
    out_mesh_tag = mesh_tag;
}
#endif

#ifdef VIEW_VALUES_LOCATION
#include "veldra-engine/render/shaders/view_values.glsl"

VIEW_VALUES(out);

/// Hands the view's values over, and `own` with them (`VIEW_VALUES_OWN` in the fragment stage).
void emit_view_values(float own) {
    const bool lit = directional_light_count > 0u;
    view_eye_exposure = vec4(view.position, view.exposure);
    view_ambient_fog_start = vec4(view.ambient, view.fog_start);
    view_fog_color = view.fog_color;
    view_to_sun_fog_depth = vec4(lit ? view.directional_lights[0].to_light : vec3(0.0), view.fog_inverse_depth);
    view_sun_own = vec4(lit ? view.directional_lights[0].color : vec3(0.0), own);
}
#endif

/// In place of `emit_vertex`: a triangle whose corners all do this covers no pixel.
void drop_vertex() {
    gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}

#endif
