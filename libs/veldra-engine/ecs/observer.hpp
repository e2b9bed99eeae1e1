#pragma once

#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/ecs/param.hpp"

namespace veldra {
namespace ecs {

/// An event on its way to its observers.
struct Trigger {
    const void* event = nullptr;
    Entity entity;
    Entity origin;
    bool bubbles = false;
};

/// An event type travels up the hierarchy when it declares `static constexpr bool bubbles = true;`.
template <class Event>
constexpr bool event_bubbles = requires { requires Event::bubbles; };

} // namespace ecs

/// The first parameter of an observer of `Event`; the others are those of any system.
/// A bubbling event reaches the observers of the world once for every entity on its way, before that entity's own.
template <class Event>
class On {
public:
    static constexpr ecs::ParamSpec system_param{ecs::ParamKind::Event, &ecs::type_key<Event>};
    explicit On(ecs::Slot slot) : trigger_(static_cast<ecs::Trigger*>(slot.pointer)) {}

    const Event& operator*() const { return *static_cast<const Event*>(trigger_->event); }
    const Event* operator->() const { return &**this; }

    /// The entity that the event has reached.
    Entity entity() const { return trigger_->entity; }
    /// The entity at which it started.
    Entity origin() const { return trigger_->origin; }
    /// Keeps the event from the ancestors of `entity()`.
    void stop() const { trigger_->bubbles = false; }

private:
    ecs::Trigger* trigger_;
};

/// The first parameter of an observer of a component's coming or going.
template <ecs::ParamKind kind, class Component>
class OnLifecycle {
public:
    static constexpr ecs::ParamSpec system_param{kind, &ecs::type_key<Component>};
    explicit OnLifecycle(ecs::Slot slot) : entity_(static_cast<ecs::Trigger*>(slot.pointer)->entity) {}

    Entity entity() const { return entity_; }

private:
    Entity entity_;
};

/// An entity has gained the component, and all that was inserted with it. Replacing one does not count.
template <class Component>
using OnAdd = OnLifecycle<ecs::ParamKind::AddEvent, Component>;

/// An entity is about to lose the component or to be despawned; the component can still be read.
template <class Component>
using OnRemove = OnLifecycle<ecs::ParamKind::RemoveEvent, Component>;

} // namespace veldra
