/*
 * Turns a stored level into a course and a course back into a level, record by record. Reading
 * starts at course_from_level, which builds the pieces first because the route is checked against
 * them, then takes the section starts and the end point from the route that is left. Writing
 * starts at level_file_of_course. In both directions points change between WoW and engine axes,
 * and angles between degrees and the engine's radians or directions.
 */
#include "course/level_conversion.hpp"

#include "course/site.hpp"
#include "veldra-base/coordinates.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"

#include <cmath>
#include <memory>

namespace halvoria::course {
namespace {

constexpr Logger logger{"halvoria::course::level_io"};

constexpr float radians_per_degree = 0.017453292f;
constexpr float degrees_per_radian = 57.29578f;

// `std::round` goes to the nearest whole number, so 1.2346 becomes 1234.6, then 1235, then 1.235.
float thousandths(float value) {
    return std::round(value * 1000.0f) / 1000.0f;
}

float hundredths(float value) {
    return std::round(value * 100.0f) / 100.0f;
}

Vec3 from_file(const FilePoint& point) {
    return wow_to_engine(Vec3(point[0], point[1], point[2]));
}

FilePoint to_file(Vec3 point) {
    const Vec3 wow = engine_to_wow(point);
    return {thousandths(wow.x), thousandths(wow.y), thousandths(wow.z)};
}

/// A piece must stay in the list even without its model, or the route's indices would lose their meaning.
SharedShape shape_or_box(const ShapeLookup& shapes, std::uint32_t fdid) {
    if (SharedShape shape = shapes(fdid)) return shape;
    logger.warn("level piece {} could not be read", fdid);
    // Built on the first failure and shared by every later one; the shape is const, so many pieces
    // can hold the same box.
    static const auto unit_box = std::make_shared<const Shape>(Shape::flat(Vec3(-0.5f), Vec3(0.5f)));
    return unit_box;
}

// A positive reach from the file wins for every kind. Otherwise the kind decides: Float with 0
// gets 1.2, Slide gets 3, and Spin keeps a negative value such as -2.
float effective_reach(const TrapFile& trap) {
    if (trap.reach > 0.0f) return trap.reach;
    switch (trap.kind) {
    case TrapKind::Float: return 1.2f;
    case TrapKind::Slide: return 3.0f;
    // The sign is the sense of turning.
    case TrapKind::Spin: return min_num(trap.reach, 0.0f);
    default: return 0.0f;
    }
}

} // namespace

std::optional<Course> course_from_level(const LevelFile& level, const ShapeLookup& shapes) {
    Course course;
    course.pieces = pieces_from_level(level.pieces, shapes);
    course.route = valid_route_nodes(level.route, course.pieces);
    // Counts the nodes that were kept, not those in the file. The check must come before `back()`
    // below, which needs a route that is not empty.
    if (course.route.size() < 2) return std::nullopt;

    course.name = level.name;
    course.section_starts = section_starts_of(course.route, level.sections.size());
    course.sections = level.sections;
    course.traps = traps_from_level(level.traps);
    course.water_level = level.water_level;
    course.end = course.route.back().position;
    // The file stores only two horizontal numbers for the axis, so the water level serves as its
    // height.
    course.axis = from_file({level.axis[0], level.axis[1], level.water_level});
    course.site = site_of_level(level);
    return course;
}

SiteId site_of_level(const LevelFile& level) {
    // The map is looked up even when the level names a site, since the argument of `value_or` is
    // evaluated before the call.
    return level.site.value_or(site_on_map(level.map));
}

std::vector<PlacedPiece> pieces_from_level(std::span<const PieceFile> records, const ShapeLookup& shapes) {
    std::vector<PlacedPiece> pieces;
    // Each record gives one piece, in the same order, because route nodes refer to pieces by
    // index.
    for (const PieceFile& piece : records) {
        pieces.push_back(PlacedPiece::make(piece.fdid, shape_or_box(shapes, piece.fdid), piece.scale,
                                           piece.yaw * radians_per_degree, from_file(piece.position), piece.section));
    }
    return pieces;
}

std::vector<RouteNode> valid_route_nodes(std::span<const NodeFile> records, Pieces pieces) {
    std::vector<RouteNode> route;
    for (const NodeFile& node : records) {
        if (node.piece >= pieces.size()) continue;
        route.push_back({
            .piece = node.piece,
            .section = node.section,
            .position = from_file(node.at),
            .takeoff = from_file(node.takeoff),
            .walk = node.walk,
        });
    }
    return route;
}

std::vector<CourseTrap> traps_from_level(std::span<const TrapFile> records) {
    std::vector<CourseTrap> traps;
    for (const TrapFile& trap : records) {
        traps.push_back({
            .kind = trap.kind,
            .node = trap.node,
            .position = from_file(trap.at),
            .across = yaw_direction(trap.across * radians_per_degree),
            .period = max_num(trap.period, 1.0f),
            .phase = trap.phase,
            .span = trap.span,
            .length = trap.length,
            .reach = effective_reach(trap),
        });
    }
    return traps;
}

LevelFile level_file_of_course(const Course& course) {
    const Vec3 axis = engine_to_wow(course.axis);
    return {
        .name = course.name,
        .map = std::string(site_row(course.site).map),
        .site = course.site,
        .water_level = course.water_level,
        .axis = {axis.x, axis.y},
        .sections = course.sections,
        .pieces = pieces_to_level(course.pieces),
        .route = route_to_level(course.route),
        .traps = traps_to_level(course.traps),
    };
}

std::vector<PieceFile> pieces_to_level(Pieces pieces) {
    std::vector<PieceFile> records;
    for (const PlacedPiece& piece : pieces) {
        // The yaw is recovered by turning the z axis with the rotation, which holds as long as
        // pieces turn about the vertical alone. The x scale stands for all three, and `collision`
        // keeps its default.
        records.push_back({
            .fdid = piece.fdid,
            .position = to_file(piece.translation),
            .yaw = thousandths(yaw_of(piece.rotation * axis_z) * degrees_per_radian),
            .scale = piece.scale.x,
            .section = piece.section,
        });
    }
    return records;
}

std::vector<NodeFile> route_to_level(Route route) {
    std::vector<NodeFile> records;
    for (const RouteNode& node : route) {
        records.push_back({
            .piece = node.piece,
            .at = to_file(node.position),
            .takeoff = to_file(node.takeoff),
            .walk = node.walk,
            .section = node.section,
        });
    }
    return records;
}

std::vector<TrapFile> traps_to_level(std::span<const CourseTrap> traps) {
    std::vector<TrapFile> records;
    for (const CourseTrap& trap : traps) {
        // The reach written is the effective one: a Float trap that was read with 0 goes out as
        // 1.2, so a level can differ from its source after a round trip.
        records.push_back({
            .kind = trap.kind,
            .node = trap.node,
            .at = to_file(trap.position),
            .across = hundredths(yaw_of(trap.across) * degrees_per_radian),
            .period = hundredths(trap.period),
            .phase = hundredths(trap.phase),
            .span = hundredths(trap.span),
            .length = hundredths(trap.length),
            .reach = hundredths(trap.reach),
        });
    }
    return records;
}

} // namespace halvoria::course
