#pragma once

#include "veldra-engine/ecs/condition.hpp"

#include <optional>
#include <utility>

namespace veldra {

/// Resource: the current value of the application state `S`, an enumeration.
template <class S>
class State {
public:
    explicit State(S current) : current_(current) {}

    S get() const { return current_; }
    friend bool operator==(const State& state, S value) { return state.current_ == value; }

private:
    S current_;
};

/// Resource: the state to change to after the next `PreUpdate`. The last request wins, and asking for
/// the current state leaves and enters it again.
template <class S>
class NextState {
public:
    void set(S state) { pending_ = state; }
    std::optional<S> pending() const { return pending_; }
    /// Withdraws the request.
    std::optional<S> take() { return std::exchange(pending_, std::nullopt); }

private:
    std::optional<S> pending_;
};

/// Component: the entity is despawned when the state is left, after its `OnExit` systems.
template <class S>
struct DespawnOnExit {
    S state;
};

template <class S>
DespawnOnExit(S) -> DespawnOnExit<S>;

/// Holds in any of these states.
template <class S, class... More>
Condition in_state(S wanted, More... more) {
    return [=](const State<S>* state) { return state && (*state == wanted || (... || (*state == more))); };
}

} // namespace veldra
