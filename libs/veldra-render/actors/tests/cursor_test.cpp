/*
 * Feeds the cursor plugin one readable texture from an in-memory storage, then asks for a file id
 * that the storage does not hold and checks that the image already shown stays in use.
 */
#include "veldra-render/actors/cursor.hpp"

#include "standin/writers/memory_storage.hpp"
#include "standin/writers/samples.hpp"
#include "standin/writers/texture.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/install.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

TEST(GameCursor, AnUnreadableTextureWarnsOnceAndKeepsTheCursorThatWas) {
    const auto storage =
        standin::open_memory_storage({{7, "point.blp", standin::write_texture(standin::samples::gradient(8, 4))}});
    App app;
    app.add_plugin<GameCursorPlugin>().insert_resource(
        Install{std::make_shared<data::GameData>(data::GameData::from_storage(storage, {}))});
    const auto cursor_for = [&](std::uint32_t file) {
        // Three updates per request keep a missing file selected over several frames, so the
        // single warning counted below means that it is not repeated per frame.
        app.insert_resource(GameCursor{file}).update(3);
        return app.world().resource<Window>().cursor.image;
    };
    const LogCapture log;

    const auto shown = cursor_for(7);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size, UVec2(8, 4));
    // Four bytes per pixel: 8 x 4 x 4 = 128.
    EXPECT_EQ(shown->rgba.size(), 8u * 4 * 4);
    EXPECT_EQ(cursor_for(8), shown);
    EXPECT_EQ(log.count("cursor 8 could not be read"), 1);
    EXPECT_EQ(cursor_for(7), shown);
}

} // namespace
} // namespace veldra::render
