/*
 * Registers one recording system in each of ten render steps, runs a single frame and compares the
 * recorded order with the expected chain.
 */
#include "veldra-render/steps.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-render/plugin.hpp"

#include <gtest/gtest.h>

namespace veldra::render {
namespace {

TEST(RenderSteps, TheWholeLibraryRunsInOrderHoweverItsSystemsWereAdded) {
    using enum RenderStep;
    App app;
    std::vector<RenderStep> ran;
    const auto watch = [&](MainSchedule schedule, std::initializer_list<RenderStep> steps) {
        // The step is captured by value because the systems run later, inside update(), when this
        // loop is over.
        for (const RenderStep step : steps)
            app.add(schedule, group([&ran, step] { ran.push_back(step); }).in_set(step));
    };
    // Each list is backwards and PostUpdate comes first, so insertion order cannot produce the
    // expected sequence.
    watch(PostUpdate, {AfterPropagation, PlaceSkyBodies, OrbitCamera, SeparateBodies});
    watch(Update, {KitParts, MoveUnits, PlayerControl, RequestModels, ForgetColliders, StreamTerrain});
    app.add_plugin<VeldraRenderPlugin>().update();
    EXPECT_EQ(ran, (std::vector{StreamTerrain, ForgetColliders, RequestModels, PlayerControl, MoveUnits, KitParts,
                                SeparateBodies, OrbitCamera, PlaceSkyBodies, AfterPropagation}));
}

} // namespace
} // namespace veldra::render
