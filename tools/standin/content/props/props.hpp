#pragma once

#include "standin/content/content.hpp"

namespace standin {

/// Every model that a layout draws from, which are also the editor's tiles.
void add_course_pieces(Content& content);

/// The parts of the traps, the summit and section markers, and the grapple hook with its anchor.
void add_trap_parts(Content& content);

} // namespace standin
