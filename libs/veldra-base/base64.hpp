#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "veldra-base/bytes.hpp"

namespace veldra {

enum class Base64 {
    /// "+" and "/", padded with "=".
    Standard,
    /// "-" and "_", without padding.
    UrlSafe,
};

std::string to_base64(ByteView bytes, Base64 form = Base64::Standard);

/// Takes only what `to_base64` can give: no blanks, no wrong padding, no stray bits in the last digit.
std::optional<Bytes> from_base64(std::string_view text, Base64 form = Base64::Standard);

} // namespace veldra
