#pragma once

#include "veldra-render/models/model_request.hpp"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace veldra::render {

/// Requests with the same key share one load and one model.
struct ModelKey {
    enum class Kind : std::uint8_t { Creature, Character, Item, M2, Solid, ItemModel };

    Kind kind = Kind::M2;
    /// A display id, a FileDataID, or the hash of a character's look.
    std::uint64_t id = 0;
    /// The object texture of an item model, or 0.
    std::uint32_t texture = 0;

    /// Nothing for a custom request.
    static std::optional<ModelKey> of(const ModelRequest& request);

    /// Such as "M2(189077)".
    std::string text() const;

    auto operator<=>(const ModelKey&) const = default;
};

} // namespace veldra::render
