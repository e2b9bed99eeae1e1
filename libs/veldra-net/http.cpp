/*
 * Runs blocking HTTP transfers on libcurl. http_stream checks the address, then builds a Transfer,
 * which sets up a curl handle, and runs it. Curl calls back into that object for pieces of the
 * body, progress and name look-ups; a callback that wants to stop the transfer records why in a
 * member and returns a failure value. After curl returns, run() turns those members, the status
 * and curl's result into a status or an HttpError. http_request is the same with a sink that
 * gathers the body.
 */
#include "veldra-net/http.hpp"

#include <curl/curl.h>
#include <fmt/format.h>
#include <memory>

#include "veldra-net/trust.hpp"
#include "veldra-net/url.hpp"

namespace veldra::net {
namespace {

using Kind = HttpError::Kind;

// Caps the kept text of an error answer at 65536 bytes, apart from the request's own body limit.
constexpr std::size_t error_body_limit = 64 << 10;

class CurlList {
public:
    // Appending hands back the head of the list, so ownership is released first; otherwise reset()
    // would free the very list it is about to hold.
    void add(const std::string& line) { lines_.reset(curl_slist_append(lines_.release(), line.c_str())); }
    [[nodiscard]] curl_slist* get() const { return lines_.get(); }

private:
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lines_{nullptr, curl_slist_free_all};
};

// Rounds down to whole milliseconds, so half a millisecond would become 0 without the lower bound
// of 1.
long milliseconds(Duration duration) {
    // To curl, zero means no limit at all.
    return std::max<long>(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count(), 1);
}

CURL* new_curl_handle() {
    // A static local is initialised once even when several threads arrive together, and the others
    // wait until curl's global set-up is done.
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_easy_init();
}

/// One request, with the state that curl's callbacks share.
class Transfer {
public:
    // Keeps references to the arguments and gives curl raw pointers to itself and its buffers. The
    // arguments must outlive run(), and the object must not move.
    Transfer(const HttpRequest& request, const BodySink& sink, const BodyStart& on_start)
        : request_(request), sink_(sink), on_start_(on_start) {
        set_message();
        set_limits();
        set_route();
        set(CURLOPT_ERRORBUFFER, detail_);
        set(CURLOPT_WRITEFUNCTION, &Transfer::on_body);
        set(CURLOPT_WRITEDATA, this);
        set(CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
        set(CURLOPT_XFERINFODATA, this);
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_RESOLVER_START_FUNCTION, &Transfer::on_name_look_up);
        set(CURLOPT_RESOLVER_START_DATA, this);
    }

    std::expected<int, HttpError> run() {
        const CURLcode result = curl_easy_perform(curl_.get());
        const int code = status();
        // The order matters. Stopping from a callback also makes curl report an error, so the
        // recorded reasons come before `result`. Curl counts a 404 as a success, so the status is
        // tested before CURLE_OK; that also keeps an error body cut at its limit a Status fault.
        if (cancelled_) return fault(Kind::Cancelled, "cancelled");
        if (unreachable_) return fault(Kind::Request, "host not found");
        if (code >= 400) return fault(Kind::Status, fmt::format("http status: {}", code));
        if (too_large_) return fault(Kind::Body, fmt::format("the body is larger than {} bytes", request_.body_limit));
        if (result == CURLE_OK) return code;
        // A timeout with status 200 is a Body fault, as the answer had begun. With no answer (0),
        // or after too many redirects (302), it is a Request fault.
        const bool answered = code >= 200 && code < 300;
        return fault(answered ? Kind::Body : Kind::Request, detail_[0] ? detail_ : curl_easy_strerror(result));
    }

private:
    template <class T>
    void set(CURLoption option, T value) {
        curl_easy_setopt(curl_.get(), option, value);
    }

    void set_message() {
        set(CURLOPT_URL, request_.url.c_str());
        set(CURLOPT_USERAGENT, request_.user_agent.c_str());
        for (const std::string& line : request_.headers)
            headers_.add(line);
        if (const auto& range = request_.range) {
            // The last byte is inclusive: offset 2 and length 3 give "bytes=2-4". A length of 0 is
            // raised to 1, since otherwise the end would lie before the start.
            const std::uint64_t last = range->offset + std::max<std::uint64_t>(range->length, 1) - 1;
            headers_.add(fmt::format("Range: bytes={}-{}", range->offset, last));
        }
        if (const auto& body = request_.body) {
            // Spares the round trip that curl would add before a large body.
            headers_.add("Expect:");
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
            set(CURLOPT_POSTFIELDS, body->empty() ? "" : text_of(*body).data());
        }
        set(CURLOPT_HTTPHEADER, headers_.get());
    }

    void set_limits() {
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_CONNECTTIMEOUT_MS, milliseconds(request_.connect_timeout));
        if (request_.timeout) set(CURLOPT_TIMEOUT_MS, milliseconds(*request_.timeout));
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, static_cast<long>(request_.max_redirects));
        set(CURLOPT_PROTOCOLS_STR, request_.https_only ? "https" : "http,https");
    }

