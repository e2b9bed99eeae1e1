/*
 * Asks a game server over HTTP for a small JSON record, and falls back to a default one when the
 * request or the parsing fails.
 */
#include "veldra-cdn/remote_config.hpp"

#include "veldra-base/records/json.hpp"
#include "veldra-base/text.hpp"
#include "veldra-cdn/http.hpp"

#include <fmt/format.h>

namespace veldra::cdn {

Record<RemoteConfig> RemoteConfig::record() {
    return {"RemoteConfig",
            {field<&RemoteConfig::cdn_enabled>("cdn_enabled").defaulted(), field<&RemoteConfig::message>("message")}};
}

RemoteConfig RemoteConfig::fetch(std::string_view server) {
    const auto text = http_get_text(fmt::format("{}/config", trim_end(server, "/")));
    return text ? from_json<RemoteConfig>(*text).value_or(RemoteConfig{}) : RemoteConfig{};
}

} // namespace veldra::cdn
