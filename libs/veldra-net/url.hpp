#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldra::net {

struct Endpoint {
    std::string host;
    std::uint16_t port = 0;
};

/// An http, https, ws or wss address, taken apart.
struct Url {
    bool secure = false;
    Endpoint endpoint;
    /// Path and query; at least "/".
    std::string target;

    static std::optional<Url> parse(std::string_view text);
};

/// Where connections to `port` go instead, as `VELDRA_CONNECT_TO="443=127.0.0.1:4711 80=..."` asks. The host name
/// that is sent, and that the certificate must carry, stays the original one.
std::optional<Endpoint> redirection_of(std::uint16_t port);

/// The host as it stands in an address or a connection rule: an IPv6 address in brackets.
std::string host_in_address(const Endpoint& endpoint);

/// Whether `endpoint` lies under ".invalid" and is not redirected: such a name fails without a look-up.
bool is_unreachable_by_name(const Endpoint& endpoint);

/// The file of trusted certificates that `SSL_CERT_FILE` puts in place of the system's.
std::optional<std::string> trusted_certificates_file();

/// Escapes everything but letters, digits and "-._~", for a value in a query.
std::string percent_encode(std::string_view text);

} // namespace veldra::net
