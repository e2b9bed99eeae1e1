/*
 * Renders a small valley and judges the picture by its colours at a few places, first in clear
 * weather and then in snow. Most checks compare channels or the two pictures with each other,
 * which leaves room for changes in light and shading; the sky is held to a set colour within a
 * tolerance.
 */
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-render/plugin.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include "veldra-render/scenery/tests/valley.hpp"
#include "veldra-render/scenery/weather.hpp"

namespace veldra::render {
namespace {

class SceneryPicture : public PhotoStudio {
protected:
    SceneryPicture() : PhotoStudio({640, 360}) { app.add_plugin<VeldraRenderPlugin>(); }
};

TEST_F(SceneryPicture, ShowsGroundWaterBuildingSkySunAndSnow) {
    Valley valley;
    valley.add_sun_and_moon();
    valley.fixed_texture(186228, [](Vec2) { return Vec4(1); });
    valley.add_map(standin::TileId::around({0, 0}, 1));
    app.insert_resource(valley.open()).insert_resource(TimeOfDay{7});
    world.spawn(Sun{}, DirectionalLight{}, Transform{});
    const Entity camera =
        spawn_lit_camera(world, {.focus = Valley::house_at, .yaw = 0.7f, .pitch = 0.1f, .distance = 60});
    world.insert(camera, StreamTerrain{"valley"});
    app.update(20);

    const Image clear = shoot();
    const Color wall = color_at(clear, camera, Valley::house_at + Vec3(0, 1.5f, -5));
    const Color meadow = color_at(clear, camera, {-40, 9, 10});
    const Color lake = clear.pixel(320, 350);
    EXPECT_GT(wall.r, 2 * wall.g);
    EXPECT_GT(meadow.g, 1.5f * std::max(meadow.r, meadow.b));
    EXPECT_GT(lake.b, lake.r);
    EXPECT_TRUE(looks_like(clear.pixel(630, 0), Color::hex(Valley::sky_blue), 25));

    world.insert_resource(Weather{.amount = 1, .kind = WeatherKind::Snow});
    // The camera stays where it was, so that the snow is what sets the second picture apart.
    app.update(3);
    const auto white_pixels = [](const Image& picture) {
        int count = 0;
        // Counts in the lowest 100 rows, away from the sky at the top.
        for (std::uint32_t y = 260; y < picture.height; ++y) {
            for (std::uint32_t x = 0; x < picture.width; ++x)
                count += picture.pixel(x, y).r > 0.9f;
        }
        return count;
    };
    // The clear picture's own bright pixels are allowed for, and the margin is 100 of the 64,000
    // looked at.
    EXPECT_GT(white_pixels(shoot()), white_pixels(clear) + 100);
}

} // namespace
} // namespace veldra::render
