#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "standin/install/install.hpp"
#include "standin/web/web_server.hpp"

namespace standin {

/// What the game downloads from others than its maker: the patch service, the content delivery network with exact
/// ranges, and the community's table definitions and listfile, all from a stand-in installation. Safe from any
/// thread.
class Downloads {
public:
    explicit Downloads(const std::filesystem::path& installation);

    /// Nothing for a path that is none of theirs.
    std::optional<WebReply> answer(const WebRequest& request);

private:
    WebReply patch_table(std::string_view kind) const;
    WebReply definitions_archive();

    InstallPaths paths_;
    std::mutex mutex_;
    /// Packed at the first request.
    std::optional<std::string> archive_;
};

} // namespace standin
