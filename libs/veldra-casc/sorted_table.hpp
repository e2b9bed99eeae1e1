#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

// The storage's tables hold millions of rows and never change, so they are sorted arrays: half the memory of a hash
// map, and next to no work to build, since a build writes most of them in order already.
namespace veldra::casc {

/// Rows with equal keys keep their order.
template <class Row, class KeyOf>
void sort_rows(std::vector<Row>& rows, KeyOf key_of) {
    if (!std::ranges::is_sorted(rows, {}, key_of)) std::ranges::stable_sort(rows, {}, key_of);
}

/// Sorts, and of rows with equal keys keeps the last.
template <class Row, class KeyOf>
void sort_keeping_last(std::vector<Row>& rows, KeyOf key_of) {
    sort_rows(rows, key_of);
    const auto same_key = [&](const Row& a, const Row& b) { return std::invoke(key_of, a) == std::invoke(key_of, b); };
    rows.erase(rows.begin(), std::unique(rows.rbegin(), rows.rend(), same_key).base());
}

template <class Row, class KeyOf>
std::size_t count_distinct_keys(const std::vector<Row>& sorted_rows, KeyOf key_of) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < sorted_rows.size(); ++i) {
        if (i == 0 || std::invoke(key_of, sorted_rows[i - 1]) != std::invoke(key_of, sorted_rows[i])) ++count;
    }
    return count;
}

} // namespace veldra::casc
