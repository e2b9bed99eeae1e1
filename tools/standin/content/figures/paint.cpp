/*
 * Paints square textures layer by layer: a whole figure, a single garment section, or a piece of
 * gear. Each painter fills its canvas with a ground material and then lays details over it, so
 * later shapes cover earlier ones and the order of the calls matters. The body picture holds many
 * sections and reaches them through in() and part_of(), while a garment canvas is one section and
 * takes coordinates from 0 to 1 directly. No state is kept between calls, and small offsets to the
 * seed give the layers of one picture different patterns.
 */
#include "standin/content/figures/paint.hpp"

#include "standin/art/materials.hpp"
#include "standin/art/noise.hpp"

namespace standin::figures {
namespace {

using namespace art;
using namespace veldra;

constexpr int body_side = 256;
// A garment picture holds one section, whereas the body picture holds them all. Shapes are placed
// in fractions, so a new size changes the sharpness and not the layout.
constexpr int garment_side = 128;

Rect scaled_area(Section section) {
    return section_area(section);
}

/// A point of a section in texture coordinates of the whole picture.
Vec2 in(Section section, Vec2 local) {
    // Local (0.5, 0.5) lands on the centre of the section. Only points are converted: radii,
    // stroke widths and softness go to the canvas unscaled, so they don't shrink with the section.
    const Rect area = scaled_area(section);
    return area.min + local * area.size();
}

Rect part_of(Section section, Rect local) {
    return {in(section, local.min), in(section, local.max)};
}

} // namespace

veldra::RgbaImage paint_body(const Colors& colors, bool face, std::uint32_t seed) {
    // Skin fills the whole picture first, so a section that gets no paint of its own still shows
    // skin.
    Canvas canvas(body_side, body_side, dabs(shade(colors.skin, -0.12f), shade(colors.skin, 0.1f), 24, seed));
    // Hair, horn and the pale parts.
    canvas.rect(section_area(Section::Hair), dabs(shade(colors.hair, -0.25f), shade(colors.hair, 0.15f), 8, seed + 1));
    canvas.rect(section_area(Section::Horn),
                gradient({0, 0.75f}, shade(colors.horn, 0.1f), {0, 1}, shade(colors.horn, -0.3f)));
    canvas.rect(section_area(Section::Muzzle), dabs(shade(colors.pale, -0.1f), colors.pale, 6, seed + 2));
    canvas.disc(in(Section::Muzzle, {0.5f, 0.45f}), 0.03f, rgb(0x2A2020), {.soft = 0.01f});
    // The eye: white round a coloured iris, looking forward.
    canvas.rect(section_area(Section::Eye), rgb(0xF2EEE4));
    canvas.ellipse(in(Section::Eye, {0.5f, 0.5f}), {0.04f, 0.05f}, colors.eyes, {.soft = 0.005f});
    canvas.disc(in(Section::Eye, {0.5f, 0.5f}), 0.015f, rgb(0x080808));
    // The chest and belly are paler, and a shadow runs under the chest.
    canvas.ellipse(in(Section::TorsoLower, {0.5f, 0.55f}), {0.05f, 0.09f}, with_alpha(colors.pale, face ? 0.0f : 0.5f),
                   {.soft = 0.04f});
    canvas.rect(part_of(Section::TorsoUpper, {{0, 0.85f}, {1, 1}}), with_alpha(shade(colors.skin, -0.3f), 0.35f),
                {.soft = 0.02f});

    const Rect head = section_area(Section::Head);
    // Head details are written in head coordinates and come out in picture coordinates, as the
    // canvas needs.
    const auto at = [&](float u, float v) { return in(Section::Head, {u, v}); };
    if (face) {
        // The scalp and the back of the head are hair; the face looks along u = 0.5.
        canvas.rect({head.min, {head.max.x, at(0, 0.3f).y}},
                    dabs(shade(colors.hair, -0.25f), shade(colors.hair, 0.15f), 10, seed + 3), {.soft = 0.01f});
        canvas.rect({at(0, 0), at(0.22f, 0.62f)},
                    dabs(shade(colors.hair, -0.25f), shade(colors.hair, 0.1f), 8, seed + 4));
        canvas.rect({at(0.78f, 0), at(1, 0.62f)},
                    dabs(shade(colors.hair, -0.25f), shade(colors.hair, 0.1f), 8, seed + 5));
        // The features are mirrored about u = 0.5: the offset of 0.075 puts the eyes at 0.425 and
        // 0.575.
        for (const float side : {-1.0f, 1.0f}) {
            const float u = 0.5f + side * 0.075f;
            canvas.ellipse(at(u, 0.47f), {0.018f, 0.012f}, rgb(0xF2EEE4), {.soft = 0.003f});
            canvas.disc(at(u, 0.47f), 0.008f, colors.eyes);
            // The side flips the slope, which keeps the brows symmetrical: both have their inner
            // end at v = 0.40 and their outer end at 0.42.
            canvas.stroke({at(u - 0.035f, 0.41f - 0.01f * side), at(u + 0.035f, 0.41f + 0.01f * side)}, 0.008f,
                          shade(colors.hair, -0.3f));
            canvas.disc(at(u + side * 0.02f, 0.57f), 0.02f, with_alpha(rgb(0xD06060), 0.25f), {.soft = 0.02f});
        }
        canvas.stroke({at(0.46f, 0.64f), at(0.5f, 0.655f), at(0.54f, 0.64f)}, 0.007f, shade(colors.skin, -0.5f));
        canvas.stroke({at(0.5f, 0.5f), at(0.51f, 0.57f)}, 0.006f, with_alpha(shade(colors.skin, -0.4f), 0.6f));
    } else {
        // A beast's head: a darker brow and a paler jaw.
        canvas.rect({head.min, {head.max.x, at(0, 0.35f).y}}, with_alpha(shade(colors.skin, -0.3f), 0.6f),
                    {.soft = 0.03f});
        canvas.rect({at(0, 0.68f), head.max}, with_alpha(colors.pale, 0.6f), {.soft = 0.03f});
    }
    // Plain shorts, so that a figure without trousers is decent.
    canvas.rect(part_of(Section::TorsoLower, {{0, 0.75f}, {1, 1}}), cloth(rgb(0x6B5A48), seed), {.soft = 0.005f});
    // The same colour and seed as on the torso let the two pieces pass for one garment. They come
    // last because they must cover the skin and belly.
    canvas.rect(part_of(Section::LegUpper, {{0, 0}, {1, 0.3f}}), cloth(rgb(0x6B5A48), seed), {.soft = 0.005f});
    return canvas.image();
}

// The fabric picks the ground and the section picks the trim. The wear filter runs after both, so
// it also marks bands and buttons.
veldra::RgbaImage paint_garment(Section section, Fabric fabric, Color main, Color trim, std::uint32_t seed) {
    Paint ground = cloth(main, seed);
    switch (fabric) {
    case Fabric::Cloth: break;
    case Fabric::Leather: ground = dabs(shade(main, -0.15f), shade(main, 0.08f), 8, seed); break;
    case Fabric::Mail:
        ground = [=](Vec2 uv) {
            // The picture is cut into 16 by 16 cells, each with its centre at zero. Brightness
            // peaks at +0.25 on a circle of radius 0.35 and falls off both ways, to about -0.07 in
            // the centre and in the corners, which draws one ring per cell.
            const Vec2 ring = fract(uv * 16.0f) - 0.5f;
            return shade(main, 0.25f - 0.9f * std::abs(length(ring) - 0.35f));
        };
        break;
    case Fabric::Plate: ground = metal(main, seed); break;
    }
    Canvas canvas(garment_side, garment_side, ground);
    // A full-width strip between two heights. It is metal whatever the fabric is.
    const auto band = [&](float from, float to) {
        canvas.rect({{0, from}, {1, to}}, metal(trim, seed + 1), {.soft = 0.01f});
    };
    switch (section) {
    case Section::TorsoUpper:
        band(0, 0.08f);
        canvas.rect({{0.45f, 0}, {0.55f, 1}}, with_alpha(shade(main, -0.35f), 0.8f));
        for (const float v : {0.25f, 0.5f, 0.75f})
            canvas.disc({0.5f, v}, 0.035f, trim, {.soft = 0.01f});
        break;
    case Section::TorsoLower:
        band(0.72f, 0.86f);
        canvas.rect({{0.42f, 0.72f}, {0.58f, 0.86f}}, rgb(0xE0C060), {.grow = 0.01f});
        break;
    case Section::ArmUpper: band(0, 0.12f); break;
    // The lower arm shares the hand's band, at the far end of the section.
    case Section::ArmLower:
    case Section::Hand: band(0.85f, 1); break;
    case Section::LegUpper: band(0, 0.1f); break;
    case Section::LegLower: band(0, 0.15f); break;
    case Section::Foot: canvas.rect({{0, 0.75f}, {1, 1}}, shade(main, -0.45f)); break;
    default: break;
    }
    // A little wear and shade along the folds.
    canvas.filter(
        [seed](Color color, Vec2 uv) { return shade(color, 0.12f * (fractal(uv, {3, 3}, 3, seed + 7) - 0.5f)); });
    return canvas.image();
}

veldra::RgbaImage paint_gear(Fabric fabric, Color main, Color trim, std::uint32_t seed) {
    // The upper half is the material, the lower half the trim: grips, rims and bindings.
    Canvas canvas(128, 128,
                  fabric == Fabric::Cloth     ? cloth(main, seed)
                  : fabric == Fabric::Leather ? wood_grain(main, seed)
                                              : metal(main, seed));
    // Only plate gets metal trim; mail has a metal upper half but a dabbed lower one.
    canvas.rect({{0, 0.5f}, {1, 1}},
                fabric == Fabric::Plate ? metal(trim, seed + 1) : dabs(shade(trim, -0.2f), trim, 6, seed + 1));
    // Drawn last, this dark line hides the join between the halves at 0.5.
    canvas.rect({{0, 0.48f}, {1, 0.52f}}, shade(trim, -0.5f));
    return canvas.image();
}

} // namespace standin::figures
