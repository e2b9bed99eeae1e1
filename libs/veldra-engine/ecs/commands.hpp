#pragma once

#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ecs/world.hpp"

#include <utility>

namespace veldra {

class EntityCommands;

/// Changes to the world that take effect, in order, as soon as the running system returns.
/// A cheap handle: take it as `Commands` or `Commands&`. Main thread only.
class Commands {
public:
    static constexpr ecs::ParamSpec system_param{ecs::ParamKind::World};
    explicit Commands(ecs::Slot slot) : world_(static_cast<World*>(slot.pointer)) {}

    /// The new entity can be named at once; its components arrive with the other commands.
    template <class... Components>
    EntityCommands spawn(Components... components) const;
    EntityCommands entity(Entity entity) const;
    void despawn(Entity entity) const;

    template <class T>
    void insert_resource(T value) const {
        queue_resource(ecs::type_key<T>, ecs::Box(new T(std::move(value))));
    }
    template <class T>
    void remove_resource() const {
        queue_resource(ecs::type_key<T>, {});
    }

    /// Sends a message at once, like a `MessageWriter`.
    template <class T>
    void send(T message) const {
        world_->send(std::move(message));
    }

    template <class Event>
    void trigger(Event event, Entity target = {}) const {
        queue([event = std::move(event), target](World& world) { world.trigger(event, target); });
    }

    /// Queues any change: `commands.queue([](World& world) { ... });`.
    template <class Change>
    void queue(Change change) const {
        queue_call(ecs::Box(new Change(std::move(change))),
                   [](void* callable, World& world) { (*static_cast<Change*>(callable))(world); });
    }

    /// Queues one run of a system.
    void run(ecs::System system) const;

private:
    friend class EntityCommands;

    void queue_resource(const ecs::TypeKey& type, ecs::Box value) const;
    void queue_call(ecs::Box callable, void (*call)(void*, World&)) const;

    World* world_;
};

/// Commands for one entity, a cheap handle that converts to the `Entity`. If that is dead by then, nothing happens.
class EntityCommands {
public:
    EntityCommands(Commands commands, Entity entity) : commands_(commands), entity_(entity) {}

    Entity id() const { return entity_; }
    operator Entity() const { return entity_; }
    Commands commands() const { return commands_; }

    /// Adds components or bundles, replacing any of the same type.
    template <class... Components>
    EntityCommands insert(Components... components) const {
        const ecs::ComponentValue values[] = {ecs::offer(components)...};
        return insert_values(values);
    }

    template <class... Components>
    EntityCommands remove() const {
        (queue_removal(ecs::type_key<Components>), ...);
        return *this;
    }

    /// Despawns the entity and all below it.
    void despawn() const { commands_.despawn(entity_); }
    EntityCommands despawn_children() const;

    /// Spawns a last child, and returns the commands of the child.
    template <class... Components>
    EntityCommands spawn_child(Components... components) const {
        ChildOf link{entity_};
        const ecs::ComponentValue values[] = {ecs::offer(link), ecs::offer(components)...};
        return EntityCommands(commands_, commands_.world_->spawn_empty()).insert_values(values);
    }

    /// Spawns a last child, and returns the commands of the parent.
    template <class... Components>
    EntityCommands with_child(Components... components) const {
        spawn_child(std::move(components)...);
        return *this;
    }

    EntityCommands set_parent(Entity parent) const;
    EntityCommands insert_child(std::size_t position, Entity child) const;

    /// Adds an observer that hears only of this entity and goes with it.
    EntityCommands observe(ecs::System observer) const;

    EntityCommands insert_values(ecs::ComponentValues values) const;

private:
    void queue_removal(const ecs::TypeKey& type) const;

    Commands commands_;
    Entity entity_;
};

template <class... Components>
EntityCommands Commands::spawn(Components... components) const {
    const ecs::ComponentValue values[] = {ecs::offer(components)..., {}};
    return entity(world_->spawn_empty()).insert_values(values);
}

inline EntityCommands Commands::entity(Entity entity) const {
    return {*this, entity};
}

} // namespace veldra
