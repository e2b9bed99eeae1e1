#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/math.hpp"

#include <gmock/gmock.h>

#include <string>

// Files put together by hand, without the stand-in's writers, which could share a mistake with a reader.

namespace veldra::formats {

/// Zeros with values at chosen offsets.
class Blank {
public:
    explicit Blank(std::size_t size) { out_.zeros(size); }

    template <class... Values>
    Blank& at(std::size_t offset, Values... values) {
        ((out_.patch(offset, values), offset += sizeof(values)), ...);
        return *this;
    }

    Blank& text(std::size_t offset, std::string_view text) {
        out_.patch_bytes(offset, bytes_of(text));
        return *this;
    }

    [[nodiscard]] Bytes bytes() const { return to_bytes(out_.view()); }

private:
    ByteWriter out_;
};

/// `id` is spelt as it lies in the file.
inline Bytes chunk(std::string_view id, const Bytes& data) {
    return ByteWriter().text(id).u32(static_cast<std::uint32_t>(data.size())).bytes(data).take();
}

inline Bytes joined(std::initializer_list<Bytes> pieces) {
    ByteWriter out;
    for (const Bytes& piece : pieces)
        out.bytes(piece);
    return out.take();
}

template <class... Values>
Bytes words(Values... values) {
    return Blank((sizeof(values) + ...)).at(0, values...).bytes();
}

template <class Result>
std::string error_of(const Result& result) {
    return result ? "no error" : result.error().text();
}

inline std::uint16_t operator""_u16(unsigned long long value) {
    return static_cast<std::uint16_t>(value);
}

// NOLINTNEXTLINE(readability-identifier-naming): matchers are named like GoogleMock's own, beside which they are used.
MATCHER_P(CloseTo, expected, "") {
    return glm::length(arg - expected) < 0.01f;
}

} // namespace veldra::formats
