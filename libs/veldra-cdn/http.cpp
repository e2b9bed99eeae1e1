#include "veldra-cdn/http.hpp"

#include "veldra-base/gate.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-base/value_text.hpp"

namespace veldra::cdn {
namespace {

using namespace std::chrono_literals;
using Fault = net::HttpError::Kind;

constexpr Logger logger{"veldra_cdn::http"};

constexpr int max_attempts = 5;
constexpr Duration first_wait = 500ms;
constexpr Duration attempt_timeout = 60s;
constexpr std::uint64_t body_limit = 512 << 20;

/// Never destroyed: a download on a task may still be waiting for its turn when the process ends, and destroying the
/// condition variable it waits on would hold up the end of the process for good.
Gate& request_gate() {
    static auto* const gate = new Gate{4};
    return *gate;
}

/// The server has no such file for us, and asking again will not change that.
bool is_refusal(const net::HttpError& error) {
    return error.kind == Fault::Status && (error.status == 403 || error.status == 404);
}

} // namespace

std::expected<Bytes, std::string> http_get(const std::string& url, std::optional<net::ByteRange> range) {
    const std::scoped_lock turn(request_gate());
    const net::HttpRequest request{.url = url, .range = range, .timeout = attempt_timeout, .body_limit = body_limit};
    Duration wait = first_wait;
    for (int attempt = 1;; ++attempt, wait *= 2) {
        auto response = net::http_request(request);
        if (response) return std::move(response->body);
        const net::HttpError& error = response.error();
        if (is_refusal(error)) return std::unexpected(fmt::format("{}: HTTP {}", url, error.status));
        const std::string message = fmt::format("{}: {}", url, error.text);
        if (error.kind == Fault::Body || attempt == max_attempts) return std::unexpected(message);
        logger.warn("{}; again in {}", message, duration_text(wait));
        sleep_for(wait);
    }
}

std::expected<std::string, std::string> http_get_text(const std::string& url) {
    VELDRA_TRY(const auto body, http_get(url));
    if (!is_utf8(text_of(body))) return std::unexpected(fmt::format("{}: invalid utf-8 sequence", url));
    return std::string(text_of(body));
}

} // namespace veldra::cdn
