/*
 * Carries out changes to a world's entities, components, resources and observers, with one record
 * for each C++ type it has met. An insertion stores its values, fills in required components and
 * only then tells observers, while a removal tells them first and erases afterwards. Observers may
 * change the world in the middle of all this, so entities and components are looked up again after
 * they ran, and DeferCommands holds commands back until the outermost change is done. end_frame
 * clears what has aged: old removals and messages, and pages that stayed empty.
 */
#include "veldra-engine/ecs/world.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/ecs/command_queue.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ecs/type_record.hpp"

#include <algorithm>
#include <vector>

namespace veldra {

using namespace ecs;

namespace {

constexpr Logger logger{"veldra_engine::ecs"};

/// Component: the observers that hear only of this entity.
struct EntityObservers {
    Observers list;
};

// Only the first parameter decides what the observer hears.
std::shared_ptr<Observer> make_observer(System system) {
    const ParamSpec& event = *system.params();
    ensure(event.kind == ParamKind::Event || event.kind == ParamKind::AddEvent || event.kind == ParamKind::RemoveEvent,
           "the first parameter of an observer must be On, OnAdd or OnRemove");
    if (system.name().empty()) system.set_name(std::string(event.type->name()));
    return std::make_shared<Observer>(event.kind, event.type, std::move(system));
}

} // namespace

// The lists of raw pointers stay valid because each TypeRecord has its own heap allocation, which
// stays put while records grows.
struct World::Tables {
    /// By type index.
    std::vector<std::unique_ptr<TypeRecord>> records;
    std::vector<TypeRecord*> component_records;
    std::vector<MessageLog*> message_logs;
    // Only resources that hold a value, oldest first, so that the destructor can free them newest
    // first.
    std::vector<ResourceSlot*> resources_by_arrival;
    /// For each block, the types that have a page there: all that a despawn has to look at.
    std::vector<std::vector<TypeRecord*>> block_types;
    /// Pages that went empty in this frame. They are kept until its end, for a rebuilt screen fills them again.
    std::vector<std::pair<TypeRecord*, std::uint32_t>> emptied_pages;
    /// Components just added, whose observers wait until the whole insertion is done.
    std::vector<TypeRecord*> arrivals;
    /// Removals whose observers are running, and which these must not set off again.
    std::vector<std::pair<Entity, const TypeRecord*>> departures;
    // Keyed by the address of the term list, not by its contents.
    HashMap<const TermSpec*, std::unique_ptr<QueryState>> queries;
    ErrorHandler error_handler = warn_of_error;
};

/// Keeps the commands of observers back until the outermost change is complete.
class World::DeferCommands {
public:
    explicit DeferCommands(World& world) : world_(world) { ++world_.deferring_; }
    DeferCommands(const DeferCommands&) = delete;
    DeferCommands& operator=(const DeferCommands&) = delete;
    ~DeferCommands() {
        // Inner guards only count down. The outermost one flushes if an observer ran; otherwise
        // commands queued earlier stay queued.
        if (--world_.deferring_ == 0 && world_.observers_ran_) world_.flush();
    }

private:
    World& world_;
};

void warn_of_error(const SystemError& error) {
    logger.warn("{} {} failed: {}", error.kind, error.name, error.text);
}

World::World() : tables_(std::make_unique<Tables>()), commands_(std::make_unique<CommandQueue>()) {}

World::~World() {
    // Components and observers may hold what a resource lent them, and a resource what an earlier one did.
    commands_.reset();
    for (const auto& record : tables_->records) {
        // Types are numbered for the whole program, so the list has gaps for those this world
        // never met.
        if (!record) continue;
        record->observers.clear();
        record->messages.reset();
        record->pool.reset();
    }
    for (auto& resources = tables_->resources_by_arrival; !resources.empty(); resources.pop_back()) {
        resources.back()->value = {};
    }
}

TypeRecord* World::find_record(const TypeKey& type) const {
    const std::uint32_t index = type.index();
    return index < tables_->records.size() ? tables_->records[index].get() : nullptr;
}

TypeRecord& World::record(const TypeKey& type) {
    if (TypeRecord* known = find_record(type)) return *known;
    auto& records = tables_->records;
    if (type.index() >= records.size()) records.resize(type.index() + 1);
    records[type.index()] = std::make_unique<TypeRecord>();
    return *records[type.index()];
}

Pool& World::pool(const ComponentType& type) {
    TypeRecord& found = record(*type.key);
    if (!found.pool) {
        found.pool.emplace(type, entities_.memberships());
        tables_->component_records.push_back(&found);
    }
    return *found.pool;
}

const void* World::find_component(Entity entity, const TypeKey& type) const {
    const TypeRecord* found = find_record(type);
    // The pool is asked by index only, so contains(entity) is what turns away a stale handle whose
    // index has a new owner.
    const bool present = found && found->pool && found->pool->contains(entity.index) && contains(entity);
    return present ? found->pool->value(entity.index) : nullptr;
}

// Marks the component as changed on access, whether or not the caller writes to it.
void* World::edit_component(Entity entity, const TypeKey& type) {
    if (!find_component(entity, type)) return nullptr;
    Pool& owner = *record(type).pool;
    owner.mark_changed(entity.index, ticks_.this_run);
    return owner.value(entity.index);
}

// Works in three passes: store the values, add what they require, tell the observers. arrivals
// serves as a stack shared by nested insertions: one started inside this call puts its entries on
// top and cuts them off before it returns, so first marks where this call's own begin.
void World::insert_values(Entity entity, ComponentValues values) {
    const DeferCommands defer(*this);
    auto& arrivals = tables_->arrivals;
    const std::size_t first = arrivals.size();
    store_all(entity, values);
    // add_required appends to the list being walked, so if A requires B and B requires C, C is
    // added too. An index survives that growth, an iterator might not.
    for (std::size_t next = first; next < arrivals.size() && contains(entity); ++next) {
        add_required(entity, arrivals[next]->pool->type());
    }
    for (std::size_t next = first; next < arrivals.size() && contains(entity); ++next) {
        Trigger trigger{.entity = entity, .origin = entity};
        notify(ParamKind::AddEvent, *arrivals[next], trigger);
    }
    arrivals.resize(first);
}

// An entry without a type is a nested bundle. The entity is checked again for each entry, because
// adopt despawns a child whose parent is gone. A ChildOf is stored only after adopt has put the
// child on the parent's list.
void World::store_all(Entity entity, ComponentValues values) {
    for (const auto [type, value] : values) {
        if (!value || !contains(entity)) continue;
        if (!type) {
            store_all(entity, static_cast<Bundle*>(value)->values());
        } else if (type->key != &type_key<ChildOf> || adopt(static_cast<ChildOf*>(value)->parent, entity)) {
            store(entity, *type, value);
        }
    }
}

// A replaced component keeps its slot and counts as changed, but it is no arrival, so OnAdd
// observers do not hear of it.
void World::store(Entity entity, const ComponentType& type, void* source) {
    Pool& owner = pool(type);
    if (!owner.contains(entity.index)) {
        type.move_to(add_component(entity, type), source);
        return;
    }
    void* place = owner.value(entity.index);
    if (type.destroy) type.destroy(place);
    type.move_to(place, source);
    owner.mark_changed(entity.index, ticks_.this_run);
}

// Returns the slot for the caller to construct the value in at once. The pool must exist and not
// hold the entity yet.
void* World::add_component(Entity entity, const ComponentType& type) {
    TypeRecord& owner = record(*type.key);
    const std::uint32_t block = entity.index / block_size;
    // With blocks of 64, entity 130 lies in block 2. A type joins the block's list with its first
    // page there. An emptied page stays until end_frame, so filling it again does not list the
    // type twice.
    if (!owner.pool->page(block)) {
        auto& block_types = tables_->block_types;
        if (block >= block_types.size()) block_types.resize(block + 1);
        block_types[block].push_back(&owner);
    }
    tables_->arrivals.push_back(&owner);
    return owner.pool->add(entity.index, ticks_.this_run);
}

void World::add_required(Entity entity, const ComponentType& type) {
    // The list ends at an entry without a type.
    for (const Requirement* required = type.required; required->type; ++required) {
        if (!pool(*required->type).contains(entity.index)) required->construct(add_component(entity, *required->type));
    }
}

void World::remove_component(Entity entity, const TypeKey& type) {
    if (!find_component(entity, type)) return;
    const DeferCommands defer(*this);
    TypeRecord& owner = record(type);
    announce_removal(entity, owner);
    // An observer may have removed the component or despawned the entity already.
    if (!find_component(entity, type)) return;
    // leave_parent reads the parent from the ChildOf, so it has to come before the erasing.
    if (&type == &type_key<ChildOf>) leave_parent(entity);
    erase_component(entity, owner);
}

// Runs the observers while the component is still there. If one of them removes it or despawns the
// entity, the entry in departures keeps that inner removal from being announced again, and so from
// recursing without end.
void World::announce_removal(Entity entity, const TypeRecord& record) {
    auto& departures = tables_->departures;
    const std::pair departure{entity, &record};
    if (!record.observed || std::ranges::find(departures, departure) != departures.end()) return;
    departures.push_back(departure);
    Trigger trigger{.entity = entity, .origin = entity};
    notify(ParamKind::RemoveEvent, record, trigger);
    departures.pop_back();
}

void World::erase_component(Entity entity, TypeRecord& record) {
    const std::uint32_t block = entity.index / block_size;
    record.pool->erase(entity.index);
    record.removals.entries.push_back(entity);
    // Only noted here, since the page may fill again before the frame ends. It can also be noted
    // twice.
    if (record.pool->present(block) == 0) tables_->emptied_pages.emplace_back(&record, block);
}

// Puts the child on the parent's list and tells whether its ChildOf may be stored. A child of a
// missing parent is despawned. A link that would close a loop is refused, and the child stays
// where it was.
bool World::adopt(Entity parent, Entity child) {
    if (!contains(parent)) {
        despawn(child);
        return false;
    }
    for (Entity above = parent; above;) {
        if (above == child) {
            logger.warn("entity {} cannot become a child of {}, which lies below it", child, parent);
            return false;
        }
        // Only an entity with children can lie above its new parent, so for any other the climb
        // ends after the parent itself is checked.
        const ChildOf* link = has<Children>(child) ? get<ChildOf>(above) : nullptr;
        above = link ? link->parent : Entity{};
    }
    // This holds for the same parent too, so inserting a again turns a, b into b, a.
    leave_parent(child);
    if (!has<Children>(parent)) insert(parent, Children{});
    Children* children = edit<Children>(parent);
    if (children) children->entities_.push_back(child);
    return children != nullptr;
}

// Takes the child off its parent's list but leaves its ChildOf in place, for the caller to erase
// or overwrite.
void World::leave_parent(Entity child) {
    const ChildOf* link = get<ChildOf>(child);
    Children* siblings = link ? edit<Children>(link->parent) : nullptr;
    if (!siblings) return;
    // Searching from the back makes it cheap to despawn all children, last first.
    auto& list = siblings->entities_;
    const auto found = std::find(list.rbegin(), list.rend(), child);
    // The base of a reverse iterator lies one past its element, so the base of the next one points
    // at the child itself.
    if (found != list.rend()) list.erase(std::next(found).base());
    // Children goes with the last child, which lets adopt cut its climb short for a childless
    // entity.
    if (list.empty()) remove<Children>(link->parent);
}

void World::insert_child(Entity parent, std::size_t position, Entity child) {
    const DeferCommands defer(*this);
    insert(child, ChildOf{parent});
    Children* children = edit<Children>(parent);
    // The insertion puts the child last. If the last entry is another one, the child was refused
    // or an observer interfered, and the order is left alone. A position past the end keeps the
    // child last.
    if (!children || children->entities_.back() != child || position >= children->size()) return;
    auto& list = children->entities_;
    // With position 1, a, b, c becomes a, c, b.
    std::rotate(list.begin() + static_cast<std::ptrdiff_t>(position), list.end() - 1, list.end());
}

// Observers are told while the components are still there. Children go next, then the place in the
// parent's list, and only then are the components erased and the handle given up.
void World::despawn(Entity entity) {
    if (!contains(entity)) return;
    const DeferCommands defer(*this);
    const std::uint32_t block = entity.index / block_size;
    auto& block_types = tables_->block_types;
    if (block >= block_types.size()) block_types.resize(block + 1);

    // An observer may add types to the list, or despawn the entity itself.
    for (std::size_t next = 0; next < block_types[block].size(); ++next) {
        const TypeRecord& owner = *block_types[block][next];
        if (owner.observed && owner.pool->contains(entity.index) && contains(entity)) announce_removal(entity, owner);
    }
    despawn_children(entity);
    leave_parent(entity);
    // Observers that ran in the two calls above may have despawned the entity already.
    if (!contains(entity)) return;
    for (TypeRecord* owner : block_types[block]) {
        if (owner->pool->contains(entity.index)) erase_component(entity, *owner);
    }
    entities_.destroy(entity);
}

// Takes the last child first, whose despawn shortens the list. Children is fetched anew each
// round, since it vanishes with the last child.
void World::despawn_children(Entity entity) {
    const DeferCommands defer(*this);
    while (const Children* children = get<Children>(entity)) {
        if (children->empty()) return remove<Children>(entity);
        despawn(children->entities_.back());
    }
}

QueryState& World::query_state(const TermSpec* terms) {
    auto& state = tables_->queries[terms];
    if (!state) state = std::make_unique<QueryState>(*this, terms, ticks_);
    return *state;
}

ResourceSlot& World::resource_slot(const TypeKey& type) {
    return record(type).resource;
}

// An empty Box takes the resource away. A replacement keeps its place in the order of arrival and
// its added tick.
void World::set_resource(const TypeKey& type, Box value) {
    ResourceSlot& slot = resource_slot(type);
    if (!value.get()) {
        std::erase(tables_->resources_by_arrival, &slot);
    } else if (!slot.value.get()) {
        tables_->resources_by_arrival.push_back(&slot);
        slot.added = ticks_.this_run;
    }
    slot.changed = ticks_.this_run;
    slot.value = std::move(value);
}

const void* World::find_resource_value(const TypeKey& type) const {
    const TypeRecord* found = find_record(type);
    return found ? found->resource.value.get() : nullptr;
}

void* World::resource_value(const TypeKey& type) const {
    if (!find_resource_value(type)) fatal(fmt::format("the resource {} does not exist", type.name()));
    return find_record(type)->resource.value.get();
}

void* World::edit_resource_value(const TypeKey& type) {
    resource_slot(type).changed = ticks_.this_run;
    return resource_value(type);
}

MessageLog& World::message_log(const TypeKey& type) {
    auto& log = record(type).messages;
    if (!log) tables_->message_logs.push_back(&log.emplace());
    return *log;
}

FrameLog<Entity>& World::removal_log(const TypeKey& type) {
    return record(type).removals;
}

void World::observe(System observer) {
    auto made = make_observer(std::move(observer));
    TypeRecord& subject = record(*made->type);
    subject.observed = true;
    subject.observers.push_back(std::move(made));
}

// The observers live in a component of the entity and so go with it. If the entity is gone, edit
// gives null and the observer is dropped.
void World::observe(Entity entity, System observer) {
    auto made = make_observer(std::move(observer));
    record(*made->type).observed = true;
    if (!has<EntityObservers>(entity)) insert(entity, EntityObservers{});
    if (auto* own = edit<EntityObservers>(entity)) own->list.push_back(std::move(made));
}

void World::notify(ParamKind kind, const TypeRecord& record, Trigger& trigger) {
    if (!record.observed) return;
    // A copy, since an observer may add observers or despawn their entity.
    Observers listeners = record.observers;
    if (const auto* own = get<EntityObservers>(trigger.entity)) {
        listeners.insert(listeners.end(), own->list.begin(), own->list.end());
    }
    // An observer can set off further events, so the outer trigger is put back afterwards.
    Trigger* const outer = std::exchange(trigger_, &trigger);
    for (const auto& observer : listeners) {
        // An entity's list mixes events of different types, and a type's list may mix On, OnAdd
        // and OnRemove.
        if (observer->kind != kind || find_record(*observer->type) != &record) continue;
        observer->system.run(*this, Role::Observer);
        observers_ran_ = true;
    }
    trigger_ = outer;
}

// Climbs along ChildOf as long as trigger.bubbles holds, while origin stays the same. The link is
// read after the observers ran, so the climb ends at an entity they despawned.
void World::trigger_event(const TypeKey& type, Trigger trigger) {
    if (trigger.entity && !contains(trigger.entity)) return;
    const DeferCommands defer(*this);
    while (true) {
        notify(ParamKind::Event, record(type), trigger);
        const ChildOf* link = trigger.bubbles ? get<ChildOf>(trigger.entity) : nullptr;
        if (!link) return;
        trigger.entity = link->parent;
    }
}

bool World::run(System system) {
    const bool succeeded = system.run(*this, Role::System);
    flush();
    return succeeded;
}

Commands World::commands() {
    return Commands(Slot{this});
}

void World::flush() {
    if (deferring_ > 0) return;
    if (!commands_->empty()) {
        // Keeps guards that end while commands are applied from starting a second apply inside
        // this one.
        ++deferring_;
        commands_->apply(*this);
        --deferring_;
    }
    observers_ran_ = false;
}

void World::end_frame() {
    for (TypeRecord* record : tables_->component_records)
        record->removals.end_frame();
    for (MessageLog* log : tables_->message_logs)
        log->end_frame();
    for (const auto& [record, block] : tables_->emptied_pages) {
        // Skips a page that was noted twice and is freed already, or one that holds components
        // again.
        if (!record->pool->page(block) || record->pool->present(block) != 0) continue;
        record->pool->free_page(block);
        // Without a page the type leaves the block's list, and add_component lists it again with
        // the next one.
        std::erase(tables_->block_types[block], record);
    }
    tables_->emptied_pages.clear();
}

void World::set_error_handler(ErrorHandler handler) {
    tables_->error_handler = std::move(handler);
}

void World::report(const SystemError& error) const {
    tables_->error_handler(error);
}

} // namespace veldra
