/*
 * Builds a fixed landscape of terrain chunks, spheres, a sky dome and one light, then times the
 * renderer while a camera turns once around on the spot. populate fills the world before the
 * camera is spawned, and warm-up frames run before the clock starts. Chunks and spheres take their
 * heights from one shared function. Throughput comes from the time of the whole loop, the
 * main-thread figures from each frame's time less the renderer's reported wait.
 */
#include "figure.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/material_plugin.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-engine/render/status.hpp"

#include <random>

// The renderer alone, on a landscape with as many meshes, materials and triangles as a race has.

namespace {

using namespace veldra;

// 48 x 48 gives the 2,304 chunks that the figure's text names; the text is written by hand and
// must follow a change here.
constexpr int chunks_per_side = 48;
constexpr float chunk_size = 33.3f;
/// Quads along a chunk: 242 triangles, near the 256 of real terrain.
constexpr std::uint32_t chunk_quads = 11;
constexpr int model_count = 1000;
// Should divide model_count evenly, since the copies per kind are an integer quotient: 1000 / 40 =
// 25.
constexpr int model_kinds = 40;
constexpr int measured_frames = 60;

// Depends on the world position alone, so neighbouring chunks get equal heights along their shared
// edge and leave no cracks.
float height_at(Vec2 ground) {
    return 12 * std::sin(ground.x / 70) * std::cos(ground.y / 90) + length(ground) / 12;
}

Mesh chunk_mesh(Vec2 corner) {
    Mesh mesh;
    for (std::uint32_t row = 0; row <= chunk_quads; ++row) {
        for (std::uint32_t column = 0; column <= chunk_quads; ++column) {
            const Vec2 uv = Vec2(column, row) / float{chunk_quads};
            const Vec2 ground = corner + uv * chunk_size;
            // Taken before the vertex is appended, so it is that vertex's own index; the vertex
            // one row on lies 12 further, as 11 quads need 12 vertices a row.
            const auto here = static_cast<std::uint32_t>(mesh.positions.size());
            const std::uint32_t below = here + chunk_quads + 1;
            mesh.positions.push_back(from_xz(ground, height_at(ground)));
            mesh.normals.push_back(axis_y);
            mesh.uv0.push_back(uv * 8.0f);
            // The last row and column add vertices but start no quad: 144 vertices, 121 quads.
            if (row == chunk_quads || column == chunk_quads) continue;
            mesh.indices.insert(mesh.indices.end(), {here, below, below + 1, here, below + 1, here + 1});
        }
    }
    return mesh;
}

/// Any bytes are valid compressed blocks, and cost the same to sample as a painted texture.
Image noise_texture(std::mt19937& random) {
    Image image{.width = 256,
                .height = 256,
                .format = PixelFormat::Bc1,
                .mip_count = 9,
                .sampler = {.address_u = AddressMode::Repeat, .address_v = AddressMode::Repeat, .anisotropy = 16}};
    // The offset just past the last level is the size of the whole mip chain; nine levels lead
    // from 256 down to 1.
    image.pixels.resize(image.mip_offset(image.mip_count));
    std::ranges::generate(image.pixels, [&] { return static_cast<std::uint8_t>(random()); });
    return image;
}

void populate(World& world) {
    // A fixed seed repeats the same textures and placements on each run, which keeps figures
    // comparable.
    std::mt19937 random(1);
    auto& meshes = world.edit_resource<Assets<Mesh>>();
    std::vector<Handle<Image>> textures;
    textures.reserve(model_kinds);
    for (int i = 0; i < model_kinds; ++i)
        textures.push_back(world.edit_resource<Assets<Image>>().add(noise_texture(random)));
    // Each call adds a material of its own, while the 40 textures are shared among them.
    const auto new_material = [&] {
        return MeshMaterial{world.edit_resource<Assets<StandardMaterial>>().add(
            {.base_color_texture = textures[random() % textures.size()], .roughness = 1, .reflectance = 0})};
    };

    for (int chunk = 0; chunk < chunks_per_side * chunks_per_side; ++chunk) {
        // Centres the grid on the origin: chunk 0 has its corner at -24 * 33.3 = -799.2 on both
        // axes.
        const Vec2 corner =
            Vec2(IVec2(chunk % chunks_per_side, chunk / chunks_per_side) - chunks_per_side / 2) * chunk_size;
        world.spawn(MeshInstance{meshes.add(chunk_mesh(corner))}, new_material());
    }
    std::uniform_real_distribution<float> spread(-200, 200);
    for (int kind = 0; kind < model_kinds; ++kind) {
        const MeshInstance mesh{meshes.add(Mesh::sphere(2, 12, 8))};
        const auto material = new_material();
        for (int copy = 0; copy < model_count / model_kinds; ++copy) {
            const Vec2 ground{spread(random), spread(random)};
            world.spawn(mesh, material, Transform::from_translation(from_xz(ground, height_at(ground) + 2)));
        }
    }
    // Seen from inside, hence no culling; fog is off because it is complete at 800, short of the
    // dome at 900.
    const StandardMaterial dome{
        .base_color = Color::hex(0x9cc4e8), .unlit = true, .fog_enabled = false, .cull_mode = CullMode::None};
    world.spawn(MeshInstance{meshes.add(Mesh::sphere(900))},
                MeshMaterial{world.edit_resource<Assets<StandardMaterial>>().add(dome)});
    world.spawn(DirectionalLight{}, Transform{}.looking_to({-4, -8, -6}));
}

void measure_drawing() {
    App app(RunMode{.fixed_step = 1.0 / 60});
    World& world = app.add_plugin(RenderPlugin{}).world();
    populate(world);
    const Entity camera =
        world.spawn(Camera{.multisampling = false, .tone_mapping = false, .dithering = false},
                    Transform::from_xyz(0, 20, 0).looking_to({0, -0.3f, -1}), DistanceFog{.start = 200, .end = 800});
    // Eighty frames run untimed, so that first-use work stays out of the figures.
    app.update(measured_frames + 20);

    std::vector<double> busy_seconds;
    const double seconds = bench::seconds_of([&] {
        for (int frame = 0; frame < measured_frames; ++frame) {
            world.edit<Transform>(camera)->rotate_y(tau / measured_frames);
            const double whole = bench::seconds_of([&] { app.update(); });
            busy_seconds.push_back(whole - world.resource<RenderStats>().wait_seconds);
        }
    });
    // Sorted for the lookups below: index 30 of 60 is the upper median, the last element the
    // worst.
    std::ranges::sort(busy_seconds);
    bench::at_least("2,304 chunks and 1,000 models at 1600x900", measured_frames / seconds, 30, "frames/s");
    bench::at_most("main-thread time of such a frame, median", busy_seconds[measured_frames / 2] * 1000, 2, "ms");
    bench::at_most("main-thread time of such a frame, worst", busy_seconds.back() * 1000, 8, "ms");
}

const bench::Subject drawing{"drawing", measure_drawing};

} // namespace
