/*
 * Renders the interface for real and checks pixels of a screenshot. One test lays nine samples of
 * 100 pixels side by side and probes points in them for their colour; the other adds glyphs after
 * a first picture was taken and looks for rows missing from them. Both go through Screen, which
 * sets up an app with a renderer and an overlay camera.
 */
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-engine/render/screenshot.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"
#include "veldra-engine/window/window.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace veldra {
namespace {

constexpr Color red = Color::srgb(1, 0, 0);
constexpr Color green = Color::srgb(0, 1, 0);
constexpr Color blue = Color::srgb(0, 0, 1);

/// A row of samples, each 100 pixels square, on black.
void spawn_samples(World& world) {
    const auto picture = world.edit_resource<Assets<Image>>().add(
        Image::rgba8(4, 1, {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}));
    const auto row = UiBuilder::root(world.commands(), overlay({.align = Align::Start, .fill = Color::black}));
    const auto sample = [&](Style style) {
        style.width = style.height = 100;
        return row.node(std::move(style));
    };
    // The widths go top, right, bottom, left. The left border of 1.5 pixels covers the second
    // column by half, which the probe at x = 1 expects as an even mix of red and blue.
    sample({.border = {4, 0, 0, 1.5}, .fill = blue, .border_color = red});
    sample({.radius = 30, .overflow = Overflow::Clip}).node({.grow = 1, .fill = green});
    sample({.gradients = {linear_gradient(to_top, {{red, 10}, {blue, 90}})}});
    sample({.gradients = {radial_gradient({{green, 20}, {Color::transparent, 100}})}});
    // The source starts at the centre of the third texel, the first green one, so that filtering
    // at its left edge has no red neighbour to mix in.
    sample({.radius = fully_round}).with(ImageNode{.image = picture, .source = Rect{{2.5f, 0}, {4, 1}}});
    // The box spans 520 to 580 in the window, and its outline ends 2 + 3 = 5 pixels further out,
    // so column 515 is its outermost. Having no fill, the box shows the shadow beneath it.
    sample({.padding = 20}).node({.grow = 1, .outline = {2, 3, red}, .shadow = {.blur = 8, .color = Color::white}});
    // Turned by an eighth, the square of 60 reaches 42.4 pixels up from its centre at y = 50, to
    // about 7.6; the probe at 12 lies just inside the tip.
    sample({.padding = 20}).node({.grow = 1, .fill = blue, .rotation = pi / 4});
    sample(centered()).text("\u2588", {.size = 40, .color = green, .shadow = TextShadow{{20, 0}, red}});
    sample(centered()).text("\u2588", {.size = 40, .color = green, .shadow = TextShadow{{0, 0}, red, 4}});
}

/// An app that draws the interface into a window of the given size, and shoots it.
class Screen {
public:
    explicit Screen(UVec2 size) {
        world.edit_resource<Window>().size = size;
        app.add_plugin(RenderPlugin{.pipeline_cache = {}}).add_plugin<InterfacePlugin>();
        world.spawn(Camera::overlay());
    }

    /// The window's picture after the frames that the interface built since the last one.
    Image shoot() {
        // Stays a default image if no screenshot arrives during the two updates, which is why the
        // tests assert its width before they read pixels.
        Image shot;
        world.commands().spawn(Screenshot::of_window()).observe([&](On<ScreenshotCaptured> captured) {
            shot = Image::rgba8(captured->picture->width, captured->picture->height, captured->picture->pixels);
        });
        world.flush();
        app.update(2);
        return shot;
    }

