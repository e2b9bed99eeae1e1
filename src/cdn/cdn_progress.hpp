#pragma once

#include "base/prelude.hpp"
#include "cdn/cdn_flow.hpp"
#include "ui/no_install/no_install.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/text.hpp"

#include <string>

// How the installation choice screen shows playing without an installation.
namespace halvoria::cdn {

/// Seconds of download after which the time left is guessed.
inline constexpr float shortest_estimate_base = 5.0f;

/// The share of the download that is present, 0 to 100.
float download_percent(std::uint64_t done, std::uint64_t total);

/// The busy view's headline.
std::string cdn_headline(const CdnFlow& flow);

/// "12 of 992 MB", with the time left once it can be guessed; empty while nothing downloads.
std::string cdn_progress_line(const CdnFlow& flow, Instant now);

/// The screen's nodes that follow the flow.
struct CdnNodes {
    using Params =
        SystemParams<Query<Style, With<ui::no_install::CdnChoices>>, Query<Style, With<ui::no_install::CdnBusy>>,
                     Query<Style, With<ui::no_install::CdnFill>>, Query<Text, With<ui::no_install::CdnStatus>>,
                     Query<Text, With<ui::no_install::CdnHeadline>>, Query<Text, With<ui::no_install::CdnProgress>>>;

    Query<Style, With<ui::no_install::CdnChoices>> choices;
    Query<Style, With<ui::no_install::CdnBusy>> busy;
    Query<Style, With<ui::no_install::CdnFill>> fill;
    Query<Text, With<ui::no_install::CdnStatus>> status;
    Query<Text, With<ui::no_install::CdnHeadline>> headline;
    Query<Text, With<ui::no_install::CdnProgress>> progress;
};

/// Hands the screen's actions to the flow, then shows the flow: choices or progress, bar, headline, progress line
/// and failure. `HALVORIA_DEV_CDN_CANCEL` cancels a download after so many seconds.
void cdn_progress(Mut<UiActions> actions, CdnFlow& flow, const RealClock& clock, Local<std::optional<float>> deadline,
                  CdnNodes nodes);

} // namespace halvoria::cdn
