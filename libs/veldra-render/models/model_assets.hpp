#pragma once

#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/materials/bone_palette.hpp"
#include "veldra-render/materials/gpu_arena.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/models/prepared_model.hpp"

#include <memory>

namespace veldra::render {

/// System parameter: what it takes to prepare and spawn models.
struct ModelAssets {
    using Params =
        SystemParams<Assets<Mesh>&, Assets<M2Material>&, Mut<Assets<Image>>, BonePalette&, SharedModelAssets&>;

    Assets<Mesh>& meshes;
    Assets<M2Material>& materials;
    Mut<Assets<Image>> images;
    BonePalette& palette;
    SharedModelAssets& shared;
};

/// The model's meshes, materials and images: made on the first call, and shared after that.
std::shared_ptr<const PreparedModel> prepared_model(const ModelAssets& assets,
                                                    const std::shared_ptr<const M2Data>& model);

/// Spawns one instance, and returns its root: the entity with the `M2Model`, whose children are the batches.
EntityCommands spawn_m2_model(Commands commands, const ModelAssets& assets, std::shared_ptr<const M2Data> model,
                              const Transform& transform);

} // namespace veldra::render
