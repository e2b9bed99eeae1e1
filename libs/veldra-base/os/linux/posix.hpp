#pragma once

#include <cerrno>

#include "veldra-base/io_error.hpp"

namespace veldra::os {

inline std::unexpected<IoError> posix_failure(int number = errno) {
    return io_failure(std::error_code(number, std::system_category()));
}

/// Repeats a system call that a signal interrupted.
template <class Call>
auto uninterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

} // namespace veldra::os
