#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "standin/install/install.hpp"
#include "standin/web/web_server.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/crypto.hpp"

namespace standin {

/// The game's web host and configuration service: the content manifest, the pictures, the feedback page and the
/// endpoint that takes reports, the word on playing without an installation, and the update channel. Releases are
/// signed with a key of the run, or with the one given. Safe from any thread.
class WebHost {
public:
    /// The name under which the game looks for its releases.
    static constexpr std::string_view update_app = "halvoria-beta";

    explicit WebHost(const std::filesystem::path& installation, std::optional<veldra::Ed25519Key> release_key = {});

    /// Nothing for a path that is none of its own.
    std::optional<WebReply> answer(const WebRequest& request);

    /// A library that a release places beside the program.
    struct Library {
        /// The file name beside the program.
        std::string name;
        veldra::Bytes bytes;
    };

    /// Publishes the program, with the libraries it needs beside it, as the newest release on every update channel.
    /// `stamp` orders releases.
    void publish(veldra::Bytes program, std::string version, std::uint64_t stamp, std::vector<Library> libraries = {});

    /// The public half of the key that signs releases.
    [[nodiscard]] veldra::Ed25519Key release_key() const;

    /// The bodies of the reports received, oldest first.
    [[nodiscard]] std::vector<std::string> reports() const;

private:
    WebReply feedback(const WebRequest& request);

    InstallPaths paths_;
    veldra::Ed25519Key secret_;
    mutable std::mutex mutex_;
    std::vector<std::string> reports_;
    std::string release_note_;
    /// The release's files under their paths on the channel.
    std::vector<std::pair<std::string, veldra::Bytes>> release_files_;
};

} // namespace standin
