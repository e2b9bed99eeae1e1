#include "veldra-formats/adt/grid.hpp"
#include "veldra-render/scenery/sky_cover.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

using formats::terrain_chunk_size;

constexpr std::uint32_t whole_chunk = 768;

/// The pieces of a mesh of the ground's chunks over `squares` by `squares` chunks from the origin, each with four parts
/// of two rows of cells, at the height that `height` gives each column and row of chunks.
template <class Height>
MeshPieces ground_pieces(int squares, Height height) {
    MeshPieces pieces;
    for (int column = 0; column < squares; ++column) {
        for (int row = 0; row < squares; ++row) {
            const float y = height(column, row);
            const Vec3 centre((static_cast<float>(column) + 0.5f) * terrain_chunk_size, y,
                              (static_cast<float>(row) + 0.5f) * terrain_chunk_size);
            MeshPieces::Piece piece{.center = centre,
                                    .half_extents = Vec3(terrain_chunk_size / 2, 0.5f, terrain_chunk_size / 2),
                                    .index_count = whole_chunk,
                                    .first_part = static_cast<std::uint32_t>(pieces.parts.size()),
                                    .part_count = 4};
            for (int part = 0; part < 4; ++part) {
                const float z = centre.z + (static_cast<float>(part) - 1.5f) * terrain_chunk_size / 4;
                pieces.parts.push_back({.center = {centre.x, y, z},
                                        .half_extents = Vec3(terrain_chunk_size / 2, 0.5f, terrain_chunk_size / 8),
                                        .index_count = whole_chunk / 4});
            }
            pieces.pieces.push_back(piece);
        }
    }
    return pieces;
}

constexpr int squares = 15;
/// Over the middle of the field, seven chunks from each of its edges.
const Vec3 middle(7.5f * terrain_chunk_size, 3.0f, 7.5f * terrain_chunk_size);
constexpr float clearance = 0.5f;
constexpr float far_plane = 1000;

std::optional<GroundCover> cover_over(const MeshPieces& pieces, Vec3 eye = middle) {
    DrawnGround ground;
    ground.add(Entity{7, 1}, pieces);
    return cover_of_ground(ground, eye, clearance, far_plane);
}

const auto flat = [](int, int) { return 0.0f; };

TEST(SkyCover, ReachesOverTheWholeGroundAroundTheEyeAndCoversMoreFartherOut) {
    const auto cover = cover_over(ground_pieces(squares, flat));
    ASSERT_TRUE(cover);
    ASSERT_EQ(cover->levels.size(), 7u);
    EXPECT_EQ(cover->surfaces, (std::vector{Entity{7, 1}}));
    for (std::size_t level = 0; level < cover->levels.size(); ++level) {
        // The ground's lowest point is half a unit under its chunks' centres, and the rings end whole chunks out.
        const float radius = (static_cast<float>(level) + 1.5f) * terrain_chunk_size;
        EXPECT_NEAR(cover->levels[level].slope, 3.5f / radius, 1e-3f) << level;
        EXPECT_GT(cover->levels[level].reach, std::hypot(radius, 3.5f)) << level;
        EXPECT_LT(cover->levels[level].reach, std::hypot(radius, 3.5f) + 2) << level;
    }
}

TEST(SkyCover, EndsAtAHoleAnUnloadedChunkOrTwoSurfacesInOneSquare) {
    const MeshPieces field = ground_pieces(squares, flat);
    const auto levels_without = [&](auto change) {
        MeshPieces pieces = field;
        DrawnGround ground;
        change(pieces, ground);
        ground.add(Entity{7, 1}, pieces);
        const auto cover = cover_of_ground(ground, middle, clearance, far_plane);
        return cover ? cover->levels.size() : 0;
    };
    // The chunk three columns east of the eye's, on the fourth ring.
    const std::size_t east = 10 * squares + 7;
    EXPECT_EQ(levels_without([&](MeshPieces& pieces, DrawnGround&) { pieces.pieces[east].index_count -= 12; }), 2u)
        << "a hole";
    EXPECT_EQ(levels_without([&](MeshPieces& pieces, DrawnGround&) { pieces.pieces[east].is_shown = false; }), 2u)
        << "a chunk not drawn";
    EXPECT_EQ(levels_without([&](MeshPieces& pieces, DrawnGround& ground) {
                  MeshPieces other;
                  other.pieces.push_back(pieces.pieces[east]);
                  other.pieces.back().first_part = 0;
                  other.pieces.back().part_count = 0;
                  ground.add(Entity{8, 1}, other);
              }),
              2u)
        << "two surfaces";
    EXPECT_EQ(
        levels_without([&](MeshPieces& pieces, DrawnGround&) { pieces.pieces[8 * squares + 7].is_shown = false; }), 0u)
        << "the first ring";
}

TEST(SkyCover, NeedsTheEyeClearOfTheGroundAndTheReachWellInsideTheFarPlane) {
    const MeshPieces field = ground_pieces(squares, flat);
    EXPECT_FALSE(cover_over(field, middle * Vec3(1, 0, 1) + Vec3(0, -1, 0))) << "under the ground";
    EXPECT_FALSE(cover_over(field, middle * Vec3(1, 0, 1) + Vec3(0, 0.9f, 0))) << "within the clearance";
    // A ridge in the next column, whose top is near the eye's height.
    const auto ridge = [](int column, int) { return column == 8 ? 2.2f : 0.0f; };
    EXPECT_FALSE(cover_over(ground_pieces(squares, ridge), middle + Vec3(0.5f * terrain_chunk_size - 0.2f, 0, 0)));
    EXPECT_TRUE(cover_over(ground_pieces(squares, ridge))) << "the ridge far enough";

    DrawnGround ground;
    ground.add(Entity{7, 1}, field);
    const auto near_far = cover_of_ground(ground, middle, clearance, 120);
    ASSERT_TRUE(near_far);
    EXPECT_EQ(near_far->levels.size(), 1u);
    EXPECT_FALSE(cover_of_ground(ground, middle, clearance, 80));
}

TEST(SkyCover, KeepsTheNearPlaneClearAtThePicturesCorners) {
    const Projection lens{.fov = half_pi, .near_plane = 0.5f};
    // The corner's direction is (1, 1, 1) in the view for a square picture: sqrt 3 times the near plane, doubled.
    EXPECT_NEAR(near_clearance(lens, 1.0f), 0.5f * std::sqrt(3.0f) * 2, 1e-4f);
    EXPECT_GT(near_clearance(lens, 16.0f / 9), near_clearance(lens, 1.0f));
}

} // namespace
} // namespace veldra::render
