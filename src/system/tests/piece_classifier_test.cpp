/*
 * Checks how a model is sorted into beam, deck or hop from its size and the share of flat,
 * walkable top, or refused. Shapes built by hand test the limits and the counting of cells, and
 * plain path strings test which names are refused. The last test joins these steps: it writes
 * crates into a storage in memory and classifies them by file number, so model, textures and paths
 * are judged together.
 */
#include "system/piece_classifier.hpp"

#include "standin/writers/memory_storage.hpp"
#include "standin/writers/model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halvoria {
namespace {

// Marks a cell without a walkable surface. Minus infinity lies below any band of heights, so such
// a cell can never count as flat top.
constexpr float no_floor = -std::numeric_limits<float>::infinity();

/// A block of the given size whose top is walkable over `share` of its cells, the rest being empty.
course::Shape block(Vec3 size, float share) {
    course::Shape shape = course::Shape::flat(Vec3(0), size);
    // A block of 4 x 4 has 1600 cells, so a share of 0.12 keeps the first 192 and clears the
    // others.
    const auto walkable = static_cast<std::size_t>(std::lround(share * static_cast<float>(shape.walk_top.size())));
    for (std::size_t cell = walkable; cell < shape.walk_top.size(); ++cell)
        shape.walk_top[cell] = no_floor;
    return shape;
}

TEST(PieceClassifier, SortsByProportionsAndFlatTop) {
    struct Case {
        Vec3 size;
        float share;
        std::optional<PieceKind> kind;
    };
    // Many rows come in pairs around a limit: a length of 24 passes and 25 does not, a height of
    // 12 passes and 12.5 does not. A block may also be too thin, too narrow or have too little
    // flat top. The first two rows are beams lying along different axes, since the order of the
    // two horizontal sides does not matter.
    const Case cases[] = {
        {{10, 1.5f, 1}, 0.12f, PieceKind::Beam},
        {{1.5f, 10, 1}, 0.5f, PieceKind::Beam},
        {{8, 4, 2}, 0.5f, PieceKind::Deck},
        // Not flat enough for a deck, and too long for a hop.
        {{8, 4, 2}, 0.3f, std::nullopt},
        {{5, 3, 1}, 0.2f, PieceKind::Hop},
        // Narrow but too short for a beam.
        {{5, 1.5f, 1}, 0.5f, PieceKind::Hop},
        {{25, 4, 2}, 1.0f, std::nullopt},
        {{24, 4, 2}, 1.0f, PieceKind::Deck},
        {{4, 0.5f, 1}, 1.0f, std::nullopt},
        {{4, 4, 0.3f}, 1.0f, std::nullopt},
        {{4, 4, 12.5f}, 1.0f, std::nullopt},
        {{4, 4, 12}, 1.0f, PieceKind::Deck},
        {{4, 4, 1}, 0.11f, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto judgement = judge_piece_shape(block(c.size, c.share));
        EXPECT_EQ(judgement ? std::optional(judgement->kind) : std::nullopt, c.kind)
            << c.size.x << " x " << c.size.y << " x " << c.size.z << " at " << c.share;
    }
    // The longer horizontal side comes first in the judgement, so a block of 1.5 x 10 is given as
    // length 10 and width 1.5.
    EXPECT_EQ(judge_piece_shape(block({1.5f, 10, 1}, 0.5f)), (PieceJudgement{PieceKind::Beam, 10, 1.5f, 1, 0.5f}));
}

TEST(PieceClassifier, FlatTopIsTheUncoveredWalkableBandBelowTheHighestPoint) {
    // The top is the highest surface of any slope, here 2.1, so the band reaches down to 1.85.
    course::Shape shape = block({4, 4, 2}, 0);
    shape.highest = 2.1f;
    // Sets both heights of a cell: the highest walkable surface and the highest surface of any
    // kind. A gap between the two means that something covers the floor.
    const auto set = [&](std::size_t cell, float walk, float all) {
        shape.walk_top[cell] = walk;
        shape.all_top[cell] = all;
    };
    set(0, 2.0f, 2.0f);
    set(1, 1.9f, 2.0f);
    set(2, 1.8f, 1.8f);
    // Covered by more than a thin layer.
    set(3, 2.0f, 2.2f);
    // These 192 cells are flat top without question and make up a share of 0.12, enough for the
    // shape to get a judgement at all.
    for (std::size_t cell = 100; cell < 292; ++cell)
        set(cell, 2.1f, 2.1f);
    // Cells 0 and 1 count as well, the second being covered by just 0.1. Cell 2 lies below 1.85
    // and cell 3 is covered by 0.2, so both drop out, leaving 192 + 2 = 194.
    EXPECT_FLOAT_EQ(judge_piece_shape(shape)->flat_share, 194.0f / 1600.0f);
}

TEST(PieceClassifier, PathsOfUnfinishedOrHelperModelsAreLeftOut) {
    // The words are found in either case. The folder `temp` is refused while `tempest` in the next
    // list is not, so a name that merely begins with that word passes.
    for (const std::string_view texture : {"world/DEBUG/red.blp", "world/x/placeHolder.blp", "textures/temp/a.blp",
                                           "world/delete_me.blp", "world/missing.blp", "world/BlockOut_grey.blp"})
        EXPECT_TRUE(is_rejected_texture_path(texture)) << texture;
    for (const std::string_view texture : {"world/crate/planks.blp", "world/tempest/rock.blp"})
        EXPECT_FALSE(is_rejected_texture_path(texture)) << texture;
    EXPECT_TRUE(is_rejected_model_path("world/generic/Mirror_crate.m2"));
    EXPECT_TRUE(is_rejected_model_path("world/TEMPLATE/box.m2"));
    EXPECT_FALSE(is_rejected_model_path("world/generic/crate.m2"));
}

/// A storage of crates 4 x 2.5 x 1, each textured and named as a test wants.
class PieceModels : public testing::Test {
protected:
    void add_crate(std::uint32_t fdid, std::string path, std::uint32_t texture) {
        // One model is written as several files. The companions take the numbers that follow
        // `fdid`, so the crates of a test need numbers far enough apart, and they get no path
        // because the path belongs to the model file.
        std::uint32_t next_id = fdid;
        const standin::Mesh mesh = standin::Mesh::box({0, 0, 0}, {4, 2.5f, 1});
        for (auto& file :
             standin::write_model({.parts = {{mesh, {.texture = texture}}}}, fdid, [&] { return ++next_id; }))
            files.push_back({.file_id = file.file_id, .path = file.file_id == fdid ? path : "", .bytes = file.bytes});
    }

    std::optional<PieceKind> kind_of(std::uint32_t fdid) {
        // The storage is opened anew on each call, so crates added since the last one are
        // included.
        const auto storage = standin::open_memory_storage(files);
        const auto judgement = classify_piece_model(*storage, fdid);
        return judgement ? std::optional(judgement->kind) : std::nullopt;
    }

    std::vector<standin::MemoryFile> files{
        {.file_id = 10, .path = "world/crate/planks.blp", .bytes = {1}},
        {.file_id = 11, .path = "world/Debug/grid.blp", .bytes = {1}},
        {.file_id = 3054726, .path = "world/crate/fine.blp", .bytes = {1}},
        {.file_id = 900, .path = "world/crate/broken.m2", .bytes = {1, 2, 3}},
    };
};

TEST_F(PieceModels, JudgesTheModelWithItsTexturesAndPath) {
    add_crate(100, "world/crate/crate.m2", 10);
    add_crate(200, "world/crate/crate_debug.m2", 11);
    add_crate(300, "world/crate/crate_missing.m2", 3054726);
    add_crate(400, "world/crate/crate_mirror.m2", 10);
    // A texture without a path, and a model without one, say nothing against it.
    add_crate(500, "", 12);

    EXPECT_EQ(kind_of(100), PieceKind::Hop);
    EXPECT_EQ(kind_of(200), std::nullopt);
    EXPECT_EQ(kind_of(300), std::nullopt);
    // This crate has the same shape and texture as number 100, so its path alone decides against
    // it.
    EXPECT_EQ(kind_of(400), std::nullopt);
    EXPECT_EQ(kind_of(500), PieceKind::Hop);
    // File 900 exists but its bytes are no model, and 901 does not exist. Both end without a
    // judgement, just like a model that was refused.
    EXPECT_EQ(kind_of(900), std::nullopt);
    EXPECT_EQ(kind_of(901), std::nullopt);
}

} // namespace
} // namespace halvoria
