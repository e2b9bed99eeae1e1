/*
 * Fixes the order of the render steps in Update and PostUpdate as several chains that meet in
 * shared steps.
 */
#include "veldra-render/steps.hpp"

#include "veldra-engine/app/app.hpp"

#include <initializer_list>

namespace veldra::render {
namespace {

// For A, B, C it puts B after A and C after B. The list must hold at least one set, because the
// loop starts at the second.
void run_in_order(App& app, MainSchedule schedule, std::initializer_list<SystemLabel> sets) {
    for (const SystemLabel* set = sets.begin() + 1; set != sets.end(); ++set) {
        app.add(schedule, system_set(*set).after(set[-1]));
    }
}

} // namespace

void RenderStepsPlugin::build(App& app) {
    using enum RenderStep;
    run_in_order(app, Update,
                 {StreamTerrain, ForgetTerrain, ForgetColliders, BuildTerrain, BuildWmos, RequestModels, AttachModels,
                  AnimateLiquids, AdvanceTimeOfDay, ApplyLighting, Skyboxes, Weather, Sounds, NavDebug, Spirits,
                  Cursor});
    // Tied to the first chain by RequestModels alone: PlayerControl, for one, has no set order
    // against AttachModels.
    run_in_order(
        app, Update,
        {RequestModels, PlayerControl, RequestPaths, SpellEffects, MoveUnits, AnimateUnits, FaceModels, KitParts});

    run_in_order(
        app, PostUpdate,
        {SeparateBodies, OrbitCamera, Cinematics, PlaceSkyBodies, Stage::TransformPropagation, AfterPropagation});
    // Poses are done before propagation but remain unordered against the camera steps.
    run_in_order(app, PostUpdate, {SeparateBodies, PoseModels, Stage::TransformPropagation});
    run_in_order(app, PostUpdate, {Cinematics, Stage::UiPrepare});
}

} // namespace veldra::render
