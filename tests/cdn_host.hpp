#pragma once

#include "standin/serve/sign_in.hpp"
#include "standin/testing/installation.hpp"
#include "standin/web/authority.hpp"
#include "standin/web/web_server.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The game's web host and sign-in, the patch service and the content delivery network in one loopback server, with
// the stand-in's content, for runs of the game without an installation.
namespace game_runs {

using namespace veldra;

class CdnHost {
public:
    CdnHost() { sign_in.sign_in_unopened("Kletterer"); }

    /// What a game needs to reach this host instead of the real ones.
    [[nodiscard]] std::vector<std::pair<std::string, std::optional<std::string>>> environment() const {
        return {{"VELDRA_CONNECT_TO", server.connect_rule()}, {"SSL_CERT_FILE", path_text(trust)}};
    }

    /// Data files delivered so far.
    [[nodiscard]] int data_requests() const { return data_served.load(); }

    /// The answer of "/config".
    std::string config = R"({"cdn_enabled":true})";
    /// Data requests after the first `quick_requests` wait this long, so that a download can be watched and
    /// cancelled halfway.
    std::chrono::milliseconds data_stall{0};
    int quick_requests = 0;

private:
    standin::WebReply answer(const standin::WebRequest& request) {
        if (auto reply = sign_in.answer(request)) return std::move(*reply);
        if (request.path == "/config") return {.body = config};
        if (request.path == "/cdn-manifest.toml") return served_file("manifest.toml", request);
        if (request.path == "/v2/products/wow/cdns") {
            return {.body = "Name!STRING:0|Path!STRING:0|Hosts!STRING:0|Servers!STRING:0\n## seqn = 1\n"
                            "eu|tpr/wow|cdn.standin.test|https://cdn.standin.test/\n"};
        }
        if (request.path.starts_with("/tpr/wow/data/")) {
            standin::WebReply reply = served_file(request.path.substr(1), request);
            if (++data_served > quick_requests) reply.stall = data_stall;
            return reply;
        }
        if (request.path.starts_with("/tpr/wow/")) return served_file(request.path.substr(1), request);
        return {.status = 404};
    }

    standin::WebReply served_file(const std::string& relative, const standin::WebRequest& request) const {
        const auto bytes = read_file(standin::testing::installation_dir() / "cdn" / relative);
        if (!bytes) return {.status = 404};
        return standin::WebReply::file(request, *bytes);
    }

    TempFolder folder;
    standin::Authority authority;
    Path trust = folder.write("authority.pem", authority.certificate_pem());
    standin::SignIn sign_in;
    std::atomic<int> data_served{0};
    standin::WebServer server{{.request = [this](const standin::WebRequest& request) { return answer(request); }},
                              &authority};
};

} // namespace game_runs
