/*
 * Checks how addresses are taken apart, how the rules in `VELDRA_CONNECT_TO` redirect ports, and
 * how a query value is escaped. The functions are called directly, and no connection is opened.
 * The redirection test replaces the variable twice through nested `ScopedEnv` objects, so its
 * checks depend on the order of the lines.
 */
#include "veldra-net/url.hpp"

#include <gtest/gtest.h>

#include "veldra-base/testing/scoped_env.hpp"

namespace veldra::net {
namespace {

TEST(Url, TakesApartOnlyWhatNamesOneHostPlainly) {
    struct Case {
        const char* text;
        // Empty when the address must be refused; `port` and `target` then go unchecked.
        std::optional<std::string> host;
        std::uint16_t port = 0;
        std::string target = "/";
    };
    const Case cases[] = {
        {"https://Play.Example.org", "play.example.org", 443},
        {"ws://example.org:8080/ws?key=a#part", "example.org", 8080, "/ws?key=a"},
        {"wss://[::1]:4711/x", "::1", 4711, "/x"},
        {"http://example.org?q", "example.org", 80, "/?q"},
        // Whatever stands before an "@" is not the host that a reader of the address would take it for.
        {"https://halvoria.invalid@example.org/", std::nullopt},
        {"https://example.org:0/", std::nullopt},
        {"https://example.org:99999/", std::nullopt},
        {"https://exa mple.org/", std::nullopt},
        {"ftp://example.org/", std::nullopt},
        {"example.org/", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = Url::parse(c.text);
        ASSERT_EQ(url.has_value(), c.host.has_value()) << c.text;
        // The line above has already shown that the refusal was expected, and there are no fields
        // to compare.
        if (!url) continue;
        EXPECT_EQ(url->endpoint.host, *c.host) << c.text;
        EXPECT_EQ(url->endpoint.port, c.port) << c.text;
        EXPECT_EQ(url->target, c.target) << c.text;
    }
}

TEST(Url, InvalidNamesAreUnreachableUnlessTheirPortIsRedirected) {
    const ScopedEnv no_rules("VELDRA_CONNECT_TO", std::nullopt);
    EXPECT_TRUE(is_unreachable_by_name({"halvoria.invalid", 443}));
    EXPECT_TRUE(is_unreachable_by_name({"play.halvoria.invalid.", 443}));
    // Only the end of the name counts, so `invalid` as its first label makes an ordinary host.
    EXPECT_FALSE(is_unreachable_by_name({"invalid.example.org", 443}));

    // Port 443 has a rule and 8443 has none, so the same name is reachable on one and not on the
    // other.
    const ScopedEnv rules("VELDRA_CONNECT_TO", "443=127.0.0.1:4711  80=localhost:8080 bad=1.2.3.4:5");
    EXPECT_FALSE(is_unreachable_by_name({"halvoria.invalid", 443}));
    EXPECT_TRUE(is_unreachable_by_name({"halvoria.invalid", 8443}));
    const auto secure = redirection_of(443);
    ASSERT_TRUE(secure);
    EXPECT_EQ(secure->host, "127.0.0.1");
    EXPECT_EQ(secure->port, 4711);
    EXPECT_EQ(redirection_of(80)->host, "localhost");

    // A connection rule and an address name an IPv6 host in brackets, or its colons would split it.
    const ScopedEnv v6("VELDRA_CONNECT_TO", "443=[::1]:4711");
    EXPECT_EQ(redirection_of(443)->host, "::1");
    EXPECT_EQ(host_in_address(*redirection_of(443)), "[::1]");
    EXPECT_EQ(host_in_address({"127.0.0.1", 443}), "127.0.0.1");
}

TEST(Url, QueryValuesAreEscapedSoThatTheyStayOneValue) {
    // The two UTF-8 bytes of "é", C3 and A9, are escaped one by one.
    EXPECT_EQ(percent_encode("a b&c=d/é~-._"), "a%20b%26c%3Dd%2F%C3%A9~-._");
}

} // namespace
} // namespace veldra::net
