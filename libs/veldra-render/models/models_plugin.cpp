/*
 * Puts the model pipeline together from its plugins and adds one system of its own, which learns
 * from the graphics adapter whether BC textures can be used.
 */
#include "veldra-render/models/models_plugin.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/models/animation.hpp"
#include "veldra-render/models/attachments.hpp"
#include "veldra-render/models/culling.hpp"
#include "veldra-render/models/model_assets.hpp"
#include "veldra-render/models/model_cache.hpp"
#include "veldra-render/models/skinned_pieces.hpp"
#include "veldra-render/models/static_batching.hpp"
#include "veldra-render/models/texture.hpp"

namespace veldra::render {
namespace {

void detect_bc_support(const AdapterInfo* adapter, Local<bool> done) {
    // The null test comes first, so `done` stays false while there is no adapter. The first run
    // that has one sets it, and later runs leave the global alone.
    if (adapter && !std::exchange(*done, true)) bc_textures_supported = adapter->has_bc_textures;
}

} // namespace

void ModelsPlugin::build(App& app) {
    app.add_plugin<MaterialsPlugin>();
    app.add_plugin<ModelRequestPlugin>();
    app.add_plugin<AttachmentPlugin>();
    app.add_plugin<ModelAnimationPlugin>();
    app.add_plugin<CullingPlugin>();
    app.add_plugin<SkinnedPiecesPlugin>();
    app.add_plugin<StaticBatchingPlugin>();
    app.add(PreUpdate, detect_bc_support);
}

} // namespace veldra::render
