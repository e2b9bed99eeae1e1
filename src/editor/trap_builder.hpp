#pragma once

#include "course/route.hpp"
#include "course/trap.hpp"

#include <cstddef>
#include <optional>

namespace halvoria::editor {

/// A new trap of the kind for the move from route point `n`, with its usual values; none when the kind cannot go
/// there. Platforms are stored on the point before, so that every trap made for `n` belongs to `n`.
std::optional<course::CourseTrap> make_trap(course::TrapKind kind, std::size_t n, course::Route route);

} // namespace halvoria::editor
