/*
 * Builds fixed descriptions of a model, a building, a terrain and an image, plus a source of file
 * ids, all without reading outside input. The parts of a description refer to each other by
 * position in its lists, so reordering bones or animations changes what they mean. The skeleton
 * variant edits the plain torch and relies on its bone order.
 */
#include "standin/writers/samples.hpp"

namespace standin::samples {

using namespace veldra;

Model torch() {
    Model model{.name = "torch"};
    model.animations = {
        {.id = stand}, {.id = walk, .duration_ms = 800, .external = true}, {.id = run, .alias_of = walk}};

    Bone head{.name = "head", .parent = 0, .pivot = {0, 0, 2}, .key_bone = KeyBone::Head};
    // Just the walk has rotation keys, so they go to its .anim file, and the other animations get
    // empty lists.
    head.rotation.in(walk, {{0, quat_identity}, {800, rotation_z(1.0f)}});
    // The last key sets the length of the global loop, 300 ms, whichever animation plays. The
    // interpolation is set afterwards because this assignment replaces the whole track.
    head.scale = Track<Vec3>::looping({{0, Vec3(1)}, {300, Vec3(2)}});
    head.scale.interpolation = Interpolation::Hermite;
    // The head must come second: its parent is 0, and the attachment, flame, first emitter and
    // ribbon refer to it as bone 1.
    model.bones = {{.name = "root"}, head};
    model.attachments = {{.id = 11, .bone = 1, .position = {0, 0, 3}}};

    Surface flame{.texture = TextureSlot::CreatureSkin1, .blend = Blend::Add, .unlit = true};
    flame.alpha.in(walk, {{0, 0.5f}});
    flame.uv_motion = UvMotion::scrolling({0, 1}, 2000);
    model.parts = {{Mesh::box({-1, -1, 0}, {1, 1, 2}), {.texture = 7}},
                   {Mesh::box({-1, -1, 2}, {1, 1, 3}).bind_to(1), flame, 101}};
    model.collision = model.parts.front().mesh;

    model.particles.push_back({.texture = 8, .bone = 1, .colors = {{1, 0.5f, 0}, {1, 0, 0}}, .alpha_multiplier = 0.5f});
    model.particles.push_back({.texture = 8,
                               .shape = EmitterShape::Spline,
                               .spline = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
                               .pull = Vec3(0, 0, -4.238648f),
                               .layers = {{.texture = 9, .scroll = {1, -2}}, {.texture = 8, .scale = 1.5f}}});
    model.ribbons.push_back({.texture = 9, .bone = 1, .half_height = 0.25f});
    return model;
}

Model torch_with_skeleton() {
    Model model = torch();
    // Goes in front, so the places shift: the walk is at 2 in this list, but at 1 once inherited
    // animations are taken out.
    model.animations.insert(model.animations.begin(), {.id = wave, .external = true, .inherited = true});
    model.bones[1].translation.in(wave, {{0, {0, 1, 0}}});
    return model;
}

Building bathhouse() {
    const BuildingGroup yard{
        .parts = {{Mesh::box({0, 0, 0}, {9, 1, 3}), {.texture = 7}},
                  {Mesh::box({0, 2, 0}, {1, 3, 1}), {.texture = 8, .two_sided = true}, false}},
        .collision = Mesh::box({0, 4, 0}, {1, 5, 1}),
        .first_layer_share = [](const Vertex&) { return 0.2f; },
        .pool = Pool{.liquid_type = 19, .corner = {0, 5, 0.5f}, .cells = {2, 1}},
    };
    const BuildingGroup room{
        .parts = {{Mesh::box({0, -5, 0}, {5, 0, 4}), {.texture = 7}}},
        .baked_light = [](const Vertex&) { return Vec3(1, 0, 0); },
    };
    return {{yard, room}, {{.model = 20, .position = {1, 2, 3}, .set = 1}, {.model = 21}}, {0, 0, 1}};
}

Terrain shore() {
    // With the water at 8, ground is submerged where 0.1x + 0.02y is below -2; along y = 0 that is
    // x below -20.
    return {
        .height = [](Vec2 at) { return 10.0f + 0.1f * at.x + 0.02f * at.y; },
        .textures = {{.file_id = 1}, {.file_id = 2}, {.file_id = 3, .scale = 2}},
        .paint =
            [](const GroundPoint& point, std::span<float> weights) {
                // At y = -5 the third texture gets 0.25 and the first 0.75; from y = -20 on, the
                // third has it all. The second weight is left as it came.
                weights[2] = clamp01(-point.position.y / 20.0f);
                weights[0] = 1.0f - weights[2];
            },
        .liquids = {{.type = 5, .level = 8.0f}},
        .is_hole = [](Vec2 at) { return distance(at, Vec2(-100, -100)) < 5.0f; },
        .area_id = 12,
        .doodads = {{.file = 30u, .position = {-10, -20, 5}, .yaw = half_pi, .scale = 1.5f},
                    {.file = 31u, .position = {10, -20, 5}}},
        .buildings = {{.file = "World\\Keep.wmo", .position = {-50, -50, 0}, .furnishing_set = 2}},
        .lights = {{.position = {-600, -20, 5}, .color = {1, 0, 0}}, {.spot_values = {{1, 2, 3, 4, 5, 6}}}},
    };
}

RgbaImage gradient(std::uint32_t width, std::uint32_t height) {
    return paint_image(width, height, [](Vec2 uv) { return Vec4(0.2f + 0.6f * uv.x, 0.7f - 0.3f * uv.y, 0.1f, uv.x); });
}

AllocateId counting_ids() {
    // The counter lives in the returned function, so each call of counting_ids() starts again at
    // 101. Files meant to go together need to share one allocator.
    return [last = 100u]() mutable { return ++last; };
}

} // namespace standin::samples
