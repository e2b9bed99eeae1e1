#pragma once

#include <chrono>
#include <cstddef>
#include <thread>

namespace veldra::casc {

/// How many requests `arrived` counts a moment after the first `count` of them came. Downloads that a limit holds
/// back stay away for that moment, because those let through are made to stall far longer.
template <class Count>
std::size_t arrived_soon_after(std::size_t count, Count arrived) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (arrived() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(300ms);
    return arrived();
}

} // namespace veldra::casc
