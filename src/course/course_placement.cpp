#include "course/course_placement.hpp"

#include "base/trap_part.hpp"
#include "course/course_entities.hpp"
#include "course/piece.hpp"
#include "course/site.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/scene/visibility.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/model_request.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace halvoria::course {
namespace {

using combat::TrapPart;
using combat::TrapPartRole;

/// Spikes stand in rows this far apart, across the step, so a trap has two rows for each unit of its half span.
constexpr float spike_rows_per_span = 2.0f;

/// The summit flag looks for a level spot on the last piece: candidates along its length, this far apart, from so far
/// beyond the last node back towards the start.
constexpr int summit_candidates = 12;
constexpr float summit_first_offset = 0.8f;
constexpr float summit_candidate_step = 0.25f;
/// The spot and the four points this far around it must lie within the tolerance of the node's height.
constexpr float summit_probe = 0.4f;
constexpr float summit_level_tolerance = 0.3f;
/// The flag grows with the piece's half width across the way up, within these bounds.
constexpr float summit_width_margin = 0.35f;
constexpr float summit_width_per_scale = 4.9f;
constexpr float summit_scale_min = 0.45f;
constexpr float summit_scale_max = 0.9f;

constexpr float section_marker_scale = 0.12f;

/// A world model is in the course's way within this much of a piece or a node, plus its radius.
constexpr float clearance = 3.0f;
/// And in the view within this much of a view line.
constexpr float view_clearance = 2.0f;

struct PartModel {
    std::uint32_t fdid = 0;
    float scale = 1.0f;
    TrapPartRole role = TrapPartRole::SawBlade;
};

bool moves_a_piece(TrapKind kind) {
    return kind == TrapKind::Float || kind == TrapKind::Slide || kind == TrapKind::Ride || kind == TrapKind::Spin;
}

/// The theme of the section that the trap's node lies in; the start counts as the first section.
const Theme& trap_theme(const Course& course, const CourseTrap& trap) {
    const std::size_t section = trap.node < course.route.size() ? course.route[trap.node].section : 0;
    return section_theme(site_row(course.site), section == 0 ? 0 : section - 1);
}

/// At most as many rows as a part's row number can count.
int spike_reach(float span) {
    const float rows = std::ceil(span * spike_rows_per_span);
    return std::isnan(rows) ? 0 : static_cast<int>(std::clamp(rows, -128.0f, 127.0f));
}

void spawn_part(Commands& commands, const CourseTrap& trap, std::size_t index, const PartModel& part,
                std::int8_t row = 0, bool side = false) {
    commands.spawn(render::ModelRequest::m2(part.fdid),
                   Transform{.translation = trap.position, .scale = Vec3(part.scale)}, Visibility::Inherited,
                   TrapPart{.role = part.role, .row = row, .side = side, .trap = index}, render::NoCollision{},
                   CoursePiece{});
}

void spawn_trap_parts(Commands& commands, const Course& course, const CourseTrap& trap, std::size_t index) {
    switch (trap.kind) {
    case TrapKind::Saw:
    case TrapKind::SawPad: return spawn_part(commands, trap, index, {943607, 0.5f, TrapPartRole::SawBlade});
    case TrapKind::Spikes: {
        const int reach = spike_reach(trap.span);
        for (int row = -reach; row <= reach; ++row) {
            for (const bool side : {false, true})
                spawn_part(commands, trap, index, {3229894, 0.6f, TrapPartRole::Spike}, static_cast<std::int8_t>(row),
                           side);
        }
        return;
    }
    case TrapKind::Fire: {
        const Theme& theme = trap_theme(course, trap);
        spawn_part(commands, trap, index,
                   {theme.fire_parts[0].fdid, theme.fire_parts[0].scale, TrapPartRole::FireTotem});
        spawn_part(commands, trap, index,
                   {theme.fire_parts[1].fdid, theme.fire_parts[1].scale, TrapPartRole::Fireball});
        return;
    }
    case TrapKind::Ice: return spawn_part(commands, trap, index, {166220, 1.0f, TrapPartRole::IceSheet});
    case TrapKind::Wind: return spawn_part(commands, trap, index, {194702, 1.0f, TrapPartRole::Wind});
    case TrapKind::Roll: return spawn_part(commands, trap, index, {199563, 1.1f, TrapPartRole::Barrel});
    default: return;
    }
}

void spawn_section_markers(const Course& course, Commands& commands) {
    for (std::size_t entry = 1; entry < course.section_starts.size(); ++entry) {
        const std::size_t node = course.section_starts[entry];
        if (node >= course.route.size()) continue;
        const Vec3 at = course.route[node].position;
        const Vec3 ahead = node + 1 < course.route.size()
                               ? horizontal_direction(at, course.route[node + 1].position, -axis_z)
                               : -axis_z;
        commands.spawn(render::ModelRequest::m2(section_marker_model),
                       Transform::from_translation(at).looking_to(ahead).with_scale(section_marker_scale),
                       render::NoCollision{}, CoursePiece{});
    }
}

/// The segment's nearest point to `point`.
Vec3 nearest_on_segment(Vec3 point, Vec3 from, Vec3 to) {
    const Vec3 along = to - from;
    const float share = clamp01(dot(point - from, along) / std::max(dot(along, along), 1e-8f));
    return from + along * share;
}

bool within_height(float height, float y, float radius) {
    return height > y - radius - clearance && height < y + 2.0f * radius + clearance;
}

bool in_view(const ViewLines& lines, Vec3 place, float radius) {
    return std::ranges::any_of(lines.segments, [&](const auto& segment) {
        return distance(place, nearest_on_segment(place, segment.first, segment.second)) < view_clearance + radius;
    });
}

/// Keeps the solid triangles of a model that is about to go, for the next layout's picture of the world. A model
/// may go before its collider was ever entered, so they come from the collider itself.
void remember_triangles(const SolidParts& solids, Entity entity, ClearedModels& cleared) {
    const auto solid = solids.get(entity);
    if (!solid) return;
    const auto [collider, place] = *solid;
    if (!collider.triangles) return;
    const Mat4& to_world = place.matrix();
    const auto moved = [&](Vec3 point) { return Vec3(to_world * Vec4(point, 1.0f)); };
    std::vector<render::Triangle> triangles;
    triangles.reserve(collider.triangles->size());
    for (const render::Triangle& triangle : *collider.triangles)
        triangles.push_back({moved(triangle.a), moved(triangle.b), moved(triangle.c)});
    cleared.triangles[entity] = std::make_shared<const std::vector<render::Triangle>>(std::move(triangles));
}

} // namespace

