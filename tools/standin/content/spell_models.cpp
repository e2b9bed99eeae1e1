/*
 * Builds spell models out of particles, simple meshes and painted textures. add_spell_model picks
 * a Spellwright method by shape, and the model is stored under a path made of shape and colour, so
 * a repeated request returns the one already there. The pictures hold no hue; colour enters
 * through the surfaces, particles and ribbons. Some methods start from another's model and
 * override parts of it, nova from burst and circle from motes, so a change to the first also
 * reaches the second.
 */
#include "standin/content/spell_models.hpp"

#include <fmt/format.h>

#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"

namespace standin {
namespace {

using namespace art;
using namespace veldra;

constexpr Vec2 middle{0.5f, 0.5f};
constexpr art::Color white = rgb(0xFFFFFF);

/// The textures are white; each model tints them.
Canvas blank(int side) {
    // Transparent but white, so that soft edges fade in opacity and do not mix in a dark colour.
    return {side, side, with_alpha(white, 0)};
}

Canvas paint_glow() {
    return blank(64).glow(middle, 0.5f, white);
}

Canvas paint_star() {
    return blank(64)
        .glow(middle, 0.45f, with_alpha(white, 0.5f))
        .polygon(star(middle, 0.46f, 0.17f, 5), white, {.soft = 0.03f});
}

Canvas paint_wave() {
    return blank(128)
        .ring(middle, 0.36f, 0.12f, with_alpha(white, 0.5f), {.soft = 0.12f})
        .ring(middle, 0.44f, 0.025f, white, {.soft = 0.03f});
}

Canvas paint_runes() {
    Canvas canvas = blank(256);
    canvas.glow(middle, 0.5f, with_alpha(white, 0.35f))
        .ring(middle, 0.47f, 0.018f, white)
        .ring(middle, 0.37f, 0.01f, white);
    std::vector<Vec2> points = star(middle, 0.37f, 0.21f, 6);
    // Equal radii give 18 evenly spaced points at 0.42, midway between the rings at 0.37 and 0.47;
    // each gets a small four-pointed star.
    for (const Vec2& point : star(middle, 0.42f, 0.42f, 9))
        canvas.polygon(star(point, 0.03f, 0.012f, 4), white);
    // A stroke does not close itself, so the first point is repeated to draw the last side.
    points.push_back(points.front());
    return canvas.stroke(points, 0.012f, white);
}

Canvas paint_trail() {
    // The squared sine is 0 at both edges and 1 in the middle, so the strip has no hard border
    // along its length.
    return {8, 32, [](Vec2 uv) { return with_alpha(white, square(std::sin(pi * uv.y))); }};
}

Canvas paint_wing() {
    const std::vector<Vec2> outline{{0.02f, 0.42f}, {0.4f, 0.06f},  {0.98f, 0.2f},  {0.76f, 0.42f}, {0.8f, 0.72f},
                                    {0.54f, 0.62f}, {0.44f, 0.94f}, {0.25f, 0.66f}, {0.02f, 0.7f}};
    Canvas canvas = blank(128);
    canvas.polygon(outline, gradient({0.4f, 0}, rgb(0x808080), {0.5f, 1}, white));
    // The even points up to 6 are the tips and the root that the ribs reach from the shared joint,
    // outline[1]. Dark grey keeps the ribs darker than the skin under any tint.
    for (const std::size_t tip : {0, 2, 4, 6})
        canvas.stroke({outline[1], outline[tip]}, 0.035f, rgb(0x303030));
    return canvas;
}

Mesh ground_square(float half_side) {
    // Lifts the square off the ground, as two surfaces at the same height would flicker.
    constexpr float clearance = 0.12f;
    return Mesh().add_quad({-half_side, -half_side, clearance}, {half_side, -half_side, clearance},
                           {half_side, half_side, clearance}, {-half_side, half_side, clearance});
}

Track<Quat> spinning(std::uint32_t period_ms) {
    Track<Quat>::Keys keys;
    // Interpolation between rotations takes the shorter way, and a full turn equals none, so keys
    // at the start and end alone would show no movement. Quarter turns avoid this: a period of
    // 1200 gives keys at 0, 300, 600, 900 and 1200 ms. The last key matches the first in
    // orientation, so the loop has no jump.
    for (std::uint32_t quarter = 0; quarter <= 4; ++quarter)
        keys.push_back({period_ms * quarter / 4, rotation_z(half_pi * static_cast<float>(quarter))});
    return Track<Quat>::looping(keys);
}

/// Makes the models of one colour.
struct Spellwright {
    /// Longer than any part of a cast lives, so that what happens once does not happen again.
    static constexpr std::uint32_t once_ms = 8000;

    // Held by reference, so a Spellwright must not outlive the content it fills.
    Content& content;
    Vec3 color;

    // The path leaves out the colour because the picture is the same for all of them. The
    // generator captures only the paint function, not `this`, so it may run after the Spellwright
    // is gone.
    TextureRef texture(std::string_view name, Canvas (*paint)()) const {
        return TextureRef(add_texture(content, {IdRange::Spells, fmt::format("spells/{}.blp", name)},
                                      [paint] { return paint().image(); }, {TextureEncoding::Bc3}))
            .clamped();
    }

