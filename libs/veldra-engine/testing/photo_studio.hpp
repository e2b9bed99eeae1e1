#pragma once

#include "veldra-base/environment.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/gpu/instance.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/material_plugin.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-engine/render/screenshot.hpp"
#include "veldra-engine/render/status.hpp"

#include <gtest/gtest.h>

namespace veldra {

/// Whether two colours agree within `tolerance` steps of a byte in every channel. For counting pixels: it costs no
/// message where they differ, which most pixels of a picture do.
inline bool colour_near(Color seen, Color expected, int tolerance = 3) {
    return std::ranges::equal(seen.to_srgb8(), expected.to_srgb8(),
                              [&](int x, int y) { return std::abs(x - y) <= tolerance; });
}

/// The same as an assertion, which says both colours where they differ.
inline testing::AssertionResult looks_like(Color seen, Color expected, int tolerance = 3) {
    if (colour_near(seen, expected, tolerance)) return testing::AssertionSuccess();
    const auto a = seen.to_srgb8();
    const auto b = expected.to_srgb8();
    return testing::AssertionFailure() << "saw " << testing::PrintToString(std::vector<int>(a.begin(), a.end()))
                                       << ", expected " << testing::PrintToString(std::vector<int>(b.begin(), b.end()));
}

/// A fixture for tests that judge pictures: an app that draws without a display, under the validation layer, and fails
/// the test on any render error. Set `VELDRA_TEST_PICTURES` to a folder to keep what the tests saw.
class PhotoStudio : public testing::Test {
protected:
    /// `stages_buffers` is as in `RenderPlugin`.
    explicit PhotoStudio(UVec2 size = {160, 120}, DrawMode mode = DrawMode::Captures, bool stages_buffers = false)
        : app(RunMode{1.0 / 60, mode}) {
        world.edit_resource<Window>().size = size;
        app.insert_resource(
            RenderErrorHandler{[](const RenderError& error, World&) { ADD_FAILURE() << error.description; }});
        // scripts/setup installs the layer here; under Wine there is none, and the pictures alone are judged.
        static const bool validated = gpu::validation_layer_installed();
        app.add_plugin(RenderPlugin{.validate = validated, .stages_buffers = stages_buffers});
    }

    template <class Asset>
    Handle<Asset> add(Asset asset) {
        return world.edit_resource<Assets<Asset>>().add(std::move(asset));
    }

    template <class Asset>
    Asset& edit(const Handle<Asset>& handle) {
        return *world.edit_resource<Assets<Asset>>().edit(handle);
    }

    /// Runs one frame, and gives what the window or an image target then holds.
    Image shoot(Handle<Image> target = {}) {
        Image seen;
        const Entity request = world.spawn(Screenshot::of(std::move(target)));
        world.observe(request, [&seen](On<ScreenshotCaptured> shot) {
            seen = Image::rgba8(shot->picture->width, shot->picture->height, shot->picture->pixels);
        });
        if (const auto folder = env_text("VELDRA_TEST_PICTURES")) {
            const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
            world.observe(request, save_to_file(Path(*folder) / fmt::format("{}-{}.png", test, shots_++)));
        }
        app.update();
        EXPECT_FALSE(seen.pixels.empty()) << "no picture arrived";
        world.despawn(request);
        return seen;
    }

    /// The colour that `camera` gave a point of the world in `picture`.
    Color color_at(const Image& picture, Entity camera, Vec3 point) const {
        const UVec2 pixel(
            world.get<Camera>(camera)->world_to_viewport(*world.get<GlobalTransform>(camera), point).value());
        return picture.pixel(pixel.x, pixel.y);
    }

    App app;
    World& world = app.world();

private:
    int shots_ = 0;
};

} // namespace veldra
