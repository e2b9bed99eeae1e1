#pragma once

#include "veldra-engine/engine.hpp"
#include "veldra-render/materials/liquid_looks.hpp"
#include "veldra-render/materials/liquid_material.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/shared_image.hpp"
#include "veldra-render/scenery/liquid_surface.hpp"

namespace veldra::render {

/// All by FileDataID.
using TexturesByFile = HashMap<std::uint32_t, DecodedTexture>;
using TextureImagesByFile = HashMap<std::uint32_t, TextureImage>;
using ImagesByFile = HashMap<std::uint32_t, Handle<Image>>;

/// Made on a loading task: `texture_image` of each.
TextureImagesByFile texture_images(const TexturesByFile& textures);

/// System parameter: what both tiles and buildings need in order to spawn.
struct SceneryAssets {
    using Params =
        SystemParams<Assets<Mesh>&, Mut<Assets<Image>>, SharedModelAssets&, LiquidLooks&, Assets<LiquidMaterial>&>;

    Assets<Mesh>& meshes;
    Mut<Assets<Image>> images;
    SharedModelAssets& shared;
    LiquidLooks& liquid_looks;
    Assets<LiquidMaterial>& liquid_materials;

    ImagesByFile images_of(TextureImagesByFile textures) const;
    void spawn_liquids(EntityCommands parent, std::vector<LiquidSurface> surfaces, const Install& install) const;
};

} // namespace veldra::render
