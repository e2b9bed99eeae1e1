/*
 * Gives a TLS context its roots from the first source that applies: the file named by the
 * environment, the system's own store, or the default paths of OpenSSL. A named file therefore
 * replaces the system's roots instead of adding to them. `roots_need_handing_over` tests the same
 * conditions as `trust_certificates` and must change with it.
 */
#include "veldra-net/trust.hpp"

#include <memory>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "veldra-base/os/certificates.hpp"
#include "veldra-net/url.hpp"

namespace veldra::net {
namespace {

// Takes the earliest entry of this thread's error queue, so call it right after the failure.
std::unexpected<std::string> openssl_failure(std::string_view what) {
    std::string text(256, '\0');
    ERR_error_string_n(ERR_get_error(), text.data(), text.size());
    text.resize(text.find('\0'));
    return std::unexpected(std::string(what) + ": " + text);
}

void add_roots(X509_STORE* store, const std::vector<Bytes>& roots) {
    for (const Bytes& der : roots) {
        const unsigned char* next = der.data();
        const std::unique_ptr<X509, decltype(&X509_free)> certificate(
            d2i_X509(nullptr, &next, static_cast<long>(der.size())), X509_free);
        // A store may hold what OpenSSL cannot read, and the same root twice: each costs only itself.
        if (certificate) X509_STORE_add_cert(store, certificate.get());
    }
    // Entries left in the queue could be mistaken for the failure of a later TLS call on this
    // thread.
    ERR_clear_error();
}

} // namespace

std::expected<void, std::string> trust_certificates(ssl_ctx_st* context) {
    if (const auto file = trusted_certificates_file()) {
        if (SSL_CTX_load_verify_locations(context, file->c_str(), nullptr) != 1) {
            return openssl_failure("trusted certificates");
        }
        return {};
    }
    if (os::has_own_root_store()) {
        add_roots(SSL_CTX_get_cert_store(context), os::system_root_certificates());
        return {};
    }
    if (SSL_CTX_set_default_verify_paths(context) != 1) return openssl_failure("trusted certificates");
    return {};
}

bool roots_need_handing_over() {
    return !trusted_certificates_file() && os::has_own_root_store();
}

} // namespace veldra::net