    // Leads connections to another endpoint while the address, and with it the Host header and the
    // name checked in the certificate, stays the same. The empty host in a rule matches any host
    // on that port. The address must already have parsed, as the result is dereferenced here.
    void set_route() {
        // A redirect may lead from either standard port to the other, so both get their rule.
        for (const std::uint16_t port :
             {std::uint16_t{80}, std::uint16_t{443}, Url::parse(request_.url)->endpoint.port}) {
            if (const auto to = redirection_of(port))
                routes_.add(fmt::format(":{}:{}:{}", port, host_in_address(*to), to->port));
        }
        set(CURLOPT_CONNECT_TO, routes_.get());
        // An empty proxy also overrides one set in the environment, which would otherwise come
        // between curl and the redirected endpoint.
        if (routes_.get()) {
            set(CURLOPT_PROXY, "");
        } else {
            set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        }
        // A given file replaces the usual roots: clearing the folder keeps certificates there from
        // counting too.
        if (const auto file = trusted_certificates_file()) {
            set(CURLOPT_CAINFO, file->c_str());
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        } else if (roots_need_handing_over()) {
            // curl's own default file would name a folder of another system.
            set(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
            set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
            set(CURLOPT_SSL_CTX_FUNCTION, &Transfer::on_tls_context);
        }
    }

    // The status of the latest answer, or 0 before there is one.
    [[nodiscard]] int status() const {
        long code = 0;
        curl_easy_getinfo(curl_.get(), CURLINFO_RESPONSE_CODE, &code);
        return static_cast<int>(code);
    }

    [[nodiscard]] std::optional<std::uint64_t> announced_length() const {
        curl_off_t length = -1;
        curl_easy_getinfo(curl_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return length < 0 ? std::nullopt : std::optional(static_cast<std::uint64_t>(length));
    }

    // Moves the error body out, so it may be called once per transfer.
    std::unexpected<HttpError> fault(Kind kind, std::string text) {
        return std::unexpected(HttpError{kind, status(), std::move(text), std::move(error_body_)});
    }

    bool accept(std::string_view piece) {
        if (status() >= 400) {
            // The subtraction cannot wrap, because reaching the limit returns false and ends the
            // transfer.
            error_body_ += piece.substr(0, error_body_limit - error_body_.size());
            return error_body_.size() < error_body_limit;
        }
        if (received_ == 0 && on_start_) on_start_(announced_length());
        received_ += piece.size();
        too_large_ = received_ > request_.body_limit;
        // The piece that crosses the limit never reaches the sink, though earlier ones have. With
        // a limit of 9, a body of 10 bytes fails; with 10 it passes.
        cancelled_ = !too_large_ && !sink_(bytes_of(piece));
        return !too_large_ && !cancelled_;
    }

    // Returning fewer bytes than were offered makes curl stop with a write error.
    static std::size_t on_body(char* data, std::size_t, std::size_t size, void* self) {
        return static_cast<Transfer*>(self)->accept({data, size}) ? size : 0;
    }

    // Curl calls this about once a second even while no data flows, so a silent server can be
    // cancelled too.
    static int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto& transfer = *static_cast<Transfer*>(self);
        if (transfer.request_.cancel && *transfer.request_.cancel) transfer.cancelled_ = true;
        return transfer.cancelled_ ? 1 : 0;
    }

    /// A redirect may lead to a name that must not be looked up; the first address was checked before.
    static int on_name_look_up(void*, void*, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const char* address = nullptr;
        // While redirects are followed, this is the address of the current hop, not the one first
        // asked for.
        curl_easy_getinfo(transfer.curl_.get(), CURLINFO_EFFECTIVE_URL, &address);
        const auto url = Url::parse(address ? address : "");
        transfer.unreachable_ = url && is_unreachable_by_name(url->endpoint);
        return transfer.unreachable_ ? 1 : 0;
    }

    static CURLcode on_tls_context(CURL*, void* context, void*) {
        return trust_certificates(static_cast<ssl_ctx_st*>(context)) ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
    }

    const HttpRequest& request_;
    const BodySink& sink_;
    const BodyStart& on_start_;
    CurlList headers_;
    CurlList routes_;
    char detail_[CURL_ERROR_SIZE] = {};
    std::string error_body_;
    std::uint64_t received_ = 0;
    bool too_large_ = false;
    bool cancelled_ = false;
    bool unreachable_ = false;
    // Declared last so that it is destroyed first: the handle still points to the lists and the
    // error buffer above.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl_{new_curl_handle(), curl_easy_cleanup};
};

} // namespace

std::expected<int, HttpError> http_stream(const HttpRequest& request, const BodySink& sink, const BodyStart& on_start) {
    const auto url = Url::parse(request.url);
    if (!url) return std::unexpected(HttpError{.text = "bad address"});
    // Checked up front so that such a name fails before a handle is made; the callback covers
    // later hops.
    if (is_unreachable_by_name(url->endpoint)) return std::unexpected(HttpError{.text = "host not found"});
    return Transfer(request, sink, on_start).run();
}

// The sink never refuses, so Cancelled can come only from `request.cancel`. On a fault the part
// received so far is dropped.
std::expected<HttpResponse, HttpError> http_request(const HttpRequest& request) {
    Bytes body;
    auto status = http_stream(request, [&](ByteView piece) {
        body.insert(body.end(), piece.begin(), piece.end());
        return true;
    });
    if (!status) return std::unexpected(std::move(status.error()));
    return HttpResponse{*status, std::move(body)};
}

} // namespace veldra::net