    [[nodiscard]] Surface light(TextureRef picture) const {
        // Additive light only brightens what lies behind it, and two-sided faces keep it visible
        // from behind or below.
        return {.texture = picture, .blend = Blend::Add, .two_sided = true, .unlit = true, .color = color};
    }

    // The common start of every emitter here. Particles go from a pale tint through the colour to
    // a darker one, and end at alpha 0 so that they do not pop out of sight. Callers set motion,
    // rate and sizes.
    [[nodiscard]] Particles sparks() const {
        return {.texture = texture("glow", paint_glow),
                .colors = {lerp(color, Vec3(1), 0.6f), color, 0.6f * color},
                .alphas = {1, 0.8f, 0},
                .size_variation = 0.4f};
    }

    static Track<float> rate_until(float rate, std::uint32_t end_ms) {
        // The key at end_ms repeats the rate to hold it level until then; without it the rate
        // would sink from the start. For 320 and 160 ms that makes about 51 particles, plus some 3
        // in the 20 ms fall to zero.
        return Track<float>().in(0, {{0, rate}, {end_ms, rate}, {end_ms + 20, 0.0f}});
    }

    [[nodiscard]] Model burst() const {
        Particles flying = sparks();
        flying.shape = EmitterShape::Sphere;
        flying.area = {0.1f, 0.35f};
        flying.spread = half_pi;
        flying.rate = rate_until(320, 160);
        flying.speed = 5.5f;
        flying.speed_variation = 0.5f;
        flying.drag = 2.5f;
        flying.lifespan = 0.7f;
        flying.sizes = {0.45f, 0.3f, 0.06f};
        return {.animations = {{.duration_ms = once_ms, .reach = 4}}, .particles = {flying}};
    }

    [[nodiscard]] Model nova() const {
        Bone wave{.name = "wave"};
        // The square's half side of 8 grows from 0.64 through 5.6 at 250 ms to 8 at 650 ms. The
        // ring's alpha reaches 0 at 700 ms, just after the wave is at its widest.
        wave.scale.in(0, {{0, Vec3(0.08f)}, {250, Vec3(0.7f)}, {650, Vec3(1)}});
        Surface ring = light(texture("wave", paint_wave));
        ring.alpha.in(0, {{0, 1.0f}, {300, 0.9f}, {700, 0.0f}});
        Model model = burst();
        // The order matters: the ground square is bound to index 1, the wave, so that it grows
        // while the root stays still.
        model.bones = {{.name = "root"}, wave};
        model.parts = {{ground_square(8).bind_to(1), ring}};
        // Reuses burst's emitter but flattens and speeds it up, so the sparks run outwards with
        // the ring; whatever is not set here keeps burst's value.
        model.particles[0].position.z = 0.4f;
        model.particles[0].spread = 0.15f;
        model.particles[0].speed = 18.0f;
        return model;
    }

    [[nodiscard]] Model gale() const {
        Particles streaks = sparks();
        streaks.bone = 1;
        streaks.area = {1.2f, 1.2f};
        streaks.spread = 0.55f;
        streaks.rate = rate_until(220, 450);
        streaks.speed = 19.0f;
        streaks.lifespan = 0.7f;
        streaks.tail_length = 0.12f;
        streaks.flags = particle_flag::growing_tail;
        streaks.sizes = {0.15f, 0.5f};
        // The quarter turn about y carries the upward axis to x, so the streaks on bone 1 fly
        // forward. At speed 19 for 0.7 s they cover 13.3, within the reach of 15.
        return {.bones = {{.name = "root"}, {.name = "forward", .rotation = rotation_y(half_pi)}},
                .animations = {{.duration_ms = once_ms, .reach = 15}},
                .particles = {streaks}};
    }

    [[nodiscard]] Model missile() const {
        Particles embers = sparks();
        embers.shape = EmitterShape::Sphere;
        embers.area = {0.05f, 0.25f};
        embers.spread = half_pi;
        // A constant rate with no end, as the flight time is not known here. About 110 * 0.45 = 50
        // embers live at a time.
        embers.rate = 110.0f;
        embers.lifespan = 0.45f;
        embers.sizes = {0.45f, 0.25f, 0.05f};
        // The quad stands upright around the origin, and its billboard bone turns it to the
        // viewer, so the halo looks round from all sides.
        const Mesh halo =
            Mesh().add_quad({0, -0.8f, -0.8f}, {0, 0.8f, -0.8f}, {0, 0.8f, 0.8f}, {0, -0.8f, 0.8f}).bind_to(1);
        Surface core = light(texture("trail", paint_trail));
        core.color = lerp(color, Vec3(1), 0.6f);
        return {.parts = {{halo, light(embers.texture)}, {ellipsoid(Vec3(0.22f)), core}},
                .bones = {{.name = "root"}, {.name = "halo", .billboard = Billboard::Spherical}},
                .particles = {embers},
                .ribbons = {
                    {.texture = core.texture, .color = color, .alpha = 0.8f, .half_height = 0.28f, .lifetime = 0.3f}}};
    }

