#pragma once

#include "base/prelude.hpp"
#include "course/course.hpp"
#include "course/course_plugin.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/culling.hpp"
#include "veldra-render/models/m2_model.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

// What a built course puts into the world: its pieces, the visible parts of its traps and the markers.
namespace halvoria::course {

/// The model of the flag on the summit, and of the banner at each section's start.
inline constexpr std::uint32_t summit_marker_model = 4888637;
inline constexpr std::uint32_t section_marker_model = 632296;

/// Spawns an entity for every piece, trap part and marker, each with `CoursePiece`.
void place_course(const Course& course, Commands& commands);

/// The pieces that moving traps carry, in trap order; a piece may come more than once.
std::vector<std::size_t> moving_pieces(const Course& course);

/// Spawns the models that show the traps' moving parts.
void trap_part_models(const Course& course, Commands& commands);

/// Where the summit's flag stands on the last piece, which way it faces and how large it is.
std::optional<Transform> summit_marker_pose(const Course& course);

/// The course's pieces and nodes by where they stand, so that a world model asks only its neighbours whether it stands
/// in the course's way.
class CourseWay {
public:
    explicit CourseWay(const Course& course) : CourseWay(course.pieces, course.route) {}
    /// Both are kept by reference.
    CourseWay(Pieces pieces, std::span<const RouteNode> route);

    /// Whether a world model of this radius at `place` stands in the course's way.
    [[nodiscard]] bool holds(Vec3 place, float radius) const;

private:
    struct Mark {
        Vec2 at{0.0f};
        float height = 0.0f;
        bool piece = false;
    };

    Pieces pieces_;
    std::span<const RouteNode> route_;
    std::unordered_map<std::uint64_t, std::vector<Mark>> cells_;
    std::int64_t marks_ = 0;
    bool unplaced_ = false;
};

/// The same answer as `CourseWay::holds`, found by looking at every piece and node.
bool in_course_way(const Course& course, Vec3 place, float radius);
bool in_course_way(Pieces pieces, std::span<const RouteNode> route, Vec3 place, float radius);

/// What the world models were last judged by: the course's pieces, nodes and water. While a race runs the trap systems
/// rewrite the course's `moving_offsets` on every frame, which no judgement reads, so only a change of these counts.
struct JudgedLayout {
    std::vector<PlacedPiece> pieces;
    std::vector<RouteNode> route;
    float water_level = 0.0f;

    [[nodiscard]] bool matches(const Course& course) const {
        return water_level == course.water_level && pieces == course.pieces && route == course.route;
    }
};

/// The layout that the world models were last judged by, and its pieces and nodes sorted by where they stand: made
/// when a model first asks, and kept while the layout stays, for the few models of each frame that streams in.
struct JudgedWay {
    std::optional<JudgedLayout> layout;
    /// Over the pieces and nodes of `layout`.
    std::optional<CourseWay> way;
};

using SolidParts = Query<const render::Collider, const GlobalTransform>;
using CullCandidates = Query<Entity, const render::M2Model, const GlobalTransform, Ref<render::Cullable>>;
using NewCullCandidates = Query<Entity, const render::M2Model, const GlobalTransform, Added<render::Cullable>>;

/// System: removes the world's decoration models that stand in the course's way or in the view along `ViewLines`.
void clear_world_models(std::optional<Ref<Course>> course, Ref<ViewLines> lines, CullCandidates candidates,
                        NewCullCandidates arrived, Query<const Children> children, SolidParts solids,
                        ClearedModels& cleared, Commands commands, Local<JudgedWay> judged);

} // namespace halvoria::course
