#pragma once

#include <cstdint>

namespace veldra {
class App;
}

namespace veldra::render {

/// The system sets of this library. They fix the order of its work across its folders, and the game orders its own
/// systems against them. Systems within one set are ordered by whoever adds them.
enum class RenderStep : std::uint8_t {
    // Update: the world's chain, in this order.
    StreamTerrain,
    ForgetTerrain,
    ForgetColliders,
    BuildTerrain,
    BuildWmos,
    RequestModels,
    AttachModels,
    AnimateLiquids,
    AdvanceTimeOfDay,
    ApplyLighting,
    Skyboxes,
    Weather,
    /// Loading, starting, volumes, zone audio.
    Sounds,
    NavDebug,
    Spirits,
    Cursor,

    // Update: the actors' chain, in this order, after `RequestModels`.
    PlayerControl,
    RequestPaths,
    /// Starting and advancing visuals, missiles, kits, clean-up.
    SpellEffects,
    MoveUnits,
    AnimateUnits,
    FaceModels,
    /// Kit animations and placed effect parts.
    KitParts,

    // PostUpdate, before `Stage::TransformPropagation`.
    SeparateBodies,
    /// After `SeparateBodies`: skeletons, batch materials, and what hangs on bones.
    PoseModels,
    /// After `SeparateBodies`.
    OrbitCamera,
    /// After `OrbitCamera`, before `Stage::UiPrepare`.
    Cinematics,
    /// After `Cinematics`.
    PlaceSkyBodies,

    /// PostUpdate, after `Stage::TransformPropagation`: culling, emitters, colliders, water, view walls, see-through.
    AfterPropagation,
};

/// Orders the `RenderStep` sets. Every plugin that uses them adds it.
struct RenderStepsPlugin {
    void build(App& app);
};

} // namespace veldra::render
