#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "veldra-base/crypto.hpp"
#include "veldra-update/updater.hpp"

// The background check: fetches the channel's signed note, downloads a newer program beside the running one, checks
// its size and hash, and places it for the next start. It runs on a thread of its own named "update" for the rest of
// the run; the only thing shared with the caller is the status slot.

namespace veldra::update {

struct UpdateConfig {
    /// A note must name exactly this application.
    std::string app;
    /// The channel address, without "update.json".
    std::string url;
    Path program;
    std::chrono::milliseconds delay{0};
    /// The running program's stamp; 0 means no check at all.
    std::uint64_t build = 0;
    Ed25519Key key{};
};

struct StatusIdle {
    bool operator==(const StatusIdle&) const = default;
};
struct StatusChecking {
    bool operator==(const StatusChecking&) const = default;
};
struct StatusNoUpdate {
    bool operator==(const StatusNoUpdate&) const = default;
};
struct StatusLoading {
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    std::string version;
    bool operator==(const StatusLoading&) const = default;
};
/// In place: the next start runs it.
struct StatusReady {
    std::string version;
    std::vector<std::string> notes;
    bool operator==(const StatusReady&) const = default;
};
/// The automatic way gave up; the player can fetch the release from the page.
struct StatusManual {
    std::string version;
    std::string url;
    bool operator==(const StatusManual&) const = default;
};
using CheckStatus = std::variant<StatusIdle, StatusChecking, StatusNoUpdate, StatusLoading, StatusReady, StatusManual>;

/// What the check thread and its handle share; the last owner frees it.
struct StatusSlot {
    mutable std::mutex mutex;
    CheckStatus status;
};

class UpdateCheck {
public:
    /// Starts the thread unless `build` is 0; the status is `Idle` until it runs.
    static UpdateCheck spawn(UpdateConfig config);

    /// A copy taken under the lock.
    [[nodiscard]] CheckStatus status() const;

    Updater updater;

private:
    UpdateCheck(Updater updater, std::shared_ptr<StatusSlot> slot)
        : updater(std::move(updater)), slot_(std::move(slot)) {}

    std::shared_ptr<StatusSlot> slot_;
};

/// Whether the check may talk to this channel: https, or plain http to this machine with an explicit port, and none
/// of "?", "#" and "@". Trailing slashes are stripped first.
std::optional<std::string> accepted_channel(std::string_view url);

} // namespace veldra::update
