#include "course/layout/fit.hpp"
#include "course/model_shape.hpp"
#include "course/testing/box_world.hpp"
#include "course/testing/course_checks.hpp"
#include "standin/content/props/props.hpp"
#include "standin/writers/memory_storage.hpp"
#include "veldra-base/testing/log_capture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace standin {
namespace {

using namespace halvoria::course;

/// The shapes that the game measures from the written models.
const std::map<std::uint32_t, SharedShape>& piece_shapes() {
    static const auto shapes = [] {
        Content content;
        add_course_pieces(content);
        std::vector<MemoryFile> files;
        for (const auto& [id, file] : content.files()) {
            if (!file.path.ends_with(".blp")) files.push_back({id, file.path, file.make()});
        }
        const auto storage = open_memory_storage(files);
        std::map<std::uint32_t, SharedShape> measured;
        for (const std::uint32_t id : layout_model_ids())
            measured[id] = shape_from_model(*storage, id);
        return measured;
    }();
    return shapes;
}

/// Lays the course out over open water, and expects every jump to land when simulated again.
bool lays_out_to_plan(const BuiltFrom& request) {
    const veldra::LogCapture quiet;
    const BuildInputs inputs{.load_shape = [](std::uint32_t id) { return piece_shapes().at(id); },
                             .ground = open_water(site_row(request.site))};
    const Course course = build_course(request, inputs).value();
    EXPECT_THAT(jumps_that_miss(course), ::testing::IsEmpty()) << course.name;
    return meets_plan(course);
}

TEST(CoursePieces, EachHasATopWithNothingAboveIt) {
    for (const auto& [id, shape] : piece_shapes()) {
        ASSERT_TRUE(shape && shape->stand) << id;
        EXPECT_NEAR(shape->stand->z, shape->max.z, 0.1f) << id;
    }
}

// A walk onto a stair can come down on the ledge around its top; from there the racer must still step up (racers
// step 0.62 at most), at the largest scale that the stair lists draw.
TEST(CoursePieces, AStairsLedgeLiesOneStepBelowItsTop) {
    constexpr float racer_step = 0.62f;
    int stairs = 0;
    for (const ModelUse& use : layout_model_uses()) {
        if (use.role != ModelRole::Stair) continue;
        ++stairs;
        const Shape& shape = *piece_shapes().at(use.model.fdid);
        const veldra::Vec3 centre = shape.centre();
        const veldra::Vec3 inset = 0.02f * shape.extent();
        for (const veldra::Vec2& rim :
             {veldra::Vec2(shape.min.x + inset.x, centre.y), veldra::Vec2(shape.max.x - inset.x, centre.y),
              veldra::Vec2(centre.x, shape.min.y + inset.y), veldra::Vec2(centre.x, shape.max.y - inset.y)}) {
            const auto cell = cell_of(shape, rim.x, rim.y);
            ASSERT_TRUE(cell) << use.model.fdid;
            EXPECT_LT((shape.max.z - shape.walk_top[*cell]) * use.model.scale_max, racer_step) << use.model.fdid;
        }
    }
    EXPECT_GT(stairs, 0);
}

TEST(CoursePieces, EverySiteMeetsItsPlan) {
    for (const SiteId site : all_sites)
        EXPECT_TRUE(lays_out_to_plan(BuiltFrom::level(site))) << site_row(site).title << ": see detail_seed";
}

TEST(CoursePieces, NearlyEveryWeekGetsAWholeTower) {
    int whole = 0;
    for (std::uint64_t week = 2950; week < 3000; ++week)
        whole += lays_out_to_plan(weekly_site_seed(week)) ? 1 : 0;
    EXPECT_GE(whole, 45);
}

} // namespace
} // namespace standin
