/*
 * Turns decoded textures and liquid surfaces into assets that spawned entities can refer to.
 * Textures take two steps: `texture_images` converts them without touching an asset store, and
 * `images_of` then passes each one through the shared assets, still under its file's number.
 */
#include "veldra-render/scenery/scenery_assets.hpp"

#include "veldra-engine/render/mesh_instance.hpp"

namespace veldra::render {

TextureImagesByFile texture_images(const TexturesByFile& textures) {
    TextureImagesByFile made;
    for (const auto& [file, texture] : textures)
        made.emplace(file, texture_image(texture));
    return made;
}

ImagesByFile SceneryAssets::images_of(TextureImagesByFile textures) const {
    ImagesByFile result;
    for (auto& [file, texture] : textures)
        result.emplace(file, shared_image(shared, images, std::move(texture)));
    return result;
}

void SceneryAssets::spawn_liquids(EntityCommands parent, std::vector<LiquidSurface> surfaces,
                                  const Install& install) const {
    for (LiquidSurface& surface : surfaces) {
        // Must be set before the mesh is moved into the assets.
        surface.mesh.releases_vertices = true;
        const EntityCommands liquid = parent.spawn_child(
            MeshInstance{meshes.add(std::move(surface.mesh))},
            MeshMaterial{liquid_material(liquid_looks, surface.type, liquid_materials, install)}, NotShadowCaster{});
        // Only the mesh has been moved out so far, so the pieces are still intact.
        if (!surface.pieces.pieces.empty()) liquid.insert(std::move(surface.pieces));
    }
}

} // namespace veldra::render
