#pragma once

#include "base/i18n.hpp"
#include "ui/fonts.hpp"
#include "ui/ui_scale.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-engine/render/screenshot.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"
#include "veldra-engine/ui/typefaces.hpp"
#include "veldra-engine/window/window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

// Screens drawn into pictures, for tests that judge what the player sees. Set `VELDRA_TEST_PICTURES` to a folder
// to keep the pictures.
namespace halvoria::screens {

/// The window sizes that every screen must suit.
inline constexpr std::array<UVec2, 3> screen_sizes{UVec2{1280, 720}, UVec2{1600, 900}, UVec2{2560, 1440}};

/// The interface scale that the game gives a window of this size.
inline float interface_scale(UVec2 size) {
    return halvoria::interface_scale(Vec2(size)).value_or(1.0f);
}

/// An app with the interface, the game's fonts and a camera that draws only the interface.
struct ScreenStudio {
    explicit ScreenStudio(UVec2 size, bool draw = true) : app(RunMode{1.0 / 60, draw ? DrawMode::On : DrawMode::Off}) {
        world.edit_resource<Window>().size = size;
        if (draw) app.add_plugin(RenderPlugin{.pipeline_cache = {}});
        app.add_plugin<InterfacePlugin>();
        load_fonts(world.edit_resource<Typefaces>());
        world.edit_resource<UiScale>().factor = interface_scale(size);
        if (draw) world.spawn(Camera::overlay());
    }

    /// Runs a frame, and keeps its picture under `name` when pictures are kept.
    Image shoot(const std::string& name) {
        Image shot;
        const Entity request = world.spawn(Screenshot::of_window());
        world.observe(request, [&shot](On<ScreenshotCaptured> captured) {
            const RgbaImage& picture = *captured->picture;
            shot = Image::rgba8(picture.width, picture.height, picture.pixels);
        });
        if (const auto folder = env_text("VELDRA_TEST_PICTURES")) {
            const UVec2 size = world.resource<Window>().size;
            world.observe(request,
                          save_to_file(path_from_text(*folder) / fmt::format("{}-{}x{}.png", name, size.x, size.y)));
        }
        world.flush();
        app.update();
        world.despawn(request);
        return shot;
    }

    /// Every text that shows, in physical pixels.
    std::vector<std::pair<std::string, Rect>> shown_texts() {
        std::vector<std::pair<std::string, Rect>> texts;
        for (auto [text, node] : world.query<const Text, const ComputedNode>())
            if (node.visible && !text.value.empty() && node.size.x > 0) texts.emplace_back(text.value, node.rect());
        return texts;
    }

    /// Fails for a text that leaves the window, or that overlaps another text.
    void expect_texts_fit() {
        const auto texts = shown_texts();
        const Vec2 window(world.resource<Window>().size);
        // A glyph's box may touch its neighbour's by rounding.
        constexpr float slack = 1.0f;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto& [value, rect] = texts[i];
            EXPECT_TRUE(rect.min.x >= -slack && rect.min.y >= -slack && rect.max.x <= window.x + slack &&
                        rect.max.y <= window.y + slack)
                << '"' << value << "\" leaves the window";
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const Rect& other = texts[j].second;
                const bool apart = rect.max.x <= other.min.x + slack || other.max.x <= rect.min.x + slack ||
                                   rect.max.y <= other.min.y + slack || other.max.y <= rect.min.y + slack;
                EXPECT_TRUE(apart) << '"' << value << "\" overlaps \"" << texts[j].first << '"';
            }
        }
    }

    /// Fails for a text that is still a key, or that holds a placeholder.
    void expect_no_raw_keys() {
        for (const auto& [value, rect] : shown_texts()) {
            EXPECT_FALSE(has_text(value)) << value;
            EXPECT_EQ(value.find('{'), std::string::npos) << value;
        }
    }

    App app;
    World& world = app.world();
};

} // namespace halvoria::screens
