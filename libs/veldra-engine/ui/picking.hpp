// The systems behind pointer.hpp.
#pragma once

#include "veldra-engine/ecs/schedule.hpp"
#include "veldra-engine/ui/pointer.hpp"

#include <vector>

namespace veldra::ui {

/// Resource: the buttons that went down over a node and are still held.
struct HeldButtons {
    struct Press {
        MouseButton button;
        /// The node that was pressed and then its ancestors.
        std::vector<Entity> path;
        /// Where that node was, by which its successor in a rebuilt screen is known.
        Rect place;
        Vec2 cursor;
    };

    std::vector<Press> presses;
};

/// Works out what the pointer is on and tells the nodes. Runs whenever the pointer or the nodes may have moved.
Systems hover_systems();

/// `hover_systems`, with this frame's buttons and wheel.
Systems pointer_systems();

} // namespace veldra::ui
