/*
 * Carries an operating system error through `std::expected`, with helpers that wrap a code as the
 * failed result.
 */
#pragma once

#include <expected>
#include <string>
#include <system_error>

namespace veldra {

/// A failure that the operating system reported.
struct IoError {
    std::error_code code;

    // Compares with a portable condition, so a system code of the same meaning matches too.
    [[nodiscard]] bool not_found() const { return code == std::errc::no_such_file_or_directory; }

    /// "No such file or directory (os error 2)"
    [[nodiscard]] std::string message() const {
        // This code stands for text that failed to decode, so it gets its own wording without a
        // number.
        if (code == std::errc::illegal_byte_sequence) return "stream did not contain valid UTF-8";
        return code.message() + " (os error " + std::to_string(code.value()) + ")";
    }

    bool operator==(const IoError&) const = default;
};

template <class T = void>
using IoResult = std::expected<T, IoError>;

inline std::unexpected<IoError> io_failure(std::error_code code) {
    return std::unexpected(IoError{code});
}

inline std::unexpected<IoError> io_failure(std::errc code) {
    return io_failure(std::make_error_code(code));
}

} // namespace veldra
