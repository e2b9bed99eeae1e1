/*
 * Runs the scene's systems in a bare App and checks the world they leave behind. With the fixture,
 * a test changes a resource such as the wanted course, the settings or the install status, calls
 * update, then reads the anchor, camera, weather and draw distance that result from site_stream.
 * The plain tests run start_scene and window_icon once and look at the entities and images that
 * come of it. Many expected values are read from site_row, but weather rows, tile numbers and the
 * log text are written out here.
 */
#include "shell/scene.hpp"

#include <gtest/gtest.h>

#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/models/culling.hpp"
#include "veldra-render/scenery/sky.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include "veldra-render/scenery/weather.hpp"

namespace halvoria {
namespace {

using course::SiteId;
using render::InstallStatus;

class SiteStreaming : public testing::Test {
protected:
    // No InstallStatus goes in here, so a test picks the frame in which the data appears. View 1
    // leaves a site's radius unscaled, and high quality keeps the low-quality reduction out of the
    // distances.
    SiteStreaming() {
        app.insert_resource(course::WantedCourse{course::BuiltFrom::level(SiteId::Fennhalde)})
            .insert_resource(Settings{.view = 1, .quality = quality_high})
            .insert_resource(render::TimeOfDay{.hours = start_hour})
            .add(Update, site_stream);
        camera = world.spawn(render::OrbitCamera{});
    }

    void open_data() { world.insert_resource(InstallStatus::ready("stand-in")); }
    Settings& settings() { return world.edit_resource<Settings>(); }
    std::vector<Entity> anchors() { return world.query<Entity, With<SiteStream>>().entities(); }
    float scenery_distance() { return world.resource<render::DrawDistance>().scenery; }
    Vec3 focus() { return world.get<render::OrbitCamera>(camera)->focus; }

    // Has to stay above world, whose initialiser calls app.world().
    App app;
    World& world = app.world();
    Entity camera;
};

TEST_F(SiteStreaming, WaitsForTheDataAndThenAnchorsTheWorldAtTheSite) {
    // Updating without an InstallStatus must leave the world alone: no anchor, and the hour still
    // at start_hour.
    app.update(2);
    EXPECT_TRUE(anchors().empty());
    EXPECT_EQ(world.resource<render::TimeOfDay>().hours, start_hour);

    const LogCapture log;
    open_data();
    app.update();
    const course::Site& site = course::site_row(SiteId::Fennhalde);
    // Stops the test when there is no anchor, before anchors()[0] would index an empty vector.
    ASSERT_EQ(anchors().size(), 1u);
    EXPECT_EQ(world.get<render::StreamTerrain>(anchors()[0])->map, site.map);
    EXPECT_EQ(world.get<Transform>(anchors()[0])->translation, site.start_position());
    EXPECT_EQ(focus(), site.start_position() + Vec3(0, 10, 0));
    EXPECT_EQ(world.resource<render::TimeOfDay>().hours, site.hour);
    EXPECT_EQ(world.resource<render::Weather>().row, 7u);
    EXPECT_EQ(scenery_distance(), site.view_radius + 40);
    EXPECT_EQ(world.get<render::WorldLighting>(camera)->fog_end_min, site.view_radius);
    EXPECT_TRUE(log.contains("world: streaming northrend round the anchor of Fennhalde (tile (33, 18))"));
}

TEST_F(SiteStreaming, AViewChangeOnlyWidensTheDistances) {
    open_data();
    app.update();
    const Entity anchor = anchors().at(0);
    // Focus and hour are moved by hand because setting the site up again would overwrite them.
    // Finding them unchanged, with the same anchor entity, shows that the view change did not
    // restart the site.
    world.edit<render::OrbitCamera>(camera)->focus = Vec3(1, 2, 3);
    world.edit_resource<render::TimeOfDay>().hours = 3;
    settings().view = 2;
    app.update();
    const float radius = course::site_row(SiteId::Fennhalde).view_radius * 1.5f;
    EXPECT_EQ(scenery_distance(), radius + 40);
    EXPECT_EQ(world.get<render::WorldLighting>(camera)->fog_end_max, radius);
    EXPECT_EQ(anchors(), std::vector{anchor});
    EXPECT_EQ(focus(), Vec3(1, 2, 3));
    EXPECT_EQ(world.resource<render::TimeOfDay>().hours, 3);

    // Low quality draws near whatever the view.
    settings().quality = quality_low;
    app.update();
    // View 2 is still set, yet the factor is 0.65 and not 1.5: a radius of 200 would give 170 here
    // instead of 340.
    EXPECT_EQ(scenery_distance(), course::site_row(SiteId::Fennhalde).view_radius * 0.65f + 40);
}

TEST_F(SiteStreaming, ANewSiteReplacesTheAnchorAndClearsTheWeather) {
    open_data();
    app.update();
    world.edit_resource<course::WantedCourse>().request = course::BuiltFrom::level(SiteId::Kristallsee);
    app.update();
    const course::Site& site = course::site_row(SiteId::Kristallsee);
    // Still one anchor: the old site's is gone by the end of the frame that brings the new one.
    ASSERT_EQ(anchors().size(), 1u);
    EXPECT_EQ(world.get<Transform>(anchors()[0])->translation, site.start_position());
    EXPECT_EQ(world.resource<render::Weather>(), render::Weather{});
    EXPECT_EQ(world.get<render::WorldLighting>(camera)->fog_end_min, std::nullopt);
    EXPECT_EQ(map_tile_of(site.start_point), IVec2(32, 49));

    // The coast's rain: its weather row says what falls; without the row, the weather's own state falls as snow.
    world.edit_resource<course::WantedCourse>().request = course::BuiltFrom::level(SiteId::Kueste);
    app.update();
    const render::Weather& rain = world.resource<render::Weather>();
    EXPECT_EQ(rain.row, 3u);
    EXPECT_EQ(rain.kind, render::WeatherKind::Snow);
    EXPECT_FLOAT_EQ(rain.amount, course::site_row(SiteId::Kueste).weather.strength);
}

TEST(Scene, StartsWithSunCamerasAndTheHourOfTheTitle) {
    App app;
    app.add_plugin<AssetPlugin<Image>>().add(Startup, start_scene).update();
    World& world = app.world();
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma in the template list.
    EXPECT_EQ((world.query<Entity, With<render::Sun, DirectionalLight>>().count()), 1u);
    EXPECT_EQ((world.query<Entity, With<render::OrbitCamera, Camera>>().count()), 1u);
    EXPECT_EQ((world.query<Entity, With<DefaultUiCamera, Camera>>().count()), 1u);
    const Image* logo = world.resource<Assets<Image>>().get(world.resource<TitleLogo>().image);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), UVec2(1232, 208));
    EXPECT_EQ(world.resource<render::TimeOfDay>().hours, start_hour);
}

TEST(Scene, TheWindowGetsTheGamesIcon) {
    App app;
    app.add(Update, window_icon).update();
    const auto& icon = app.world().resource<Window>().icon;
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->size, UVec2(256, 256));
    // Four bytes a pixel, 262144 in all; the u makes the product unsigned like size().
    EXPECT_EQ(icon->rgba.size(), 256u * 256 * 4);
}

} // namespace
} // namespace halvoria
