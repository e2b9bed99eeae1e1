#pragma once

#include "veldra-engine/ecs/component.hpp"

#include <cstdint>

namespace veldra {

struct InheritedVisibility;

/// Component: whether an entity and those below it are shown.
enum class Visibility : std::uint8_t {
    /// As the parent; a root is shown.
    Inherited,
    Hidden,
    /// Shown even under a hidden parent.
    Visible,
};

constexpr Visibility shown_if(bool shown) {
    return shown ? Visibility::Inherited : Visibility::Hidden;
}

template <>
struct RequiredBy<Visibility> {
    using Type = Required<InheritedVisibility>;
};

/// Component: which of 64 layers an entity is in, and all below it that name none themselves.
/// A camera sees, and a light lights, what shares a layer with it. The default is layer 0 alone.
struct RenderLayers {
    using Requires = Required<InheritedVisibility>;

    std::uint64_t mask = 1;

    static constexpr RenderLayers layer(unsigned number) { return RenderLayers{0}.with(number); }
    [[nodiscard]] constexpr RenderLayers with(unsigned number) const { return {mask | std::uint64_t{1} << number}; }
    constexpr bool intersects(RenderLayers other) const { return (mask & other.mask) != 0; }
    bool operator==(const RenderLayers&) const = default;
};

/// Component: what holds for an entity once its ancestors are taken into account.
/// Worked out in `Stage::VisibilityPropagation` of `PostUpdate`, and marked only when it differs.
struct InheritedVisibility {
    bool visible = true;
    RenderLayers layers;

    bool operator==(const InheritedVisibility&) const = default;
};

} // namespace veldra
