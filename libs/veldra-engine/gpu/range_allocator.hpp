#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace veldra::gpu {

/// Hands out parts of the range [0, capacity): the smallest gap that fits, with freed neighbours joined again.
class RangeAllocator {
public:
    explicit RangeAllocator(std::uint64_t capacity);

    /// The start of `size` (at least 1) free units, a multiple of `alignment`, which need not be a power of two.
    std::optional<std::uint64_t> allocate(std::uint64_t size, std::uint64_t alignment);
    /// Returns the free gap that holds the range now, joined with its free neighbours: its start and size.
    std::pair<std::uint64_t, std::uint64_t> free(std::uint64_t start, std::uint64_t size);

    std::uint64_t capacity() const { return capacity_; }
    std::uint64_t used() const { return used_; }

private:
    void add_gap(std::uint64_t start, std::uint64_t size);
    void remove_gap(std::uint64_t start, std::uint64_t size);

    std::uint64_t capacity_;
    std::uint64_t used_ = 0;
    /// The same gaps twice: start to size, and (size, start).
    std::map<std::uint64_t, std::uint64_t> by_start_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> by_size_;
};

} // namespace veldra::gpu
