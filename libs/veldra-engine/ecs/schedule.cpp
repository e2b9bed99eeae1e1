/*
 * Turns a tree of systems, chains, groups and sets into a flat list of steps and runs that list
 * against a world. The builder methods only record wishes in a node; adding the node to a schedule
 * moves its systems and conditions into scopes and turns its constraints into edges. Sorting is
 * put off until the next run after an addition, so labels can be used before anything carries
 * them. A run then walks the steps in order, asks the conditions around each system, and flushes
 * the world after each system that ran.
 */
#include "veldra-engine/ecs/schedule.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-base/prefetch.hpp"
#include "veldra-engine/ecs/world.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <fmt/format.h>

namespace veldra {
namespace {

/// How many steps before its run a system's state is asked for, in stages that each find in the cache what the one
/// before asked for two steps earlier: the system, then its instance, then the state that the instance points to.
constexpr std::size_t system_ahead = 6;
constexpr std::size_t instance_ahead = 4;
constexpr std::size_t state_ahead = 2;

} // namespace

struct Systems::Node {
    std::optional<ecs::System> system;
    std::optional<SystemLabel> set;
    std::vector<Systems> members;
    Order order = Order::Free;

    std::vector<SystemLabel> before;
    std::vector<SystemLabel> after;
    std::vector<SystemLabel> sets;
    std::vector<Condition> conditions;
    bool late = false;
    std::string name;
};

// The identity is read before the system is moved away. Using it as a set puts every instance of a
// function into one scope, which is what a label made from that function finds.
Systems::Systems(ecs::System system) : node_(std::make_unique<Node>()) {
    node_->sets.emplace_back(system.identity());
    node_->system = std::move(system);
}

Systems::Systems(Order order, Systems* members, std::size_t count) : node_(std::make_unique<Node>()) {
    node_->order = order;
    for (Systems& member : std::span(members, count))
        node_->members.push_back(std::move(member));
}

// Passes a null pointer with a count of zero, so the member loop has an empty span and reads
// nothing.
Systems::Systems(SystemLabel set, Order order) : Systems(order, nullptr, 0) {
    node_->set = set;
}

Systems::Systems(Systems&& other) noexcept = default;
Systems::~Systems() = default;

Systems&& Systems::before(SystemLabel other) && {
    node_->before.push_back(other);
    return std::move(*this);
}

Systems&& Systems::after(SystemLabel other) && {
    node_->after.push_back(other);
    return std::move(*this);
}

Systems&& Systems::in_set(SystemLabel set) && {
    node_->sets.push_back(set);
    return std::move(*this);
}

Systems&& Systems::late() && {
    node_->late = true;
    return std::move(*this);
}

Systems&& Systems::run_if(Condition condition) && {
    node_->conditions.push_back(std::move(condition));
    return std::move(*this);
}

Systems&& Systems::named(std::string name) && {
    node_->name = std::move(name);
    return std::move(*this);
}

Systems system_set(SystemLabel set) {
    return Systems(set, Systems::Order::Free);
}

/// Every system, group and set is a scope with two vertices, where it opens and where it closes. Containment and
/// order are edges between these, so that the schedule is a topological order of the vertices.
class Schedule::Graph {
public:
    // `position` is shared by the whole tree of one call, so that systems in nested groups are
    // numbered through.
    void add(Systems::Node& node, const std::string& origin) {
        std::size_t position = 0;
        add_node(node, origin, position);
        sorted_ = false;
    }

    void run(World& world) {
        if (!std::exchange(sorted_, true)) sort();
        ++run_number_;
        for (std::size_t index = 0; index < steps_.size(); ++index) {
            prefetch_ahead_of(index);
            Step& step = steps_[index];
            // Stops at the first closed gate. As the outermost come first, the conditions of an
            // inner scope are not asked while a scope around it is closed.
            step.ran_last = std::ranges::all_of(step.gates, [&](Scope* gate) { return is_open(*gate, world); });
            if (!step.ran_last) continue;
            step.system->run(world, ecs::Role::System);
            world.flush();
        }
    }

private:
    using ScopeId = std::size_t;
    using Vertex = std::size_t;

    // `asked_in_run` starts at 0 and the first run has number 1, so no scope counts as already
    // asked at the start.
    struct Scope {
        std::optional<ecs::System> system;
        std::vector<ScopeId> containers;
        std::vector<Condition> conditions;
        bool late = false;
        std::uint64_t asked_in_run = 0;
        bool open = false;
    };

