/*
 * Draws one model without bones and one with a moving bone, and probes the picture at points in
 * the world to see that each is where its pose puts it. Unlit surfaces and a camera without tone
 * mapping keep the colours close to those of the textures.
 */
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"
#include "veldra-render/plugin.hpp"

namespace veldra::render {
namespace {

using ModelPicture = PhotoStudio;

TEST_F(ModelPicture, ABakedAndASkinnedModelAreDrawnWhereTheirBonesAre) {
    TestData files;
    standin::Model still{
        .parts = {{test_box(), {.texture = files.texture("red.blp", {1, 0, 0, 1}, standin::TextureEncoding::Bc1)}}}};
    standin::Model moving = rising_box(files.texture("green.blp", {0, 1, 0, 1}));
    moving.animations[0].reach = 10;
    still.parts[0].surface.unlit = moving.parts[0].surface.unlit = true;

    app.add_plugin<VeldraRenderPlugin>();
    world.spawn(ModelRequest::m2(files.model("world/still.m2", still)), Transform::from_xyz(-3, 0, 0));
    world.spawn(ModelRequest::m2(files.model("world/moving.m2", moving)), Transform::from_xyz(3, 0, 0));
    const Entity camera =
        world.spawn(Camera{.clear_color = Color::black, .tone_mapping = false}, Transform::from_xyz(0, 3, 14));
    // Opened only after both models are described, as the data hold just what was added before;
    // the requests wait until then.
    app.insert_resource(files.open());
    app.update(30);

    const Image picture = shoot();
    EXPECT_TRUE(looks_like(color_at(picture, camera, {-3, 1, 1}), Color::hex(0xff0000)));
    // The box is 2 high, so it covers height 6 once its bone has risen by 4 to 6. Black at height
    // 1 shows that nothing is left at its rest pose.
    EXPECT_TRUE(looks_like(color_at(picture, camera, {3, 6, 1}), Color::hex(0x00ff00)));
    EXPECT_TRUE(looks_like(color_at(picture, camera, {3, 1, 1}), Color::black));
}

} // namespace
} // namespace veldra::render
