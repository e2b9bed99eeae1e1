#pragma once

#include "veldra-engine/ecs/type_key.hpp"

#include <cstddef>
#include <new>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace veldra {

/// Components that come along, default-constructed, wherever they are missing:
/// `struct ModelRequest { using Requires = Required<Transform, Visibility>; ... };`
template <class... Components>
struct Required {};

/// Reads `T::Requires`. Specialise it for an enumeration, which can have no members.
template <class T>
struct RequiredBy {
    using Type = Required<>;
};

template <class T>
    requires requires { typename T::Requires; }
struct RequiredBy<T> {
    using Type = typename T::Requires;
};

class Bundle;

namespace ecs {

/// The strictest alignment a component may have.
constexpr std::size_t max_component_alignment = 64;

struct ComponentType;

struct Requirement {
    const ComponentType* type;
    void (*construct)(void* place);
};

/// What storage needs to know of a component. Any movable type is one; none is registered.
struct ComponentType {
    const TypeKey* key;
    std::size_t size;
    std::size_t alignment;
    /// Null when copying the bytes will do.
    void (*move)(void* place, void* source);
    /// Null when there is nothing to destroy.
    void (*destroy)(void* value);
    /// Ends with a null type.
    const Requirement* required;

    void move_to(void* place, void* source) const;
};

template <class T>
void construct_as(void* place) {
    new (place) T();
}

template <class T>
void move_as(void* place, void* source) {
    new (place) T(static_cast<T&&>(*static_cast<T*>(source)));
}

template <class T>
void destroy_as(void* value) {
    static_cast<T*>(value)->~T();
}

template <class List>
struct Requirements;

template <class T>
constexpr ComponentType describe_component() {
    static_assert(alignof(T) <= max_component_alignment);
    static_assert(!std::is_const_v<T> && !std::is_pointer_v<T>, "name the plain component type here");
    const Requirement* required = Requirements<typename RequiredBy<T>::Type>::list;
    if constexpr (std::is_trivially_copyable_v<T>) {
        return {&type_key<T>, std::is_empty_v<T> ? 0 : sizeof(T), alignof(T), nullptr, nullptr, required};
    } else {
        return {&type_key<T>, sizeof(T), alignof(T), &move_as<T>, &destroy_as<T>, required};
    }
}

template <class T>
inline constexpr ComponentType component_type = describe_component<T>();

template <class... Components>
struct Requirements<Required<Components...>> {
    static constexpr Requirement list[] = {{&component_type<Components>, &construct_as<Components>}..., {}};
};

/// A component on its way into the world; the receiver moves from it.
struct ComponentValue {
    /// Null when `value` is a `Bundle`.
    const ComponentType* type = nullptr;
    /// Null when there is nothing to insert.
    void* value = nullptr;
};

using ComponentValues = std::span<const ComponentValue>;

template <class T>
ComponentValue offer(T& component) {
    return {&component_type<T>, &component};
}

inline ComponentValue offer(Bundle& bundle) {
    return {nullptr, &bundle};
}

template <class T>
ComponentValue offer(std::optional<T>& component) {
    return component ? offer(*component) : ComponentValue{};
}

} // namespace ecs

/// Several components as one value: `Bundle racer_bundle() { return {Unit{}, Buffs{}}; }`.
/// Wherever components are taken, bundles and optional components are too. Of two of a type, the later wins.
class Bundle {
public:
    Bundle();
    template <class First, class... Rest>
        requires(sizeof...(Rest) > 0 || !std::is_same_v<First, Bundle>)
    Bundle(First first, Rest... rest) : Bundle() {
        const ecs::ComponentValue values[] = {ecs::offer(first), ecs::offer(rest)...};
        take(values);
    }
    Bundle(Bundle&& other) noexcept;
    Bundle& operator=(Bundle&& other) noexcept;
    ~Bundle();

    template <class... Components>
    Bundle& add(Components... components) {
        const ecs::ComponentValue values[] = {ecs::offer(components)...};
        take(values);
        return *this;
    }

    ecs::ComponentValues values() const { return values_; }

private:
    void take(ecs::ComponentValues values);

    std::vector<ecs::ComponentValue> values_;
};

} // namespace veldra
