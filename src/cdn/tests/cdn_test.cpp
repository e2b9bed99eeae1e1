/*
 * Tests playing without an installation from its small helpers up to the whole flow. The helpers
 * and progress texts are called directly, with `Downloading` supplying a flow whose clock and byte
 * count the test moves by hand. The flow tests run the real plugin in an app against a server on
 * loopback, press actions and look at the state after each frame. There the server is declared
 * before the app, so its variables are set before the plugin is built and it outlives the app.
 */
#include "base/action.hpp"
#include "base/content_manifest.hpp"
#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "cdn/cdn_flow.hpp"
#include "cdn/cdn_progress.hpp"
#include "standin/testing/tls_host.hpp"
#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gmock/gmock.h>

#include <numeric>

namespace halvoria::cdn {
namespace {

using namespace std::chrono_literals;

// The lengths cover fewer entries than threads, even splits, and remainders. Nine entries make
// three runs, not four, because 9 / 4 rounded up is 3.
TEST(Download, TheSecondPassCutsTheListIntoAtMostFourRuns) {
    const std::vector<std::pair<std::size_t, std::vector<std::size_t>>> cases{
        {0, {}}, {3, {1, 1, 1}}, {4, {1, 1, 1, 1}}, {9, {3, 3, 3}}, {10, {3, 3, 3, 1}}, {13, {4, 4, 4, 1}}};
    for (const auto& [count, lengths] : cases) {
        const std::vector<casc::FileEntry> entries(count);
        std::vector<std::size_t> found;
        std::size_t covered = 0;
        for (const auto run : chunk_runs(entries)) {
            // Each run must begin where the one before it ended, so no entry is skipped or fetched
            // by two threads.
            EXPECT_EQ(run.data(), entries.data() + covered);
            covered += run.size();
            found.push_back(run.size());
        }
        EXPECT_EQ(found, lengths) << count;
    }
}

// The first manifest has no files. The second names a build that would lead out of the cache
// folder, since the build becomes a part of that path. The third is accepted although it leaves
// out optional fields.
TEST(Manifest, OnlyAManifestThatListsFilesIsUsable) {
    EXPECT_FALSE(usable_manifest(R"(build = "12.1.5.70783"
build_config = "4d0bef4a7ac28d121dec588cc2835ae7"
paths = []
files = []
)"));
    EXPECT_FALSE(usable_manifest("build = '../../x'\nbuild_config = 'a'\nfiles = [{fdid = 1, ckey = 'a', ekey = 'b', "
                                 "size = 1, encoded_size = 1}]\n"));
    const auto manifest = usable_manifest(R"(build = "12.1.5.70783"
build_config = "4d0bef4a7ac28d121dec588cc2835ae7"
[[files]]
fdid = 1
ckey = "00000000000000000000000000000001"
ekey = "00000000000000000000000000000002"
size = 10
encoded_size = 7
)");
    ASSERT_TRUE(manifest);
    // `archive` and `offset` are absent from the text above and take these defaults.
    EXPECT_EQ(manifest->files[0].archive, "");
    EXPECT_EQ(manifest->files[0].offset, 0u);
    // The program's own manifest lists nothing until it can be made from a real installation.
    EXPECT_EQ(manifest_size_mib(), std::nullopt);
}

/// A flow in the middle of a download, with a fake clock.
struct Downloading {
    // The state holds a default task, so nothing downloads behind the test and only the test
    // changes the count. The total is 1000 whole megabytes.
    Downloading() {
        flow.state.now = CdnState::Preparing{};
        flow.account = "Kletterer#1234";
        flow.total = 1000ull << 20;
    }

    void download(std::uint64_t bytes, Duration after) {
        // The first call notes the time and count before either moves, so bytes stored earlier
        // count as cached and stay out of the rate.
        if (!flow.started) {
            flow.started = steady_now();
            flow.done_at_start = flow.done->load();
        }
        clock.advance(after);
        flow.done->fetch_add(bytes);
    }

    FakeClock clock;
    CdnFlow flow;
};

TEST(Progress, CountsWholeMegabytesAndGuessesTheTimeLeftAfterFiveSeconds) {
    Downloading run;
    // Exactly 1.5 MiB, which rounds up to 2. The next value is one byte short of half a MiB and
    // rounds down to 0.
    run.flow.done->store(1'572'864);
    EXPECT_EQ(cdn_progress_line(run.flow, steady_now()), translate("cdn-progress", {{"done", 2}, {"total", 1000}}));
    run.flow.done->store(524'287);
    EXPECT_EQ(cdn_progress_line(run.flow, steady_now()), translate("cdn-progress", {{"done", 0}, {"total", 1000}}));

    // 4.9 seconds is still too short for a guess. The next call adds no bytes, only the 100 ms
    // that reach five seconds exactly, which is enough.
    run.download(100ull << 20, 4900ms);
    EXPECT_THAT(cdn_progress_line(run.flow, steady_now()), testing::Not(testing::HasSubstr(" · ")));
    // 100 MiB in 5 s leaves about 900 MiB for 45 s: a minute.
    run.download(0, 100ms);
    EXPECT_THAT(cdn_progress_line(run.flow, steady_now()),
                testing::EndsWith(" · " + translate("cdn-left", {{"n", 1}})));
    // 102,300 MiB at 20 MiB/s: 85.25 minutes, rounded up.
    run.flow.total = 100ull << 30;
    EXPECT_THAT(cdn_progress_line(run.flow, steady_now()),
                testing::EndsWith(" · " + translate("cdn-left", {{"n", 86}})));

    // Cancelling keeps the line, without a guess.
    run.flow.state.now = CdnState::Cancelling{};
    // The count is 100 MiB plus the 524,287 bytes from the start, which rounds to 100.
    EXPECT_EQ(cdn_progress_line(run.flow, steady_now()), translate("cdn-progress", {{"done", 100}, {"total", 102400}}));
    EXPECT_EQ(cdn_headline(run.flow), translate("cdn-cancelling"));
}

TEST(Progress, TheHeadlineFollowsTheState) {
    Downloading run;
    EXPECT_EQ(cdn_headline(run.flow), translate("cdn-loading-as", {{"account", "Kletterer#1234"}}));
    run.flow.account.reset();
    EXPECT_EQ(cdn_headline(run.flow), translate("cdn-loading"));
    // The state stays `Preparing`; the full count alone changes the headline, and it would do so
    // with an account too.
    run.flow.done->store(run.flow.total);
    EXPECT_EQ(cdn_headline(run.flow), translate("cdn-preparing"));
    // Twice the total still shows as 100, and a total of 0 shows as 0 instead of dividing by it.
    EXPECT_EQ(download_percent(run.flow.done->load() * 2, run.flow.total), 100.0f);
    EXPECT_EQ(download_percent(5, 0), 0.0f);
    // The failure text has a node of its own, so the headline and progress line are empty.
    run.flow.state.now = CdnState::Failed{"broken"};
    EXPECT_EQ(cdn_headline(run.flow), "");
    EXPECT_EQ(cdn_progress_line(run.flow, steady_now()), "");
}

/// The game's server on loopback; its answer to "/config" can be changed.
struct Server {
    std::string config;
    // The handler reads `config` through `this` at each request, so a test can change the answer
    // between two asks, and the object has to stay where it is. Paths other than "/config" get a
    // 404, the manifest's included.
    standin::testing::TlsHost host{{.request = [this](const standin::WebRequest& request) {
        if (request.path == "/config") return standin::WebReply{.body = config};
        return standin::WebReply{.status = 404};
    }}};
    ScopedEnv base{"HALVORIA_SERVER", "https://halvoria.invalid"};
    ScopedEnv manifest{"HALVORIA_MANIFEST_URL", "https://halvoria.invalid/cdn-manifest.toml"};
};

// An app with just the flow's plugin, in the loading phase, whose local installation has already
// failed to open. The two developer variables are members ahead of `app`, so they are settled
// before it is built and restored after it is gone.
struct FlowApp {
    FlowApp() {
        app.init_state(Phase::Loading).init_resource<UiActions>();
        app.insert_resource(render::InstallStatus::failed("WoW path not configured"));
        app.add_plugin<CdnPlugin>();
    }

    CdnFlow& flow() { return app.world().edit_resource<CdnFlow>(); }

    void press(std::vector<Action> actions) {
        // Replaces the whole list, so actions left from an earlier press do not carry over.
        app.world().edit_resource<UiActions>().list = std::move(actions);
        app.update();
    }

    /// Runs frames while the server is being asked.
    void settle() {
        // Gives up after 500 frames of 10 ms, about five seconds, without reporting it. The caller
        // must check the state, and a server that stays silent fails the test instead of hanging
        // it.
        for (int frame = 0; frame < 500 && flow().state.is<CdnState::Checking>(); ++frame) {
            std::this_thread::sleep_for(10ms);
            app.update();
        }
    }

    ScopedEnv dev{"HALVORIA_DEV_CDN", std::nullopt};
    ScopedEnv cancel{"HALVORIA_DEV_CDN_CANCEL", std::nullopt};
    App app;
};

TEST(Flow, AClosedServerSaysSoInItsOwnWordsOrOurs) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"cdn_enabled":false})", translate("cdn-off")},
        {R"({"cdn_enabled":false,"message":"Wartung bis 18 Uhr"})", "Wartung bis 18 Uhr"},
        {"not json", translate("cdn-off")},
        // Open, but neither the web host nor the program has a manifest that lists files.
        {R"({"cdn_enabled":true})", translate("cdn-not-prepared")},
    };
    Server server;
    FlowApp game;
    // All cases share one app, so each press after the first also shows that the mode can start
    // over from a failure.
    for (const auto& [answer, failure] : cases) {
        server.config = answer;
        game.press({Action::PlayCdn});
        // Holds however quickly the server answers, since the frame that begins a check must show
        // the wait.
        EXPECT_TRUE(game.flow().state.is<CdnState::Checking>());
        game.settle();
        // An assertion rather than an expectation, because the next line dereferences the pointer.
        ASSERT_NE(game.flow().state.failure(), nullptr) << answer;
        EXPECT_EQ(*game.flow().state.failure(), failure);
    }
}