    struct Step {
        ecs::System* system;
        /// The scopes around the system that have conditions, outermost first.
        std::vector<Scope*> gates;
        /// Whether the conditions held in the last run, as they mostly do again in the next: the state of only such
        /// systems is fetched ahead, since one that is skipped reads none.
        bool ran_last = true;
    };

    /// Of the vertices that may come next, which goes first.
    enum class Urgency : std::uint8_t { Boundary, System, Late };

    // Scope 3, for instance, has the vertices 6 and 7, and dividing either by 2 gives 3 again.
    static Vertex opening(ScopeId scope) { return 2 * scope; }
    static Vertex closing(ScopeId scope) { return 2 * scope + 1; }
    static bool is_opening(Vertex vertex) { return vertex % 2 == 0; }
    const Scope& scope_of(Vertex vertex) const { return scopes_[vertex / 2]; }

    // Both vertices get their edge lists here, keeping `successors_` at two entries per scope. The
    // edge from opening to closing holds even for an empty scope: with A before a set and B after
    // it, A precedes B although nothing has joined the set.
    ScopeId new_scope() {
        const ScopeId scope = scopes_.size();
        scopes_.emplace_back();
        successors_.push_back({closing(scope)});
        successors_.emplace_back();
        return scope;
    }

    ScopeId scope_named(SystemLabel label) {
        const auto [entry, is_new] = labelled_.try_emplace(label);
        if (is_new) entry->second = new_scope();
        return entry->second;
    }

    // Runs from closing to opening, so everything inside the earlier scope is done before anything
    // inside the later one starts.
    void order(ScopeId earlier, ScopeId later) { successors_[closing(earlier)].push_back(opening(later)); }

    void nest(ScopeId inner, ScopeId outer) {
        scopes_[inner].containers.push_back(outer);
        successors_[opening(outer)].push_back(opening(inner));
        successors_[closing(inner)].push_back(closing(outer));
    }

    ScopeId add_node(Systems::Node& node, const std::string& origin, std::size_t& position) {
        const std::string& name = node.name.empty() ? origin : node.name;
        // A set's node reuses the scope of its label, so conditions and constraints from several
        // additions gather in one place. The reference below stays valid while the recursion adds
        // scopes, because a deque does not move its elements when it grows at the end.
        const ScopeId id = node.set ? scope_named(*node.set) : new_scope();
        Scope& scope = scopes_[id];
        scope.late |= node.late;
        if (node.system) {
            // Three unnamed systems added together from "game" are called "game", "game #2" and
            // "game #3".
            node.system->set_name(++position == 1 ? name : fmt::format("{} #{}", name, position));
            scope.system = std::move(node.system);
        }
        for (Condition& condition : node.conditions) {
            condition.set_name(name);
            scope.conditions.push_back(std::move(condition));
        }
        for (const SystemLabel label : node.sets)
            nest(id, scope_named(label));
        for (const SystemLabel label : node.before)
            order(id, scope_named(label));
        for (const SystemLabel label : node.after)
            order(scope_named(label), id);

        std::optional<ScopeId> previous;
        for (Systems& member : node.members) {
            const ScopeId inner = add_node(*member.node_, name, position);
            nest(inner, id);
            if (previous && node.order == Systems::Order::Chained) order(*previous, inner);
            previous = inner;
        }
        return id;
    }

    // Boundaries go first since they run nothing and may release systems that should compete for
    // the next place. Only the scope's own flag counts: members of a late group are held back by
    // the group's opening.
    Urgency urgency(Vertex vertex) const {
        if (!is_opening(vertex)) return Urgency::Boundary;
        if (scope_of(vertex).late) return Urgency::Late;
        return scope_of(vertex).system ? Urgency::System : Urgency::Boundary;
    }

