#pragma once

#include <cstddef>
#include <cstdint>

namespace veldra::os {

/// From now on, what the calling thread frees through `delete` is kept for its own next `new` of that size, or freed
/// by a thread of its own that also makes blocks ahead in the sizes it ran out of, so that it seldom waits for a lock
/// of the shared heaps. For the main thread, once, before other threads start. False where the sanitizers keep the
/// heap, or another thread keeps.
bool keep_main_thread_frees();

/// The keeping thread's requests through `new` that neither its kept blocks nor those made ahead for it could serve,
/// each of which took a lock of a shared heap. Read on that thread.
std::uint64_t main_thread_shared_heap_requests();

/// Blocks that the keeping thread's freeing thread has made ahead for its requests of `size` bytes and that no request
/// has taken yet. Read on that thread; zero on any other.
std::size_t main_thread_blocks_made_ahead(std::size_t size);

/// Frees what the calling thread keeps and what was made ahead for it, if it keeps anything.
void give_back_kept_blocks();

} // namespace veldra::os
