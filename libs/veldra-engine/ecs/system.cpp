#include "veldra-engine/ecs/system.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/prefetch.hpp"
#include "veldra-engine/ecs/type_record.hpp"
#include "veldra-engine/ecs/world.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace veldra::ecs {
namespace {

constexpr Logger logger{"veldra_engine::ecs"};

/// A system that has marked a watched resource this often does so every frame, not on some occasion.
constexpr std::uint32_t blind_writes_before_warning = 600;

std::string_view role_name(Role role) {
    switch (role) {
    case Role::RunCondition: return "run condition";
    case Role::Observer: return "observer";
    case Role::System: break;
    }
    return "system";
}

/// The places that a run reads first, beside the instance itself: at most this many, taken in the order in which
/// `list_warmed_places` lists them.
constexpr std::size_t warmed_places = 8;

/// A resource parameter, whose slot is filled anew for each run since the resource may come, go or be replaced.
struct ResourceBinding {
    const ParamSpec* spec;
    /// The parameter's kind, kept beside the slot since its `ParamSpec` lies apart from everything else that a run
    /// reads.
    ParamKind kind;
    ResourceSlot* resource;
    void** slot;
    TrackedValue tracked{};
    std::uint32_t blind_writes = 0;
};

} // namespace

class System::Instance {
public:
    Instance(Box callable, const ParamSpec* params, Invoker invoke)
        : callable(std::move(callable)), params(params), invoke_(invoke) {}

    bool run(World& world, Role role) {
        if (!slots_) {
            slots_ = prepare(world, params);
            list_warmed_places();
        }
        if (!has_resources(world, role)) return false;

        ticks_.this_run = world.advance_tick();
        for (ResourceBinding& binding : resources_)
            bind(binding);
        if (trigger_slot_) {
            ensure(role == Role::Observer, "only an observer can take On, OnAdd or OnRemove");
            *trigger_slot_ = world.current_trigger();
        }
        Outcome outcome;
        invoke_(callable.get(), slots_, outcome);
        ticks_.last_run = ticks_.this_run;
        // What follows, this system's commands first of all, is news to it.
        world.advance_tick();

        if (outcome.error) world.report({role_name(role), name, std::move(*outcome.error)});
        return outcome.value && !outcome.error;
    }

    /// Asks for the places that `list_warmed_places` found, which are named in the instance itself.
    void prefetch_state() const {
        for (const void* place : warmed_)
            prefetch_into_cache(place);
    }

    Box callable;
    const ParamSpec* params;
    std::string name;

private:
    template <class T>
    T* own(T* state) {
        states_.emplace_back(state);
        return state;
    }

    void** prepare(World& world, const ParamSpec* specs) {
        std::size_t count = 0;
        while (specs[count].kind != ParamKind::End)
            ++count;
        void** slots = own(new std::vector<void*>(count + 1))->data();
        for (std::size_t index = 0; index < count; ++index)
            prepare(world, specs[index], slots[index]);
        return slots;
    }

    void prepare(World& world, const ParamSpec& spec, void*& slot) {
        switch (spec.kind) {
        case ParamKind::End: break;
        case ParamKind::World: slot = &world; break;
        case ParamKind::Query: slot = own(new QueryState(world, spec.terms, ticks_)); break;
        case ParamKind::RefResource: world.resource_slot(*spec.type).watched = true; [[fallthrough]];
        case ParamKind::ReadResource:
        case ParamKind::WriteResource:
        case ParamKind::MutResource:
            resources_.push_back({&spec, spec.kind, &world.resource_slot(*spec.type), &slot});
            if (!spec.optional) needed_.push_back({resources_.back().resource, spec.type});
            break;
        case ParamKind::Local: slot = states_.emplace_back(spec.create()).get(); break;
        case ParamKind::MessageReader: slot = own(new LogCursor<Box>{&world.message_log(*spec.type)}); break;
        case ParamKind::MessageWriter: slot = &world.message_log(*spec.type); break;
        case ParamKind::Removed: slot = own(new LogCursor<Entity>{&world.removal_log(*spec.type)}); break;
        case ParamKind::Event:
        case ParamKind::AddEvent:
        case ParamKind::RemoveEvent: trigger_slot_ = &slot; break;
        case ParamKind::Group: slot = static_cast<void*>(prepare(world, spec.members)); break;
        }
    }

    /// The slots and lists that a run walks, the resources' slots and the queries' states: each lies in a memory
    /// allocation of its own.
    void list_warmed_places() {
        const void* slots = static_cast<const void*>(slots_);
        std::vector<const void*> places{slots, resources_.data(), needed_.data(), callable.get()};
        for (const ResourceBinding& binding : resources_)
            places.push_back(binding.resource);
        for (const Box& state : states_)
            places.push_back(state.get());
        std::erase(places, nullptr);
        warmed_.fill(slots);
        std::copy_n(places.begin(), std::min(places.size(), warmed_.size()), warmed_.begin());
    }

    /// Reports a missing resource once, not in every frame for which it stays away.
    bool has_resources(const World& world, Role role) {
        for (const auto& [resource, missing] : needed_) {
            if (resource->value.get()) continue;
            if (std::exchange(reported_missing_, missing) != missing) {
                world.report({role_name(role), name, fmt::format("the resource {} does not exist", missing->name())});
            }
            return false;
        }
        reported_missing_ = nullptr;
        return true;
    }

    void bind(ResourceBinding& binding) const {
        ResourceSlot& resource = *binding.resource;
        *binding.slot = resource.value.get();
        if (!*binding.slot || binding.kind == ParamKind::ReadResource) return;
        if (binding.kind != ParamKind::WriteResource) {
            binding.tracked = {resource.value.get(), &resource.changed, resource.added, ticks_};
            *binding.slot = &binding.tracked;
            return;
        }
        resource.changed = ticks_.this_run;
        if (resource.watched && ++binding.blind_writes == blind_writes_before_warning) {
            logger.warn("system {} marks the watched resource {} as changed on every run; it should take it as Mut",
                        name, binding.spec->type->name());
        }
    }

    Invoker invoke_;
    /// Null until the first run; the unused ones repeat the slots.
    std::array<const void*, warmed_places> warmed_{};
    RunTicks ticks_;
    void** slots_ = nullptr;
    void** trigger_slot_ = nullptr;
    std::vector<ResourceBinding> resources_;
    /// The resources without which the system does not run. Checked before every run, so kept apart.
    std::vector<std::pair<const ResourceSlot*, const TypeKey*>> needed_;
    std::vector<Box> states_;
    const TypeKey* reported_missing_ = nullptr;
};

System::System(Box callable, const ParamSpec* params, Invoker invoke)
    : instance_(std::make_unique<Instance>(std::move(callable), params, invoke)) {}

System::System(System&& other) noexcept = default;
System& System::operator=(System&& other) noexcept = default;
System::~System() = default;

bool System::run(World& world, Role role) {
    return instance_->run(world, role);
}

void System::prefetch_instance() const {
    prefetch_into_cache(instance_.get(), sizeof(Instance));
}

void System::prefetch_state() const {
    instance_->prefetch_state();
}

const void* System::identity() const {
    return instance_->callable.get();
}

const ParamSpec* System::params() const {
    return instance_->params;
}

const std::string& System::name() const {
    return instance_->name;
}

void System::set_name(std::string name) {
    instance_->name = std::move(name);
}

} // namespace veldra::ecs
