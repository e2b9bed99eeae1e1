/*
 * Both steps act on the calling thread, so call this from within it.
 */
#include "veldra-base/thread.hpp"

#include "veldra-base/os/crash_signals.hpp"
#include "veldra-base/os/process.hpp"

namespace veldra {

void begin_thread(std::string_view name) {
    os::set_thread_name(name);
    os::reserve_crash_stack();
}

} // namespace veldra
