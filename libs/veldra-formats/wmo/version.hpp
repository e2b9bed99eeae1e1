#pragma once

#include "veldra-base/try.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/record.hpp"

namespace veldra::formats {

constexpr std::string_view wmo_format_name = "WMO";
constexpr std::uint32_t wmo_version = 17;

/// Root and group files both begin with a version chunk, and only one version is known.
inline Parsed<void> expect_wmo_version(ByteView bytes) {
    VELDRA_CHECK(expect_version_chunk(bytes, wmo_format_name));
    const std::uint32_t version = Record(bytes).u32(8);
    if (version == wmo_version) return {};
    return std::unexpected(FormatError::unsupported_version(wmo_format_name, version, "17"));
}

} // namespace veldra::formats
