#pragma once

#include "standin/web/web_server.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

namespace standin::testing {

/// Until the end of the scope, every https and wss address of this process leads to one trusted loopback server.
struct TlsHost {
    explicit TlsHost(WebHandlers handlers) : server(std::move(handlers), &authority) {}

    Authority authority;
    WebServer server;
    veldra::TempFolder folder;
    veldra::ScopedEnv trust{"SSL_CERT_FILE", folder.write("authority.pem", authority.certificate_pem()).string()};
    veldra::ScopedEnv route{"VELDRA_CONNECT_TO", server.connect_rule()};
};

} // namespace standin::testing
