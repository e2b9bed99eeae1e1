/*
 * Models the moving and marking parts of a course in code and adds each under the file id that the
 * course code uses for it. Most builders gather coated meshes in a Prop, turn that into a Model
 * with in_finish, and only then push the parts that need a surface of their own, since a Prop
 * knows nothing but coats. Halos and particles also go onto the finished Model. At the end
 * add_trap_parts divides every model by the scale at which it is shown, so the builders can work
 * in the sizes seen on the course. The fire traps come from a table, which yields a stand and a
 * missile for each theme.
 */
#include "combat/hook_models.hpp"
#include "course/prop_models.hpp"
#include "standin/art/materials.hpp"
#include "standin/art/noise.hpp"
#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/props/families.hpp"
#include "standin/content/props/glows.hpp"
#include "standin/content/props/props.hpp"

#include <fmt/format.h>

// Parts are modelled in yards as they appear on a course, with x pointing the way they look.
namespace standin {
namespace {

using namespace art;
using namespace halvoria::course;
using namespace props;
using namespace veldra;
using enum Coat;

/// The blade's centre swings 0.9 above the deck.
constexpr float saw_radius = 0.88f;
/// A spike's foot rests this far below the deck, so a retracted one just vanishes.
constexpr float spike_length = 2.34f;
/// A fireball flies this far above its trap's position.
constexpr float line_of_fire = 0.2f;
/// The wind's model stands half of this upwind of the route.
constexpr float gust_length = 5.2f;

const Color steel = rgb(0xC3CBD4);
const Color white = rgb(0xFFFFFF);
const Color gold = rgb(0xFFD060);
const Vec2 middle(0.5f);

// The painter is a plain function pointer, so a lambda passed here can't capture anything; what it
// needs must be a constant or be made inside it.
std::uint32_t texture(Content& content, std::string_view name, TextureEncoding encoding, Canvas (*paint)()) {
    return add_texture(content, {IdRange::Traps, fmt::format("world/generic/traps/{}.blp", name)},
                       [paint] { return paint().image(); }, {encoding});
}

Surface steel_surface(Content& content) {
    return {.texture = texture(content, "steel", TextureEncoding::Bc1, [] { return Canvas(128, 128, metal(steel)); })};
}

/// A square that looks up, with the texture's top towards +x.
Mesh ground_quad(float half, float height) {
    return Mesh().add_quad({-half, half, height}, {-half, -half, height}, {half, -half, height}, {half, half, height});
}

Canvas paint_blade() {
    Canvas canvas(256, 256, [](Vec2 uv) {
        // The exact middle has no direction, and a zero there leaves the plain brightness of 0.82.
        // Elsewhere x times y runs from -0.5 to 0.5, which brightens two opposite quarters by up
        // to 0.2 and darkens the other two.
        const Vec2 out = normalize_or_zero(uv - middle);
        return lit(steel, 0.82f + 0.4f * out.x * out.y + 0.1f * noise({distance(uv, middle), 0}, {90, 1}));
    });
    canvas.ring(middle, 0.5f, 0.2f, with_alpha(white, 0.55f)).ring(middle, 0.27f, 0.08f, metal(rgb(0xB8322A)));
    // The six bolts sit on the red ring because both use the radius 0.27; change them together.
    for (const Vec2& corner : regular_polygon(0.27f, 6))
        canvas.disc(middle + corner, 0.03f, rgb(0x26242A));
    return canvas;
}

Model saw_blade(Content& content) {
    constexpr int teeth = 14;
    const auto corners = regular_polygon(saw_radius, 3 * teeth);
    std::vector<Vec2> outline;
    // Each tooth spans three of the 42 corners but skips the middle one. It climbs slowly from a
    // root at 0.78 of the radius to a tip two corners on, then drops almost straight back to 0.8,
    // so the teeth lean one way round.
    for (std::size_t corner = 0; corner < corners.size(); corner += 3)
        outline.insert(outline.end(), {0.78f * corners[corner], corners[corner + 2],
                                       0.8f * corners[corner + 2] + 0.01f * perp(corners[corner + 2])});
    // Lathes and prisms are built around z. A quarter turn about x lays that axis along y, so the
    // blade stands on edge in the plane of x and z.
    const Mat4 upright = turned_x(half_pi);
    Prop hub;
    hub.ornament(Metal, transformed(faceted(lathe({{0.1f, -0.14f}, {0.24f, -0.04f}, {0.24f, 0.04f}, {0.1f, 0.14f}}, 6)),
                                    upright));
    Model model = hub.in_finish(content, finish_named("orc"));
    model.parts.push_back({transformed(prism(outline, -0.03f, 0.03f), upright),
                           {.texture = texture(content, "sawblade", TextureEncoding::Bc1, paint_blade)}});
    return model;
}

/// Points down, because the trap turns it over.
Model spike(Content& content) {
    // Half a turn about x, rather than a mirroring, keeps the faces looking outward. Heights below
    // are measured from the foot, and the tip ends at -2.34.
    const Mat4 down = turned_x(pi);
    Prop shaft;
    shaft.ornament(Metal, transformed(cylinder(0.07f, spike_length - 0.8f, 6), down));
    shaft.ornament(Accent, transformed(lathe({{0.1f, spike_length - 1.1f}, {0.11f, spike_length - 0.85f}}, 6), down));
    Model model = shaft.in_finish(content, finish_named("orc"));
    // The pieces overlap so that no gap shows: the shaft ends at 1.54, while the point begins at
    // 1.44 and the collar covers 1.24 to 1.49.
    const Mesh point =
        faceted(lathe({{0.06f, spike_length - 0.9f}, {0.19f, spike_length - 0.72f}, {0, spike_length}}, 4));
    model.parts.push_back({transformed(point, down), steel_surface(content)});
    return model;
}

Model ice_sheet(Content& content) {
    const auto paint = [] {
        return Canvas(256, 256, ice(rgb(0x8FD6F7))).filter([](Color pixel, Vec2 uv) {
            // Folding the square about its middle lets one formula serve all four corners. The rim
            // is 0 up to 0.34 from the middle and 1 at 0.47, rounded at the corners. Frost whitens
            // it from about 0.405, and the sheet has faded out by 0.47, which leaves a margin
            // before the texture's edge at 0.5 for the wobble.
            const Vec2 out = abs(wobbled(uv, 9, 0.025f) - middle);
            const float rim = length(max(out - 0.34f, 0.0f)) / 0.13f;
            return with_alpha(lerp(pixel, white, smoothstep(0.5f, 0.9f, rim)),
                              0.88f * (1 - smoothstep(0.85f, 1.0f, rim)));
        });
    };
    const TextureRef sheet = texture(content, "icesheet", TextureEncoding::Bc3, paint);
    // Clamping keeps one edge of the texture from bleeding into the opposite one, and the small
    // lift keeps the sheet from flickering against the deck.
    return {.parts = {{ground_quad(ice_sheet_half_size, 0.01f), {.texture = sheet.clamped(), .blend = Blend::Alpha}}}};
}

Model gust(Content& content) {
    const auto streaks = [] {
        return Canvas(128, 128, [](Vec2 uv) {
            // With 22 cells across and only 2 along, the noise is drawn out into long stripes, and
            // just its peaks above 0.6 show.
            return with_alpha(white, smoothstep(0.6f, 0.85f, noise(wobbled(uv, 2, 0.04f), {22, 2})));
        });
    };
    // The sine is zero at both ends, so the streaks swell and die away instead of stopping at a
    // hard edge.
    const auto fade = [] { return Canvas(16, 64, [](Vec2 uv) { return with_alpha(white, std::sin(pi * uv.y)); }); };
    Surface surface = shining(texture(content, "streaks", TextureEncoding::Bc3, streaks), rgb(0xDDF2FF, 0.55f));
    // This replaces the additive blend that shining sets, but keeps its unlit, two-sided surface.
    surface.blend = Blend::Alpha;
    surface.more_textures = {texture(content, "fade", TextureEncoding::Bgra, fade)};
    surface.uv_motion = UvMotion::scrolling({0, 1}, 450);

    // Each ring stands across x around a centre one yard up and is squashed to 0.8 of its height.
    // The widest, of radius 1.4, is 2.8 wide and reaches from about -0.12 to 2.12 in z.
    const auto ring = [](float radius, float along) {
        std::vector<Vec3> corners;
        for (const Vec2& corner : regular_polygon(radius, 12))
            corners.emplace_back(along, corner.x, 1.0f + 0.8f * corner.y);
        return corners;
    };
    Mesh funnel = loft({ring(0.5f, 0), ring(1.1f, gust_length / 3), ring(1.4f, gust_length)}, false);
    funnel.add(loft({ring(0.2f, 0), ring(0.7f, gust_length)}, false));
    return {.parts = {{funnel, surface}}};
}

/// A carved head on a post, whose mouth is at the origin.
Prop totem_head(float drop) {
    // The drop is how far the post reaches below the mouth. It has to match the depth at which the
    // totem sets its rock, or the post would float or sink.
    Prop prop;
    prop.ornament(Frame, box_mapped(transformed(cylinder(0.4f, drop, 8), at({-0.1f, 0, -drop})), 2));
    prop.ornament(Boards, box_mapped(bevelled_box({-0.6f, -0.55f, -0.45f}, {0.4f, 0.55f, 0.95f}, 0.14f), 2));
    prop.ornament(Metal, transformed(torus(0.28f, 0.1f, 8, 4), at({0.44f, 0, 0}) * turned_y(half_pi)));
    prop.ornament(Accent, transformed(ellipsoid(Vec3(0.24f), 6, 4), at({0.32f, 0, 0})));
    // Both the sideways offset and the tilt change sign with the side; flipping only the offset
    // would slant both eyes the same way.
    for (const float side : {-1.0f, 1.0f}) {
        prop.ornament(Accent, transformed(faceted(ellipsoid({0.08f, 0.17f, 0.1f}, 4, 2)),
                                          at({0.41f, 0.24f * side, 0.55f}) * turned_x(0.4f * side)));
        prop.ornament(Frame, transformed(bevelled_box({-0.1f, -0.22f, -0.06f}, {0.1f, 0.22f, 0.06f}, 0.02f),
                                         at({0.42f, 0.24f * side, 0.72f}) * turned_x(0.4f * side)));
        prop.ornament(Metal, tube(curve({0, 0.5f * side, 0.6f}, {0, 1.15f * side, 0.7f}, {0.2f, 0.85f * side, 1.5f}),
                                  {0.18f, 0.12f, 0}, 5));
    }
    return prop;
}

/// A tall crystal among small ones, which it shoots from at the origin.
Prop crystal_spire(float drop) {
    Prop prop;
    // The length grows with the drop, so the tip stays 1.4 above the origin however deep the foot
    // is: a drop of 1.2 gives a crystal 2.6 long.
    prop.ornament(Accent, transformed(shard(0.45f, drop + 1.4f), at({0, 0, -drop})));
    // The shard is tilted before it is moved, so it leans about its own foot, and the five copies
    // then spread outward from the spire.
    prop.ornament(Accent, repeated_around(transformed(shard(0.2f, 0.95f), at({0.3f, 0, -drop}) * turned_y(0.55f)), 5));
    return prop.ornament(
        Metal,
        repeated_around(
            tube(curve({0.6f, 0.3f, -drop}, {1.05f, 0.5f, -0.2f}, {0.5f, 0.25f, 0.7f}), {0.13f, 0.1f, 0}, 4), 3));
}

struct FireLook {
    const Theme* theme;
    std::string_view finish;
    std::string_view name;
    Prop (*build)(float drop);
};

// A theme gets its fire trap only through a row here, as add_trap_parts walks nothing else for
// them. The name goes into the file name of the stand, so it should fit the builder beside it.
constexpr FireLook fire_looks[] = {
    {&frost_theme, "icecrown", "crystal", crystal_spire}, {&water_theme, "uldum", "totem", totem_head},
    {&fire_theme, "darkiron", "totem", totem_head},       {&arcane_theme, "dalaran", "crystal", crystal_spire},
    {&shadow_theme, "legion", "crystal", crystal_spire},
};

/// Totems stand beside the course with nothing below them, so each brings its own rock.
Model totem(Content& content, const FireLook& look) {
    constexpr float drop = 1.2f;
    const Finish& finish = finish_named(look.finish);
    // The sink is added back so that the mouth ends up on the line of fire. With a sink of 1, the
    // mouth is at 1.2 in the model and the rock is placed 1.2 lower, at 0.
    const Vec3 mouth(0, 0, look.theme->totem_sink + line_of_fire);
    Model model = look.build(drop).transform(at(mouth)).in_finish(content, finish);
    Prop rock = floating_rock(1.0f, 1.3f, look.theme->fire_parts[0].fdid);
    // Only the visible parts of the rock are taken over; its collision mesh is left behind, and
    // the heads and spires are pure ornament.
    for (ModelPart& part : rock.transform(at(mouth - drop * axis_z)).in_finish(content, finish).parts)
        model.parts.push_back(std::move(part));
    add_halo(content, model, mouth + 0.5f * axis_x, 1.1f, with_alpha(finish.accent, 0.7f));
    return model;
}

Model fireball(Content& content, const Finish& finish) {
    Prop core;
    // The profile is turned from z to x, so the blunt end at 0.36 leads and the tail trails to
    // -1.1.
    core.ornament(Accent, transformed(lathe({{0, -1.1f}, {0.26f, -0.35f}, {0.38f, 0}, {0.27f, 0.25f}, {0, 0.36f}}, 8),
                                      turned_y(half_pi)));
    Model model = core.in_finish(content, finish);
    // The core wears a single coat, so the front part is the flame itself. A second coat could put
    // another part there, and the blend and the scrolling would land on the wrong one.
    model.parts.front().surface.blend = Blend::AddWithoutAlpha;
    model.parts.front().surface.uv_motion = UvMotion::scrolling({1, -1}, 500);
    add_halo(content, model, Vec3(0), 1.5f, finish.accent);
    add_halo(content, model, Vec3(0), 0.8f, white);
    Particles trail = sparks(content, Vec3(0), 0.32f, finish.accent);
    // More sparks with shorter lives than the default keep the trail dense and close: about 24
    // alive at once instead of 10.
    trail.rate = 60.0f;
    trail.lifespan = 0.4f;
    model.particles = {trail};
    return model;
}

Canvas paint_finish_banner() {
    Canvas canvas(512, 128, [weave = cloth(white)](Vec2 uv) {
        const IVec2 square(uv * Vec2(20, 4));
        return weave(uv) * ((square.x + square.y) % 2 == 0 ? rgb(0xF4F0E6) : rgb(0x2A2833));
    });
    return canvas.rect({{0, 0}, {1, 0.07f}}, gold).rect({{0, 0.93f}, {1, 1}}, gold);
}

/// A gate with a chequered banner, to be run through along x.
Model summit_gate(Content& content) {
    // The posts are set in by 0.55, so the shafts, 0.44 thick at most, stay within the marker's
    // half width, and only the foot of 0.6 passes it, by 0.05.
    constexpr float post = summit_marker_half_width - 0.55f;
    constexpr float height = 6.4f;
    const Finish& finish = finish_named("uldum");
    Prop gate;
    for (const float side : {-post, post}) {
        const auto pillar = [&](const std::vector<Vec2>& profile) {
            return box_mapped(transformed(lathe(profile, 8), at({0, side, 0})), 2.6f);
        };
        // Just the foot and the shaft are solid, so nothing overhead can stop a runner. Their
        // profiles overlap between 0.8 and 0.9, which hides the joint.
        gate.solid(Frame, pillar({{0.6f, 0}, {0.6f, 0.6f}, {0.44f, 0.9f}}))
            .solid(Boards, pillar({{0.44f, 0.8f}, {0.38f, height}}));
        gate.ornament(Metal, pillar({{0.4f, height - 0.3f}, {0.65f, height + 0.25f}, {0.3f, height + 0.3f}}));
        gate.ornament(Accent, transformed(shard(0.34f, 1.3f), at({0, side, height + 0.25f})));
    }
    gate.ornament(Metal, tube(curve({0, -post, height - 0.3f}, {0, 0, height + 2.6f}, {0, post, height - 0.3f}, 11),
                              {0.16f, 0.24f, 0.16f}));
    gate.ornament(Metal, tube({{0, -post, height - 0.45f}, {0, post, height - 0.45f}}, {0.09f}));
    const Vec3 crown(0, 0, height + 1.5f);
    gate.ornament(Metal, transformed(prism(star(Vec2(0), 1.1f, 0.48f, 5), -0.28f, 0.28f),
                                     at(crown) * turned_z(half_pi) * turned_x(-half_pi)));

    Model model = gate.in_finish(content, finish);
    // A shaft is about 0.4 thick where the banner hangs, so the cloth ends at its surface. Its top
    // edge, at 5.9, is hidden in the rail, which is centred at 5.95 with a radius of 0.09.
    const float reach = post - 0.4f;
    Mesh banner;
    banner.add_quad({0, -reach, height - 2}, {0, reach, height - 2}, {0, reach, height - 0.5f},
                    {0, -reach, height - 0.5f});
    model.parts.push_back({banner,
                           {.texture = texture(content, "finishbanner", TextureEncoding::Palette, paint_finish_banner),
                            .two_sided = true}});
    add_halo(content, model, crown, 3.0f, with_alpha(gold, 0.6f));
    model.particles = {sparks(content, crown, 0.3f, gold)};
    return model;
}

Canvas paint_waymark() {
    Canvas canvas(256, 256, with_alpha(white, 0));
    canvas.ring(middle, 0.43f, 0.06f, with_alpha(white, 0.4f), {.soft = 0.07f}).ring(middle, 0.43f, 0.025f, white);
    // The texture's v grows downward, so each chevron has its tip above its arms. On the ground
    // quad that makes both point along +x.
    for (const float tip : {0.26f, 0.48f})
        canvas.stroke({{0.3f, tip + 0.2f}, {0.5f, tip}, {0.7f, tip + 0.2f}}, 0.07f, white);
    return canvas;
}

/// Runners pass right through it, so it is all light: an arrow in a ring on the ground, under a faint veil.
Model section_marker(Content& content) {
    // The cube holds the light to one end: half way along, only an eighth of it is left.
    const auto veil = [] { return Canvas(16, 64, [](Vec2 uv) { return with_alpha(white, uv.y * uv.y * uv.y); }); };
    const auto ring = [](float height) {
        std::vector<Vec3> corners;
        // This matches the painted ring: 0.43 of a texture laid over a square 2 yards wide is 0.86
        // yards. Changing either size alone would part the veil from the ring.
        for (const Vec2& corner : regular_polygon(0.86f, 20))
            corners.emplace_back(corner, height);
        return corners;
    };
    const auto light = [&](std::string_view name, Canvas (*paint)(), float alpha) {
        return shining(TextureRef(texture(content, name, TextureEncoding::Bc3, paint)).clamped(),
                       with_alpha(gold, alpha));
    };
    Model model{.parts = {{ground_quad(1, 0.06f), light("waymark", paint_waymark, 1)},
                          {loft({ring(0), ring(2.2f)}, false), light("veil", veil, 1)}}};
    // The veil has to stay the last part for back() to reach it. The track starts and ends at 0.3,
    // so the pulse repeats without a jump.
    model.parts.back().surface.alpha = Track<float>::looping({{0, 0.3f}, {900, 0.55f}, {1800, 0.3f}});
    return model;
}

/// Three barbs around a shank that trails along -x.
Model grapple_hook(Content& content) {
    // Built along z and turned to x at the end. The barbs leave the shank at 0.05, swing out and
    // bend back to -0.26, behind the point at 0.24.
    Mesh hook = tube({{0, 0, -0.55f}, {0, 0, 0.1f}, {0, 0, 0.24f}}, {0.035f, 0.055f, 0});
    hook.add(
        repeated_around(tube(curve({0, 0, 0.05f}, {0.36f, 0, 0.16f}, {0.28f, 0, -0.26f}), {0.045f, 0.04f, 0}, 5), 3));
    hook.add(torus(0.07f, 0.02f, 8, 4), at({0, 0, -0.6f}) * turned_x(half_pi));
    return {.parts = {{transformed(hook, turned_y(half_pi)), steel_surface(content)}}};
}

Model hook_anchor(Content& content) {
    Mesh peg = faceted(lathe({{0.22f, 0}, {0.18f, 0.06f}, {0.05f, 0.09f}, {0.05f, 0.3f}}, 6));
    // The ring's lowest edge is at about 0.255, below the peg's top at 0.3, so the two are joined.
    peg.add(torus(0.13f, 0.035f, 10, 5), at({0, 0, 0.42f}) * turned_x(half_pi));
    return {.parts = {{peg, steel_surface(content)}, {ground_quad(0.9f, 0.05f), shining(spot_texture(content), gold)}},
            .particles = {sparks(content, {0, 0, 0.2f}, 0.1f, gold)}};
}

// Pivots have to scale with the meshes, or a halo would turn about a point outside its own middle.
// The collision mesh follows too, so that what is run into matches what is seen.
Model resized(Model model, float factor) {
    const Mat4 transform = scaled(Vec3(factor));
    model.collision = transformed(model.collision, transform);
    for (ModelPart& part : model.parts)
        part.mesh = transformed(part.mesh, transform);
    for (Bone& bone : model.bones)
        bone.pivot *= factor;
    for (Particles& emitter : model.particles) {
        emitter.position *= factor;
        emitter.area *= factor;
    }
    return model;
}

} // namespace

void add_trap_parts(Content& content) {
    // Dividing by the scale cancels the one applied on the course: at a scale of 2, the blade of
    // 0.88 is stored as 0.44 and appears as 0.88 again. The scale must not be zero.
    const auto add = [&](ScaledModel shown, std::string_view name, Model model) {
        add_model(content, {IdRange::Traps, fmt::format("{}.m2", name), shown.fdid},
                  resized(std::move(model), 1 / shown.scale));
    };
    add(saw_blade_model, "world/generic/traps/goblin_sawblade01", saw_blade(content));
    add(spike_model, "world/generic/traps/orc_spike01", spike(content));
    add(ice_sheet_model, "spells/ice_sheet", ice_sheet(content));
    add(wind_model, "world/generic/fx/gust01", gust(content));
    for (const FireLook& look : fire_looks) {
        const Finish& finish = finish_named(look.finish);
        // The binding fixes the order of the theme's two fire parts: the stand first, then the
        // missile.
        const auto& [stand, missile] = look.theme->fire_parts;
        add(stand, fmt::format("world/{}/{}_{}_large01", finish.folder, finish.name, look.name), totem(content, look));
        add(missile, fmt::format("spells/{}_trap_missile", finish.name), fireball(content, finish));
    }
    add({summit_marker_model}, "world/generic/race/tournament_gate01", summit_gate(content));
    add(section_marker_model, "world/generic/fx/waymark01", section_marker(content));
    add({halvoria::combat::hook_model}, "spells/grapple_hook", grapple_hook(content));
    add({halvoria::combat::anchor_model}, "spells/grapple_anchor", hook_anchor(content));
}

} // namespace standin
