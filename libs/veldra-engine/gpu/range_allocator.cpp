#include "veldra-engine/gpu/range_allocator.hpp"

namespace veldra::gpu {

RangeAllocator::RangeAllocator(std::uint64_t capacity) : capacity_(capacity) {
    add_gap(0, capacity);
}

std::optional<std::uint64_t> RangeAllocator::allocate(std::uint64_t size, std::uint64_t alignment) {
    for (auto gap = by_size_.lower_bound({size, 0}); gap != by_size_.end(); ++gap) {
        const auto [gap_size, gap_start] = *gap;
        const std::uint64_t padding = (alignment - gap_start % alignment) % alignment;
        if (padding + size > gap_size) continue;
        remove_gap(gap_start, gap_size);
        add_gap(gap_start, padding);
        add_gap(gap_start + padding + size, gap_size - padding - size);
        used_ += size;
        return gap_start + padding;
    }
    return std::nullopt;
}

std::pair<std::uint64_t, std::uint64_t> RangeAllocator::free(std::uint64_t start, std::uint64_t size) {
    used_ -= size;
    if (const auto after = by_start_.find(start + size); after != by_start_.end()) {
        size += after->second;
        remove_gap(after->first, after->second);
    }
    if (const auto after = by_start_.lower_bound(start); after != by_start_.begin()) {
        const auto [before_start, before_size] = *std::prev(after);
        if (before_start + before_size == start) {
            remove_gap(before_start, before_size);
            start = before_start;
            size += before_size;
        }
    }
    add_gap(start, size);
    return {start, size};
}

void RangeAllocator::add_gap(std::uint64_t start, std::uint64_t size) {
    if (size == 0) return;
    by_start_.emplace(start, size);
    by_size_.emplace(size, start);
}

void RangeAllocator::remove_gap(std::uint64_t start, std::uint64_t size) {
    by_start_.erase(start);
    by_size_.erase({size, start});
}

} // namespace veldra::gpu
