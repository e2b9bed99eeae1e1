// Nodes of the menus whose pictures the showcase supplies.
#pragma once

#include "base/prelude.hpp"

#include <cstddef>
#include <string>

namespace halvoria {

/// Component of an image node that shows a cover picture by name ("fennhalde", "solo"). The cover system puts the
/// picture in, cropped to cover the node, and then sets `fitted`.
struct CoverArt {
    std::string name;
    bool fitted = false;
    /// Shown darkened, behind something that needs to stand out.
    bool dim = false;

    bool operator==(const CoverArt&) const = default;
};

/// The node that frames the shown hero's studio picture.
struct HeroStage {};

/// Component of a weekly tower card's frame: 0 last week, 1 this week, 2 next week.
struct WeekCard {
    std::size_t slot = 0;
};

} // namespace halvoria
