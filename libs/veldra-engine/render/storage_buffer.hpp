#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-engine/render/dirty_ranges.hpp"

#include <cstddef>
#include <cstring>
#include <utility>

namespace veldra {

/// Bytes this close between two writes are sent with them, in one copy.
inline constexpr std::size_t storage_write_gap = 256;

/// An array on the GPU that shaders read, as an asset. Only the bytes written since the last drawn frame are uploaded.
/// It may be resized or replaced at any time: the materials that bind it follow by themselves.
class StorageBuffer {
public:
    using Range = DirtyRanges::Range;

    /// A buffer of zeros.
    explicit StorageBuffer(std::size_t byte_size) : bytes_(byte_size) { unsent_.add(0, byte_size); }

    ByteView bytes() const { return bytes_; }

    /// Keeps the contents that fit; new bytes are zero.
    void resize(std::size_t byte_size) {
        bytes_.resize(byte_size);
        unsent_.clear();
        unsent_.add(0, byte_size);
    }

    /// Overwrites bytes from `offset` on, which must lie inside the buffer.
    void write(std::size_t offset, ByteView data) {
        if (data.empty()) return;
        const std::size_t end = offset + data.size();
        ensure(end <= bytes_.size(), "write beyond the end of a storage buffer");
        std::memcpy(bytes_.data() + offset, data.data(), data.size());
        unsent_.add(offset, end);
    }

    /// For the renderer: the ranges that cover all writes since the last call.
    DirtyRanges take_unsent() const { return std::exchange(unsent_, DirtyRanges(storage_write_gap)); }

private:
    Bytes bytes_;
    /// The renderer's bookkeeping, and no part of the asset's value.
    mutable DirtyRanges unsent_{storage_write_gap};
};

} // namespace veldra
