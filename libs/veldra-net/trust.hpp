#pragma once

#include <expected>
#include <string>

struct ssl_ctx_st;

// Which certificate authorities a TLS client believes. Safe from any thread.

namespace veldra::net {

/// Makes `context` trust the certificates of the file that `SSL_CERT_FILE` names when it is set, else the system's
/// roots. A failure tells what could not be read.
std::expected<void, std::string> trust_certificates(ssl_ctx_st* context);

/// Whether a client must be handed the roots through `trust_certificates`: the system keeps them where the TLS
/// library does not look by itself.
bool roots_need_handing_over();

} // namespace veldra::net
