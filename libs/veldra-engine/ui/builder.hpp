// All that a screen needs; docs/engine/interface.md is the guide.
#pragma once

#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/ui/text.hpp"

#include <string>
#include <utility>

namespace veldra {

/// One node of a screen under construction. Each method that makes a node appends it as the last child, and returns
/// the builder of that child. A cheap handle that converts to the node's `Entity`.
class UiBuilder {
public:
    /// Goes on building under a node that exists.
    UiBuilder(Commands commands, Entity node) : node_(commands, node) {}

    /// Starts a tree, laid out against the target of the interface camera.
    static UiBuilder root(Commands commands, Style style = {});

    /// A node exactly as the style says.
    UiBuilder node(Style style = {}) const;
    UiBuilder row(Style style = {}) const;
    UiBuilder column(Style style = {}) const;
    /// A node whose children are centred on both axes.
    UiBuilder centered(Style style = {}) const;
    /// An empty node that takes the spare room of its line.
    UiBuilder spacer() const;

    UiBuilder text(std::string value, TextStyle look = {}) const;
    /// A text with a box of its own, for a width, a margin or a fill.
    UiBuilder text(std::string value, TextStyle look, Style box) const;
    UiBuilder image(Handle<Image> picture, Style style = {}, Color tint = Color::white) const;

    /// Adds components or bundles to this node, and returns this node's builder.
    template <class... Components>
    UiBuilder with(Components... components) const {
        node_.insert(std::move(components)...);
        return *this;
    }

    /// Despawns this node's children, to build them anew.
    UiBuilder clear() const;

    Entity id() const { return node_.id(); }
    operator Entity() const { return id(); }
    Commands commands() const { return node_.commands(); }

private:
    explicit UiBuilder(EntityCommands node) : node_(node) {}

    EntityCommands node_;
};

/// `style` made to cover its parent, or as a root the whole target: `UiBuilder::root(commands, overlay({.z = 50}))`.
Style overlay(Style style = {});

/// `style` with its children centred on both axes.
Style centered(Style style = {});

} // namespace veldra
