#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-engine/render/dirty_ranges.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace veldra {

/// Bytes this close between two writes are sent with them, in one copy.
inline constexpr std::size_t storage_write_gap = 256;

/// Memory that comes zeroed, for bytes made without a value: a large array of zeros then holds physical memory only
/// for the pages that are written, since the system's fresh pages are zeros already.
template <class T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <class U>
    explicit ZeroedAllocator(const ZeroedAllocator<U>& /*other*/) {}

    T* allocate(std::size_t count) {
        void* memory = std::calloc(count, sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t /*count*/) { std::free(memory); }

    /// Left as allocated. What a vector reuses of its capacity is cleared apart.
    template <class U>
    void construct(U* /*at*/) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        std::construct_at(at, std::forward<Args>(args)...);
    }

    bool operator==(const ZeroedAllocator&) const = default;
};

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
        const std::size_t kept = std::min(bytes_.size(), byte_size);
        const bool reuses = byte_size <= bytes_.capacity();
        bytes_.resize(byte_size);
        // Fresh memory is zeros already; what the buffer held before beyond the kept bytes is not.
        if (reuses) os::clear_pages(bytes_.data() + kept, byte_size - kept);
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
    std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> bytes_;
    /// The renderer's bookkeeping, and no part of the asset's value.
    mutable DirtyRanges unsent_{storage_write_gap};
};

} // namespace veldra
