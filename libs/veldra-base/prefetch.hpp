#pragma once

#include <cstddef>

namespace veldra {

/// Bytes that the processor fetches at once.
inline constexpr std::size_t cache_line_bytes = 64;

/// Asks the processor to bring `bytes` from `address` on into its cache. A walk over objects that lie apart in memory
/// gives the next ones this a few steps ahead, so that their reads do not each wait for memory in turn.
inline void prefetch_into_cache(const void* address, std::size_t bytes = cache_line_bytes) {
    for (std::size_t at = 0; at < bytes; at += cache_line_bytes)
        __builtin_prefetch(static_cast<const char*>(address) + at);
}

} // namespace veldra
