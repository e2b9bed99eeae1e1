#include "course/layout/fit.hpp"
#include "course/model_shape.hpp"
#include "course/testing/box_world.hpp"
#include "standin/content/props/props.hpp"
#include "standin/writers/memory_storage.hpp"
#include "veldra-base/testing/log_capture.hpp"

#include <set>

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
bool meets_plan(const BuiltFrom& request) {
    const veldra::LogCapture quiet;
    const BuildInputs inputs{.load_shape = [](std::uint32_t id) { return piece_shapes().at(id); },
                             .ground = open_water(site_row(request.site))};
    const Course course = build_course(request, inputs).value();

    std::set<std::size_t> carried;
    for (const CourseTrap& trap : course.traps) {
        if (trap.kind == TrapKind::Pad) carried.insert(trap.node);
        if (trap.kind == TrapKind::Ride) carried.insert(trap.node + 1);
    }
    for (std::size_t node = 0; node + 1 < course.route.size(); ++node) {
        if (course.route[node].walk || carried.contains(node)) continue;
        EXPECT_TRUE(jump_lands_at(course.pieces, course.route[node], course.route[node + 1]))
            << course.name << ", node " << node;
    }

    // Kueste has one flat section, which seldom has room for all three set pieces.
    const LayoutGrade grade = grade_layout(course);
    if (course.site != SiteId::Kueste) return grade.good_enough();
    return grade.high_enough() && grade.full_sections == grade.wanted_sections;
}

TEST(CoursePieces, EachHasATopWithNothingAboveIt) {
    for (const auto& [id, shape] : piece_shapes()) {
        ASSERT_TRUE(shape && shape->stand) << id;
        EXPECT_NEAR(shape->stand->z, shape->max.z, 0.1f) << id;
    }
}

TEST(CoursePieces, EverySiteMeetsItsPlan) {
    for (const SiteId site : all_sites)
        EXPECT_TRUE(meets_plan(BuiltFrom::level(site))) << site_row(site).title << ": see detail_seed";
}

TEST(CoursePieces, NearlyEveryWeekGetsAWholeTower) {
    int whole = 0;
    for (std::uint64_t week = 2950; week < 3000; ++week)
        whole += meets_plan(weekly_site_seed(week)) ? 1 : 0;
    EXPECT_GE(whole, 45);
}

} // namespace
} // namespace standin
