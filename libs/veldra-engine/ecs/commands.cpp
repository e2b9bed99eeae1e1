/*
 * Turns each request into a command on the world's queue, so nothing here changes the world at
 * once. Plain despawns, inserts and removals have commands of their own, while the rest become
 * callables that get the world when the queue is applied.
 */
#include "veldra-engine/ecs/commands.hpp"

#include "veldra-engine/ecs/command_queue.hpp"

namespace veldra {

using ecs::CommandQueue;

void Commands::despawn(Entity entity) const {
    world_->command_queue().push(CommandQueue::Despawn{entity});
}

void Commands::run(ecs::System system) const {
    // The system is moved out when the command runs, so the callable is mutable and good for a
    // single call.
    queue([system = std::move(system)](World& world) mutable { world.run(std::move(system)); });
}

void Commands::queue_resource(const ecs::TypeKey& type, ecs::Box value) const {
    // The type is held by reference and must live until the queue is applied.
    queue([&type, value = std::move(value)](World& world) mutable { world.set_resource(type, std::move(value)); });
}

void Commands::queue_call(ecs::Box callable, void (*call)(void*, World&)) const {
    world_->command_queue().push(CommandQueue::Call{std::move(callable), call});
}

EntityCommands EntityCommands::insert_values(ecs::ComponentValues values) const {
    commands_.world_->command_queue().push_insert(entity_, values);
    return *this;
}

void EntityCommands::queue_removal(const ecs::TypeKey& type) const {
    commands_.world_->command_queue().push(CommandQueue::Remove{entity_, &type});
}

EntityCommands EntityCommands::despawn_children() const {
    commands_.queue([entity = entity_](World& world) { world.despawn_children(entity); });
    return *this;
}

EntityCommands EntityCommands::set_parent(Entity parent) const {
    // The parent is an ordinary component, so this is queued like any other insert.
    return insert(ChildOf{parent});
}

EntityCommands EntityCommands::insert_child(std::size_t position, Entity child) const {
    commands_.queue([parent = entity_, position, child](World& world) { world.insert_child(parent, position, child); });
    return *this;
}

EntityCommands EntityCommands::observe(ecs::System observer) const {
    commands_.queue([entity = entity_, observer = std::move(observer)](World& world) mutable {
        world.observe(entity, std::move(observer));
    });
    return *this;
}

} // namespace veldra
