/*
 * Measures the processor time that a frame takes when one material covers the ground in view.
 * FillRate owns the App, and its camera and light stay the same from one material to the next, so
 * that the figures can be compared. measure_materials builds the materials from textures that
 * FillRate hands out; measure lays each on a ground of its own, warms up, times ten frames and
 * removes the ground again.
 */
#include "figure.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-engine/render/storage_buffer.hpp"
#include "veldra-render/materials/liquid_looks.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/materials/see_through.hpp"
#include "veldra-render/materials/terrain_material.hpp"
#include "veldra-render/materials/wmo_material.hpp"

#include <array>
#include <ctime>
#include <span>

#include <fmt/format.h>

namespace {

using namespace veldra;
using namespace veldra::render;

/// Eight cores have this many milliseconds between them for each of 30 frames a second.
constexpr double frame_budget = 8 * 1000.0 / 30;

/// Fills a picture of 1600 x 900 with one material at a time. On a software device, that is what a frame costs.
class FillRate {
public:
    FillRate() {
        world_.edit_resource<Window>().size = {1600, 900};
        app_.add_plugin(RenderPlugin{}).add_plugin<MaterialsPlugin>();
        world_.spawn(Camera{.multisampling = false, .tone_mapping = false, .dithering = false}, DistanceFog{},
                     Transform::from_xyz(0, 8, 8).looking_at(Vec3(0)));
        world_.spawn(DirectionalLight{}, Transform{}.looking_to({-1, -2, -1}));
    }

    /// The camera and one figure to keep in sight, behind the camera: each fragment asks whether it hides the figure,
    /// and none does.
    Handle<StorageBuffer> figure_in_sight() {
        // The first entry repeats the camera's position from the constructor, so the two must
        // change together. The second lies at z 20, behind a camera that stands at z 8 and looks
        // towards the origin.
        const std::array<SeeItem, 2> items{SeeItem{Vec4(0, 8, 8, 1)}, SeeItem{Vec4(0, 1, 20, 1)}};
        // There is room for see_item_count entries, of which the first two are written, so that
        // count must be at least 2.
        StorageBuffer list(see_item_count * sizeof(SeeItem));
        list.write(0, raw_bytes(std::span(items)));
        return add(std::move(list));
    }

    // Each call adds a new image, so a material with four layers holds four separate textures and
    // not one of them four times.
    Handle<Image> texture() {
        Image image = Image::filled(256, 256, Color::hex(0x6a8040));
        image.generate_mips();
        image.sampler.address_u = image.sampler.address_v = AddressMode::Repeat;
        return add(std::move(image));
    }

    template <class Material>
    void measure(std::string_view what, Material material) {
        const Entity ground = world_.spawn(MeshInstance{add(Mesh::rectangle(Vec2(40)))}, MeshMaterial{add(material)},
                                           Transform::from_rotation(rotation_x(-half_pi)));
        constexpr int frames = 10;
        // Four frames outside the timing take the one-off work that a new mesh and material bring.
        app_.update(4);
        // Processor time, over all threads, says the same on a busy machine as on an idle one.
        const std::clock_t start = std::clock();
        app_.update(frames);
        // Two seconds of processor time over the ten frames would give 200 core-ms, within the
        // budget of about 267.
        const double milliseconds = 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / frames;
        bench::at_most(fmt::format("a screen of {}", what), milliseconds, frame_budget, "core-ms");
        // Otherwise the next material's ground would lie in the same plane as this one.
        world_.despawn(ground);
    }

private:
    template <class Asset>
    Handle<Asset> add(Asset asset) {
        return world_.edit_resource<Assets<Asset>>().add(std::move(asset));
    }

    // app_ must stay declared before world_: members are initialised in this order, and world_
    // refers into app_.
    App app_{RunMode{1.0 / 60, DrawMode::On}};
    World& world_ = app_.world();
};

void measure_materials() {
    FillRate screen;
    const auto texture = [&] { return screen.texture(); };
    screen.measure("plain colour", StandardMaterial{.unlit = true});

    // One terrain is changed step by step. measure takes its material by value, so each call gets
    // the terrain as it stands at that moment.
    TerrainMaterial terrain{.layers = {texture(), texture(), texture(), texture()}, .alpha = texture()};
    for (const std::uint32_t layers : {1u, 2u, 4u}) {
        terrain.params.layer_count = layers;
        screen.measure(fmt::format("terrain, {} of 4 layers", layers), terrain);
    }
    // layer_count is still 4 from the last round of the loop, so blending by height is measured
    // with all four layers.
    terrain.params.height_blend = true;
    terrain.params.height_scale = Vec4(1);
    terrain.heights = {texture(), texture(), texture(), texture()};
    screen.measure("terrain blended by height, heights apart", terrain);
    // The separate height textures stay set from the step before; just these flags differ.
    terrain.height_in_alpha = {true, true, true, true};
    screen.measure("terrain blended by height, heights in the layers' alpha", terrain);
    screen.measure("water", LiquidMaterial{{.sparkle_strength = 1}, texture()});
    screen.measure("model", M2Material{.textures = {texture()}});
    screen.measure("model that is cut away in front of figures",
                   M2Material{.params = {.see_through = 1}, .textures = {texture()}, .see = screen.figure_in_sight()});
    screen.measure("building", WmoMaterial{.base = terrain.base, .texture1 = texture()});
}

const bench::Subject materials{"materials", measure_materials};

} // namespace
