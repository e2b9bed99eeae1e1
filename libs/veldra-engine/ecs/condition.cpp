#include "veldra-engine/ecs/condition.hpp"

namespace veldra {

Condition operator!(Condition condition) {
    return [condition = std::move(condition)](World& world) mutable { return !condition.holds(world); };
}

Condition operator&&(Condition left, Condition right) {
    return [left = std::move(left), right = std::move(right)](World& world) mutable {
        return left.holds(world) && right.holds(world);
    };
}

Condition operator||(Condition left, Condition right) {
    return [left = std::move(left), right = std::move(right)](World& world) mutable {
        // Both are asked, so that a change which the right one watches does not fire again a frame later.
        const bool left_holds = left.holds(world);
        return right.holds(world) || left_holds;
    };
}

} // namespace veldra
