/*
 * Paints the interface pictures from simple shapes and registers each with the content under a
 * path, and for most textures a fixed id. Icon supplies the inked shapes, lines, arrows and blocks
 * from which the tray icons and rank badges are built, while the cursor, button and ornament draw
 * straight on a canvas. The add functions pair each name with a callback that paints the picture
 * and, for textures, with an encoding suited to its transparency or gradients. Coordinates are
 * fractions of the picture with y pointing down, and later shapes cover earlier ones.
 */
#include "standin/content/interface/interface.hpp"

#include "editor/tray_icons.hpp"
#include "standin/art/materials.hpp"
#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"
#include "standin/content/interface/vista.hpp"
#include "ui/art_files.hpp"

#include <fmt/format.h>

namespace standin {
namespace {

using namespace art;
using namespace halvoria;
using namespace veldra;
using Outline = std::vector<Vec2>;

constexpr int icon_size = 128;
const Vec2 middle(0.5f);
const Color ink = rgb(0x15121F);
const Color white = rgb(0xFFFFFF);
const Color wood = rgb(0xCB9650);
const Color dark_wood = rgb(0x8A5A30);
const Color slate = rgb(0xB4B1AC);
const Color steel = rgb(0xD3DBE4);
const Color gold = rgb(0xF7B83E);

/// Lit from the top left.
Paint shaded(Color color) {
    return gradient({0.3f, 0.15f}, lit(color, 1.25f), {0.7f, 0.9f}, lit(color, 0.72f));
}

// Reflects about x = 0.5. The outline is taken by value, so the caller can still draw the original
// beside it.
Outline mirrored(Outline outline) {
    for (Vec2& point : outline)
        point.x = 1 - point.x;
    return outline;
}

// Gives 17 points with both ends included. Since y points down, a growing angle runs clockwise on
// screen, and a negative y radius turns the arc upside down.
Outline arc(Vec2 center, Vec2 radii, float from, float to) {
    Outline points;
    for (int step = 0; step <= 16; ++step) {
        const float angle = lerp(from, to, static_cast<float>(step) / 16);
        points.push_back(center + radii * Vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

/// A motif of inked shapes on a glowing ground.
class Icon {
public:
    explicit Icon(Color ground, int size = icon_size) : canvas(size, size, lit(ground, 0.35f)) {
        canvas.glow({0.5f, 0.45f}, 0.95f, lit(ground, 1.3f));
    }

    // The outline is drawn twice: first in ink, grown by ink_width, then in its own paint, which
    // leaves an ink rim. Returning the icon lets calls be chained, and a painter that returns such
    // a chain copies the icon before the temporary ends.
    Icon& shape(const Outline& outline, const Paint& paint) {
        canvas.polygon(outline, ink, {.grow = ink_width}).polygon(outline, paint);
        return *this;
    }

    Icon& line(const Outline& points, float width, Color color) {
        canvas.stroke(points, width, ink, {.grow = ink_width}).stroke(points, width, shaded(color));
        return *this;
    }

    /// A line with a head at its end.
    Icon& arrow(const Outline& points) {
        const Vec2& end = points.back();
        // Needs at least two points, and the last two must differ, or there is no direction to
        // normalize. For a line ending downwards at (0.5, 0.82), the tip lies at (0.5, 0.92) and
        // the head's base runs from x = 0.415 to 0.585.
        const Vec2 way = 0.1f * normalize(end - points[points.size() - 2]);
        line(points, 0.055f, gold).shape({end + way, end + 0.85f * perp(way), end - 0.85f * perp(way)}, shaded(gold));
        // The head's ink has just crossed the end of the shaft, so the shaft is painted again
        // without ink to join the two.
        canvas.stroke(points, 0.055f, shaded(gold));
        return *this;
    }

    /// A block seen from above. `corner` is its top's nearest corner, from which two edges run.
    Icon& block(Vec2 corner, Vec2 left, Vec2 right, float height, const Paint& material) {
        const Vec2 down(0, height);
        // Each face shows the same material at its own brightness: the top is brightest and the
        // right side darkest, which matches light from the left. The material is held by
        // reference, which is enough because the faces are drawn before this call returns.
        const auto in_light = [&](float light) {
            return [&material, light](Vec2 uv) { return lit(material(uv), light); };
        };
        shape({corner, corner + left, corner + left + down, corner + down}, in_light(0.88f));
        shape({corner, corner + right, corner + right + down, corner + down}, in_light(0.62f));
        return shape({corner, corner + left, corner + left + right, corner + right}, in_light(1.18f));
    }

    Icon& platform(Vec2 corner, const Paint& material) {
        return block(corner, {-0.32f, -0.13f}, {0.32f, -0.13f}, 0.1f, material);
    }

    // Open to the painters for details that should have no ink rim.
    Canvas canvas;

private:
    // A fraction of the picture, so the rim scales with it: about 2 pixels at 128 and 4 at 256.
    static constexpr float ink_width = 0.016f;
};

Icon crates_icon() {
    Icon icon(rgb(0x3F7FB8));
    icon.block({0.5f, 0.44f}, {-0.33f, -0.15f}, {0.33f, -0.15f}, 0.44f, planks(wood, 8));
    // The brace lies on the left face, which spans y from about 0.31 to 0.75 at x = 0.21 and from
    // 0.42 to 0.86 at x = 0.46. Its mirror image fits the right face because the block is
    // symmetrical about x = 0.5.
    const Outline brace{{0.21f, 0.35f}, {0.46f, 0.82f}};
    return icon.line(brace, 0.05f, dark_wood).line(mirrored(brace), 0.05f, dark_wood);
}

Icon beams_icon() {
    Icon icon(rgb(0x3E9468));
    icon.block({0.27f, 0.72f}, {-0.16f, -0.09f}, {0.63f, -0.44f}, 0.15f, wood_grain(wood));
    // Both points lie on the beam's near top edge. Each strap crosses the top to that edge and
    // then bends down the front, so moving the beam means moving these points too.
    for (const Vec2& edge : {Vec2(0.41f, 0.62f), Vec2(0.76f, 0.38f)})
        icon.line({edge + Vec2(-0.15f, -0.085f), edge, edge + Vec2(0, 0.14f)}, 0.035f, rgb(0x8892A0));
    return icon;
}

Icon decks_icon() {
    Icon icon(rgb(0x2F8FA0));
    // The posts come before the deck, which then covers their upper ends. The middle one starts at
    // y = 0.62 but shows only below the deck's edge at 0.69.
    for (const Vec2& post : {Vec2(0.16f, 0.5f), Vec2(0.43f, 0.62f), Vec2(0.84f, 0.42f)})
        icon.line({post, post + Vec2(0, 0.25f)}, 0.06f, dark_wood);
    return icon.block({0.43f, 0.6f}, {-0.35f, -0.17f}, {0.49f, -0.24f}, 0.09f, planks(wood, 12));
}

Icon all_icon() {
    Icon icon(rgb(0x7A55B0));
    icon.block({0.3f, 0.6f}, {-0.19f, -0.09f}, {0.19f, -0.09f}, 0.26f, masonry(slate, {4, 8}));
    icon.block({0.7f, 0.6f}, {-0.19f, -0.09f}, {0.19f, -0.09f}, 0.26f, ice(rgb(0x6CCBF5)));
    // Painted last because it stands on the other two and overlaps their tops.
    return icon.block({0.5f, 0.29f}, {-0.19f, -0.09f}, {0.19f, -0.09f}, 0.24f, planks(wood, 10));
}

Icon traps_icon() {
    Outline teeth;
    // Each direction adds a point at radius 0.3 and one at 0.42. Shifting the outer one sideways
    // makes the teeth lean like those of a saw.
    for (const Vec2& out : regular_polygon(1, 12))
        teeth.insert(teeth.end(), {middle + 0.3f * out, middle + 0.42f * out - 0.02f * perp(out)});
    Icon icon(rgb(0xB83C30));
    icon.shape(teeth, shaded(steel)).canvas.ring(middle, 0.17f, 0.05f, rgb(0x8892A0)).disc(middle, 0.06f, ink);
    return icon;
}

Icon special_icon() {
    return Icon(rgb(0x3D5CC4)).shape(star({0.5f, 0.54f}, 0.4f, 0.18f, 5), shaded(gold));
}

Icon spikes_icon() {
    Icon icon(rgb(0xA8402F));
    icon.platform({0.5f, 0.8f}, stone(slate));
    for (const Vec2& foot : {Vec2(0.33f, 0.67f), Vec2(0.67f, 0.67f), Vec2(0.5f, 0.72f)}) {
        // The middle spike is taller, with its tip at y = 0.10 against 0.23 for the others. It is
        // last in the list and so stands in front.
        const Vec2 tip = foot - Vec2(0, foot.x == 0.5f ? 0.62f : 0.44f);
        icon.shape({tip, foot + Vec2(0.07f, -0.02f), foot, foot + Vec2(-0.07f, -0.02f)}, rgb(0x8892A0));
        // A lighter left half, without ink, turns the flat spike into two facets.
        icon.canvas.polygon({tip, foot, foot + Vec2(-0.07f, -0.02f)}, lit(steel, 1.1f));
    }
    return icon;
}

Icon crumble_icon() {
    Icon icon(rgb(0xA86A30));
    icon.platform({0.5f, 0.42f}, cobbles(slate, ink, 5));
    icon.block({0.3f, 0.66f}, {-0.1f, -0.07f}, {0.1f, -0.03f}, 0.09f, stone(slate));
    icon.block({0.66f, 0.68f}, {-0.08f, -0.02f}, {0.1f, -0.08f}, 0.08f, stone(slate));
    return icon.block({0.48f, 0.83f}, {-0.06f, -0.04f}, {0.06f, -0.03f}, 0.06f, stone(slate));
}

Icon float_icon() {
    // The platform is drawn between the arrows: it hides the start of the lower one, while the
    // upper one rises from its top face.
    return Icon(rgb(0x4A78D0))
        .arrow({{0.5f, 0.6f}, {0.5f, 0.82f}})
        .platform({0.5f, 0.6f}, stone(slate))
        .arrow({{0.5f, 0.45f}, {0.5f, 0.18f}});
}

Icon slide_icon() {
    const Outline way{{0.56f, 0.76f}, {0.8f, 0.76f}};
    return Icon(rgb(0x2F9488)).platform({0.5f, 0.48f}, stone(slate)).arrow(way).arrow(mirrored(way));
}

Icon ice_icon() {
    Icon icon(rgb(0x3388CC));
    // Runs once in ink for the whole flake and then in a narrower pale stroke. Inking stroke by
    // stroke, as Icon::line does, would lay the rim of one arm across its neighbours.
    const auto flake = [&](float width, const Paint& paint) {
        for (const Vec2& out : regular_polygon(1, 6)) {
            icon.canvas.stroke({middle, middle + 0.38f * out}, width, paint);
            const Vec2 fork = middle + 0.31f * out;
            icon.canvas.stroke({fork + 0.1f * perp(out), middle + 0.22f * out, fork - 0.1f * perp(out)}, 0.8f * width,
                               paint);
        }
    };
    flake(0.085f, ink);
    flake(0.05f, gradient({0, 0.2f}, white, {0, 0.9f}, rgb(0xA5DEFA)));
    return icon;
}

Icon wind_icon() {
    Icon icon(rgb(0x4F9CA8));
    const auto gust = [&](float from, Vec2 curl, float radius) {
        // The arc starts at curl + (0, radius), and the point put in front of it adds a straight
        // tail at that height. The first gust runs along y = 0.37 from x = 0.16 to 0.48 and curls
        // up over its centre. A negative radius curls downwards instead, and the absolute value
        // keeps the bulge on the right.
        Outline points = arc(curl, {std::abs(radius), radius}, half_pi, -0.95f * pi);
        points.insert(points.begin(), Vec2(from, curl.y + radius));
        icon.line(points, 0.05f, rgb(0xF0FAFF));
    };
    gust(0.16f, {0.48f, 0.27f}, 0.1f);
    gust(0.1f, {0.76f, 0.41f}, 0.11f);
    gust(0.22f, {0.6f, 0.76f}, -0.09f);
    return icon;
}

Icon ride_icon() {
    return Icon(rgb(0x4A9448)).platform({0.5f, 0.76f}, planks(wood, 12)).arrow({{0.18f, 0.36f}, {0.74f, 0.22f}});
}

Icon spin_icon() {
    // The flat ellipse sweeps about 280 degrees, over the right, the back and the left, and leaves
    // its gap at the front.
    return Icon(rgb(0x8E4CB8))
        .platform({0.5f, 0.72f}, stone(slate))
        .arrow(arc({0.5f, 0.3f}, {0.3f, 0.14f}, 0.25f * pi, -1.3f * pi));
}

/// A mountain in the rank's colour. With the ranks it gains side peaks, stars, rays, wings and a crown.
Canvas paint_badge(std::size_t rank, int size) {
    // One colour for each rank from 0 to 6; a larger rank would read past the end.
    constexpr std::uint32_t colors[] = {0xB87A4D, 0xCCD6E6, 0xFFD14D, 0xA8CCF0, 0x338FFF, 0xB861FF, 0xFF991A};
    const Color color = rgb(colors[rank]);
    Icon icon(lerp(color, rgb(0x1A2450), 0.55f), size);
    if (rank >= 3) icon.canvas.polygon(star(middle, 0.6f, 0.17f, 12), with_alpha(lit(color, 1.3f), 0.3f));
    // Wings take the place of the side peaks from rank 5 on, and rank 0 has neither.
    if (rank >= 5) {
        const Outline wing{{0.42f, 0.55f}, {0.1f, 0.26f}, {0.12f, 0.4f},  {0.18f, 0.44f},
                           {0.09f, 0.45f}, {0.2f, 0.56f}, {0.13f, 0.58f}, {0.32f, 0.68f}};
        icon.shape(wing, shaded(white)).shape(mirrored(wing), shaded(white));
    } else if (rank >= 1) {
        const Outline shoulder{{0.29f, 0.45f}, {0.5f, 0.72f}, {0.13f, 0.72f}};
        icon.shape(shoulder, shaded(lit(color, 0.8f))).shape(mirrored(shoulder), shaded(lit(color, 0.8f)));
    }
    // The snow cap's outer points lie on slopes that start at y = 0.26, so moving this top means
    // working them out again.
    const Vec2 top(0.5f, rank == 0 ? 0.3f : 0.26f);
    icon.shape({top, {0.76f, 0.72f}, {0.24f, 0.72f}}, shaded(color));
    if (rank >= 2)
        icon.canvas.polygon({top, {0.61f, 0.455f}, {0.55f, 0.42f}, {0.5f, 0.49f}, {0.45f, 0.42f}, {0.39f, 0.455f}},
                            white);
    // The shadow comes after the snow so that it darkens both snow and rock.
    icon.canvas.polygon({top, {0.76f, 0.72f}, {0.56f, 0.72f}, {0.48f, 0.58f}, {0.54f, 0.47f}}, with_alpha(ink, 0.33f));
    if (rank == 6) {
        icon.shape({{0.39f, 0.27f},
                    {0.35f, 0.13f},
                    {0.44f, 0.19f},
                    {0.5f, 0.09f},
                    {0.56f, 0.19f},
                    {0.65f, 0.13f},
                    {0.61f, 0.27f}},
                   shaded(gold));
    } else if (rank >= 4) {
        icon.line({top, {0.5f, 0.11f}}, 0.012f, white)
            .shape({{0.51f, 0.11f}, {0.66f, 0.155f}, {0.51f, 0.2f}}, rgb(0xF0503C));
    }
    // Ranks 0 to 6 give 0, 1, 1, 2, 2, 3 and 3 stars. The row is centred: three stars sit at x =
    // 0.35, 0.5 and 0.65. With no stars the loop is skipped, so the unsigned stars - 1 can't wrap.
    const std::size_t stars = (rank + 1) / 2;
    for (std::size_t index = 0; index < stars; ++index) {
        const float offset = static_cast<float>(index) - static_cast<float>(stars - 1) / 2;
        icon.shape(star({0.5f + 0.15f * offset, 0.815f}, 0.062f, 0.028f, 5), gold);
    }
    icon.canvas.ring(middle, 0.48f, 0.07f, ink).ring(middle, 0.485f, 0.05f, shaded(color));
    // Cuts the picture to a disc, opaque up to radius 0.488 and clear from 0.5. It has to be the
    // last step, because it trims the rays and anything else that reaches the corners.
    return icon.canvas.filter(
        [](Color pixel, Vec2 uv) { return with_alpha(pixel, 1 - smoothstep(0.488f, 0.5f, distance(uv, middle))); });
}

/// The hot spot is the second pixel of the second row.
Canvas paint_cursor() {
    // The tip at 0.06 of 32 pixels is 1.92, which falls in the second pixel both ways, so moving
    // it would part the arrow from its hot spot.
    const Outline arrow{{0.06f, 0.06f}, {0.72f, 0.42f}, {0.5f, 0.5f},  {0.76f, 0.78f},
                        {0.64f, 0.88f}, {0.4f, 0.58f},  {0.24f, 0.78f}};
    Canvas canvas(32, 32);
    canvas.polygon(arrow, ink, {.grow = 0.045f}).polygon(arrow, shaded(gold));
    return canvas.polygon({{0.09f, 0.09f}, {0.64f, 0.4f}, {0.42f, 0.47f}}, with_alpha(white, 0.6f));
}

Canvas paint_button() {
    // Pixel bounds over the picture's size: x from 4 to 76 of 128 and y from 4 to 18 of 32. The
    // gold is grown further than the blue above it, and the difference shows as a frame.
    const Rect face{{4 / 128.0f, 4 / 32.0f}, {76 / 128.0f, 18 / 32.0f}};
    Canvas canvas(128, 32);
    canvas.rect(face, shaded(gold), {.grow = 4 / 32.0f});
    return canvas.rect(face, gradient({0, 0}, rgb(0x3C8FE8), {0, 0.7f}, rgb(0x123E80)), {.grow = 2 / 32.0f});
}

Canvas paint_ornament() {
    // The clear ground has the ornament's gold, so edges that blend with it don't pick up a
    // foreign colour.
    Canvas canvas(128, 32, with_alpha(gold, 0));
    canvas.polygon({{0.02f, 0.5f}, {0.5f, 0.42f}, {0.98f, 0.5f}, {0.5f, 0.58f}}, shaded(gold));
    return canvas.polygon({{0.42f, 0.5f}, {0.5f, 0.12f}, {0.58f, 0.5f}, {0.5f, 0.88f}}, shaded(gold));
}

// The name is a path without root or extension: "icons/tray_ice" becomes
// "interface/icons/tray_ice.blp".
FileName named(std::uint32_t id, std::string_view name) {
    return {IdRange::Interface, fmt::format("interface/{}.blp", name), id};
}

void add_icons(Content& content) {
    using namespace editor;
    struct Entry {
        std::uint32_t id;
        std::string_view name;
        Icon (*paint)();
    };
    static constexpr Entry icons[] = {
        {tab_icon::crates, "crates", crates_icon},  {tab_icon::beams, "beams", beams_icon},
        {tab_icon::decks, "decks", decks_icon},     {tab_icon::all, "all", all_icon},
        {tab_icon::traps, "traps", traps_icon},     {tab_icon::special, "special", special_icon},
        {trap_icon::spikes, "spikes", spikes_icon}, {trap_icon::crumble, "crumble", crumble_icon},
        {trap_icon::floating, "float", float_icon}, {trap_icon::slide, "slide", slide_icon},
        {trap_icon::ice, "ice", ice_icon},          {trap_icon::wind, "wind", wind_icon},
        {trap_icon::ride, "ride", ride_icon},       {trap_icon::spin, "spin", spin_icon},
    };
    for (const Entry& icon : icons) {
        // The encoding follows the id, Bc1 for even and Palette for odd, so renumbering an icon
        // also changes how it is stored.
        add_texture(content, named(icon.id, fmt::format("icons/tray_{}", icon.name)),
                    [icon] { return icon.paint().canvas.image(); },
                    {icon.id % 2 == 0 ? TextureEncoding::Bc1 : TextureEncoding::Palette});
    }
}

void add_badges(Content& content) {
    // The badge table sets the number of ranks, and paint_badge must have a colour for each. Both
    // encodings keep graded alpha, which the soft rim of the disc needs.
    for (std::size_t rank = 0; rank < badge_textures.size(); ++rank) {
        add_texture(content, named(badge_textures[rank].large, fmt::format("ranks/rank{}_large", rank)),
                    [rank] { return paint_badge(rank, 256).image(); }, {TextureEncoding::Bc3});
        add_texture(content, named(badge_textures[rank].small, fmt::format("ranks/rank{}_small", rank)),
                    [rank] { return paint_badge(rank, 64).image(); }, {TextureEncoding::PaletteAlpha8});
    }
}

void add_vistas(Content& content) {
    // Block compression would band the skies, and these fill the screen.
    const auto add = [&](std::uint32_t id, std::string_view name, int width) {
        // The callback holds the name as a view, so the characters must outlive it, as literals
        // do. The widths divide by 16, which makes the height exact: 1920 gives 1080.
        add_texture(content, named(id, fmt::format("glues/loadingscreens/{}", name)),
                    [=] { return paint_vista(name, width, width * 9 / 16); },
                    {.encoding = TextureEncoding::Bgra, .mips = false});
    };
    add(loading_art_texture, "peaks", 1920);
    add(title_cover_texture, "closing", 1920);
    add(highland_art_texture, "fennhalde", 1024);
    add(dusk_art_texture, "wettkampf", 1024);
}

void add_web_pictures(Content& content) {
    constexpr int jpeg_quality = 92;
    const auto add = [&](std::string path, std::string_view name, int width) {
        content.add_web_file(std::move(path), [=] {
            return encode_jpeg(paint_vista(name, width, width * 9 / 16), jpeg_quality).value();
        });
    };
    add(std::string(key_art_path), "peaks", 1600);
    // One name serves as both the file name and the choice of vista, so paint_vista has to know
    // it.
    for (const MenuPicture& picture : menu_pictures)
        add(fmt::format("shots/{}.jpg", picture.name), picture.name, 768);
}

} // namespace

// The callbacks capture by value, so none of them refers to a local variable of a function that
// has returned.
void add_interface_art(Content& content) {
    add_web_pictures(content);
    add_vistas(content);
    add_badges(content);
    add_icons(content);
    add_texture(content, named(button_skin_texture, "buttons/panel_button"), [] { return paint_button().image(); },
                {TextureEncoding::Bc2});
    add_texture(content, named(ornament_skin_texture, "dialogframe/ornament"), [] { return paint_ornament().image(); },
                {TextureEncoding::PaletteAlpha1});
    add_texture(content, {IdRange::Interface, std::string(cursor_texture_path)}, [] { return paint_cursor().image(); },
                {.encoding = TextureEncoding::Bgra, .mips = false});
}

} // namespace standin
