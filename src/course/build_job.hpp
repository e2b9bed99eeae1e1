#pragma once

#include "base/built_from.hpp"
#include "course/course.hpp"
#include "course/ground.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Turns a request into a course. It takes up to seconds and belongs on a task.
namespace halvoria::course {

/// What a build reads. It spreads over threads of its own, so all three functions must be safe to call at once.
struct BuildInputs {
    /// Builds a model's shape, as `shape_from_model` does. Asked once for each model.
    ShapeLookup load_shape;
    /// For the request's site: see `ground_query`.
    GroundQuery ground;
    /// The level text in the pending-course slot, for a `Custom` request.
    std::string pending_level;
    /// Polled throughout; may be empty.
    std::function<bool()> cancelled;
    /// The most threads to work on; 0 chooses by the machine. The course does not depend on it.
    unsigned threads = 0;
};

/// The course of the request's level or, failing that, the best of several layouts. Nothing only when cancelled.
std::optional<Course> build_course(const BuiltFrom& request, const BuildInputs& inputs);

/// The shapes of a set of models.
class ShapeTable {
public:
    /// `ids` is ascending and unique, and `shapes` goes with it.
    ShapeTable(std::vector<std::uint32_t> ids, std::vector<SharedShape> shapes);

    /// Null when the model is not in the table or could not be read.
    SharedShape operator()(std::uint32_t fdid) const;

private:
    std::vector<std::uint32_t> ids_;
    std::vector<SharedShape> shapes_;
};

/// Loads each of the models once, and warns of those that cannot be read.
ShapeTable load_course_model(std::vector<std::uint32_t> ids, const BuildInputs& inputs);

/// How a laid-out course measures up to its site's plan.
struct LayoutGrade {
    float climb = 0.0f;
    float wanted_climb = 0.0f;
    /// Sections of at least four route nodes.
    std::size_t full_sections = 0;
    std::size_t wanted_sections = 0;
    /// How many of jump pad, ride and mount stretch occur.
    std::size_t set_pieces = 0;

    [[nodiscard]] bool high_enough() const { return climb >= wanted_climb; }
    [[nodiscard]] bool good_enough() const;
    [[nodiscard]] bool better_than(const LayoutGrade& other) const;
};

LayoutGrade grade_layout(const Course& course);

} // namespace halvoria::course
