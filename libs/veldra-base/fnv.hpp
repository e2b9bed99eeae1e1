#pragma once

#include <cstdint>
#include <string_view>

#include "veldra-base/bytes.hpp"

namespace veldra {

/// A running FNV-1a hash. Its values name files and courses, so they must never change.
template <class Word, Word OffsetBasis, Word Prime>
class Fnv1a {
public:
    constexpr Fnv1a() = default;
    constexpr explicit Fnv1a(Word start) : state_(start) {}

    constexpr Fnv1a& add_byte(std::uint8_t byte) {
        state_ = (state_ ^ byte) * Prime;
        return *this;
    }

    constexpr Fnv1a& add(ByteView bytes) {
        for (const std::uint8_t byte : bytes)
            add_byte(byte);
        return *this;
    }

    constexpr Fnv1a& add(std::string_view text) {
        for (const char c : text)
            add_byte(static_cast<std::uint8_t>(c));
        return *this;
    }

    /// The text and then 0xFF, which UTF-8 never holds, so that ("ab", "c") and ("a", "bc") differ.
    constexpr Fnv1a& add_terminated(std::string_view text) { return add(text).add_byte(0xFF); }

    [[nodiscard]] constexpr Word value() const { return state_; }

private:
    Word state_ = OffsetBasis;
};

using Fnv1a32 = Fnv1a<std::uint32_t, 0x811c9dc5, 16777619>;
using Fnv1a64 = Fnv1a<std::uint64_t, 0xcbf29ce484222325, 0x100000001b3>;

constexpr std::uint64_t fnv1a_64(std::string_view text) {
    return Fnv1a64().add(text).value();
}

} // namespace veldra
