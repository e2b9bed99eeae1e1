#version 450
// Colours an interface quad. The output is linear and premultiplied.

// `UiShading` in draw_list.hpp.
layout(constant_id = 0) const uint shading = 0;
const uint FILL = 0, GLYPH = 1, PICTURE = 2, SHAPE = 3, SHAPE_GLYPH = 4, SHAPE_PICTURE = 5, RADIAL = 6, SHADOW = 7;

layout(set = 0, binding = 0) uniform sampler2D picture;

layout(location = 0) flat in vec4 color;
layout(location = 1) noperspective in vec2 uv;
// From the centre of the box, and from the centre of the clip.
layout(location = 2) noperspective in vec4 place;
// Half the size of the box, and of the clip.
layout(location = 3) flat in vec4 halves;
layout(location = 4) flat in vec4 radii;
layout(location = 5) flat in vec4 detail;
layout(location = 6) flat in vec4 clip_radii;

layout(location = 0) out vec4 result;

// Pixels from the edge of a rounded box about the origin; negative inside.
float box_distance(vec2 point, vec2 half_size, vec4 corners) {
    vec2 side = point.x < 0.0 ? corners.xw : corners.yz;
    float radius = point.y < 0.0 ? side.x : side.y;
    vec2 beyond = abs(point) - half_size + radius;
    return length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - radius;
}

float coverage(vec2 point, vec2 half_size, vec4 corners) {
    return clamp(0.5 - box_distance(point, half_size, corners), 0.0, 1.0);
}

// How much of the pixel the inside of the border takes. A border wider than the box leaves none.
float hollow() {
    vec2 centre = (detail.xy - detail.zw) * 0.5;
    vec2 half_size = halves.xy - (detail.xy + detail.zw) * 0.5;
    return coverage(place.xy - centre, half_size, max(radii - max(detail.xzzx, detail.yyww), 0.0));
}

// The share of a Gaussian that lies below `deviations`; a polynomial, good to one per cent.
float gaussian_share(float deviations) {
    float t = clamp(deviations / 5.4 + 0.5, 0.0, 1.0);
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// Blur rounds the corners further, and thins a box that is narrower than itself.
float shadow() {
    float deviation = detail.x;
    float thickness = min(halves.x, halves.y);
    float depth = -box_distance(place.xy, halves.xy, min(sqrt(radii * radii + 3.0 * deviation * deviation), thickness));
    float across = gaussian_share(depth / deviation) - gaussian_share((depth - 2.0 * thickness) / deviation);
    return across * (2.0 * gaussian_share(max(halves.x, halves.y) / deviation) - 1.0);
}

vec4 premultiplied(vec4 texel) {
    return vec4(texel.rgb * max(texel.a, detail.x), texel.a);
}

void main() {
    result = color;
    if (shading == GLYPH || shading == SHAPE_GLYPH) result *= textureLod(picture, uv, 0.0).r;
    if (shading == PICTURE || shading == SHAPE_PICTURE) result *= premultiplied(texture(picture, uv));
    if (shading == RADIAL) result *= premultiplied(textureLod(picture, vec2(length(uv), 0.5), 0.0));

    if (shading == SHAPE) result *= max(coverage(place.xy, halves.xy, radii) - hollow(), 0.0);
    if (shading == SHAPE_PICTURE || shading == RADIAL) result *= coverage(place.xy, halves.xy, radii);
    if (shading == SHADOW) result *= shadow();
    if (shading >= SHAPE) result *= coverage(place.zw, halves.zw, clip_radii);
}
