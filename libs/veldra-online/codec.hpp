#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "veldra-online/from_server.hpp"
#include "veldra-online/to_server.hpp"

// One message is one compact JSON object, whose key "t" names its kind. Reading skips what it does not know and is
// strict about all that it does: one bad field fails the whole message. Safe from any thread.

namespace veldra::online {

std::string encode_to_server(ToServer request);
std::expected<FromServer, std::string> decode_from_server(std::string_view frame);

// The server's half.
std::string encode_from_server(const FromServer& message);
std::expected<ToServer, std::string> decode_to_server(std::string_view frame);

} // namespace veldra::online
