/*
 * Writes small models into a storage in memory and reads their shapes back, to check that the
 * skin's triangles give the surface, that the bounds stand in when the skin is absent, and that a
 * broken or absent file gives no shape.
 */
#include "course/model_shape.hpp"
#include "standin/writers/memory_storage.hpp"
#include "standin/writers/model.hpp"

#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

/// Stores a two-step stair under `fdid`, with its skin unless told otherwise.
void add_stair(std::vector<standin::MemoryFile>& files, std::uint32_t fdid, bool with_skin) {
    // The lower box spans x from -2 to 2 with its top at 1; the upper one covers only x from 1 to
    // 2 and reaches 3.
    standin::Mesh mesh = standin::Mesh::box({-2, -1, 0}, {2, 1, 1});
    mesh.add(standin::Mesh::box({1, -1, 1}, {2, 1, 3}));
    std::uint32_t next_id = fdid;
    for (auto& file : standin::write_model({.parts = {{mesh, {.texture = 1}}}}, fdid, [&] { return ++next_id; })) {
        if (with_skin || file.file_id == fdid)
            files.push_back({.file_id = file.file_id, .bytes = std::move(file.bytes)});
    }
}

TEST(ModelShape, ComesFromTheSkinOrElseTheBounds) {
    std::vector<standin::MemoryFile> files{{.file_id = 300, .bytes = {1, 2, 3}}};
    add_stair(files, 100, true);
    add_stair(files, 200, false);
    const auto storage = standin::open_memory_storage(files);

    const SharedShape stair = shape_from_model(*storage, 100);
    ASSERT_TRUE(stair);
    EXPECT_FLOAT_EQ(spot_along(*stair, 0.1f)->z, 1.0f);
    EXPECT_FLOAT_EQ(spot_along(*stair, 0.9f)->z, 3.0f);
    // Without the skin the low step is lost, and the spot lies at the top of the bounds.
    EXPECT_FLOAT_EQ(spot_along(*shape_from_model(*storage, 200), 0.1f)->z, 3.0f);
    EXPECT_FALSE(shape_from_model(*storage, 300));
    EXPECT_FALSE(shape_from_model(*storage, 400));
}

} // namespace
} // namespace halvoria::course
