#pragma once

#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/param.hpp"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace veldra {

class World;

/// What a system may return instead of `void`. An error goes to the world's error handler.
using SystemResult = std::expected<void, std::string>;

/// State that one instance of a system keeps between its runs, value-initialised at first.
template <class T>
class Local {
    static ecs::Box create() { return ecs::Box(new T()); }

public:
    static constexpr ecs::ParamSpec system_param{.kind = ecs::ParamKind::Local, .create = &create};
    explicit Local(ecs::Slot slot) : value_(static_cast<T*>(slot.pointer)) {}

    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

private:
    T* value_;
};

/// Makes an aggregate of parameters a parameter itself, for helpers that need many. List the members' types in order:
/// `struct Ground { const Heights& heights; Query<Wall> walls; using Params = SystemParams<const Heights&,
/// Query<Wall>>; };`
template <class... Members>
struct SystemParams {};

namespace ecs {

template <class P>
concept ParamHandle = requires { P::system_param; };
template <class P>
concept ParamGroup = requires { typename P::Params; };

/// How a parameter type is described (`spec`) and made from its slot (`fetch`).
template <class P>
struct Param {
    static_assert(ParamHandle<P>, "take a resource as const T&, T&, const T*, T*, Ref<T> or Mut<T>");
    static constexpr ParamSpec spec = P::system_param;
    static P fetch(void* slot) { return P(Slot{slot}); }
};

template <class T>
struct Param<T&> {
    static constexpr ParamSpec spec{std::is_const_v<T> ? ParamKind::ReadResource : ParamKind::WriteResource,
                                    &type_key<std::remove_const_t<T>>};
    static T& fetch(void* slot) { return *static_cast<T*>(slot); }
};

template <class T>
struct Param<T*> {
    static constexpr ParamSpec spec{Param<T&>::spec.kind, Param<T&>::spec.type, true};
    static T* fetch(void* slot) { return static_cast<T*>(slot); }
};

template <class P>
struct Param<std::optional<P>> {
    static_assert(P::system_param.kind == ParamKind::RefResource || P::system_param.kind == ParamKind::MutResource);
    static constexpr ParamSpec spec{P::system_param.kind, P::system_param.type, true};
    static std::optional<P> fetch(void* slot) { return slot ? std::optional(P(Slot{slot})) : std::nullopt; }
};

template <class T>
    requires std::is_same_v<const T, const World>
struct Param<T&> {
    static constexpr ParamSpec spec{ParamKind::World};
    static T& fetch(void* slot) { return *static_cast<T*>(slot); }
};

/// A handle or a group may be taken by reference too; it then lives as long as the call.
template <class P>
    requires ParamHandle<P> || ParamGroup<P>
struct Param<P&> {
    using Value = std::remove_const_t<P>;
    struct Held {
        Value value;
        operator P&() { return value; }
    };
    static constexpr ParamSpec spec = Param<Value>::spec;
    static Held fetch(void* slot) { return {Param<Value>::fetch(slot)}; }
};

template <class... Params>
inline constexpr ParamSpec param_list[] = {Param<Params>::spec..., {}};

template <class Group, class Members>
struct GroupParam;

template <class Group, class... Members>
struct GroupParam<Group, SystemParams<Members...>> {
    static constexpr ParamSpec spec{.kind = ParamKind::Group, .members = param_list<Members...>};
    static Group fetch(void* slot) {
        auto* next = static_cast<void**>(slot);
        return Group{Param<Members>::fetch(*next++)...};
    }
};

template <ParamGroup P>
struct Param<P> : GroupParam<P, typename P::Params> {};

/// What a call of a system gave.
struct Outcome {
    bool value = true;
    std::optional<std::string> error;
};

using Invoker = void (*)(void* callable, void* const* slots, Outcome& outcome);

template <class Callable, class Result, class Indices, class... Params>
struct Caller;

template <class Callable, class Result, std::size_t... indices, class... Params>
struct Caller<Callable, Result, std::index_sequence<indices...>, Params...> {
    static void invoke(void* callable, [[maybe_unused]] void* const* slots, [[maybe_unused]] Outcome& outcome) {
        auto& call = *reinterpret_cast<Callable*>(callable);
        if constexpr (std::is_void_v<Result>) {
            call(Param<Params>::fetch(slots[indices])...);
        } else if constexpr (std::is_same_v<Result, bool>) {
            outcome.value = call(Param<Params>::fetch(slots[indices])...);
        } else {
            SystemResult result = call(Param<Params>::fetch(slots[indices])...);
            if (!result) outcome.error = std::move(result.error());
        }
    }
};

/// What failed, for the error handler.
enum class Role : std::uint8_t { System, RunCondition, Observer };

/// One instance of a function or lambda whose parameters the world supplies.
class System {
public:
    template <class Result, class... Params>
    System(Result (*function)(Params...))
        : System(Box(reinterpret_cast<void*>(function), nullptr), param_list<Params...>,
                 &Caller<Result(Params...), Result, std::index_sequence_for<Params...>, Params...>::invoke) {}

    template <class Lambda>
        requires requires { &Lambda::operator(); }
    System(Lambda lambda) : System(new Lambda(std::move(lambda)), &Lambda::operator()) {}

    System(System&& other) noexcept;
    System& operator=(System&& other) noexcept;
    ~System();

    /// Runs once, leaving its commands queued. False when it was skipped, failed or returned false.
    /// An instance belongs to the first world it runs in.
    bool run(World& world, Role role);

    /// A run reads state that lies scattered over memory, and a schedule of hundreds of systems waits for most of it
    /// in turn. These ask for it to be brought into the cache a few runs early, in two steps some runs apart, since
    /// the second reads what the first asked for: the instance, then the state that the instance points to.
    void prefetch_instance() const;
    void prefetch_state() const;

    /// The address of the function or lambda.
    const void* identity() const;
    const ParamSpec* params() const;
    const std::string& name() const;
    void set_name(std::string name);

private:
    System(Box callable, const ParamSpec* params, Invoker invoke);

    template <class Lambda, class Result, class... Params>
    System(Lambda* lambda, Result (Lambda::*)(Params...) const)
        : System(Box(lambda), param_list<Params...>,
                 &Caller<Lambda, Result, std::index_sequence_for<Params...>, Params...>::invoke) {}

    template <class Lambda, class Result, class... Params>
    System(Lambda* lambda, Result (Lambda::*)(Params...))
        : System(Box(lambda), param_list<Params...>,
                 &Caller<Lambda, Result, std::index_sequence_for<Params...>, Params...>::invoke) {}

    class Instance;
    std::unique_ptr<Instance> instance_;
};

/// A function, or a lambda whose parameter types are spelled out.
template <class F>
concept SystemFunction = std::is_function_v<std::remove_pointer_t<F>> || requires { &F::operator(); };

} // namespace ecs
} // namespace veldra
