#pragma once

#include "base/built_from.hpp"
#include "base/prelude.hpp"
#include "course/course.hpp"
#include "course/shape.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/actors/collision/triangle.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Keeps the course in the world in step with `WantedCourse`.
namespace halvoria::course {

/// A build's answer: nothing only when it was dropped.
using BuildTask = Task<std::optional<Course>>;

/// Resource: the build for the wanted course, while it runs.
struct CourseBuild {
    BuiltFrom request{};
    BuildTask task{};
};

/// Resource: every course built in this run, in the order they came, one for each request.
struct BuiltCourses {
    std::vector<std::pair<BuiltFrom, Course>> entries{};

    const Course* find(const BuiltFrom& request) const;
    /// Keeps an earlier entry for the same request.
    void add(const BuiltFrom& request, const Course& course);
};

/// Resource: the builds made ahead of time, before anybody asks for their course.
struct Prebuild {
    std::vector<std::pair<BuiltFrom, BuildTask>> running{};
};

/// Resource: world models near these segments are cleared away, so that nothing stands in the view along them.
struct ViewLines {
    std::vector<std::pair<Vec3, Vec3>> segments{};
};

/// Resource: where a build reads the shapes of piece models. Present once the game data are open.
struct CourseModels {
    /// Safe to call from several threads at once.
    std::function<SharedShape(std::uint32_t fdid)> shape_of;
};

/// Resource: the solid triangles, in world space, of the world models that were cleared for a course. A layout must
/// see the world as it was before any course stood in it, or the course that was shown before would shape the next.
struct ClearedModels {
    std::map<Entity, std::shared_ptr<const std::vector<render::Triangle>>> triangles{};
};

/// Builds the wanted course once the world around its site has settled, places it and prepares the weekly tower.
struct CoursePlugin {
    void build(App& app);
};

} // namespace halvoria::course
