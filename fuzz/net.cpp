#include "target.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-net/url.hpp"

#include <algorithm>
#include <cstdlib>
#include <fmt/format.h>

namespace {

using namespace veldra;

fuzz::Seeds url_seeds() {
    return {to_bytes("https://Play.Example.org"), to_bytes("ws://example.org:8080/ws?key=a#part"),
            to_bytes("wss://[::1]:4711/x"), to_bytes("http://example.org?q")};
}

/// An address comes from a server's answer or from the settings. What it names must be one plain host with a port,
/// and written out again for a request, it must name the same host, port and target.
void read_url(fuzz::Input bytes) {
    const auto url = net::Url::parse(text_of(bytes));
    if (!url) return;
    const net::Endpoint& endpoint = url->endpoint;
    const bool plain = !endpoint.host.empty() && endpoint.port != 0 && !endpoint.host.contains('@') &&
                       std::ranges::none_of(endpoint.host, [](unsigned char c) { return c <= ' ' || c == '/'; });
    if (!plain || !url->target.starts_with('/')) std::abort();
    const auto again = net::Url::parse(fmt::format("{}://{}:{}{}", url->secure ? "https" : "http",
                                                   net::host_in_address(endpoint), endpoint.port, url->target));
    if (!again || again->secure != url->secure || again->endpoint.host != endpoint.host ||
        again->endpoint.port != endpoint.port || again->target != url->target)
        std::abort();
}

const fuzz::Target url{"url", read_url, url_seeds};

} // namespace
