/*
 * Fetches the game data over the network while the game is loading, as a state machine that is
 * advanced once a frame. A start goes to `Checking`, then through `SigningIn` if no account is
 * stored, then to `Preparing` and `Done`; errors end in `Failed`, from which a new start is
 * allowed. The slow work runs in blocking tasks that the frame only polls, and the preparation
 * task shares two atomics with `CdnFlow`, one for progress and one for cancelling.
 */
#include "cdn/cdn_flow.hpp"

#include "base/action.hpp"
#include "base/content_manifest.hpp"
#include "base/folders.hpp"
#include "base/i18n.hpp"
#include "base/online.hpp"
#include "base/phase.hpp"
#include "cdn/cdn_progress.hpp"
#include "online/endpoints.hpp"
#include "online/sign_in.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-casc/discovery.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/install.hpp"

#include <fmt/format.h>

#include <utility>

namespace halvoria::cdn {
namespace {

constexpr Logger logger{"halvoria::cdn"};

using Status = render::InstallStatus;

void after_check(CdnFlow& flow, const veldra::cdn::RemoteConfig& config) {
    if (!config.cdn_enabled) {
        flow.state.now = CdnState::Failed{config.message.value_or(translate("cdn-off"))};
        return;
    }
    // Checked before the sign-in, so that nobody is sent to the browser for a download that cannot
    // begin.
    if (!load_manifest()) {
        flow.state.now = CdnState::Failed{translate("cdn-not-prepared")};
        return;
    }
    if (const auto account = veldra::online::load_stored_account()) {
        begin_preparation(flow, account->battletag);
        return;
    }
    auto login = veldra::online::start_browser_login(online::service_base());
    if (!login) {
        flow.state.now = CdnState::Failed{online::login_failure_text(login.error())};
        return;
    }
    flow.state.now = CdnState::SigningIn{std::move(*login)};
}

// Keeps at most one poll in flight. The answer has three layers: no value while the task still
// runs, an error when the login failed, and an empty account while the player has not finished in
// the browser, which leads to another poll once the timer has run out.
void sign_in(CdnFlow& flow, CdnState::SigningIn& signing, float delta, online::Online* online) {
    flow.poll_timer -= delta;
    if (signing.poll) {
        auto answer = signing.poll->poll();
        if (!answer) return;
        signing.poll.reset();
        if (!*answer) {
            flow.state.now = CdnState::Failed{online::login_failure_text(answer->error())};
        } else if (**answer) {
            veldra::online::Account account = std::move(***answer);
            // This replaces the state that `signing` refers to, so `signing` must not be used
            // afterwards. The account is moved on only after its battletag has been read here.
            begin_preparation(flow, account.battletag);
            // Online play found nobody to play as at start, and looks no more by itself.
            if (online) online::adopt_sign_in(*online, std::move(account));
        }
        return;
    }
    if (flow.poll_timer > 0.0f) return;
    flow.poll_timer = sign_in_poll_seconds;
    signing.poll = spawn_blocking([login = signing.login] { return veldra::online::poll_login(login); });
}

void hand_over(CdnFlow& flow, const Prepared& prepared, Mut<Status> status, Commands commands) {
    const std::string label = cdn_label(*prepared.data);
    commands.insert_resource(render::Install{.data = prepared.data});
    status.set(Status::ready(label));
    flow.state.now = CdnState::Done{};
    // An empty file whose mere existence `resume_cdn` looks for. Failing to write it is ignored,
    // as it costs only the automatic start next time.
    const Path marker = cdn_marker_path();
    if (create_folders(parent_folder(marker))) (void)replace_file(marker, std::string_view());
    logger.info("data ready: {}", label);
}

void drive_cdn(CdnFlow& flow, const RealClock& clock, Commands commands, Mut<Status> status, online::Online* online) {
    if (auto* checking = std::get_if<CdnState::Checking>(&flow.state.now)) {
        // The first pass with the flag set only clears it, so the answer is taken a frame later at
        // the earliest.
        if (std::exchange(checking->begun_this_frame, false)) return;
        if (auto config = checking->task.poll()) after_check(flow, *config);
    } else if (auto* signing = std::get_if<CdnState::SigningIn>(&flow.state.now)) {
        sign_in(flow, *signing, clock.delta(), online);
    } else if (auto* preparing = std::get_if<CdnState::Preparing>(&flow.state.now)) {
        // Timing begins with the first counted progress rather than with the task, and the count
        // at that moment is kept beside it as the baseline.
        if (!flow.started && flow.done->load() != 0) {
            flow.started = steady_now();
            flow.done_at_start = flow.done->load();
        }
        if (auto result = preparing->task.poll()) {
            if (*result) {
                hand_over(flow, **result, status, commands);
            } else {
                flow.state.now = CdnState::Failed{result->error()};
            }
        }
    } else if (auto* cancelling = std::get_if<CdnState::Cancelling>(&flow.state.now)) {
        // Whatever it brings, even data, is dropped: the player asked to stop.
        if (cancelling->task.poll()) flow.state.now = CdnState::Idle{};
    }
}

// Decides once, on the first frame that finds the status failed, so a later failure or
// cancellation does not start the download again by itself. Without the developer switch it needs
// the marker, no detected install and a stored account; with that account `after_check` skips the
// browser login.
void resume_cdn(CdnFlow& flow, const Status& status, Local<bool> decided) {
    if (*decided || status.kind != Status::Kind::Failed) return;
    *decided = true;
    const bool ready_last_time = path_exists(cdn_marker_path()) && !casc::detect_wow_install() &&
                                 veldra::online::load_stored_account().has_value();
    if (ready_last_time || env_is_set("HALVORIA_DEV_CDN")) start_cdn(flow);
}

} // namespace

bool CdnState::busy() const {
    return is<Checking>() || is<SigningIn>() || is<Preparing>() || is<Cancelling>();
}

const std::string* CdnState::failure() const {
    const auto* failed = std::get_if<Failed>(&now);
    return failed ? &failed->text : nullptr;
}

void start_cdn(CdnFlow& flow) {
    // A request while a run is under way, or after it is done, changes nothing.
    if (!flow.state.is<CdnState::Idle>() && !flow.state.is<CdnState::Failed>()) return;
    flow.state.now =
        CdnState::Checking{spawn_blocking([base = online::service_base()] { return remote_config_task(base); })};
}

// A check or sign-in is dropped at once. A preparation is only asked to stop, and its task is kept
// in `Cancelling` until it returns; `start_cdn` refuses until then, so two preparations never
// overlap.
void cancel_cdn(CdnFlow& flow) {
    if (flow.state.is<CdnState::Checking>() || flow.state.is<CdnState::SigningIn>()) {
        flow.state.now = CdnState::Idle{};
    } else if (auto* preparing = std::get_if<CdnState::Preparing>(&flow.state.now)) {
        flow.cancel->store(true);
        flow.state.now = CdnState::Cancelling{std::move(preparing->task)};
    }
}

void begin_preparation(CdnFlow& flow, const std::string& account) {
    flow.account = account;
    const auto manifest = load_manifest();
    flow.total = manifest ? manifest->download_size() : 0;
    // `drive_cdn` sets the start time only when there is none, so a second attempt would otherwise
    // keep the first one's.
    flow.started.reset();
    flow.done = std::make_shared<std::atomic<std::uint64_t>>(0);
    // Each run gets new atomics: after a cancellation the old flag still reads true and would stop
    // the new task too.
    flow.cancel = std::make_shared<std::atomic<bool>>(false);
    flow.state.now = CdnState::Preparing{spawn_blocking(
        [account, done = flow.done, cancel = flow.cancel] { return prepare_task(account, done, cancel); })};
}

// Takes its own two actions out of the list and leaves the others in place for their handlers.
void cdn_actions(UiActions& actions, CdnFlow& flow) {
    std::erase_if(actions.list, [&](const Action& action) {
        if (action.kind == Action::PlayCdn) {
            start_cdn(flow);
        } else if (action.kind == Action::CancelCdn) {
            cancel_cdn(flow);
        } else {
            return false;
        }
        return true;
    });
}

Path cdn_marker_path() {
    return data_folder() / "cache" / "cdn-mode";
}

std::string cdn_label(const data::GameData& data) {
    return fmt::format("wow {} (CDN)", data.storage->build_version().to_string());
}

veldra::cdn::RemoteConfig remote_config_task(const std::string& base) {
    (void)load_manifest();
    return veldra::cdn::RemoteConfig::fetch(base);
}

void CdnPlugin::build(App& app) {
    app.insert_resource(CdnFlow{});
    // The chain fixes the order, so `resume_cdn` sees a status that `drive_cdn` has just set.
    app.add(Update, chain(cdn_progress, drive_cdn, resume_cdn).run_if(in_state(Phase::Loading)));
}

} // namespace halvoria::cdn
