#include "veldra-engine/gpu/tests/stage.hpp"
#include "veldra-engine/render/ground_cover.hpp"

#include <gtest/gtest.h>

namespace veldra {
namespace {

/// Whether every corner of the pixel looks into the directions below the slope, as the scissor must hold for each
/// pixel that it leaves out.
bool pixel_is_covered(const Camera& camera, const GlobalTransform& place, float slope, UVec2 pixel) {
    for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const auto ray = camera.viewport_to_world(place, Vec2(pixel) + corner);
        if (!ray) return false;
        if (ray->direction.y + slope * length(xz(ray->direction)) > 0.0f) return false;
    }
    return true;
}

TEST(GroundCover, LeavesOutOnlyPixelsThatLookWhollyIntoTheCover) {
    struct Case {
        const char* name;
        Transform pose;
        float slope;
        /// Whether some rows or columns are left out, or all.
        bool cuts;
        bool cuts_all;
    };
    const Transform eye = Transform::from_xyz(3, 2, -7);
    const Case cases[] = {
        {"level", eye, 0.05f, true, false},
        {"looking down", eye.looking_to({0, -1, -6}), 0.05f, true, false},
        {"looking down steeply", eye.looking_to({0, -1, -2}), 0.05f, true, true},
        {"straight down", eye.looking_to({0, -1, 0}, axis_z), 0.05f, true, true},
        {"straight up", eye.looking_to({0, 1, 0}, axis_z), 0.05f, false, false},
        {"rolled", Transform{eye}.looking_to({1, -0.3f, -2}, normalize(Vec3(0.6f, 1, 0))), 0.05f, true, false},
        {"steep cover", eye.looking_to({0, -1, -2}), 3.0f, false, false},
        {"no slope", eye.looking_to({0, -1, 0}, axis_z), 0.0f, false, false},
    };
    for (const Case& test : cases) {
        const Camera camera{.target_size = {64, 36}};
        const GlobalTransform place(test.pose.matrix());
        const PixelRect open = uncovered_pixels(camera, place, test.slope);
        std::uint32_t left_out = 0;
        for (std::uint32_t y = 0; y < camera.target_size.y; ++y) {
            for (std::uint32_t x = 0; x < camera.target_size.x; ++x) {
                const bool is_inside = x >= open.min.x && x < open.max.x && y >= open.min.y && y < open.max.y;
                if (is_inside) continue;
                ++left_out;
                EXPECT_TRUE(pixel_is_covered(camera, place, test.slope, {x, y})) << test.name << " " << x << " " << y;
            }
        }
        EXPECT_EQ(left_out > 0, test.cuts) << test.name;
        EXPECT_EQ(open.is_empty(), test.cuts_all) << test.name;
    }
}

/// A level camera two units over a lawn that ends 40 units ahead, and a wall 60 units ahead that is drawn behind
/// everything else, as a sky is.
class CoveredSky : public Stage3d {
protected:
    CoveredSky() {
        world.insert(camera, plain_camera(), Transform::from_xyz(0, 2, 0));
        lawn = place(Mesh::rectangle(Vec2(80)), flat(green), {0, 0, 0});
        world.edit<Transform>(lawn)->rotation = rotation_x(-half_pi);
        StandardMaterial behind = flat(blue);
        behind.depth_bias = 7;
        wall = place(Mesh::rectangle(Vec2(400)), behind, {0, 0, -60});
        world.insert(wall, MeshPieces{}, DrawnAboveCover{});
        app.update();
        *world.edit<MeshPieces>(wall) = MeshPieces::runs_of(wall_mesh(), 6, false);
    }

    Mesh wall_mesh() const {
        Mesh mesh = Mesh::rectangle(Vec2(400));
        for (Vec3& position : mesh.positions)
            position += Vec3(0, 0, -60);
        return mesh;
    }

    /// Directions from the eye that fall below the lawn's height within 39 units ahead meet it.
    void cover_with(std::vector<Entity> surfaces, float reach = 41) {
        world.insert(camera, GroundCover{.eye = Vec3(0, 2, 0),
                                         .levels = {{.slope = 2.0f / 39, .reach = reach}},
                                         .surfaces = std::move(surfaces)});
    }

    std::size_t wall_rows(const Image& picture) const {
        std::size_t rows = 0;
        for (std::uint32_t y = 0; y < picture.height; ++y) {
            const Color pixel = picture.pixel(picture.width / 2, y);
            rows += pixel.b > 0.5f && pixel.g < 0.25f;
        }
        return rows;
    }

    Entity lawn;
    Entity wall;
};

TEST_F(CoveredSky, ThePictureStaysTheSameWhereTheGroundIsDrawnOverTheCover) {
    const Image open = shoot();
    ASSERT_GT(wall_rows(open), 0u);
    cover_with({lawn});
    EXPECT_EQ(shoot().pixels, open.pixels);
}

TEST_F(CoveredSky, TheCoverIsTrustedOnlyWhileItsSurfacesAreDrawnAndTheEyeStaysPut) {
    // A cover that claims a surface out of view, where the lawn is not: what it leaves out of the wall shows.
    world.despawn(lawn);
    const Entity elsewhere = card(flat(red), {0, 0, 50});
    const std::size_t whole = wall_rows(shoot());
    cover_with({elsewhere});
    const std::size_t cut = wall_rows(shoot());
    EXPECT_LT(cut, whole);

    world.insert(elsewhere, Visibility::Hidden);
    EXPECT_EQ(wall_rows(shoot()), whole) << "a hidden surface";
    world.insert(elsewhere, Visibility::Inherited);
    EXPECT_EQ(wall_rows(shoot()), cut);

    cover_with({elsewhere}, 70);
    EXPECT_EQ(wall_rows(shoot()), whole) << "a wall nearer than the reach";
    cover_with({elsewhere});
    world.edit<Transform>(camera)->translation.y = 2.5f;
    EXPECT_EQ(wall_rows(shoot()), whole) << "a camera that moved";
}

} // namespace
} // namespace veldra