bool in_course_way(const Course& course, Vec3 place, float radius) {
    return in_course_way(course.pieces, course.route, place, radius);
}

bool in_course_way(Pieces pieces, std::span<const RouteNode> route, Vec3 place, float radius) {
    if (near_any_piece(pieces, place, radius)) return true;
    return std::ranges::any_of(route, [&](const RouteNode& node) {
        return horizontal_distance(node.position, place) < clearance + radius &&
               within_height(node.position.y, place.y, radius);
    });
}

namespace {

/// Metres on a side of the squares that `CourseWay` sorts the course into.
constexpr float way_cell = 8.0f;
/// A model so large that it would look at more squares than this, or than there are pieces and nodes, asks every
/// piece and node instead.
constexpr std::int64_t most_way_cells = 4096;

std::int64_t way_cell_of(float metres) {
    return static_cast<std::int64_t>(std::floor(metres / way_cell));
}

std::uint64_t way_key(std::int64_t x, std::int64_t z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

} // namespace

CourseWay::CourseWay(Pieces pieces, std::span<const RouteNode> route) : pieces_(pieces), route_(route) {
    const auto mark = [this](Vec2 at, float height, bool piece) {
        ++marks_;
        // A mark that no square holds is found by the plain test alone, which then must be asked.
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
            unplaced_ = true;
            return;
        }
        cells_[way_key(way_cell_of(at.x), way_cell_of(at.y))].push_back({at, height, piece});
    };
    for (const PlacedPiece& piece : pieces)
        mark(world_bounds(piece).centre, piece.top, true);
    for (const RouteNode& node : route)
        mark(xz(node.position), node.position.y, false);
}

