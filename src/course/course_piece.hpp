#pragma once

#include <cstddef>

namespace halvoria::course {

/// Component of every spawned piece of the built course, beside the request for its model.
struct CoursePiece {};

} // namespace halvoria::course
