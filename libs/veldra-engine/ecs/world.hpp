#pragma once

#include "veldra-engine/ecs/component.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/ecs/message.hpp"
#include "veldra-engine/ecs/observer.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace veldra {

class Commands;

namespace ecs {
class CommandQueue;
struct ResourceSlot;
struct TypeRecord;
} // namespace ecs

/// A system, run condition or observer that returned an error or lacked a resource.
struct SystemError {
    /// "system", "run condition" or "observer".
    std::string_view kind;
    std::string name;
    std::string text;
};

using ErrorHandler = std::function<void(const SystemError&)>;

/// The default error handler: logs a warning.
void warn_of_error(const SystemError& error);

/// All entities, their components, and the resources. Main thread only.
///
/// Changes made here take effect at once. A pointer to a component stays valid until that component is removed or
/// its entity despawned; one to a resource, until it is replaced or removed. Nothing done to a dead entity has any
/// effect.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    template <class... Components>
    Entity spawn(Components... components) {
        const Entity entity = spawn_empty();
        const ecs::ComponentValue values[] = {ecs::offer(components)..., {}};
        insert_values(entity, values);
        return entity;
    }

    /// Adds the components, replacing any of the same type.
    template <class... Components>
    void insert(Entity entity, Components... components) {
        const ecs::ComponentValue values[] = {ecs::offer(components)...};
        insert_values(entity, values);
    }

    template <class... Components>
    void remove(Entity entity) {
        (remove_component(entity, ecs::type_key<Components>), ...);
    }

    /// Despawns the entity and all below it.
    void despawn(Entity entity);
    void despawn_children(Entity entity);
    /// Makes `child` the child of `parent` at `position`, or the last one if there are fewer.
    void insert_child(Entity parent, std::size_t position, Entity child);

    bool contains(Entity entity) const { return entities_.contains(entity); }
    std::size_t entity_count() const { return entities_.alive().size(); }
    /// Greater for a living entity that was spawned later.
    std::uint64_t spawn_number(Entity entity) const { return entities_.spawn_number(entity.index); }

    template <class T>
    bool has(Entity entity) const {
        return find_component(entity, ecs::type_key<T>) != nullptr;
    }
    /// The component, or null.
    template <class T>
    const T* get(Entity entity) const {
        return static_cast<const T*>(find_component(entity, ecs::type_key<T>));
    }
    /// The component, marked as changed, or null.
    template <class T>
    T* edit(Entity entity) {
        return static_cast<T*>(edit_component(entity, ecs::type_key<T>));
    }

    /// A query that sees everything as changed. To despawn or remove while walking it, walk its `entities()`.
    template <class... Terms>
    Query<Terms...> query() {
        return Query<Terms...>(ecs::Slot{&query_state(Query<Terms...>::terms)});
    }

    /// Adds the resource, replacing any of its type.
    template <class T>
    T& insert_resource(T value) {
        return emplace_resource<T>(std::move(value));
    }
    /// As `insert_resource`, for a type that cannot be moved.
    template <class T, class... Arguments>
    T& emplace_resource(Arguments&&... arguments) {
        T* resource = new T(std::forward<Arguments>(arguments)...);
        set_resource(ecs::type_key<T>, ecs::Box(resource));
        return *resource;
    }
    /// Adds a default resource unless there is one.
    template <class T>
    T& init_resource() {
        return has_resource<T>() ? edit_resource<T>() : emplace_resource<T>();
    }
    template <class T>
    void remove_resource() {
        set_resource(ecs::type_key<T>, {});
    }
    template <class T>
    bool has_resource() const {
        return find_resource<T>() != nullptr;
    }
    template <class T>
    const T* find_resource() const {
        return static_cast<const T*>(find_resource_value(ecs::type_key<T>));
    }
    /// The resource, which must exist.
    template <class T>
    const T& resource() const {
        return *static_cast<const T*>(resource_value(ecs::type_key<T>));
    }
    /// The resource, which must exist, marked as changed.
    template <class T>
    T& edit_resource() {
        return *static_cast<T*>(edit_resource_value(ecs::type_key<T>));
    }

    template <class T>
    void send(T message) {
        ecs::append_message(message_log(ecs::type_key<T>), ecs::Box(new T(std::move(message))));
    }
    /// Every message of a type that is still kept, read or not.
    template <class T>
    MessageRange<T> messages() {
        return {message_log(ecs::type_key<T>), 0};
    }

    /// Adds an observer: a system whose first parameter is `On<Event>`, `OnAdd<T>` or `OnRemove<T>`.
    void observe(ecs::System observer);
    /// Adds an observer that hears only of this entity and goes with it.
    void observe(Entity entity, ecs::System observer);
    /// Runs the observers of an event now.
    template <class Event>
    void trigger(const Event& event, Entity target = {}) {
        trigger_event(ecs::type_key<Event>, {&event, target, target, ecs::event_bubbles<Event>});
    }

    /// Runs a system once, as on its first run, and applies its commands. False if it was skipped or failed.
    bool run(ecs::System system);

    /// Commands queued through this wait for `flush`, or for the end of the running system.
    Commands commands();
    void flush();

    /// Ages messages and removals by a frame, and frees emptied storage.
    void end_frame();

    void set_error_handler(ErrorHandler handler);
    void report(const SystemError& error) const;

    // The untyped layer, for the templates of this folder.
    Entity spawn_empty() { return entities_.create(); }
    void insert_values(Entity entity, ecs::ComponentValues values);
    void remove_component(Entity entity, const ecs::TypeKey& type);
    const void* find_component(Entity entity, const ecs::TypeKey& type) const;
    void set_resource(const ecs::TypeKey& type, ecs::Box value);
    void trigger_event(const ecs::TypeKey& type, ecs::Trigger trigger);
    ecs::MessageLog& message_log(const ecs::TypeKey& type);
    ecs::FrameLog<Entity>& removal_log(const ecs::TypeKey& type);
    ecs::ResourceSlot& resource_slot(const ecs::TypeKey& type);
    ecs::Pool& pool(const ecs::ComponentType& type);
    ecs::CommandQueue& command_queue() { return *commands_; }
    const ecs::EntityTable& entities() const { return entities_; }
    ecs::Trigger* current_trigger() const { return trigger_; }
    ecs::Tick advance_tick() { return ++ticks_.this_run; }