bool CourseWay::holds(Vec3 place, float radius) const {
    // The tests are those of `near_any_piece` and `in_course_way`, term for term, so the answers agree exactly; a
    // mark farther than the reach on either axis cannot pass them.
    const float reach = clearance + radius + 0.01f;
    const float x_low = place.x - reach, x_high = place.x + reach;
    const float z_low = place.z - reach, z_high = place.z + reach;
    if (unplaced_ || !std::isfinite(x_low) || !std::isfinite(x_high) || !std::isfinite(z_low) || !std::isfinite(z_high))
        return in_course_way(pieces_, route_, place, radius);
    const std::int64_t x0 = way_cell_of(x_low), x1 = way_cell_of(x_high);
    const std::int64_t z0 = way_cell_of(z_low), z1 = way_cell_of(z_high);
    const std::int64_t cells = (x1 - x0 + 1) * (z1 - z0 + 1);
    if (cells > most_way_cells || cells > marks_) return in_course_way(pieces_, route_, place, radius);
    const Vec2 flat = xz(place);
    for (std::int64_t x = x0; x <= x1; ++x) {
        for (std::int64_t z = z0; z <= z1; ++z) {
            const auto cell = cells_.find(way_key(x, z));
            if (cell == cells_.end()) continue;
            for (const Mark& mark : cell->second) {
                if (mark.piece ? mark.height + clearance > place.y - radius &&
                                     place.y + 2.0f * radius > mark.height - clearance &&
                                     distance(mark.at, flat) < clearance + radius
                               : glm::length(mark.at - flat) < clearance + radius &&
                                     within_height(mark.height, place.y, radius))
                    return true;
            }
        }
    }
    return false;
}

std::vector<std::size_t> moving_pieces(const Course& course) {
    std::vector<std::size_t> pieces;
    for (const CourseTrap& trap : course.traps) {
        if (moves_a_piece(trap.kind) && trap.node + 1 < course.route.size())
            pieces.push_back(course.route[trap.node + 1].piece);
    }
    return pieces;
}

void trap_part_models(const Course& course, Commands& commands) {
    for (std::size_t index = 0; index < course.traps.size(); ++index)
        spawn_trap_parts(commands, course, course.traps[index], index);
}

std::optional<Transform> summit_marker_pose(const Course& course) {
    if (course.route.size() < 2) return std::nullopt;
    const RouteNode& last = course.route.back();
    const RouteNode& before = course.route[course.route.size() - 2];
    const PlacedPiece& piece = course.pieces[last.piece];
    const Vec2 way = normalize_or(xz(last.position) - xz(before.position), Vec2(0.0f, 1.0f));

    const Footprint footprint = world_bounds(piece);
    const bool along_u = std::abs(dot(footprint.axis_u, way)) >= std::abs(dot(footprint.axis_v, way));
    Vec2 axis = along_u ? footprint.axis_u : footprint.axis_v;
    if (dot(axis, way) < 0.0f) axis = -axis;
    const float across = along_u ? footprint.half.y : footprint.half.x;

    const auto level_at = [&](Vec2 spot) -> std::optional<float> {
        const float node_height = last.position.y;
        const auto height = top_height_at(piece, from_xz(spot, node_height));
        if (!height || std::abs(*height - node_height) >= summit_level_tolerance) return std::nullopt;
        return height;
    };
    Vec3 place = last.position;
    for (int candidate = 0; candidate < summit_candidates; ++candidate) {
        const float offset = summit_first_offset - summit_candidate_step * static_cast<float>(candidate);
        const Vec2 wanted = xz(last.position) + axis * offset;
        const Vec2 spot = footprint.centre + axis * dot(wanted - footprint.centre, axis);
        const auto height = level_at(spot);
        const std::array<Vec2, 4> around{Vec2(summit_probe, 0.0f), Vec2(-summit_probe, 0.0f), Vec2(0.0f, summit_probe),
                                         Vec2(0.0f, -summit_probe)};
        if (height && std::ranges::all_of(around, [&](Vec2 step) { return level_at(spot + step).has_value(); })) {
            place = from_xz(spot, *height);
            break;
        }
    }
    const float scale =
        std::clamp((across - summit_width_margin) / summit_width_per_scale, summit_scale_min, summit_scale_max);
    return Transform::from_translation(place).looking_to(from_xz(axis)).with_scale(scale);
}

