#pragma once

#include <cstddef>
#include <cstdint>

// The models that show a trap's moving parts: the course places them, the traps move them.
namespace halvoria::combat {

enum class TrapPartRole : std::uint8_t { SawBlade, Spike, FireTotem, Fireball, IceSheet, Wind, Barrel };

/// Component of a model that shows a moving part of a trap.
struct TrapPart {
    TrapPartRole role = TrapPartRole::SawBlade;
    /// A spike's row along `across`, from -n to n.
    std::int8_t row = 0;
    /// A spike on the side of `ahead`, else on the other.
    bool side = false;
    /// Index into the course's traps.
    std::size_t trap = 0;
};

} // namespace halvoria::combat
