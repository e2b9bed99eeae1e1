/*
 * Stores commands until a world can take them, then applies them in order. Inserted values are
 * moved into an arena, and the queue owns them until they are applied or it is destroyed. The
 * arena only hands out memory, so destructors have to be called by hand before it is released.
 */
#include "veldra-engine/ecs/command_queue.hpp"

#include "veldra-engine/ecs/world.hpp"

#include <algorithm>

namespace veldra::ecs {
namespace {

constexpr std::size_t first_buffer_bytes = 1 << 20;

// An entry without a type is a bundle, whose entries are counted in turn; a null value counts as
// nothing. This must agree with park, which fills an array of exactly this size.
std::size_t count_components(ComponentValues values) {
    std::size_t count = 0;
    for (const auto [type, value] : values) {
        if (value) count += type ? 1 : static_cast<const Bundle*>(value)->values().size();
    }
    return count;
}

void destroy_all(ComponentValues values) {
    for (const auto [type, value] : values) {
        if (type->destroy) type->destroy(value);
    }
}

struct Applier {
    World& world;

    void operator()(const CommandQueue::Insert& insert) const {
        world.insert_values(insert.entity, insert.values);
        destroy_all(insert.values);
    }
    void operator()(const CommandQueue::Remove& remove) const { world.remove_component(remove.entity, *remove.type); }
    void operator()(const CommandQueue::Despawn& despawn) const { world.despawn(despawn.entity); }
    void operator()(const CommandQueue::Call& call) const { call.call(call.callable.get(), world); }
};

} // namespace

CommandQueue::CommandQueue() : first_buffer_(first_buffer_bytes), arena_(first_buffer_.data(), first_buffer_.size()) {}

CommandQueue::~CommandQueue() {
    for (const Command& command : commands_) {
        if (const auto* insert = std::get_if<Insert>(&command)) destroy_all(insert->values);
    }
}

ComponentValue* CommandQueue::park(ComponentValues values, ComponentValue* parked) {
    for (const auto [type, value] : values) {
        if (!value) continue;
        if (!type) {
            parked = park(static_cast<Bundle*>(value)->values(), parked);
            continue;
        }
        // A size of 0 is raised to 1, so that each value gets a place of its own.
        void* place = arena_.allocate(std::max<std::size_t>(type->size, 1), type->alignment);
        type->move_to(place, value);
        new (parked++) ComponentValue{type, place};
    }
    return parked;
}

void CommandQueue::push_insert(Entity entity, ComponentValues values) {
    const std::size_t count = count_components(values);
    if (count == 0) return;
    auto* parked = std::pmr::polymorphic_allocator<ComponentValue>(&arena_).allocate(count);
    park(values, parked);
    commands_.emplace_back(Insert{entity, {parked, count}});
}

void CommandQueue::apply(World& world) {
    // A command may queue more, so neither an iterator nor a reference into the list would last.
    for (std::size_t next = 0; next < commands_.size(); ++next) {
        // The placeholder left behind keeps the queue's destructor from destroying the same
        // inserted values again.
        const Command command = std::exchange(commands_[next], Despawn{});
        std::visit(Applier{world}, command);
    }
    commands_.clear();
    // Parked values and their lists lie in this memory, so release it only after the last command.
    arena_.release();
}

} // namespace veldra::ecs
