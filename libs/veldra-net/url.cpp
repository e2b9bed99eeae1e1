/*
 * Takes addresses apart and reads the environment variables that change where connections go and
 * which certificates count. `Url::parse` and `redirection_of` share `parse_endpoint`, so hosts in
 * addresses and in rules obey the same syntax. The variables are read at each call, so a change
 * takes effect with the next one.
 */
#include "veldra-net/url.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

namespace veldra::net {
namespace {

/// Reads "host", "host:port" or "[v6]:port".
std::optional<Endpoint> parse_endpoint(std::string_view text, std::uint16_t default_port) {
    // Becomes empty when the given port is no 16-bit number, so that a bad port refuses the
    // address instead of falling back to the default.
    std::optional<std::uint16_t> port = default_port;
    // "[::1]" ends in a bracket and keeps its colons, while "[::1]:4711" is split at the last one
    // into "[::1]" and "4711".
    if (const auto parts = rsplit_once(text, ':'); parts && !text.ends_with(']')) {
        text = parts->first;
        port = parse_number<std::uint16_t>(parts->second);
    }
    text = trim(text, "[]");
    if (text.empty() || text.contains('@') || !port || *port == 0) return std::nullopt;
    return Endpoint{ascii_lower(text), *port};
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    const auto parts = split_once(text, "://");
    if (!parts || std::ranges::any_of(text, [](unsigned char c) { return c <= ' '; })) return std::nullopt;
    const std::string scheme = ascii_lower(parts->first);
    const bool secure = scheme == "https" || scheme == "wss";
    if (!secure && scheme != "http" && scheme != "ws") return std::nullopt;

    const std::string_view rest = parts->second.substr(0, parts->second.find('#'));
    // The host ends at the first "/" or "?": "example.org?q" leaves "?q" as the target, which gets
    // a "/" in front below.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?"));
    auto endpoint = parse_endpoint(authority, secure ? 443 : 80);
    if (!endpoint) return std::nullopt;
    const std::string_view target = rest.substr(authority.size());
    return Url{secure, std::move(*endpoint), fmt::format("{}{}", target.starts_with('/') ? "" : "/", target)};
}

std::optional<Endpoint> redirection_of(std::uint16_t port) {
    const std::string rules = env_text("VELDRA_CONNECT_TO").value_or("");
    for (const std::string_view rule : split_white_space(rules)) {
        const auto sides = split_once(rule, '=');
        // The first rule for the port decides, even if its right side cannot be read. A right side
        // without a port keeps the one asked for.
        if (sides && parse_number<std::uint16_t>(sides->first) == port) return parse_endpoint(sides->second, port);
    }
    return std::nullopt;
}

std::string host_in_address(const Endpoint& endpoint) {
    return endpoint.host.contains(':') ? fmt::format("[{}]", endpoint.host) : endpoint.host;
}

bool is_unreachable_by_name(const Endpoint& endpoint) {
    // The dot that may end a full name is ignored, so "halvoria.invalid." counts too.
    return trim_end(endpoint.host, ".").ends_with(".invalid") && !redirection_of(endpoint.port);
}

std::optional<std::string> trusted_certificates_file() {
    auto file = env_text("SSL_CERT_FILE");
    return file && !file->empty() ? file : std::nullopt;
}

std::string percent_encode(std::string_view text) {
    std::string encoded;
    for (const unsigned char c : text) {
        if (is_ascii_alphanumeric(c) || std::string_view("-._~").contains(static_cast<char>(c))) {
            encoded += static_cast<char>(c);
        } else {
            // Works on bytes, so a character of several bytes becomes several escapes.
            encoded += fmt::format("%{:02X}", c);
        }
    }
    return encoded;
}

} // namespace veldra::net