    void sort() {
        // Counts edges, not distinct predecessors. A constraint given twice is counted twice here
        // and taken off twice below.
        std::vector<std::size_t> waits_for(successors_.size());
        for (const auto& successors : successors_) {
            for (const Vertex successor : successors)
                ++waits_for[successor];
        }
        // Ordered by urgency, then by vertex. Of two ready systems with scopes 4 and 7, vertex 8
        // goes before 14, which keeps the order of addition.
        std::set<std::pair<Urgency, Vertex>> ready;
        for (Vertex vertex = 0; vertex < waits_for.size(); ++vertex) {
            if (waits_for[vertex] == 0) ready.emplace(urgency(vertex), vertex);
        }
        steps_.clear();
        while (!ready.empty()) {
            const Vertex vertex = ready.extract(ready.begin()).value().second;
            if (is_opening(vertex) && scope_of(vertex).system) add_step(vertex / 2);
            for (const Vertex successor : successors_[vertex]) {
                if (--waits_for[successor] == 0) ready.emplace(urgency(successor), successor);
            }
        }
        if (std::ranges::any_of(waits_for, [](std::size_t count) { return count != 0; })) fail_on_cycle(waits_for);
    }

    void add_step(ScopeId scope) {
        Step step{&*scopes_[scope].system, {}};
        collect_gates(scope, step.gates);
        steps_.push_back(std::move(step));
    }

    // The recursion ends because a step is added only once its opening is reached, which needs all
    // its containers open and so rules out a cycle among them. A scope reached by two paths is
    // listed twice, but its conditions are evaluated once per run.
    void collect_gates(ScopeId id, std::vector<Scope*>& gates) {
        Scope& scope = scopes_[id];
        for (const ScopeId container : scope.containers)
            collect_gates(container, gates);
        if (!scope.conditions.empty()) gates.push_back(&scope);
    }

    /// Every vertex left waiting waits for another such, so walking backwards must come round.
    [[noreturn]] void fail_on_cycle(const std::vector<std::size_t>& waits_for) const {
        std::map<Vertex, Vertex> blocker;
        for (Vertex vertex = 0; vertex < waits_for.size(); ++vertex) {
            if (waits_for[vertex] == 0) continue;
            for (const Vertex successor : successors_[vertex])
                blocker[successor] = vertex;
        }
        // After as many steps back as there are blocked vertices, the walk has left any tail that
        // merely hangs off the cycle and stands on the cycle itself.
        Vertex start = blocker.begin()->first;
        for (std::size_t step = 0; step < blocker.size(); ++step)
            start = blocker[start];

        std::string names;
        Vertex vertex = start;
        do {
            const auto& system = scope_of(vertex).system;
            // The walk goes against the edges, so each name is put in front to list the systems in
            // the order demanded. Looking at openings alone names a system once, not twice.
            if (system && is_opening(vertex)) names.insert(0, "\n  " + system->name());
            vertex = blocker[vertex];
        } while (vertex != start);
        fatal("the order of these systems, or of sets, is a cycle:" + names);
    }

    // At index 10 this asks for the system of step 16, the instance of step 14 and the state of
    // step 12. Those steps have not been reached yet, so their `ran_last` still tells of the
    // previous run, or is true after a sort.
    void prefetch_ahead_of(std::size_t index) const {
        if (index + system_ahead < steps_.size() && steps_[index + system_ahead].ran_last) {
            prefetch_into_cache(steps_[index + system_ahead].system);
        }
        if (index + instance_ahead < steps_.size() && steps_[index + instance_ahead].ran_last) {
            steps_[index + instance_ahead].system->prefetch_instance();
        }
        if (index + state_ahead < steps_.size() && steps_[index + state_ahead].ran_last) {
            steps_[index + state_ahead].system->prefetch_state();
        }
    }

    // The first question in a run evaluates the conditions and later ones get the stored answer. A
    // system that changes what a condition looks at therefore cannot close the scope halfway for
    // the systems after it.
    bool is_open(Scope& scope, World& world) const {
        if (std::exchange(scope.asked_in_run, run_number_) != run_number_) {
            scope.open = std::ranges::all_of(scope.conditions, [&](Condition& each) { return each.holds(world); });
        }
        return scope.open;
    }

    // Must keep its elements in place: the steps hold pointers to these scopes and to the systems
    // in them.
    std::deque<Scope> scopes_;
    std::vector<std::vector<Vertex>> successors_;
    std::map<SystemLabel, ScopeId> labelled_;
    std::vector<Step> steps_;
    std::uint64_t run_number_ = 0;
    bool sorted_ = true;
};

Schedule::Schedule() : graph_(std::make_unique<Graph>()) {}
Schedule::Schedule(Schedule&& other) noexcept = default;
Schedule::~Schedule() = default;

void Schedule::add(Systems systems, const std::string& origin) {
    graph_->add(*systems.node_, origin);
}

void Schedule::run(World& world) {
    graph_->run(world);
}

} // namespace veldra
