// The last steps between scene light and an 8-bit sRGB target.
#ifndef VELDRA_DISPLAY_GLSL
#define VELDRA_DISPLAY_GLSL

#include "veldra-engine/render/shaders/variant.glsl"

/// Leaves colours below the knee as they are, and rolls brighter ones off towards white without shifting their hue.
vec3 tone_map(vec3 color) {
    const float knee = 0.76;
    const float room = 1.0 - knee;
    const float desaturation = 0.15;
    float peak = max(color.r, max(color.g, color.b));
    if (peak <= knee) return color;
    float mapped = 1.0 - room * room / (peak + room - knee);
    return mix(vec3(mapped), color * (mapped / peak), 1.0 / (desaturation * (peak - mapped) + 1.0));
}

/// Adds half a step of noise, in a space close to the one the target is quantised in.
vec3 dither(vec3 color) {
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    vec3 encoded = max(sqrt(max(color, 0.0)) + (noise - 0.5) / 255.0, 0.0);
    return encoded * encoded;
}

vec3 to_display(vec3 color) {
    if (applies_tone_mapping) color = tone_map(color);
    return applies_dither ? dither(color) : color;
}

#endif
