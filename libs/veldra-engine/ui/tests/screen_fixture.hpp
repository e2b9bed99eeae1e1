/*
 * Gives interface tests an app with a window resource of fixed size and no need for a real one. A
 * test queues nodes through `root`, calls `frame` to flush the world and update the app, then
 * reads the resulting layout with `computed` or `rect`.
 */
#pragma once

#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"
#include "veldra-engine/window/window.hpp"

#include <gtest/gtest.h>

namespace veldra {

// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest looks for this name.
inline void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.min.x << ',' << rect.min.y << " to " << rect.max.x << ',' << rect.max.y;
}

/// An app with the interface and a window of 800 x 600.
class ScreenFixture : public testing::Test {
protected:
    ScreenFixture() {
        app.add_plugin<InterfacePlugin>();
        world.edit_resource<Window>().size = {800, 600};
    }

    UiBuilder root(Style style = {}) { return UiBuilder::root(world.commands(), std::move(style)); }

    void frame() {
        world.flush();
        app.update();
    }

    // The component is dereferenced unchecked, so the node must already have its `ComputedNode`.
    const ComputedNode& computed(Entity node) const { return *world.get<ComputedNode>(node); }
    Rect rect(Entity node) const { return computed(node).rect(); }

    // Must stay above `world`, which is initialised from it.
    App app;
    World& world = app.world();
};

} // namespace veldra
