#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-base/clock.hpp"

// Blocking HTTP and HTTPS. Certificates are always checked. Safe from any thread.

namespace veldra::net {

struct ByteRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

struct HttpRequest {
    std::string url;
    std::string user_agent = "Veldra (fan project)";
    /// Whole lines, such as "Content-Type: application/json".
    std::vector<std::string> headers;
    /// With a body the request is a POST, without one a GET.
    std::optional<Bytes> body;
    std::optional<ByteRange> range;
    Duration connect_timeout = std::chrono::seconds(30);
    /// From the name look-up to the last byte of the body. Without one, a transfer may take as long as it needs.
    std::optional<Duration> timeout = std::chrono::seconds(60);
    int max_redirects = 10;
    /// Refuses plain HTTP, in a redirect too.
    bool https_only = false;
    /// A longer body is a `Body` fault.
    std::uint64_t body_limit = 10 << 20;
    /// When it becomes true the request ends within a second, as `Cancelled`.
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    int status = 0;
    Bytes body;
};

struct HttpError {
    enum class Kind : std::uint8_t {
        /// No answer: the address, name look-up, connection, TLS, redirects or a time limit.
        Request,
        /// An answer with a status of 400 or above.
        Status,
        /// A good answer whose body broke off, took too long or was too large.
        Body,
        Cancelled,
    };

    Kind kind = Kind::Request;
    /// 0 without an answer.
    int status = 0;
    /// One line that never holds the address, which may carry a secret.
    std::string text;
    /// What the server sent with a `Status` fault, up to 64 KiB.
    std::string body;
};

std::expected<HttpResponse, HttpError> http_request(const HttpRequest& request);

/// Takes the next piece of a body; false ends the transfer as `Cancelled`.
using BodySink = std::function<bool(ByteView)>;

/// Is told, before the first piece of a body, the length that the server announced for it.
using BodyStart = std::function<void(std::optional<std::uint64_t> length)>;

/// Hands the body of a good answer to `sink` as it arrives, and returns the status.
std::expected<int, HttpError> http_stream(const HttpRequest& request, const BodySink& sink,
                                          const BodyStart& on_start = {});

} // namespace veldra::net
