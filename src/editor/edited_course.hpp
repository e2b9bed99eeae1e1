#pragma once

#include "course/piece.hpp"
#include "course/route.hpp"
#include "course/trap.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace halvoria::editor {

/// The course being edited. The lists change together, and the undo history keeps them whole; the pieces' shapes
/// are shared, not copied.
struct EditedCourse {
    /// Piece 0 is the start piece.
    std::vector<course::PlacedPiece> pieces;
    /// In running order; point 0 is the start. Every point names an existing piece.
    std::vector<course::RouteNode> route;
    std::vector<course::CourseTrap> traps;
    /// Points, from 2, at which a section begins. Empty: sections are shared out by themselves. `one_section` alone:
    /// one section, chosen by hand.
    std::vector<std::size_t> section_starts;
    /// The own name of section n at n - 1; a blank one falls back.
    std::vector<std::string> section_names;

    /// Puts the piece at a new rotation (only its yaw counts), translation and scale (its x), and carries the route
    /// points on it along, onto its walkable top.
    void set_piece(std::size_t index, const course::PlacedPiece& placement);

    /// Removes a piece with its route points and the traps of their moves. Never the start piece.
    void remove_piece(std::size_t index);

    /// At `index` or the end, shifting the traps and section starts that follow.
    void insert_point(std::size_t index, const course::RouteNode& point);

    void push_piece(course::PlacedPiece piece);

    bool operator==(const EditedCourse&) const = default;
};

/// Swaps a route point with its neighbour (earlier for a negative step); gives its new index. Never the start.
std::optional<std::size_t> shift_point(std::vector<course::RouteNode>& route, std::size_t index, int step);

} // namespace halvoria::editor
