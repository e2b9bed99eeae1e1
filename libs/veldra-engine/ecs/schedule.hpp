#pragma once

#include "veldra-engine/ecs/condition.hpp"
#include "veldra-engine/ecs/system.hpp"

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace veldra {

/// Something to order against: a system's function (all its instances), or a set, which is any enumerator.
struct SystemLabel {
    template <class Result, class... Params>
    SystemLabel(Result (*function)(Params...)) : owner(reinterpret_cast<const void*>(function)) {}

    template <class Enum>
        requires std::is_enum_v<Enum>
    SystemLabel(Enum set) : owner(&ecs::type_key<Enum>), value(static_cast<std::int64_t>(set)) {}

    explicit SystemLabel(const void* identity) : owner(identity) {}

    friend auto operator<=>(const SystemLabel&, const SystemLabel&) = default;

    const void* owner;
    std::int64_t value = 0;
};

/// One system, or a chain or group of them, with its order and run conditions. Made by `chain` and `group`.
class Systems {
public:
    struct Node;
    enum class Order : std::uint8_t { Free, Chained };

    template <ecs::SystemFunction F>
    Systems(F function) : Systems(ecs::System(std::move(function))) {}
    explicit Systems(ecs::System system);
    /// Takes the members over.
    Systems(Order order, Systems* members, std::size_t count);
    /// Stands for a set and whatever joins it.
    explicit Systems(SystemLabel set, Order order);
    Systems(Systems&& other) noexcept;
    ~Systems();

    /// The other side may be added later, or never.
    Systems&& before(SystemLabel other) &&;
    Systems&& after(SystemLabel other) &&;
    Systems&& in_set(SystemLabel set) &&;
    /// Lets every system go first that is not ordered after these.
    Systems&& late() &&;
    /// Asked once a frame, just before the first of these systems. With several conditions, all must hold.
    Systems&& run_if(Condition condition) &&;
    /// The name in error messages, instead of the place where the systems were added.
    Systems&& named(std::string name) &&;

private:
    friend class Schedule;
    std::unique_ptr<Node> node_;
};

/// Systems, chains or groups that run one after the other.
template <class... Members>
Systems chain(Members... members) {
    Systems list[] = {Systems(std::move(members))...};
    return {Systems::Order::Chained, list, sizeof...(Members)};
}

/// One or more systems that share constraints but have none among them: `group(tick).after(move)`.
template <class... Members>
Systems group(Members... members) {
    Systems list[] = {Systems(std::move(members))...};
    return {Systems::Order::Free, list, sizeof...(Members)};
}

/// Orders or conditions a whole set: `app.add(Update, system_set(RaceSet::Rules).after(RaceSet::Input))`.
Systems system_set(SystemLabel set);

/// Systems in one fixed order: that of their constraints, and otherwise that in which they were added.
class Schedule {
public:
    Schedule();
    Schedule(Schedule&& other) noexcept;
    ~Schedule();

    /// `origin` names the systems in error messages.
    void add(Systems systems, const std::string& origin);

    /// Runs every system whose conditions hold, applying its commands before the next.
    /// Constraints that form a cycle are a fatal error.
    void run(World& world);

private:
    class Graph;
    std::unique_ptr<Graph> graph_;
};

} // namespace veldra
