#pragma once

#include <cstddef>

// The markers of what a built course puts into the world.
namespace halvoria::course {

/// Component: the entity belongs to the built course, and goes when it is rebuilt.
struct CoursePiece {};

/// Component: the entity shows this piece of the course.
struct PieceIndex {
    std::size_t index = 0;
};

} // namespace halvoria::course