TEST(Flow, PressesInOneFrameTakeEffectInTheirOrder) {
    Server server;
    FlowApp game;
    // The second `PlayCdn` finds the check running and changes nothing. `Start` belongs to others
    // and must remain in the list.
    game.press({Action::PlayCdn, Action::Start, Action::PlayCdn});
    EXPECT_TRUE(game.flow().state.is<CdnState::Checking>());
    EXPECT_EQ(game.app.world().resource<UiActions>().list, std::vector<Action>{Action::Start});
    game.press({Action::CancelCdn});
    EXPECT_TRUE(game.flow().state.is<CdnState::Idle>());
    // Ends idle only if the cancel is carried out after the start; the other way round the check
    // would be left running.
    game.press({Action::PlayCdn, Action::CancelCdn});
    EXPECT_TRUE(game.flow().state.is<CdnState::Idle>());
    game.press({Action::CancelCdn});
    EXPECT_TRUE(game.flow().state.is<CdnState::Idle>());
}

TEST(Flow, TheDeveloperSwitchStartsTheModeOnceTheLocalOpenHasFailed) {
    Server server;
    server.config = R"({"cdn_enabled":false})";
    FlowApp game;
    // Replaces the failed status from FlowApp with one that has not failed, so the switch has to
    // wait.
    game.app.world().insert_resource(render::InstallStatus{});
    // Set after the plugin was built, so the test relies on the variable being read while the app
    // runs.
    const ScopedEnv dev{"HALVORIA_DEV_CDN", ""};
    game.app.update(3);
    EXPECT_TRUE(game.flow().state.is<CdnState::Idle>());
    game.app.world().insert_resource(render::InstallStatus::failed("WoW path not configured"));
    game.app.update();
    EXPECT_TRUE(game.flow().state.is<CdnState::Checking>());
    game.settle();
    // The decision is taken once per process.
    game.app.world().insert_resource(render::InstallStatus{});
    game.app.update();
    game.app.world().insert_resource(render::InstallStatus::failed("again"));
    game.app.update(3);
    // The first failure still stands after a second failed open, so no new check has begun.
    EXPECT_EQ(*game.flow().state.failure(), translate("cdn-off"));
}

} // namespace
} // namespace halvoria::cdn
