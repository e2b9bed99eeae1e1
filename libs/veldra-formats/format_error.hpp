#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace veldra::formats {

/// Why a file could not be read. A plain value that holds no reference into the input; every
/// `string_view` in it must be a literal.
struct FormatError {
    struct BadMagic {
        std::string found;
        std::string_view expected;
        bool operator==(const BadMagic&) const = default;
    };
    struct UnsupportedVersion {
        std::uint32_t version = 0;
        std::string_view supported;
        bool operator==(const UnsupportedVersion&) const = default;
    };
    struct Truncated {
        /// The structure that was being read.
        std::string_view what;
        bool operator==(const Truncated&) const = default;
    };
    struct Other {
        std::string message;
        bool operator==(const Other&) const = default;
    };

    /// Name of the file format, such as "M2" or "DB2".
    std::string_view format;
    std::variant<BadMagic, UnsupportedVersion, Truncated, Other> kind;

    /// `input` is the data whose first bytes should have been `expected`.
    static FormatError bad_magic(std::string_view format, std::span<const std::uint8_t> input,
                                 std::string_view expected);
    static FormatError unsupported_version(std::string_view format, std::uint32_t version, std::string_view supported);
    static FormatError truncated(std::string_view format, std::string_view what);
    static FormatError other(std::string_view format, std::string message);

    /// One English line for the log.
    [[nodiscard]] std::string text() const;

    bool operator==(const FormatError&) const = default;
};

/// Lets fmt print the error.
inline std::string format_as(const FormatError& error) {
    return error.text();
}

/// What every reader returns: a whole record, or the first failure.
template <typename T>
using Parsed = std::expected<T, FormatError>;

/// The first four bytes of `input` as text, with "." for a space and for anything unprintable.
std::string printable_magic(std::span<const std::uint8_t> input);

} // namespace veldra::formats
