/*
 * Shows a playthrough without an installation on the choice screen. Each run of cdn_progress first
 * passes pending presses to the flow, then applies the developer cancel, and only then reads the
 * flow and writes the nodes, so a press is visible in the same run. The texts and the percentage
 * are worked out by functions that only read the flow. The byte count comes from an atomic that
 * the download advances beside the frames.
 */
#include "cdn/cdn_progress.hpp"

#include "base/action.hpp"
#include "base/i18n.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <cmath>

namespace halvoria::cdn {
namespace {

constexpr Logger logger{"halvoria::cdn"};

/// The share at which the download counts as complete: the largest float below 1, so that rounding cannot hide the
/// last bytes.
constexpr double complete_share = 0.9999999701976776;
// Binary megabytes, kept as a double so that the division leaves a fraction to round.
constexpr double bytes_per_megabyte = 1 << 20;

// `total` must not be 0, which both callers check first. The cap keeps a count above the total
// from showing more than 100 percent.
double share(std::uint64_t done, std::uint64_t total) {
    return std::min(static_cast<double>(done) / static_cast<double>(total), 1.0);
}

std::int64_t whole_megabytes(std::uint64_t bytes) {
    return static_cast<std::int64_t>(std::round(static_cast<double>(bytes) / bytes_per_megabyte));
}

// The rate counts only bytes that came since `started`, not those already cached. With 600 MiB
// cached, 60 MiB in 30 s is 2 MiB/s, so the 300 MiB missing from 960 take 150 s, or 2.5 minutes,
// shown as 3. The comparisons up front also keep the unsigned subtractions from wrapping and the
// rate above zero.
std::optional<std::uint32_t> minutes_left(const CdnFlow& flow, std::uint64_t done, Instant now) {
    if (!flow.started || !flow.state.is<CdnState::Preparing>() || flow.total <= done || done <= flow.done_at_start)
        return std::nullopt;
    const auto elapsed = now - *flow.started;
    if (elapsed < std::chrono::seconds(static_cast<int>(shortest_estimate_base))) return std::nullopt;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const double rate = static_cast<double>(done - flow.done_at_start) / seconds;
    const double minutes = std::ceil(static_cast<double>(flow.total - done) / rate / 60.0);
    return std::max(saturate_cast<std::uint32_t>(std::clamp(minutes, 0.0, 4294967295.0)), 1u);
}

// The deadline counts from the first busy run, not from program start. After it fires, -1 stays in
// `deadline`: the value is set, so no new one is made, and it is not positive, so later downloads
// are left alone.
void take_dev_cancel(CdnFlow& flow, float now, std::optional<float>& deadline) {
    if (!flow.state.busy()) return;
    const auto text = env_text("HALVORIA_DEV_CDN_CANCEL");
    const auto seconds = text ? parse_number<float>(*text) : std::nullopt;
    if (!seconds) return;
    if (!deadline) deadline = *seconds + now;
    if (*deadline > 0.0f && now >= *deadline) {
        logger.info("dev: download cancelled");
        deadline = -1.0f;
        cancel_cdn(flow);
    }
}

void set_text(Text& text, const std::string& value) {
    if (text.value != value) text.value = value;
}

void set_display(Style& style, bool shown) {
    if (style.display != shown) style.display = shown;
}

} // namespace

float download_percent(std::uint64_t done, std::uint64_t total) {
    if (total == 0) return 0.0f;
    return static_cast<float>(share(done, total)) * 100.0f;
}

std::string cdn_headline(const CdnFlow& flow) {
    if (flow.state.is<CdnState::Checking>()) return translate("cdn-moment");
    if (flow.state.is<CdnState::SigningIn>()) return translate("cdn-sign-in-browser");
    if (flow.state.is<CdnState::Cancelling>()) return translate("cdn-cancelling");
    if (!flow.state.is<CdnState::Preparing>()) return {};
    // All bytes can be present while the state is still `Preparing`, because opening the data
    // comes after the download.
    if (flow.total != 0 && share(flow.done->load(), flow.total) >= complete_share) return translate("cdn-preparing");
    if (flow.account) return translate("cdn-loading-as", {{"account", *flow.account}});
    return translate("cdn-loading");
}

std::string cdn_progress_line(const CdnFlow& flow, Instant now) {
    const bool downloading = flow.state.is<CdnState::Preparing>() || flow.state.is<CdnState::Cancelling>();
    if (!downloading || flow.total == 0) return {};
    // Read once, so that the megabytes and the estimate in one line rest on the same count.
    const std::uint64_t done = flow.done->load();
    std::string line =
        translate("cdn-progress", {{"done", whole_megabytes(done)}, {"total", whole_megabytes(flow.total)}});
    if (const auto minutes = minutes_left(flow, done, now))
        line += " · " + translate("cdn-left", {{"n", static_cast<std::int64_t>(*minutes)}});
    return line;
}

void cdn_progress(Mut<UiActions> actions, CdnFlow& flow, const RealClock& clock, Local<std::optional<float>> deadline,
                  CdnNodes nodes) {
    // Looks through the list without editing it, so `edit()` is reached only when one of the
    // flow's two actions waits.
    if (std::ranges::any_of(actions->list, [](const Action& action) {
            return action.kind == Action::PlayCdn || action.kind == Action::CancelCdn;
        }))
        cdn_actions(actions.edit(), flow);
    take_dev_cancel(flow, clock.elapsed(), *deadline);

    const bool busy = flow.state.busy();
    for (auto [style] : nodes.choices)
        set_display(style, !busy);
    for (auto [style] : nodes.busy)
        set_display(style, busy);
    const float percent = download_percent(flow.done->load(), flow.total);
    for (auto [style] : nodes.fill)
        if (style.width != veldra::percent(percent)) style.width = veldra::percent(percent);

    const std::string* failure = flow.state.failure();
    // Empty without a failure, which clears the old message once the mode is started over.
    const std::string failure_text = failure ? *failure : std::string();
    for (auto [text] : nodes.status)
        set_text(text, failure_text);
    const std::string headline = cdn_headline(flow);
    for (auto [text] : nodes.headline)
        set_text(text, headline);
    const std::string progress = cdn_progress_line(flow, steady_now());
    for (auto [text] : nodes.progress)
        set_text(text, progress);
}

} // namespace halvoria::cdn
