/*
 * Reports no separate root store, gives an empty list, and refuses to add or remove a root with
 * operation_not_supported.
 */
#include "veldra-base/os/certificates.hpp"

namespace veldra::os {

bool has_own_root_store() {
    return false;
}

std::vector<Bytes> system_root_certificates() {
    return {};
}

IoResult<> add_user_root_certificate(ByteView) {
    return io_failure(std::errc::operation_not_supported);
}

IoResult<> remove_user_root_certificate(ByteView) {
    return io_failure(std::errc::operation_not_supported);
}

} // namespace veldra::os