private:
    class DeferCommands;
    struct Tables;

    ecs::TypeRecord& record(const ecs::TypeKey& type);
    ecs::TypeRecord* find_record(const ecs::TypeKey& type) const;
    void* edit_component(Entity entity, const ecs::TypeKey& type);
    const void* find_resource_value(const ecs::TypeKey& type) const;
    void* resource_value(const ecs::TypeKey& type) const;
    void* edit_resource_value(const ecs::TypeKey& type);
    ecs::QueryState& query_state(const ecs::TermSpec* terms);

    void store_all(Entity entity, ecs::ComponentValues values);
    void store(Entity entity, const ecs::ComponentType& type, void* source);
    void* add_component(Entity entity, const ecs::ComponentType& type);
    void add_required(Entity entity, const ecs::ComponentType& type);
    void erase_component(Entity entity, ecs::TypeRecord& record);
    bool adopt(Entity parent, Entity child);
    void leave_parent(Entity child);
    void announce_removal(Entity entity, const ecs::TypeRecord& record);
    void notify(ecs::ParamKind kind, const ecs::TypeRecord& record, ecs::Trigger& trigger);

    ecs::EntityTable entities_;
    std::unique_ptr<Tables> tables_;
    std::unique_ptr<ecs::CommandQueue> commands_;
    ecs::RunTicks ticks_{0, 1};
    ecs::Trigger* trigger_ = nullptr;
    /// While above zero a change is under way, and the commands of its observers wait.
    int deferring_ = 0;
    bool observers_ran_ = false;
};

} // namespace veldra
