#pragma once

#include "veldra-base/image_codec.hpp"

#include <string_view>

namespace standin {

/// A painted landscape with a course that climbs through it, for 16:9 or thereabouts. `name` is one of the game's menu
/// pictures, each of which has its own mood; any other name gives the key art.
veldra::RgbaImage paint_vista(std::string_view name, int width, int height);

} // namespace standin
