#pragma once

#include "veldra-engine/ecs/component.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstddef>
#include <memory_resource>
#include <variant>
#include <vector>

namespace veldra {
class World;
}

namespace veldra::ecs {

/// The commands that wait for a world.
class CommandQueue {
public:
    struct Insert {
        Entity entity;
        ComponentValues values;
    };
    struct Remove {
        Entity entity;
        const TypeKey* type;
    };
    struct Despawn {
        Entity entity;
    };
    struct Call {
        Box callable;
        void (*call)(void* callable, World& world);
    };
    using Command = std::variant<Insert, Remove, Despawn, Call>;

    CommandQueue();
    ~CommandQueue();

    bool empty() const { return commands_.empty(); }
    void push(Command command) { commands_.push_back(std::move(command)); }
    /// Moves the values into the queue.
    void push_insert(Entity entity, ComponentValues values);

    /// Applies every command in order, those queued meanwhile included.
    void apply(World& world);

private:
    ComponentValue* park(ComponentValues values, ComponentValue* parked);

    std::vector<Command> commands_;
    /// Serves the components of a whole screen without an allocation.
    std::vector<std::byte> first_buffer_;
    std::pmr::monotonic_buffer_resource arena_;
};

} // namespace veldra::ecs
