#pragma once

#include "veldra-casc/error.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veldra::casc {

/// A content key (the MD5 of a file's decoded bytes) or an encoded key (the name of its stored form).
using Key = std::array<std::uint8_t, 16>;

/// Reads a key as configuration files write it: hexadecimal, of which the first 16 bytes count.
CascResult<Key> parse_key(std::string_view text);

/// Says why `from_hex` refuses `digits`.
std::string describe_hex_fault(std::string_view digits);

} // namespace veldra::casc
