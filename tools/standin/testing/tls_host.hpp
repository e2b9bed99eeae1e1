#pragma once

#include "standin/web/web_server.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

namespace standin::testing {

/// Until the end of the scope, every https and wss address of this process leads to one trusted loopback server.
struct TlsHost {
    /// With `only_host`, the server's certificate names that host, whichever is asked for.
    explicit TlsHost(WebHandlers handlers, std::string only_host = {})
        : authority(std::move(only_host)), server(std::move(handlers), &authority) {}

    Authority authority;
    WebServer server;
    veldra::TempFolder folder;
    veldra::ScopedEnv trust{"SSL_CERT_FILE",
                            veldra::path_text(folder.write("authority.pem", authority.certificate_pem()))};
    veldra::ScopedEnv route{"VELDRA_CONNECT_TO", server.connect_rule()};
};

} // namespace standin::testing
