#pragma once

#include "veldra-engine/ecs/type_key.hpp"

#include <cstddef>
#include <cstdint>

namespace veldra::ecs {

struct TermSpec;

enum class ParamKind : std::uint8_t {
    End,
    World,
    Query,
    ReadResource,
    WriteResource,
    RefResource,
    MutResource,
    Local,
    MessageReader,
    MessageWriter,
    Removed,
    Event,
    AddEvent,
    RemoveEvent,
    Group,
};

/// Describes one parameter of a system. From it, ordinary code prepares a slot (one pointer), so that the only
/// code made for each system is a call that wraps the slots.
struct ParamSpec {
    ParamKind kind = ParamKind::End;
    const TypeKey* type = nullptr;
    /// A missing resource gives a null slot instead of skipping the run.
    bool optional = false;
    const TermSpec* terms = nullptr;
    const ParamSpec* members = nullptr;
    Box (*create)() = nullptr;
};

/// What a parameter type is constructed from.
struct Slot {
    void* pointer;
};

} // namespace veldra::ecs
