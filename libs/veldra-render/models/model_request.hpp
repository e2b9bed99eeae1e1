#pragma once

#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/scene/visibility.hpp"
#include "veldra-render/models/character_look.hpp"
#include "veldra-render/models/model_options.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace veldra::render {

/// Component: asks for a model below this entity. It is answered once, in `RenderStep::RequestModels`, with
/// `ModelSpawned` or `ModelFailed`; remove the answer to ask again. Requests wait until there is an `Install`.
struct ModelRequest {
    using Requires = Required<Transform, Visibility>;

    /// A `CreatureDisplayInfo` row.
    struct Creature {
        std::uint32_t display = 0;
    };
    /// An `ItemDisplayInfo` row, shown on its own.
    struct Item {
        std::uint32_t display = 0;
    };
    struct M2 {
        std::uint32_t file = 0;
    };
    /// A model file with its object texture.
    struct ItemModel {
        std::uint32_t model = 0;
        std::optional<std::uint32_t> texture{};
    };
    /// A model whose drawn triangles collide.
    struct Solid {
        std::uint32_t file = 0;
    };
    /// Loaded for this entity alone, and never cached.
    struct Custom {
        std::uint32_t file = 0;
        M2Options options{};
    };

    std::variant<Creature, Item, CharacterLook, M2, ItemModel, Solid, Custom> form;

    static ModelRequest creature(std::uint32_t display) { return {Creature{display}}; }
    static ModelRequest item(std::uint32_t display) { return {Item{display}}; }
    static ModelRequest character(CharacterLook look) { return {std::move(look)}; }
    static ModelRequest m2(std::uint32_t file) { return {M2{file}}; }
    static ModelRequest item_model(std::uint32_t model, std::optional<std::uint32_t> texture = std::nullopt) {
        return {ItemModel{model, texture}};
    }
    static ModelRequest solid(std::uint32_t file) { return {Solid{file}}; }
    static ModelRequest custom(std::uint32_t file, M2Options options) { return {Custom{file, std::move(options)}}; }
};

/// Component of a requester. `root` is its child with the `M2Model` and the `M2Animator`.
struct ModelSpawned {
    Entity root;
};

/// Component of a requester whose model could not be loaded.
struct ModelFailed {
    std::string error;
};

/// Component of a requester: once both models are there, it hangs on an attachment point of another requester's.
/// Its transform then counts from that point.
struct AttachedTo {
    Entity entity;
    std::uint32_t point = 0;
};

/// Component of a held item: its attachment points while the wearer's weapons are out, and while they are put away.
struct Wielded {
    std::uint32_t drawn_point = 0;
    std::uint32_t sheathed_point = 0;
};

/// Component of a wearer: whether its `Wielded` items are put away.
struct Sheathed {
    bool value = true;
};

} // namespace veldra::render
