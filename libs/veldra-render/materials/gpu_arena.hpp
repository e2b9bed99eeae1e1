#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace veldra {
class StorageBuffer;
}

namespace veldra::render {

/// Resource: one storage buffer in which many entities each own a block of elements, and its copy in memory.
template <class Element>
struct GpuArena {
    /// Half-open, in elements.
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;

        bool operator==(const Range&) const = default;
    };

    /// The start of `size` default elements: the block of that size that was freed last, or else new ones.
    std::uint32_t alloc_block(std::uint32_t size) {
        auto start = static_cast<std::uint32_t>(items.size());
        if (auto* starts = find_value(free, size); starts && !starts->empty()) {
            start = starts->back();
            starts->pop_back();
        } else {
            items.resize(items.size() + size);
        }
        std::ranges::fill(edit(start, size), Element{});
        return start;
    }

    void free_block(std::uint32_t start, std::uint32_t size) {
        if (size > 0) free[size].push_back(start);
    }

    /// Those of these elements that exist, marked for upload.
    std::span<Element> edit(std::size_t start, std::size_t count) {
        const std::size_t end = std::min(start + count, items.size());
        if (start >= end) return {};
        mark_dirty(start, end);
        return std::span(items).subspan(start, end - start);
    }

    void mark_dirty(std::size_t begin, std::size_t end) {
        dirty = dirty ? Range{std::min(dirty->begin, begin), std::max(dirty->end, end)} : Range{begin, end};
    }

    /// What materials bind.
    Handle<StorageBuffer> buffer{};
    /// Only ever grows.
    std::vector<Element> items{};
    /// Covers all that changed since the last upload.
    std::optional<Range> dirty{};
    /// By size, the starts of the free blocks.
    HashMap<std::uint32_t, std::vector<std::uint32_t>> free{};
};

} // namespace veldra::render
