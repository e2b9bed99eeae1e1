// Nodes of the menus whose pictures the showcase supplies.
#pragma once

#include "shell/prelude.hpp"

#include <string>

namespace halvoria {

/// Component of an image node that shows a cover picture by name ("fennhalde", "solo"). The cover system puts the
/// picture in, cropped to cover the node, and then sets `fitted`.
struct CoverArt {
    std::string name;
    bool fitted = false;

    bool operator==(const CoverArt&) const = default;
};

/// The node that frames the shown hero's studio picture.
struct HeroStage {};

} // namespace halvoria
