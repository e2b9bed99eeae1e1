/*
 * Puts threads to sleep on a memory address and wakes one or all of them. A wait has no time limit
 * and begins only while the bytes there still equal `expected`.
 */
#include "veldra-base/os/waiting.hpp"

#include "veldra-base/os/windows/win32.hpp"

#include <synchapi.h>

namespace veldra::os::native {

void wait_on_address(const volatile void* address, const void* expected, std::size_t size) {
    // It may return early; the caller looks again.
    WaitOnAddress(const_cast<volatile void*>(address), const_cast<void*>(expected), size, INFINITE);
}

void wake_one_on_address(const volatile void* address) {
    WakeByAddressSingle(const_cast<void*>(address));
}

void wake_all_on_address(const volatile void* address) {
    WakeByAddressAll(const_cast<void*>(address));
}

} // namespace veldra::os::native