void place_course(const Course& course, Commands& commands) {
    const std::vector<std::size_t> moving = moving_pieces(course);
    for (std::size_t index = 0; index < course.pieces.size(); ++index) {
        const PlacedPiece& piece = course.pieces[index];
        auto entity =
            commands.spawn(render::ModelRequest::solid(piece.fdid),
                           Transform{piece.translation, piece.rotation, piece.scale}, CoursePiece{}, PieceIndex{index});
        if (std::ranges::find(moving, index) != moving.end()) entity.insert(render::MovingCollider{});
    }
    trap_part_models(course, commands);
    if (const auto summit = summit_marker_pose(course))
        commands.spawn(render::ModelRequest::m2(summit_marker_model), *summit, CoursePiece{});
    spawn_section_markers(course, commands);
}

void clear_world_models(std::optional<Ref<Course>> course, Ref<ViewLines> lines, CullCandidates candidates,
                        NewCullCandidates arrived, Query<const Children> children, SolidParts solids,
                        ClearedModels& cleared, Commands commands, Local<JudgedWay> judged) {
    if (!course) {
        // Whatever streams in meanwhile is not looked at, so the next course judges everything.
        judged->way.reset();
        judged->layout.reset();
        return;
    }
    const bool layout_changed = course->is_changed() && !(judged->layout && judged->layout->matches(**course));
    if (layout_changed) {
        judged->way.reset();
        judged->layout =
            JudgedLayout{.pieces = (*course)->pieces, .route = (*course)->route, .water_level = (*course)->water_level};
    }
    const bool everything = layout_changed || lines.is_changed();
    struct Candidate {
        Entity entity;
        const render::M2Model* model;
        const GlobalTransform* place;
    };
    std::vector<Candidate> asking;
    if (everything) {
        for (auto [entity, model, place, cullable] : candidates)
            asking.push_back({entity, &model, &place});
    } else {
        // The filter passes over whole blocks of models that were there before.
        for (auto [entity, model, place] : arrived)
            asking.push_back({entity, &model, &place});
    }
    // Made only when a model asks: a course edited in the editor changes on every frame of a drag.
    if (asking.empty()) return;
    // The layout judged by is the course's own: it is taken anew whenever they differ.
    std::optional<CourseWay> unjudged;
    if (!judged->way && judged->layout) judged->way.emplace(judged->layout->pieces, judged->layout->route);
    const CourseWay& way = judged->way ? *judged->way : unjudged.emplace(**course);
    std::vector<std::uint8_t> going(asking.size());
    const auto judge = [&](std::size_t index) {
        const Candidate& candidate = asking[index];
        const float radius = candidate.model->data->m2.bounds_radius * max_element(candidate.place->scale());
        const Vec3 at = candidate.place->translation();
        const bool in_way = way.holds(at, radius) && at.y + radius > (*course)->water_level;
        going[index] = in_way || in_view(*lines, at, radius) ? 1 : 0;
    };
    // All the world's models when a course is placed are judged on several threads; the few of a frame that streams
    // in cost less than waking them. Either way they are cleared in their order.
    if (everything) {
        parallel_for(asking.size(), judge);
    } else {
        for (std::size_t index = 0; index < asking.size(); ++index)
            judge(index);
    }
    for (std::size_t index = 0; index < asking.size(); ++index) {
        if (going[index] == 0) continue;
        const Entity entity = asking[index].entity;
        remember_triangles(solids, entity, cleared);
        for (const Entity below : descendants(children, entity))
            remember_triangles(solids, below, cleared);
        commands.despawn(entity);
    }
}

} // namespace halvoria::course
