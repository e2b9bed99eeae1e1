#pragma once

#include "veldra-base/math.hpp"

namespace veldra {

/// The size that a window asked to be `wanted` is opened at on a desktop with `room` for it: `wanted` where it fits,
/// else the largest size of its shape that does, so that no edge and no title bar lies beyond the screen. A room
/// without width or height is no room known, and changes nothing. Both in the same units.
IVec2 fit_window(IVec2 wanted, IVec2 room);

} // namespace veldra
