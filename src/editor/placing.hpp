#pragma once

#include "base/prelude.hpp"
#include "editor/editor_state.hpp"
#include "editor/move_check.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/render/camera.hpp"

#include <functional>
#include <optional>
#include <vector>

// Where the Build tool puts the next piece, and what a click does with each tool.
namespace halvoria::editor {

/// The ground's height at a horizontal point, when the terrain there is loaded.
using TerrainHeight = std::function<std::optional<float>(float x, float z)>;

/// The route point that the next piece follows, over a copy of the pieces with a ride's piece at its far end.
struct BuildBase {
    std::vector<PlacedPiece> pieces;
    RouteNode point;
    /// A jump pad stands on the base point.
    bool pad = false;
};

/// Chooses a tray entry for the Build tool.
void pick_entry(Editor& editor, const EditorData& data, const TrayEntry& entry);

std::optional<BuildBase> build_base(const Editor& editor);

/// The green area around the base point at `lift` metres above it.
ReachZone reach_zone(const BuildBase& base, float lift);

/// Where the next piece goes for the pointer's ray, or `offset` metres from the zone's centre; keeps the zone.
std::optional<PlaceAim> aim(Editor& editor, const EditorData& data, const TerrainHeight& terrain,
                            const std::optional<Ray>& ray, std::optional<Vec2> offset, Search search = Search::Near);

/// Keeps the green and the red copy of the aimed model in line with `aim`.
void update_preview(Editor& editor, Commands& commands);

/// Removes both copies.
void clear_preview(Editor& editor, Commands& commands);

/// What a click does with the current tool.
void click(Editor& editor, const EditorData& data, const Ray& ray);

/// The nearest route point within 0.9 m of the ray, in front of it.
std::optional<std::size_t> point_near_ray(course::Route route, const Ray& ray);

/// The first piece that the ray meets, and where.
struct PieceHit {
    std::size_t piece = 0;
    Vec3 point{0.0f};
};
std::optional<PieceHit> ray_piece_hit(course::Pieces pieces, const Ray& ray);

/// The same answer, found by testing every piece at every step: the measure for `ray_piece_hit`.
std::optional<PieceHit> ray_piece_hit_everywhere(course::Pieces pieces, const Ray& ray);

} // namespace halvoria::editor
