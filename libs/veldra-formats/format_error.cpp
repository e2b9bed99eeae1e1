/*
 * Builds the errors that the format readers return and turns them into a line of text. Each
 * factory stores one alternative of the variant, and `text` picks the matching `describe` overload
 * and puts the format's name in front.
 */
#include "veldra-formats/format_error.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace veldra::formats {
namespace {

constexpr std::size_t magic_size = 4;

std::string describe(const FormatError::BadMagic& error) {
    return fmt::format("bad magic {:?}, expected {:?}", error.found, error.expected);
}

std::string describe(const FormatError::UnsupportedVersion& error) {
    return fmt::format("unsupported version {} (supported: {})", error.version, error.supported);
}

std::string describe(const FormatError::Truncated& error) {
    return fmt::format("truncated while reading {}", error.what);
}

std::string describe(const FormatError::Other& error) {
    return error.message;
}

} // namespace

FormatError FormatError::bad_magic(std::string_view format, std::span<const std::uint8_t> input,
                                   std::string_view expected) {
    // `printable_magic` copies the bytes into a string, so the error can outlive the input.
    return {format, BadMagic{printable_magic(input), expected}};
}

FormatError FormatError::unsupported_version(std::string_view format, std::uint32_t version,
                                             std::string_view supported) {
    return {format, UnsupportedVersion{version, supported}};
}

FormatError FormatError::truncated(std::string_view format, std::string_view what) {
    return {format, Truncated{what}};
}

FormatError FormatError::other(std::string_view format, std::string message) {
    return {format, Other{std::move(message)}};
}

std::string FormatError::text() const {
    // Each alternative needs its own `describe`, or this does not compile. A truncated header in
    // "DB2" reads "DB2: truncated while reading header".
    return fmt::format("{}: {}", format, std::visit([](const auto& error) { return describe(error); }, kind));
}

std::string printable_magic(std::span<const std::uint8_t> input) {
    std::string text;
    // `first` must not ask for more than there is, so a short input gives a shorter text and an
    // empty one gives none.
    for (const std::uint8_t byte : input.first(std::min(input.size(), magic_size))) {
        // The bytes 57 44 43 00 become "WDC.".
        text += byte > ' ' && byte <= '~' ? static_cast<char>(byte) : '.';
    }
    return text;
}

} // namespace veldra::formats