    // Must be declared before the world, which refers into it and is initialised in the order of
    // declaration.
    App app{{.fixed_step = 1.0 / 60.0, .draw = DrawMode::On}};
    World& world = app.world();
};

TEST(UiPicture, ShowsEveryKindOfPaint) {
    Screen screen({900, 100});
    spawn_samples(screen.world);
    const Image shot = screen.shoot();
    ASSERT_EQ(shot.width, 900u);

    struct Probe {
        const char* what;
        std::uint32_t x, y;
        Color expected;
    };
    for (const auto& [what, x, y, expected] : {
             Probe{"thick border", 50, 3, red},
             Probe{"half a pixel of border, in linear light", 1, 50, Color::linear(0.5f, 0, 0.5f)},
             Probe{"no border", 99, 50, blue},
             Probe{"clipped corner", 104, 4, Color::black},
             Probe{"within the corner", 112, 12, green},
             Probe{"start of a gradient", 250, 97, red},
             Probe{"end of a gradient", 250, 2, blue},
             Probe{"centre of a radial gradient", 350, 50, green},
             Probe{"beyond a radial gradient", 305, 5, Color::black},
             Probe{"source rectangle", 410, 50, green},
             Probe{"corner of a round picture", 405, 5, Color::black},
             Probe{"heart of a shadow", 550, 50, Color::white},
             Probe{"beyond a shadow", 503, 50, Color::black},
             Probe{"outline", 515, 50, red},
             Probe{"tip of a turned square", 650, 12, blue},
             Probe{"its former corner", 623, 23, Color::black},
             Probe{"glyph", 750, 50, green},
             Probe{"text shadow", 775, 50, red},
         }) {
        const Color got = shot.pixel(x, y);
        // The distance is taken over red, green and blue together; alpha isn't compared.
        EXPECT_LT(length(Vec3(got.r - expected.r, got.g - expected.g, got.b - expected.b)), 0.03f)
            << what << ": " << got.r << ' ' << got.g << ' ' << got.b;
    }

    // The ringed glyph: red just beyond its edge, black a ring's width further.
    std::uint32_t edge = 800;
    // Ends with the last green column of the ninth sample. If there is none, edge keeps its first
    // value, which the assertion below catches.
    for (std::uint32_t x = 800; x < 900; ++x)
        if (shot.pixel(x, 50).g > 0.9f) edge = x;
    ASSERT_GT(edge, 800u) << "the glyph is drawn";
    // The ring is 4 pixels wide, so 2 beyond the edge lies within it and 8 well outside.
    EXPECT_GT(shot.pixel(edge + 2, 50).r, 0.9f) << "ring";
    EXPECT_LT(shot.pixel(edge + 8, 50).r, 0.05f) << "beyond the ring";
}

TEST(UiPicture, GlyphsAddedAfterTheFirstFrameAreDrawnWhole) {
    Screen screen({300, 100});
    World& world = screen.world;
    const Entity row = UiBuilder::root(world.commands(), overlay({.align = Align::Start, .fill = Color::black}));
    const auto block = [&](float size) {
        UiBuilder(world.commands(), row)
            .centered({.width = 100, .height = 100})
            .text("\u2588", {.size = size, .color = green});
    };
    block(24);
    // This picture has to be taken before the other blocks are added, or all the glyphs would
    // reach the device together and the later path would go untested.
    ASSERT_EQ(screen.shoot().width, 300u);

    // The page is on the device by now, so these glyphs reach it as the rows that they wrote: one on a taller shelf
    // below the first, one beside the first on its shelf.
    block(64);
    block(23.5f);
    const Image shot = screen.shoot();
    // The ranges lie within the blocks, about 41 rows of the one of size 64 and 17 of the one of
    // size 23.5, so that soft edges don't count as gaps.
    for (const auto& [x, top, bottom] : {std::tuple{150u, 30u, 70u}, std::tuple{250u, 42u, 58u}}) {
        std::vector<std::uint32_t> unlit;
        for (std::uint32_t y = top; y <= bottom; ++y)
            if (shot.pixel(x, y).g < 0.9f) unlit.push_back(y);
        EXPECT_THAT(unlit, testing::IsEmpty()) << "rows of the block at " << x;
    }
}

} // namespace
} // namespace veldra
