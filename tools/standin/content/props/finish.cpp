#include "standin/content/props/finish.hpp"

#include "course/theme.hpp"
#include "standin/art/materials.hpp"
#include "standin/art/noise.hpp"
#include "standin/art/shapes.hpp"
#include "standin/content/add_files.hpp"
#include "veldra-base/fatal.hpp"

#include <utility>

#include <fmt/format.h>

namespace standin::props {
namespace {

using namespace art;
using namespace halvoria::course;
using namespace veldra;
using art::Color;

constexpr int texture_size = 256;
const Vec2 middle(0.5f);

// clang-format off
const Finish finishes[] = {
    // name, folder, theme, stuff,
    //  body           frame          metal          cover          accent
    {"elwynn", "azeroth/elwynn/passivedoodads", nullptr, Stuff::Wood,
        rgb(0xC8954F), rgb(0x8A5A30), rgb(0x5E6470), rgb(0x6FA23E), rgb(0x2F6BC4)},
    {"kultiras", "expansion07/doodads/kultiras", nullptr, Stuff::Wood,
        rgb(0xB39D7C), rgb(0x6B5844), rgb(0xB8913F), rgb(0x5E9460), rgb(0x2A8F80)},
    {"pandaren", "expansion04/doodads/jadeforest", nullptr, Stuff::Wood,
        rgb(0xD1A968), rgb(0x9E3D2B), rgb(0xD2A441), rgb(0x62A850), rgb(0xD9A530)},
    {"stormwind", "generic/human/passivedoodads", nullptr, Stuff::Wood,
        rgb(0xC29A62), rgb(0x6E4A30), rgb(0xE0B44A), rgb(0x6FA23E), rgb(0x2558A8)},
    {"dwarf", "khazmodan/dunmorogh/passivedoodads", nullptr, Stuff::Stone,
        rgb(0xA8A49B), rgb(0x7E7C7A), rgb(0xBC8440), rgb(0x6C9F42), rgb(0xF0A83C)},
    {"uldum", "expansion03/doodads/uldum", nullptr, Stuff::Stone,
        rgb(0xD6B988), rgb(0xAD8859), rgb(0xD7A93F), rgb(0x93AC48), rgb(0x35BFC4)},
    {"icecrown", "expansion02/doodads/icecrown", &frost_theme, Stuff::Ice,
        rgb(0xB3CADD), rgb(0x6F8FB3), rgb(0x9AAFC6), rgb(0xEAF2FA), rgb(0x6CCBF5)},
    {"vrykul", "expansion02/doodads/howlingfjord", &frost_theme, Stuff::Wood,
        rgb(0xA9A39C), rgb(0x5C5058), rgb(0x8096AE), rgb(0xEAF2FA), rgb(0x3E8FD0)},
    {"darkiron", "khazmodan/searinggorge/passivedoodads", &fire_theme, Stuff::Magma,
        rgb(0x85716A), rgb(0x524543), rgb(0xB06C32), rgb(0x8E7C70), rgb(0xFF8424)},
    {"orc", "kalimdor/durotar/passivedoodads", &fire_theme, Stuff::Wood,
        rgb(0xA8683F), rgb(0x57352A), rgb(0x4A4649), rgb(0x9C7A44), rgb(0xBB2D22)},
    {"dalaran", "expansion02/doodads/dalaran", &arcane_theme, Stuff::Stone,
        rgb(0xD5C9D6), rgb(0x8467AE), rgb(0xDDB553), rgb(0x9D7BCB), rgb(0xD473F7)},
    {"suramar", "expansion06/doodads/suramar", &arcane_theme, Stuff::Stone,
        rgb(0x9598C9), rgb(0x50518F), rgb(0xC3C8DE), rgb(0x5E8FC0), rgb(0x63D2FF)},
    {"legion", "expansion06/doodads/brokenshore", &shadow_theme, Stuff::Magma,
        rgb(0x717A72), rgb(0x424A48), rgb(0x6E7566), rgb(0x6F8059), rgb(0x86F03A)},
    {"duskwood", "azeroth/duskwood/passivedoodads", &shadow_theme, Stuff::Wood,
        rgb(0x8A7A78), rgb(0x4B3F4E), rgb(0x69707A), rgb(0x4F7058), rgb(0x7A43AE)},
};
// clang-format on

/// Frames may be lacquered, which bark is not.
Paint bark_of(const Finish& finish, std::uint32_t seed) {
    return bark(lerp(finish.frame, rgb(0x67503A), 0.6f), seed);
}

Canvas year_rings(const Finish& finish, std::uint32_t seed) {
    Canvas canvas(texture_size, texture_size, [&](Vec2 uv) {
        const float radius = distance(wobbled(uv, 5, 0.018f, seed), middle);
        const float ring = fract(Vec2(radius * 17)).x;
        return lit(finish.body,
                   1.2f - 0.3f * radius - 0.2f * ring * ring + 0.14f * (fractal(uv, {8, 8}, 3, seed) - 0.5f));
    });
    canvas.stroke({{0.52f, 0.5f}, {0.66f, 0.56f}, {0.75f, 0.57f}, {0.95f, 0.68f}}, 0.008f,
                  with_alpha(finish.frame, 0.8f));
    canvas.stroke({{0.4f, 0.36f}, {0.33f, 0.22f}, {0.3f, 0.05f}}, 0.006f, with_alpha(finish.frame, 0.8f));
    return canvas.ring(middle, 0.6f, 0.27f, bark_of(finish, seed));
}

/// The part of an inlay that shines.
Canvas inlay_runes(const Finish& finish) {
    Canvas canvas(texture_size, texture_size, with_alpha(finish.accent, 0));
    canvas.ring(middle, 0.3f, 0.014f, finish.accent).disc(middle, 0.045f, finish.accent);
    for (const Vec2& corner : regular_polygon(0.365f, 8))
        canvas.polygon(star(middle + corner, 0.034f, 0.016f, 4), finish.accent);
    return canvas;
}

Canvas inlay(const Finish& finish, std::uint32_t seed) {
    Canvas canvas(texture_size, texture_size, stone(finish.body, seed));
    canvas.ring(middle, 0.365f, 0.14f, lit(finish.frame, 0.6f)).ring(middle, 0.365f, 0.12f, stone(finish.frame, seed));
    canvas.polygon(star(middle, 0.2f, 0.09f, 8), stone(finish.frame, seed));
    canvas.polygon(star(middle, 0.27f, 0.075f, 4), lit(finish.frame, 0.6f), {.grow = 0.008f});
    canvas.polygon(star(middle, 0.27f, 0.075f, 4), metal(finish.metal, seed));
    return canvas.stamp(inlay_runes(finish));
}

Paint rough_paint(const Finish& finish, std::uint32_t seed) {
    switch (finish.stuff) {
    case Stuff::Wood: return bark_of(finish, seed);
    case Stuff::Ice: return ice(finish.accent, seed);
    case Stuff::Magma: return cobbles(finish.frame, finish.accent, 4, seed);
    case Stuff::Stone: break;
    }
    return stone(lerp(finish.frame, finish.body, 0.25f), seed);
}

Canvas paint_coat(const Finish& finish, Coat coat) {
    const auto seed = static_cast<std::uint32_t>(&finish - finishes) * 31 + std::to_underlying(coat);
    const bool wooden = finish.stuff == Stuff::Wood;
    const auto tile = [](const Paint& paint) { return Canvas(texture_size, texture_size, paint); };
    switch (coat) {
    case Coat::Boards: return tile(wooden ? planks(finish.body, 5, seed) : masonry(finish.body, {3, 4}, seed));
    case Coat::Frame: return tile(wooden ? wood_grain(finish.frame, seed) : stone(finish.frame, seed));
    case Coat::Rough: return tile(rough_paint(finish, seed));
    case Coat::Metal: return tile(metal(finish.metal, seed));
    case Coat::Cover: return tile(dabs(lit(finish.cover, 0.76f), lit(finish.cover, 1.16f), 14, seed));
    case Coat::Emblem: return wooden ? year_rings(finish, seed) : inlay(finish, seed);
    case Coat::Accent: break;
    }
    return tile(wooden ? cloth(finish.accent, seed) : crystal(finish.accent, seed));
}

/// The cracks of `rough_paint` alone.
Canvas magma_veins(const Finish& finish) {
    return paint_coat(finish, Coat::Rough).filter([&](Color pixel, Vec2) {
        return with_alpha(finish.accent, 0.8f * (1 - smoothstep(0.05f, 0.55f, distance(pixel, finish.accent))));
    });
}

/// A soft highlight, as metal mirrors it.
RgbaImage paint_sheen() {
    return Canvas(64, 64, rgb(0x000000)).glow({0.36f, 0.28f}, 0.45f, rgb(0x6E6A60)).image();
}

Surface coat_surface(Content& content, const Finish& finish, Coat coat) {
    static constexpr std::string_view names[] = {"boards", "frame", "rough", "metal", "cover", "emblem", "accent"};
    using enum TextureEncoding;
    static constexpr TextureEncoding encodings[] = {Bc1, Palette, Bc1, Bc2, Palette, Bc3, Bc1};
    const auto add = [&](std::string_view name, TextureEncoding encoding, std::function<Canvas()> paint) {
        return add_texture(content,
                           {IdRange::Pieces, fmt::format("world/{}/{}_{}.blp", finish.folder, finish.name, name)},
                           [paint] { return paint().image(); }, {encoding});
    };
    const auto index = std::to_underlying(coat);
    Surface surface{.texture =
                        add(names[index], encodings[index], [&finish, coat] { return paint_coat(finish, coat); })};

    const bool wooden = finish.stuff == Stuff::Wood;
    if (coat == Coat::Metal) {
        surface.combiner = Combiner::Shine;
        surface.more_textures = {
            add_texture(content, {IdRange::Pieces, "world/generic/sheen.blp"}, paint_sheen, {Bgra})};
    } else if (coat == Coat::Emblem && !wooden) {
        surface.combiner = Combiner::Glow;
        surface.more_textures = {add("runes", PaletteAlpha8, [&finish] { return inlay_runes(finish); })};
    } else if (coat == Coat::Rough && finish.stuff == Stuff::Magma) {
        surface.combiner = Combiner::Glow;
        surface.more_textures = {add("veins", PaletteAlpha4, [&finish] { return magma_veins(finish); })};
    } else if (coat == Coat::Accent) {
        surface.unlit = !wooden;
    }
    return surface;
}

} // namespace

std::span<const Finish> all_finishes() {
    return finishes;
}

const Finish& finish_named(std::string_view name) {
    const auto* const found = std::ranges::find(finishes, name, &Finish::name);
    ensure(found != std::end(finishes), "no finish has that name");
    return *found;
}

Prop& Prop::solid(Coat coat, const Mesh& mesh) {
    collision_.add(mesh);
    return ornament(coat, mesh);
}

Prop& Prop::ornament(Coat coat, const Mesh& mesh) {
    meshes_[std::to_underlying(coat)].add(mesh);
    return *this;
}

Prop& Prop::transform(const Mat4& transform) {
    for (Mesh& mesh : meshes_)
        mesh = transformed(mesh, transform);
    collision_ = transformed(collision_, transform);
    return *this;
}

Aabb Prop::bounds() const {
    Aabb box;
    for (const Mesh& mesh : meshes_)
        box.extend(mesh.bounds());
    return box;
}

Model Prop::in_finish(Content& content, const Finish& finish) const {
    Model model{.collision = collision_};
    for (std::size_t coat = 0; coat < coat_count; ++coat) {
        if (meshes_[coat].indices.empty()) continue;
        model.parts.push_back({meshes_[coat], coat_surface(content, finish, static_cast<Coat>(coat))});
    }
    return model;
}

} // namespace standin::props
