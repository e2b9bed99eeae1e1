#pragma once

#include "veldra-engine/ecs/message.hpp"
#include "veldra-engine/ecs/pool.hpp"
#include "veldra-engine/ecs/system.hpp"

#include <memory>
#include <optional>
#include <vector>

// What a world keeps for each C++ type. Private to this folder.

namespace veldra::ecs {

struct ResourceSlot {
    /// Empty while the resource is missing.
    Box value;
    Tick added = 0;
    Tick changed = 0;
    /// Some system asks whether it changed.
    bool watched = false;
};

struct Observer {
    ParamKind kind;
    const TypeKey* type;
    System system;
};

/// Shared, so that an observer survives the despawning of its entity while it runs.
using Observers = std::vector<std::shared_ptr<Observer>>;

struct TypeRecord {
    std::optional<Pool> pool;
    FrameLog<Entity> removals;
    ResourceSlot resource;
    std::optional<MessageLog> messages;
    Observers observers;
    /// The world or some entity has had an observer for this type.
    bool observed = false;
};

} // namespace veldra::ecs
