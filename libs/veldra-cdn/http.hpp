#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-net/http.hpp"

#include <expected>
#include <optional>
#include <string>

namespace veldra::cdn {

/// One blocking GET, tried up to five times while the fault may pass. At most four run in the whole
/// process; further callers wait. An error text begins with the URL.
std::expected<Bytes, std::string> http_get(const std::string& url, std::optional<net::ByteRange> range = std::nullopt);

/// `http_get` of a body that must be UTF-8.
std::expected<std::string, std::string> http_get_text(const std::string& url);

} // namespace veldra::cdn
