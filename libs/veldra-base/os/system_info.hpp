#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace veldra::os {

/// The kind of system, for reports: "Windows_NT", "Linux". Says nothing of the user or the machine.
std::string system_name();

/// The most physical memory this process has held, in bytes.
std::uint64_t peak_memory();

/// The physical memory this process holds now, in bytes.
std::uint64_t resident_memory();

/// Seconds of processor time spent so far by all threads of this process together, and by the calling thread.
double process_cpu_seconds();
double thread_cpu_seconds();

/// The processors that this process may run on, at least one: those of its affinity, which a container, `taskset` or
/// a job object may have narrowed below what the machine has.
unsigned usable_processors();

/// Has all threads share a few heaps. Where each thread that allocates gets a heap of its own, as glibc's does up to
/// eight per core, what a burst of loading on the workers frees stays in their heaps, and the process keeps the sum
/// of their peaks. Large blocks are given back to the system when freed; the free top of a heap only once it is
/// large. On Linux the calling thread, which others may keep waiting in those heaps' locks, keeps what it frees for
/// its own next allocations or has another thread free it. Call on the main thread before any other thread starts.
void share_heaps();

/// Gives the pages that the heaps hold free back to the system. The heap keeps what a burst of loading freed, as
/// room for the next; once loading is over that room is only memory held. It walks every heap, so it belongs in a
/// frame that may take a little longer, not in one of many.
void give_back_free_heap();

/// Hands the whole pages within [start, start + size) back to the system, for memory that the process keeps mapped but
/// whose contents are no longer needed: on Linux they read as zeros when next touched, and hold no physical memory
/// until then. Elsewhere it does nothing.
void discard_pages(void* start, std::size_t size);

/// Zeros [start, start + size) of the process's own private memory, its heap or an anonymous mapping. On Linux the
/// whole pages within are handed back to the system instead, as by `discard_pages`, so that zeros that nothing has
/// written since hold no physical memory.
void clear_pages(void* start, std::size_t size);

} // namespace veldra::os
