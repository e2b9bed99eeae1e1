#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace veldra {

/// The parts of an array that changed: half-open ranges, rising and apart. A change that meets a range, or comes
/// within `joining_gap` of it, joins it, since one copy of both and what lies between costs less than two copies.
class DirtyRanges {
public:
    struct Range {
        std::size_t begin = 0;
        std::size_t end = 0;

        bool operator==(const Range&) const = default;
    };

    explicit DirtyRanges(std::size_t joining_gap) : joining_gap_(joining_gap) {}

    void add(std::size_t begin, std::size_t end) {
        if (begin >= end) return;
        // The first range that ends near `begin` or after it, and the first one that starts beyond the reach of `end`.
        const auto first =
            std::ranges::lower_bound(ranges_, begin, {}, [&](const Range& range) { return range.end + joining_gap_; });
        auto last = first;
        while (last != ranges_.end() && last->begin <= end + joining_gap_)
            ++last;
        if (first == last) {
            ranges_.insert(first, {begin, end});
            return;
        }
        first->begin = std::min(first->begin, begin);
        first->end = std::max(std::prev(last)->end, end);
        ranges_.erase(first + 1, last);
    }

    std::span<const Range> ranges() const { return ranges_; }
    bool empty() const { return ranges_.empty(); }
    /// The one range that covers all.
    std::optional<Range> covering() const {
        if (ranges_.empty()) return std::nullopt;
        return Range{ranges_.front().begin, ranges_.back().end};
    }
    void clear() { ranges_.clear(); }

private:
    std::size_t joining_gap_;
    std::vector<Range> ranges_;
};

} // namespace veldra
