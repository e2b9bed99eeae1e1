#pragma once

#include "course/piece.hpp"
#include "course/testing/box_world.hpp"
#include "editor/editor_state.hpp"

#include <cstdint>
#include <map>

// Editor courses of square blocks, whose tops are at their translation's height.
namespace halvoria::editor::testing {

/// Models of the blocks: a crate 2 m wide and 1 m thick, a deck 20 by 4, and the start piece.
inline constexpr std::uint32_t crate = 1001;
inline constexpr std::uint32_t deck = 1002;
inline constexpr std::uint32_t unreadable = 1003;

inline std::map<std::uint32_t, SharedShape> block_shapes() {
    return {{crate, course::box_shape(2.0f, 2.0f, 1.0f)},
            {deck, course::box_shape(20.0f, 4.0f, 1.0f)},
            {start_piece_model, course::box_shape(8.0f, 8.0f, 1.0f)}};
}

/// Every other model is a crate; `unreadable` cannot be read.
inline EditorData block_data() {
    static const auto shapes = block_shapes();
    return {
        .shape_of = [](std::uint32_t fdid) -> SharedShape {
            if (fdid == unreadable) return nullptr;
            return shapes.contains(fdid) ? shapes.at(fdid) : shapes.at(crate);
        },
        .has_file = [](std::uint32_t fdid) { return fdid != unreadable; },
        .path_of = [](std::uint32_t) { return std::optional<std::string>(); },
    };
}

inline PlacedPiece block(std::uint32_t fdid, Vec3 top_centre, float yaw = 0.0f, float scale = 1.0f) {
    return PlacedPiece::make(fdid, block_shapes().at(fdid), scale, yaw, top_centre, 0);
}

inline RouteNode point_on(std::size_t piece, Vec3 at) {
    return {.piece = piece, .position = at, .takeoff = at};
}

} // namespace halvoria::editor::testing
