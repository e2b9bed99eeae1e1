#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include <fmt/format.h>

namespace veldra {

/// Names one thing in a `World`. A handle may outlive its entity: it then matches nothing.
/// The default value names no entity.
struct Entity {
    std::uint32_t index = 0;
    /// Counts the uses of `index`, from 1.
    std::uint32_t generation = 0;

    /// False for the default value. Says nothing on whether the entity still lives.
    explicit constexpr operator bool() const { return generation != 0; }
    constexpr std::uint64_t bits() const { return std::uint64_t{generation} << 32 | index; }
    friend constexpr auto operator<=>(const Entity&, const Entity&) = default;
};

/// The form used in logs, such as "12v1".
std::string to_string(Entity entity);

constexpr std::size_t hash_value(Entity entity) {
    return entity.bits();
}

} // namespace veldra

template <>
struct std::hash<veldra::Entity> {
    std::size_t operator()(veldra::Entity entity) const noexcept { return hash_value(entity); }
};

template <>
struct fmt::formatter<veldra::Entity> : fmt::formatter<fmt::string_view> {
    template <class Context>
    auto format(veldra::Entity entity, Context& context) const {
        return formatter<fmt::string_view>::format(veldra::to_string(entity), context);
    }
};
