#pragma once

#include <memory>
#include <string>

#include "veldra-base/bytes.hpp"

struct ssl_st;

namespace standin {

/// A certificate authority made on the spot, which vouches for whatever host a client asks for. Clients trust it
/// through `SSL_CERT_FILE`. Its key never leaves memory. Safe from any thread.
class Authority {
public:
    /// With `only_host`, every certificate names that host, whichever a client asks for: a trusted server that
    /// shows the certificate of another.
    explicit Authority(std::string only_host = {});
    ~Authority();

    /// The authority's own certificate.
    [[nodiscard]] std::string certificate_pem() const;
    /// The same, DER-encoded, as a system's certificate store holds it.
    [[nodiscard]] veldra::Bytes certificate_der() const;

    /// Makes the server side of a TLS connection present a certificate for `host`.
    void certify(ssl_st* connection, const std::string& host) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
    std::string only_host_;
};

} // namespace standin
