/*
 * Builds the additive light that props carry: halos written straight into a model, and emitters
 * that the caller puts into its own. The halo, the sparks and the updraught all draw the one
 * picture from spot_texture, so a change to it shows in all three. That picture is white and gets
 * its tint from the surface or the emitter, so one texture serves any colour.
 */
#include "standin/content/props/glows.hpp"

#include "standin/content/add_files.hpp"

namespace standin::props {

using namespace veldra;

Surface shining(TextureRef texture, art::Color color) {
    return {.texture = texture,
            .blend = Blend::Add,
            .two_sided = true,
            .unlit = true,
            .color = Vec3(color),
            .alpha = color.a};
}

std::uint32_t spot_texture(Content& content) {
    const auto paint = [] {
        return art::Canvas(64, 64, art::rgb(0xFFFFFF, 0)).glow(Vec2(0.5f), 0.5f, art::rgb(0xFFFFFF)).image();
    };
    return add_texture(content, {IdRange::Traps, "world/generic/fx/spot.blp"}, paint, {TextureEncoding::Bgra});
}

void add_halo(Content& content, Model& model, Vec3 center, float radius, art::Color color) {
    // A root has to come first, or the billboard would become the first bone of a model that had
    // none.
    if (model.bones.empty()) model.bones.push_back({.name = "root"});
    const auto corner = [&](float y, float z) { return center + radius * Vec3(0, y, z); };
    Mesh quad;
    quad.add_quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    // The size before the push is the index of the bone added next: with only a root there, the
    // quad is bound to 1. Swapping these two lines would bind it one too far.
    quad.bind_to(static_cast<std::uint8_t>(model.bones.size()));
    model.bones.push_back({.name = "halo", .pivot = center, .billboard = Billboard::Spherical});
    model.parts.push_back({quad, shining(spot_texture(content), color)});
}

Particles sparks(Content& content, Vec3 position, float size, art::Color color) {
    return {.texture = spot_texture(content),
            .position = position,
            .shape = EmitterShape::Sphere,
            .area = {0, size},
            .spread = half_pi,
            .rate = 14.0f,
            .speed = 2 * size,
            .lifespan = 0.7f,
            .lifespan_variation = 0.3f,
            .gravity = -1,
            .colors = {lerp(Vec3(color), Vec3(1), 0.6f), Vec3(color), Vec3(color)},
            .alphas = {1, 0.8f, 0},
            .sizes = {size, 0.3f * size}};
}

// The pad has to be centred on the z axis, as only its top and its size are read. One that is 4
// yards wide along x gives a speed of 4.8, so a streak climbs about 3.8 yards in its 0.8 seconds.
Particles updraught(Content& content, const Aabb& pad, art::Color color) {
    return {.texture = spot_texture(content),
            .position = {0, 0, pad.max.z},
            .flags = particle_flag::scale_with_bone | particle_flag::growing_tail,
            .area = 0.6f * Vec2(pad.size()),
            .rate = 22.0f,
            .speed = 1.2f * pad.size().x,
            .speed_variation = 0.3f,
            .lifespan = 0.8f,
            .colors = {Vec3(1), Vec3(color)},
            .alphas = {0.9f, 0.7f, 0},
            .sizes = {0.03f * pad.size().x},
            .tail_length = 0.25f};
}

} // namespace standin::props
