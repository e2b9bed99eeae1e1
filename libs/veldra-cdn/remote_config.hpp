#pragma once

#include "veldra-base/records/record.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace veldra::cdn {

/// The game server's word on playing without an installation.
struct RemoteConfig {
    bool cdn_enabled = false;
    std::optional<std::string> message; ///< A note for the players.

    /// Blocks for the download. Whatever goes wrong, the answer is "closed".
    static RemoteConfig fetch(std::string_view server);

    static Record<RemoteConfig> record();
};

} // namespace veldra::cdn
