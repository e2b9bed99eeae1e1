/*
 * Lets the renderer draw meshes with any material type without knowing that type. Each
 * instantiation has one static `kind` of two functions, and a system writes its address and the
 * asset's id into the entity's `Drawable`. Through these the renderer can find the store and ask
 * for a description.
 */
#pragma once

#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/render/core_plugin.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh_instance.hpp"

namespace veldra {

/// A type of material with the type erased, as the renderer sees it.
struct MaterialKind {
    const AssetStore& (*assets)(const World& world);
    /// The asset must exist.
    MaterialDescription (*describe)(const AssetStore& assets, AssetId id);
};

/// Adds `Assets<Material>`, and has the entities with a `MeshMaterial<Material>` drawn.
template <class Material>
class MaterialPlugin {
public:
    void build(App& app) {
        app.add_plugin<RenderCorePlugin>();
        app.add_plugin<AssetPlugin<Material>>();
        app.add(Last, group(assign).in_set(RenderSet::Drawables).after(Stage::AssetEvents));
    }

private:
    using Component = MeshMaterial<Material>;

    // Its address also serves as the identity of the material type, which `assign` compares.
    static constexpr MaterialKind kind{
        [](const World& world) -> const AssetStore& { return world.resource<Assets<Material>>(); },
        [](const AssetStore& assets, AssetId id) {
            // The cast holds only for a store that came from `assets` of the same kind.
            return static_cast<const Assets<Material>&>(assets).get(id)->describe();
        }};

    static void assign(Query<Drawable, const Component, Changed<Component>> changed, Removed<Component> removed,
                       Query<Drawable, Without<Component>> others) {
        for (const Entity entity : removed.read()) {
            Drawable* drawable = others.get(entity);
            // Another material type may have claimed the drawable already, so only a pointer to
            // this kind is cleared.
            if (drawable && drawable->material_kind == &kind) drawable->material_kind = nullptr;
        }
        for (auto [drawable, component] : changed) {
            drawable.material_kind = &kind;
            drawable.material = component.material.id();
        }
    }
};

} // namespace veldra
