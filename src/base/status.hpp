#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace halvoria::combat {

// An aura is the spell visual kit that the racer wears meanwhile, or 0.

struct Root {
    static constexpr std::string_view wire_name = "Root";
    float seconds = 0.0f;

    bool operator==(const Root&) const = default;
};

struct Stun {
    static constexpr std::string_view wire_name = "Stun";
    float seconds = 0.0f;
    std::uint32_t aura = 0;

    bool operator==(const Stun&) const = default;
};

struct Slow {
    static constexpr std::string_view wire_name = "Slow";
    /// On the racer's speed.
    float factor = 1.0f;
    float seconds = 0.0f;
    std::uint32_t aura = 0;

    bool operator==(const Slow&) const = default;
};

struct Polymorph {
    static constexpr std::string_view wire_name = "Polymorph";
    float seconds = 0.0f;
    /// The creature display that stands in for the racer.
    std::uint32_t display = 0;

    bool operator==(const Polymorph&) const = default;
};

/// A state that an attack puts a racer in.
using Status = std::variant<Root, Stun, Slow, Polymorph>;

} // namespace halvoria::combat
