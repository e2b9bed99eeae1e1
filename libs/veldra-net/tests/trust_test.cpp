#include <gtest/gtest.h>

#include "standin/testing/tls_host.hpp"
#include "veldra-base/os/certificates.hpp"
#include "veldra-net/http.hpp"
#include "veldra-net/websocket.hpp"

namespace veldra::net {
namespace {

using namespace std::chrono_literals;

/// Whether both kinds of connection get through to the host's server.
std::pair<bool, bool> reaches() {
    WebSocket socket;
    const bool socket_opened = socket.connect("wss://play.invalid/ws", 60s).has_value();
    const auto fetched = http_request({.url = "https://web.invalid/page"});
    return {socket_opened, fetched && text_of(fetched->body) == "page"};
}

/// Without a file of its own, a client believes the system's store of roots, and nothing else.
TEST(Trust, WithoutACertificateFileTheSystemsRootsDecide) {
    const standin::testing::TlsHost host(
        {.request = [](auto&) { return standin::WebReply{.body = "page"}; }, .opened = [](auto&, auto&) {}});
    EXPECT_EQ(reaches(), std::pair(true, true));

    const ScopedEnv system_store("SSL_CERT_FILE", std::nullopt);
    EXPECT_EQ(reaches(), std::pair(false, false));
    const Bytes root = host.authority.certificate_der();
    if (const auto added = os::add_user_root_certificate(root);
        !added && added.error().code == std::errc::operation_not_supported) {
        GTEST_SKIP() << "this system's roots are files of the TLS library, which a test cannot add to";
    } else {
        ASSERT_TRUE(added) << added.error().message();
    }
    EXPECT_EQ(reaches(), std::pair(true, true));

    ASSERT_TRUE(os::remove_user_root_certificate(root));
    EXPECT_EQ(reaches(), std::pair(false, false));
}

/// Every run of the stand-in makes a new authority of the same name, and a player's store may keep the roots of the
/// earlier ones: whichever comes first, the client must pick the root that signed the server's certificate.
TEST(Trust, RootsOfTheSameNameDoNotHideTheOneThatSigned) {
    const standin::testing::TlsHost host(
        {.request = [](auto&) { return standin::WebReply{.body = "page"}; }, .opened = [](auto&, auto&) {}});
    std::string earlier;
    for (int run = 0; run < 4; ++run)
        earlier += standin::Authority().certificate_pem();
    const std::string current = host.authority.certificate_pem();
    for (const auto& [name, roots] :
         {std::pair("earlier first", earlier + current), {"current first", current + earlier}}) {
        SCOPED_TRACE(name);
        const ScopedEnv trust("SSL_CERT_FILE", path_text(host.folder.write("roots.pem", roots)));
        EXPECT_EQ(reaches(), std::pair(true, true));
    }
}

} // namespace
} // namespace veldra::net
