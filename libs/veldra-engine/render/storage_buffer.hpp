#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/fatal.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace veldra {

/// An array on the GPU that shaders read, as an asset. Only the bytes written since the last drawn frame are uploaded.
/// It may be resized or replaced at any time: the materials that bind it follow by themselves.
class StorageBuffer {
public:
    /// A half-open range of bytes.
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    /// A buffer of zeros.
    explicit StorageBuffer(std::size_t byte_size) : bytes_(byte_size), unsent_{0, byte_size} {}

    ByteView bytes() const { return bytes_; }

    /// Keeps the contents that fit; new bytes are zero.
    void resize(std::size_t byte_size) {
        bytes_.resize(byte_size);
        unsent_ = {0, byte_size};
    }

    /// Overwrites bytes from `offset` on, which must lie inside the buffer.
    void write(std::size_t offset, ByteView data) {
        if (data.empty()) return;
        const std::size_t end = offset + data.size();
        ensure(end <= bytes_.size(), "write beyond the end of a storage buffer");
        std::memcpy(bytes_.data() + offset, data.data(), data.size());
        const bool first = unsent_.begin == unsent_.end;
        unsent_ = first ? Range{offset, end} : Range{std::min(unsent_.begin, offset), std::max(unsent_.end, end)};
    }

    /// For the renderer: the one range that covers all writes since the last call.
    Range take_unsent() const { return std::exchange(unsent_, {}); }

private:
    Bytes bytes_;
    /// The renderer's bookkeeping, and no part of the asset's value.
    mutable Range unsent_;
};

} // namespace veldra
