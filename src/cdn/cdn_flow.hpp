#pragma once

#include "base/prelude.hpp"
#include "cdn/preparation.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-cdn/remote_config.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-online/login.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace veldra {
class App;
}
namespace halvoria {
struct UiActions;
}

// Playing without an installation: ask the game's server, sign in through the browser, download and open the data,
// and hand them over as a local installation would be.
namespace halvoria::cdn {

/// Seconds between two asks whether the browser's sign-in is done.
inline constexpr float sign_in_poll_seconds = 2.0f;

/// Where the flow stands.
struct CdnState {
    struct Idle {};
    struct Checking {
        Task<veldra::cdn::RemoteConfig> task;
        /// Set in the frame that began the check: a quick answer may not skip the frame that shows the wait.
        bool begun_this_frame = true;
    };
    struct SigningIn {
        veldra::online::PendingLogin login;
        /// The ask that is on its way; it can take a while, so it runs beside the frames.
        std::optional<Task<veldra::online::LoginPoll>> poll{};
    };
    struct Preparing {
        Task<PrepareResult> task;
    };
    struct Cancelling {
        Task<PrepareResult> task;
    };
    struct Failed {
        /// For the player, as it stands.
        std::string text;
    };
    struct Done {};

    std::variant<Idle, Checking, SigningIn, Preparing, Cancelling, Failed, Done> now{Idle{}};

    template <class State>
    [[nodiscard]] bool is() const {
        return std::holds_alternative<State>(now);
    }
    /// Asking, signing in, downloading or cancelling: the choices make way for the progress.
    [[nodiscard]] bool busy() const;
    /// The text of `Failed`, else nothing.
    [[nodiscard]] const std::string* failure() const;
};

/// Resource.
struct CdnFlow {
    /// The signed-in account's name.
    std::optional<std::string> account{};
    CdnState state{};
    /// When the download was first seen to make progress, for the estimate of the time left.
    std::optional<Instant> started{};
    std::uint64_t done_at_start = 0;
    /// Bytes of the download present: what was cached before plus what came since. Shared with the preparation.
    std::shared_ptr<std::atomic<std::uint64_t>> done = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    /// Bytes of the whole download.
    std::uint64_t total = 0;
    /// Seconds until the next ask whether the sign-in is done.
    float poll_timer = 0.0f;
};

/// Starts the mode, or starts it over after a failure; nothing while it runs.
void start_cdn(CdnFlow& flow);
/// Stops asking or signing in at once; asks a download to stop and waits for it.
void cancel_cdn(CdnFlow& flow);
/// Starts downloading for the signed-in `account`.
void begin_preparation(CdnFlow& flow, const std::string& account);

/// Takes `PlayCdn` and `CancelCdn` out of the queue and carries them out, in their order.
void cdn_actions(UiActions& actions, CdnFlow& flow);

/// "cache/cdn-mode" in the per-user folder: the last run of this mode got the data ready.
Path cdn_marker_path();

/// The label of opened data, "wow 12.1.5.70783 (CDN)".
std::string cdn_label(const data::GameData& data);

/// Fetches the manifest of the web host (so that it is ready when needed), then the server's word on the mode.
veldra::cdn::RemoteConfig remote_config_task(const std::string& base);

/// Three systems that run while the game loads: the progress on the installation choice screen, the flow's driver,
/// and the resume of a mode that got its data ready last time.
struct CdnPlugin {
    void build(App& app);
};

} // namespace halvoria::cdn
