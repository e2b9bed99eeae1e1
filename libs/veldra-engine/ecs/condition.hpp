#pragma once

#include "veldra-engine/ecs/message.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"

#include <optional>
#include <utility>

namespace veldra {

/// Decides whether systems run: any system that returns `bool`. Conditions combine with `!`, `&&` and `||`.
class Condition {
public:
    template <ecs::SystemFunction F>
    Condition(F function) : system_(std::move(function)) {}

    bool holds(World& world) { return system_.run(world, ecs::Role::RunCondition); }
    void set_name(std::string name) { system_.set_name(std::move(name)); }

private:
    ecs::System system_;
};

Condition operator!(Condition condition);
Condition operator&&(Condition left, Condition right);
Condition operator||(Condition left, Condition right);

template <class T>
Condition resource_exists() {
    return [](const T* resource) { return resource != nullptr; };
}

/// The resource exists, and was inserted or marked since the condition was last asked.
template <class T>
Condition resource_changed() {
    return [](std::optional<Ref<T>> resource) { return resource && resource->is_changed(); };
}

/// A message of this type has arrived since the condition was last asked.
template <class T>
Condition on_message() {
    return [](MessageReader<T> messages) { return !messages.read().empty(); };
}

/// Some entity passes these query filters.
template <class... Filters>
Condition any_match() {
    return [](Query<Filters...> matches) { return !matches.empty(); };
}

} // namespace veldra
