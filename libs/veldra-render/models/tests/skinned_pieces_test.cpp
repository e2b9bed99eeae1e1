/*
 * Checks the boxes that skinned runs get against vertices posed one by one on the CPU. A small
 * hand-built mesh is cut into runs, the runs are placed under several bone poses into one reused
 * set of pieces, and each box has to contain the vertices its indices name. A second test feeds in
 * weights from which no such box can be derived and expects no runs.
 */
#include "veldra-engine/render/mesh.hpp"
#include "veldra-render/models/skinned_pieces.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace veldra::render {
namespace {

/// Two strips of four triangles along x: the first on bone 0, the second shared by bones 1 and 2 with weights that
/// add up to less than one, and a last vertex of no weight at all. Runs of six indices keep the strips apart.
Mesh two_strips() {
    Mesh mesh;
    for (int strip = 0; strip < 2; ++strip) {
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 2; ++row) {
                mesh.positions.emplace_back(static_cast<float>(column), static_cast<float>(row),
                                            static_cast<float>(strip) * 4.0f);
                if (strip == 0) {
                    mesh.bones.push_back({0, 0, 0, 0});
                    mesh.weights.emplace_back(1, 0, 0, 0);
                } else {
                    mesh.bones.push_back({1, 2, 0, 0});
                    // Columns 0, 1 and 2 get weight sums of 0.5, 0.75 and 1, and in column 0 bone
                    // 1 has no weight at all.
                    mesh.weights.emplace_back(0.25f * static_cast<float>(column), 0.5f, 0, 0);
                }
            }
        }
        const auto first = static_cast<std::uint32_t>(strip * 6);
        for (std::uint32_t column = 0; column < 2; ++column) {
            const std::uint32_t corner = first + column * 2;
            // Vertices are numbered column by column, two to a column, so corner + 2 is the
            // neighbour in the next column. For strip 1, column 1, corner is 8 and the triangles
            // are 8, 10, 9 and 9, 10, 11.
            mesh.indices.insert(mesh.indices.end(),
                                {corner, corner + 2, corner + 1, corner + 1, corner + 2, corner + 3});
        }
    }
    mesh.positions.emplace_back(5, 5, 5);
    mesh.bones.push_back({2, 0, 0, 0});
    mesh.weights.emplace_back(0, 0, 0, 0);
    mesh.indices.insert(mesh.indices.end(), {12, 12, 12});
    return mesh;
}

/// Where the device puts a vertex: the weighted sum of its bones' matrices, then the transform.
Vec3 skinned(const Mesh& mesh, std::uint32_t index, std::span<const Mat4> block, const Mat4& world_from_local) {
    // The first slot is read whatever its weight, so its bone index must lie within the block;
    // later slots are looked up only when they carry weight.
    Mat4 pose = mesh.weights[index].x * block[mesh.bones[index][0]];
    for (std::size_t k = 1; k < 4; ++k) {
        if (mesh.weights[index][static_cast<int>(k)] != 0.0f)
            pose += mesh.weights[index][static_cast<int>(k)] * block[mesh.bones[index][k]];
    }
    // The sum is not divided by the total weight, so w can fall below one and scale the world
    // translation too. The vertex without weight gets a zero matrix and lands on the world origin,
    // far from the mesh, and its piece must still contain it.
    return Vec3(world_from_local * pose * Vec4(mesh.positions[index], 1.0f));
}

TEST(SkinnedPieces, EveryPosedVertexLiesInItsRunsPieceAndAStillBonesRunStaysPut) {
    const Mesh mesh = two_strips();
    const auto runs = SkinnedRuns::of(mesh, 6);
    ASSERT_TRUE(runs);
    // The strips give 24 indices and the last triangle 3, so runs of six make four full runs and
    // one of three.
    ASSERT_EQ(runs->runs.size(), 5u);
    EXPECT_EQ(runs->entry_count, 3u);

    const Mat4 turned = glm::rotate(Mat4(1.0f), 0.7f, glm::normalize(Vec3(1, 2, 3)));
    // Bone 0 is the identity in each pose, while bones 1 and 2 move, turn and scale unevenly.
    const std::vector<std::vector<Mat4>> poses = {
        {Mat4(1.0f), Mat4(1.0f), Mat4(1.0f)},
        {Mat4(1.0f), glm::translate(Mat4(1.0f), Vec3(-30, 2, 0)), turned},
        {Mat4(1.0f), glm::scale(turned, Vec3(3, 0.5f, 2)), glm::translate(turned, Vec3(0, -8, 100))},
    };
    const Mat4 world_from_local = glm::translate(turned, Vec3(1000, 20, -3000));
    MeshPieces placed{.culls_beyond_far_plane = false};
    std::optional<MeshPieces::Piece> still;
    for (const std::vector<Mat4>& block : poses) {
        place_skinned_runs(*runs, block, world_from_local, placed);
        // The same pieces are placed again for each pose, so this also shows that earlier pieces
        // are replaced and not added to.
        ASSERT_EQ(placed.pieces.size(), runs->runs.size());
        EXPECT_FALSE(placed.culls_beyond_far_plane) << "kept as spawned";
        for (const MeshPieces::Piece& piece : placed.pieces) {
            const Aabb box = Aabb::from_center(piece.center, piece.half_extents);
            for (const std::uint32_t index : std::span(mesh.indices).subspan(piece.first_index, piece.index_count)) {
                EXPECT_TRUE(box.contains(skinned(mesh, index, block, world_from_local))) << "index " << index;
            }
        }
        // The first strip follows bone 0 alone, which stays where it is.
        if (still) {
            EXPECT_EQ(placed.pieces[0].center, still->center);
            EXPECT_EQ(placed.pieces[0].half_extents, still->half_extents);
        }
        still = placed.pieces[0];
        // Run 0 is a unit square with a half diagonal of about 0.71. The turn can raise the half
        // extents' length to 1.22 at most, so 2 leaves slack yet fails a box that took in the
        // other strip.
        EXPECT_LT(length(placed.pieces[0].half_extents), 2.0f) << "tight around its four triangles";
    }
}

TEST(SkinnedPieces, WeightsThatBoundNothingGiveNoRuns) {
    Mesh negative = two_strips();
    // Vertex 7 is in the second strip, where y is the weight of bone 2.
    negative.weights[7].y = -0.5f;
    Mesh unknown = two_strips();
    // NaN compares false with everything, so a test for weights below zero alone would let it
    // through.
    unknown.weights[3].x = std::numeric_limits<float>::quiet_NaN();
    Mesh unweighted = two_strips();
    unweighted.weights.clear();
    for (const Mesh* mesh : {&negative, &unknown, &unweighted})
        EXPECT_FALSE(SkinnedRuns::of(*mesh, 6));
}

} // namespace
} // namespace veldra::render
