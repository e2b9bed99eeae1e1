// The game's side of self-updating: the hand-over at start, the background check and the title screen's update card.
#pragma once

#include "base/prelude.hpp"
#include "veldra-update/update_check.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldra {
class App;
}

namespace halvoria::update {

/// Resource: what the hand-over at start found; fixed for the run.
struct UpdateHandover {
    enum class Kind : std::uint8_t {
        Nothing,
        /// A freshly placed release's first starts, not yet confirmed.
        Fresh,
        /// The previous release runs again after a roll-back; `version` is the failed one's.
        CameBack,
    };
    Kind kind = Kind::Nothing;
    std::string version{};
    std::vector<std::string> notes{};
};

/// Resource.
struct Updates {
    /// The check's status as of this frame; `Idle` until the check runs.
    veldra::update::CheckStatus status{};
    std::optional<veldra::update::UpdateCheck> check{};
    /// The ready or manual card was closed.
    bool dismissed = false;
    /// "Later" or "Got it" was chosen; also closes the rolled-back card.
    bool later = false;
    /// The automatic opening of the news was decided in this run.
    bool news_opened = false;
};

/// Component: the version line in the title screen's corner.
struct VersionTag {};

/// Component: the root of the update card, with the key it was built from and the language it was built in.
struct UpdateCard {
    std::string key;
    std::uint32_t language = 0;
};

/// Components of the download card: the bar's fill and the percentage.
struct LoadBar {};
struct LoadLabel {};

/// Application name that a release note must carry.
inline constexpr std::string_view update_app = "halvoria-beta";

/// Runs the updater's hand-over over the files beside the program. Nothing when the previous program has just been
/// put back and started: the caller then ends at once, before opening anything.
std::optional<UpdateHandover> hand_over_update();

/// The running program's path, asked of the system once, at the first call (the hand-over at start).
const std::optional<Path>& own_program();

/// "https://<domain>/".
std::string web_base();
/// Where releases are published unless `HALVORIA_UPDATE_URL` names another channel.
std::string default_channel();

/// The build's release key; none without the build setting, and then no update is accepted.
std::optional<Ed25519Key> update_key();

/// Registers the update resource, the version tag and the per-frame check, card and actions.
struct UpdatePlugin {
    void build(App& app);
};

} // namespace halvoria::update
