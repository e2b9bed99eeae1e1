#pragma once

#include <cstdint>

namespace veldra {

class App;

enum class RenderSet : std::uint8_t {
    /// PostUpdate, before `Stage::UiPrepare`: cameras learn the size of their targets.
    CameraTargets,
    /// PostUpdate, after `Stage::TransformPropagation`.
    Frusta,
    /// Last, after `Stage::AssetEvents`: `MeshBounds` and `Drawable` follow what changed.
    Drawables,
};

/// All of rendering that needs no device: the assets `Image`, `Mesh`, `StorageBuffer` and `StandardMaterial`, the
/// resources `AmbientLight`, `Gizmos` and `RenderStats`, and the upkeep of cameras and bounds.
/// Add it from any plugin that uses one of them.
struct RenderCorePlugin {
    void build(App& app);
};

} // namespace veldra
