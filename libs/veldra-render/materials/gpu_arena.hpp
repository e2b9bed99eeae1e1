#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/render/storage_buffer.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace veldra::render {

/// The part of `GpuArena` that does not depend on the element type.
class ArenaBlocks {
public:
    /// A half-open range of elements.
    using Range = DirtyRanges::Range;

    /// Keeps the block for a later one of exactly this size. Blocks are neither split nor merged: their owners use
    /// few sizes.
    void free_block(std::uint32_t start, std::uint32_t size);

    /// What materials bind. It stays the same when the arena grows.
    const Handle<StorageBuffer>& buffer() const { return buffer_; }
    /// Elements that the buffer holds.
    std::size_t capacity() const { return capacity_; }
    /// The one range that covers all changes since the last upload; only the changed parts of it are uploaded.
    std::optional<Range> dirty() const { return dirty_.covering(); }

protected:
    ArenaBlocks(Assets<StorageBuffer>& buffers, std::string_view label, std::size_t capacity, std::size_t element_size);

    void mark_dirty(std::size_t begin, std::size_t end);
    /// The block of this size that was freed last.
    std::optional<std::uint32_t> take_free_block(std::uint32_t size);
    void upload_bytes(Assets<StorageBuffer>& buffers, ByteView elements);

private:
    std::string_view label_;
    std::size_t capacity_;
    std::size_t element_size_;
    Handle<StorageBuffer> buffer_;
    HashMap<std::uint32_t, std::vector<std::uint32_t>> free_;
    DirtyRanges dirty_;
};

/// Resource: one storage buffer that many entities share, each owning a block of elements. A mesh finds its block
/// through its `MeshTag`. What is written before `Last` is drawn in the same frame.
template <PlainData Element>
class GpuArena : public ArenaBlocks {
public:
    /// `label` names the arena in the log, and must outlive it.
    GpuArena(Assets<StorageBuffer>& buffers, std::string_view label, std::size_t initial_capacity)
        : ArenaBlocks(buffers, label, initial_capacity, sizeof(Element)) {}

    /// The start of `size` default elements.
    std::uint32_t alloc_block(std::uint32_t size) {
        if (const auto reused = take_free_block(size)) {
            std::ranges::fill(edit(*reused, size), Element{});
            return *reused;
        }
        const std::size_t start = items_.size();
        items_.resize(start + size);
        mark_dirty(start, items_.size());
        return static_cast<std::uint32_t>(start);
    }

    std::span<const Element> items() const { return items_; }

    /// As many of these elements as exist, marked for upload. Valid until the next allocation.
    std::span<Element> edit(std::size_t start, std::size_t count) {
        const std::size_t end = std::min(start + count, items_.size());
        const std::size_t begin = std::min(start, end);
        mark_dirty(begin, end);
        return std::span(items_).subspan(begin, end - begin);
    }

    /// Doubles the buffer until all elements fit, and copies the changed ones into it.
    void upload(Assets<StorageBuffer>& buffers) { upload_bytes(buffers, raw_bytes(items())); }

private:
    std::vector<Element> items_;
};

} // namespace veldra::render
