/*
 * Exercises http_request and http_stream over TLS against a TlsHost whose replies come from
 * site(). A test creates its host first and keeps it until the end, so requests to names under
 * ".invalid" can be answered. Between them the tests cover redirects, ranges, size limits, the
 * kinds of fault, streaming and the refusal of certificates.
 */
#include "veldra-net/http.hpp"

#include <gtest/gtest.h>

#include "standin/testing/tls_host.hpp"

namespace veldra::net {
namespace {

using namespace std::chrono_literals;
using standin::WebReply;
using standin::WebRequest;
using Kind = HttpError::Kind;

// The path picks the behaviour: /loop redirects to itself, /cut breaks off after 4 of 10 bytes,
// and /silent stalls for an hour, far longer than a test should wait. Other paths give a 404 with
// a known body.
WebReply site(const WebRequest& request) {
    if (request.path == "/digits") return WebReply::file(request, bytes_of("0123456789"));
    if (request.path == "/echo") return {.body = request.method + " " + request.host + " " + request.body};
    if (request.path == "/moved") return {.status = 302, .headers = {{"Location", "/digits"}}};
    if (request.path == "/loop") return {.status = 302, .headers = {{"Location", "/loop"}}};
    if (request.path == "/plain") return {.status = 302, .headers = {{"Location", "http://127.0.0.1:9/digits"}}};
    if (request.path == "/astray") return {.status = 302, .headers = {{"Location", "https://b.invalid:8443/digits"}}};
    if (request.path == "/cut") return {.body = "0123456789", .cut_after = 4};
    if (request.path == "/silent") return {.stall = 1h};
    return {.status = 404, .body = "nothing here"};
}

// Folds a fault into the returned text, so a failed comparison shows its reason.
std::string body_of(const HttpRequest& request) {
    const auto response = http_request(request);
    return response ? std::string(text_of(response->body)) : "failed: " + response.error().text;
}

TEST(Http, FetchesThroughARedirectedPortUnderTheRealHostName) {
    const standin::testing::TlsHost host({.request = site});
    EXPECT_EQ(body_of({.url = "https://a.invalid/moved"}), "0123456789");
    EXPECT_EQ(body_of({.url = "https://a.invalid/digits", .range = ByteRange{2, 3}}), "234");
    // The body is exactly 10 bytes long, so this is the largest body the limit lets through; the
    // next test uses 9.
    EXPECT_EQ(body_of({.url = "https://a.invalid/digits", .body_limit = 10}), "0123456789");
    EXPECT_EQ(body_of({.url = "https://a.invalid/echo", .body = to_bytes("hi")}), "POST a.invalid hi");
}

TEST(Http, TellsAFaultBeforeTheBodyFromOneInIt) {
    const standin::testing::TlsHost host({.request = site});
    // Already true when the request starts, so the cancelled case needs no second thread. The
    // request holds its address, so it must outlive the loop.
    const std::atomic<bool> raised = true;
    // The two /silent cases differ only in what ends them: a time limit before any answer is a
    // Request fault, a raised flag is Cancelled. The cases for /cut and the limit of 9 get a good
    // status first, which makes them Body faults.
    const std::pair<HttpRequest, Kind> cases[] = {
        {{.url = "ftp://a.invalid/digits"}, Kind::Request},
        {{.url = "http://a.invalid/digits"}, Kind::Request},
        {{.url = "https://a.invalid/loop", .max_redirects = 3}, Kind::Request},
        {{.url = "https://a.invalid/plain", .https_only = true}, Kind::Request},
        {{.url = "https://a.invalid/silent", .timeout = 200ms}, Kind::Request},
        {{.url = "https://a.invalid/absent"}, Kind::Status},
        {{.url = "https://a.invalid/cut"}, Kind::Body},
        {{.url = "https://a.invalid/digits", .body_limit = 9}, Kind::Body},
        {{.url = "https://a.invalid/silent", .cancel = &raised}, Kind::Cancelled},
    };
    for (const auto& [request, kind] : cases) {
        const auto response = http_request(request);
        ASSERT_FALSE(response) << request.url;
        EXPECT_EQ(response.error().kind, kind) << request.url << ": " << response.error().text;
    }
    // A redirect to a name under ".invalid" whose port is not redirected fails without a look-up, as the first
    // address would.
    const auto astray = http_request({.url = "https://a.invalid/astray"});
    // Stops the test here on success, since error() may not be read from a result that holds a
    // value.
    ASSERT_FALSE(astray);
    EXPECT_EQ(astray.error().text, "host not found");
    const HttpError absent = http_request({.url = "https://a.invalid/absent"}).error();
    EXPECT_EQ(absent.status, 404);
    EXPECT_EQ(absent.body, "nothing here");
}

TEST(Http, StreamsTheBodyAsItArrivesUntilTheSinkHasEnough) {
    const standin::testing::TlsHost host({.request = site});
    std::string received;
    std::optional<std::uint64_t> announced;
    const auto status = http_stream(
        {.url = "https://a.invalid/digits", .range = ByteRange{4, 6}},
        [&](ByteView piece) {
            // Runs within the sink, so it fails if a piece arrives before the length was told.
            // Offset 4 and length 6 ask for bytes 4 to 9, hence 6.
            EXPECT_EQ(announced, 6u) << "the length comes before the body";
            received += text_of(piece);
            return true;
        },
        [&](std::optional<std::uint64_t> length) { announced = length; });
    EXPECT_EQ(status, 206);
    EXPECT_EQ(received, "456789");
    // Refusing the first piece ends the request as Cancelled, even though the server answered
    // well.
    const auto stopped = http_stream({.url = "https://a.invalid/digits"}, [](ByteView) { return false; });
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().kind, Kind::Cancelled);
}

TEST(Http, RefusesACertificateOfAnotherAuthorityOrForAnotherHost) {
    const standin::testing::TlsHost impostor({.request = site}, "elsewhere.invalid");
    // The host here was set up for another name, so asking for a.invalid must fail. The same host
    // then answers under its own name, which shows that the name made the difference.
    const auto other_host = http_request({.url = "https://a.invalid/digits"});
    ASSERT_FALSE(other_host);
    EXPECT_EQ(other_host.error().kind, Kind::Request);
    EXPECT_EQ(body_of({.url = "https://elsewhere.invalid/digits"}), "0123456789");

    // Swaps the authority file for that of a fresh authority. The address is the one that just
    // succeeded, so the failure now comes from the authority and not from the name.
    impostor.folder.write("authority.pem", standin::Authority().certificate_pem());
    const auto other_authority = http_request({.url = "https://elsewhere.invalid/digits"});
    ASSERT_FALSE(other_authority);
    EXPECT_EQ(other_authority.error().kind, Kind::Request);
}

} // namespace
} // namespace veldra::net
