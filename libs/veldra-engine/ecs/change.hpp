#pragma once

#include "veldra-engine/ecs/param.hpp"

#include <cstdint>
#include <utility>

namespace veldra {
namespace ecs {

/// Counts system runs. It never wraps.
using Tick = std::uint64_t;

/// The span of time that a system has not seen yet.
struct RunTicks {
    Tick last_run = 0;
    Tick this_run = 0;
};

/// A component or resource together with its change marks.
struct TrackedValue {
    void* value = nullptr;
    Tick* changed = nullptr;
    Tick added = 0;
    RunTicks ticks;
};

} // namespace ecs

/// Reads a component (in a query) or a resource (as a parameter), and tells whether it changed.
template <class T>
class Ref {
public:
    static constexpr ecs::ParamSpec system_param{ecs::ParamKind::RefResource, &ecs::type_key<T>};
    explicit Ref(ecs::Slot slot) : tracked_(*static_cast<ecs::TrackedValue*>(slot.pointer)) {}
    explicit Ref(const ecs::TrackedValue& tracked) : tracked_(tracked) {}

    const T& operator*() const { return *static_cast<const T*>(tracked_.value); }
    const T* operator->() const { return static_cast<const T*>(tracked_.value); }

    /// Whether it was inserted or marked since this system last ran. Always true on the first run.
    bool is_changed() const { return *tracked_.changed > tracked_.ticks.last_run; }
    bool is_added() const { return tracked_.added > tracked_.ticks.last_run; }

protected:
    ecs::TrackedValue tracked_;
};

/// Like `Ref`, and can write. Unlike a plain `T&` it marks the value as changed only when it is really written.
template <class T>
class Mut : public Ref<T> {
public:
    static constexpr ecs::ParamSpec system_param{ecs::ParamKind::MutResource, &ecs::type_key<T>};
    using Ref<T>::Ref;

    /// Marks the value as changed and opens it for writing.
    T& edit() const {
        *this->tracked_.changed = this->tracked_.ticks.this_run;
        return edit_unmarked();
    }

    /// Writes and marks only when `value` differs, and says whether it did.
    bool set(T value) const {
        if (**this == value) return false;
        edit() = std::move(value);
        return true;
    }

    /// For bookkeeping fields that no watcher cares about.
    T& edit_unmarked() const { return *static_cast<T*>(this->tracked_.value); }
};

} // namespace veldra
