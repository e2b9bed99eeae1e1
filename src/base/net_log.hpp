#pragma once

#include "base/prelude.hpp"
#include "base/status.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace halvoria {

/// Resource: what happened in this frame that the other games of a group race must hear of. Anyone adds to it; it is
/// emptied every frame, also when there is no group.
struct NetLog {
    struct Held {
        combat::Status status;
        Entity target;
        Entity by;
    };

    struct Hit {
        Entity target;
        Vec3 push{0.0f};
        Entity by;
    };

    struct Cast {
        Entity caster;
        std::uint32_t visual = 0;
        std::optional<Entity> target{};
    };

    std::vector<Held> held;
    /// The course pieces that began to crumble.
    std::vector<std::size_t> crumbles;
    std::vector<Hit> hits;
    std::vector<Cast> casts;
};

} // namespace halvoria
