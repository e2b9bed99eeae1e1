#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/scene/visibility.hpp"

#include <cstdint>

namespace veldra {

struct MaterialKind;
struct Mesh;
struct StandardMaterial;

/// Component: the box around an entity's mesh, in its own space. The engine keeps it up to date in `Last`; it is
/// empty before that, for an empty mesh, and under `NoFrustumCulling`.
struct MeshBounds {
    Aabb box;
    /// Keeps the box as it is given, for a mesh that its vertex shader moves.
    bool is_fixed = false;
};

/// Component: all that drawing needs of an entity, in one place. The engine writes it when one of its sources changes.
struct Drawable {
    /// The bounds in world space. Without any, the entity's position and no extent.
    Vec3 center{0.0f};
    Vec3 half_extents{0.0f};
    /// Zero while the entity is hidden or its mesh is empty.
    std::uint64_t layers = 0;
    bool is_cullable = true;
    bool casts_shadows = true;
    bool receives_shadows = true;
    /// The transform turns the mesh inside out.
    bool is_mirrored = false;
    std::uint32_t tag = 0;
    AssetId mesh;
    AssetId material;
    const MaterialKind* material_kind = nullptr;
};

/// Component: draws a mesh at the entity, once that has a `MeshMaterial` too.
struct MeshInstance {
    using Requires = Required<Transform, Visibility, MeshBounds, Drawable>;

    Handle<Mesh> mesh;
};

/// Component: the material of the entity's mesh. To change to another type of material, remove the old component.
template <class Material = StandardMaterial>
struct MeshMaterial {
    using Requires = Required<Drawable>;

    Handle<Material> material;
};

template <class Material>
MeshMaterial(Handle<Material>) -> MeshMaterial<Material>;

/// Component: a number that the material's shaders read as `mesh_tag`. Entities that differ in it still share a draw.
struct MeshTag {
    std::uint32_t value = 0;

    bool operator==(const MeshTag&) const = default;
};

/// Component: the mesh is drawn wherever it is, and is sorted by the entity's position instead of its bounds.
struct NoFrustumCulling {};
struct NotShadowCaster {};
struct NotShadowReceiver {};

} // namespace veldra
