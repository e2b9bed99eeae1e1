/*
 * Registers the materials and creates the GPU arenas that some of them bind. `build` adds the
 * plugins it builds on first, then the arenas, the materials and finally the systems. Each arena
 * is a resource over a storage buffer: other code edits its elements during the frame, and one
 * upload system per arena sends them on at the end.
 */
#include "veldra-render/materials/materials_plugin.hpp"

#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/material_plugin.hpp"
#include "veldra-render/materials/bone_palette.hpp"
#include "veldra-render/materials/liquid_looks.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/materials/particle_material.hpp"
#include "veldra-render/materials/quads.hpp"
#include "veldra-render/materials/see_through.hpp"
#include "veldra-render/materials/terrain_material.hpp"
#include "veldra-render/materials/wmo_material.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

// Elements. Large enough that a race never has to grow them.
constexpr std::size_t initial_bones = 16'384;
constexpr std::size_t initial_quads = 32'768;

// Uploads wait for as long as the `NothingShown` resource is there; `unseen` is null without it.
template <class Arena>
void upload_arena(Arena& arena, Assets<StorageBuffer>& buffers, const NothingShown* unseen) {
    if (!unseen) arena.upload(buffers);
}

template <class Arena>
void add_arena(App& app, std::string_view label, std::size_t capacity) {
    app.insert_resource(Arena(app.world().edit_resource<Assets<StorageBuffer>>(), label, capacity));
    // In `Last`, so that what was written during `Update` and `PostUpdate` goes up in the same
    // frame, and before the asset events, so that they can report the buffer's change.
    app.add(Last, group(upload_arena<Arena>).before(Stage::AssetEvents));
}

} // namespace

void MaterialsPlugin::build(App& app) {
    app.add_plugin<RenderCorePlugin>();
    app.add_plugin<RenderStepsPlugin>();

    add_arena<BonePalette>(app, "veldra bone palette", initial_bones);
    // Room for exactly one block, which `see_through_setup` takes below, so this arena has to
    // exist by then.
    add_arena<SeeArena>(app, "veldra see-through", see_item_count);
    add_arena<QuadArena>(app, "veldra quads", initial_quads);

    app.add_plugin<MaterialPlugin<M2Material>>();
    app.add_plugin<MaterialPlugin<QuadMaterial>>();
    app.add_plugin<MaterialPlugin<TerrainMaterial>>();
    app.add_plugin<MaterialPlugin<WmoMaterial>>();
    app.add_plugin<MaterialPlugin<LiquidMaterial>>();
    app.add_plugin<MaterialPlugin<ParticleMaterial>>();

    app.init_resource<QuadMeshes, LiquidLooks>();
    app.add(Update, group(animate_liquids).in_set(RenderStep::AnimateLiquids));
    see_through_setup(app);
}

} // namespace veldra::render