    [[nodiscard]] Model motes() const {
        Particles rising = sparks();
        rising.area = {1.1f, 1.1f};
        rising.rate = 45.0f;
        rising.speed = 1.6f;
        rising.speed_variation = 0.5f;
        rising.sizes = {0.06f, 0.18f, 0.05f};
        // No once_ms here: the emitter runs steadily, so the effect can last as long as the model
        // is shown.
        return {.animations = {{.reach = 3}}, .particles = {rising}};
    }

    [[nodiscard]] Model stars() const {
        Particles twinkling = sparks();
        twinkling.texture = texture("star", paint_star);
        twinkling.bone = 1;
        twinkling.shape = EmitterShape::Spline;
        // The last point repeats the first, which closes the path into a loop around the origin.
        twinkling.spline = {{0.5f, 0, 0.2f},      {0.5f, 0.7f, 0.2f},  {-0.5f, 0.7f, 0.2f}, {-0.5f, 0, 0.2f},
                            {-0.5f, -0.7f, 0.2f}, {0.5f, -0.7f, 0.2f}, {0.5f, 0, 0.2f}};
        // The stars have no speed of their own. Following the emitter lets the spinning bone carry
        // them round; otherwise each would stay where it appeared.
        twinkling.flags = particle_flag::follow_emitter;
        twinkling.rate = 9.0f;
        twinkling.speed = 0.0f;
        twinkling.spin = 3;
        twinkling.sizes = {0.1f, 0.2f, 0.1f};
        return {.bones = {{.name = "root"}, {.name = "round", .rotation = spinning(1200)}},
                .animations = {{.reach = 1}},
                .particles = {twinkling}};
    }

    [[nodiscard]] Model circle() const {
        Model model = motes();
        model.particles[0].rate = 14.0f;
        // Only the runes turn, once in 9 s; the motes stay with the root.
        model.bones = {{.name = "root"}, {.name = "runes", .rotation = spinning(9000)}};
        model.parts = {{ground_square(1.4f).bind_to(1), light(texture("runes", paint_runes))}};
        return model;
    }

    [[nodiscard]] Model wings() const {
        Model model{.bones = {{.name = "root"}},
                    .animations = {{},
                                   {.id = unfold_animation, .duration_ms = 300},
                                   {.id = glide_animation, .duration_ms = 1400}}};
        const Surface skin{
            .texture = texture("wing", paint_wing), .blend = Blend::Cutout, .two_sided = true, .color = color};
        // Side mirrors the wing through y and the sign of each rotation, so both wings fold back
        // and beat upwards together.
        for (const float side : {1.0f, -1.0f}) {
            Bone bone{.name = side > 0 ? "left" : "right", .pivot = {-0.3f, 0, 0}};
            // Starts folded back by 1.3 radians, about 74 degrees, and ends at the identity, where
            // the glide starts and ends too, so neither the change nor the loop shows a jump.
            bone.rotation.in(unfold_animation, {{0, rotation_z(1.3f * side)}, {300, quat_identity}});
            bone.rotation.in(glide_animation,
                             {{0, quat_identity}, {700, rotation_x(0.2f * side)}, {1400, quat_identity}});
            Mesh wing =
                Mesh().add_quad({-0.9f, 0, -0.6f}, {-1.1f, 2 * side, -0.5f}, {-0.1f, 2 * side, 0.8f}, {0, 0, 0.6f});
            // The bone is not yet in the list, so the current size is the index it is about to
            // get: 1 for the left wing, 2 for the right. Pushing the bone first would shift both
            // by one.
            model.parts.push_back({wing.bind_to(static_cast<std::uint8_t>(model.bones.size())), skin});
            model.bones.push_back(bone);
        }
        return model;
    }
};

} // namespace

std::uint32_t add_spell_model(Content& content, SpellShape shape, std::uint32_t color,
                              std::optional<std::uint32_t> file_id) {
    // In the order of `SpellShape`.
    constexpr std::pair<std::string_view, Model (Spellwright::*)() const> shapes[] = {
        {"burst", &Spellwright::burst},     {"nova", &Spellwright::nova},   {"gale", &Spellwright::gale},
        {"missile", &Spellwright::missile}, {"motes", &Spellwright::motes}, {"stars", &Spellwright::stars},
        {"circle", &Spellwright::circle},   {"wings", &Spellwright::wings},
    };
    // The index is not checked, so a new SpellShape needs its entry in the table at the same
    // position.
    const auto [name, make] = shapes[std::to_underlying(shape)];
    // Six padded digits keep paths uniform: colour 0xFF with a burst gives
    // "spells/burst_0000ff.m2".
    const std::string path = fmt::format("spells/{}_{:06x}.m2", name, color);
    // For a shape and colour already added, the existing id wins and `file_id` has no effect.
    if (const auto known = content.id_of(path)) return *known;
    return add_model(content, {IdRange::Spells, path, file_id}, (Spellwright{content, Vec3(rgb(color))}.*make)());
}

} // namespace standin
