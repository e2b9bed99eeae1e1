/*
 * Runs the plugin in an app of its own against a local web server and checks state, card, sent
 * bodies and files on disk. CardApp prepares the report file, the environment and a title screen
 * with a container, and its Endpoint holds uploads back until a test lets them be answered. A test
 * therefore presses a button, can look at the Sending state, and then calls await_answer to reach
 * the outcome.
 */
#include "crashreport/crash_card.hpp"

#include "base/action.hpp"
#include "base/build_info.hpp"
#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "standin/web/web_server.hpp"
#include "ui/top_cards.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/text.hpp"

#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <mutex>

namespace halvoria::crashreport {
namespace {

/// A feedback endpoint that answers with `status` and keeps what it was sent. It holds its first answer back until
/// `let_answer`, so that the upload is still under way however quickly the machine runs it.
struct Endpoint {
    explicit Endpoint(int answer) : status(answer) {}
    // Releases a request that is still waiting, so that a test which ends early does not leave the
    // server's handler blocked.
    ~Endpoint() { let_answer(); }

    std::vector<std::string> bodies() {
        const std::scoped_lock lock(mutex);
        return received;
    }

    void let_answer() {
        // A promise can be fulfilled only once, yet await_answer may run several times and the
        // destructor calls this again.
        std::call_once(answering, [this] { answer_allowed.set_value(); });
    }

    // Atomic because a test changes it while the server's handler may read it.
    std::atomic<int> status;
    std::mutex mutex;
    std::vector<std::string> received;
    std::once_flag answering;
    std::promise<void> answer_allowed;
    std::shared_future<void> answer_held = answer_allowed.get_future().share();
    // Declared last, so that everything the handler uses exists before the server starts and
    // outlives it at the end.
    standin::WebServer server{{.request = [this](const standin::WebRequest& request) {
        // Waits before taking the lock; the other way round, bodies() would block for as long as
        // the answer is held back.
        answer_held.wait();
        const std::scoped_lock lock(mutex);
        received.push_back(request.body);
        return standin::WebReply{.status = status.load()};
    }}};
};

struct CardApp {
    explicit CardApp(std::optional<std::string> report, int answer = 204) : endpoint(answer) {
        // Written before the first update, because the startup system reads the file only once.
        if (report) folder.write("crash-report.txt", *report);
        app.init_state(Phase::Title).init_resource<UiActions>();
        app.add_plugin(CrashReportPlugin{.report = folder / "crash-report.txt"});
        app.world().spawn(TopCards{});
    }

    std::optional<CrashState> state() { return app.world().resource<CrashReport>().state; }

    /// The card's head line, or nothing when no card is shown.
    std::optional<std::string> head() {
        std::vector<std::string> texts;
        for (auto [text] : app.world().query<const Text>())
            texts.push_back(text.value);
        // Compares with the texts of the current language, so after a language change a head is
        // found only if the card was rebuilt.
        for (const std::string& text : texts)
            for (const char* key : {"crash-asking-head", "crash-sending-head", "crash-sent-head", "crash-failed-head"})
                if (text == translate(key)) return text;
        return std::nullopt;
    }

    void press(Action action) {
        app.world().edit_resource<UiActions>().push(action);
        app.update();
    }

    /// Runs frames until the upload has answered.
    void await_answer() {
        endpoint.let_answer();
        // Gives up after 600 rounds of 10 ms, about 6 s, so a lost answer fails the caller's next
        // check instead of hanging the test.
        for (int frame = 0; frame < 600 && state() == CrashState::Sending; ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            app.update();
        }
    }

    TempFolder folder;
    Endpoint endpoint;
    // The order of the members matters: the endpoint must exist before its address is put into the
    // environment, and the app goes first at the end.
    ScopedEnv api{"HALVORIA_FEEDBACK_API", endpoint.server.url("/api/feedback")};
    // Both switches are cleared, so that the settings of the machine running the tests can't
    // change the outcome.
    ScopedEnv dev_crash{"HALVORIA_DEV_CRASH", std::nullopt};
    ScopedEnv dev_send{"HALVORIA_DEV_CRASH_SEND", std::nullopt};
    App app;
};

TEST(CrashCard, AsksAndSendsOnlyWhenThePlayerAgrees) {
    CardApp card("ABSTURZ: panicked:\nsegmentation fault\n");
    card.app.update(30);
    EXPECT_EQ(card.head(), translate("crash-asking-head"));
    EXPECT_TRUE(card.endpoint.bodies().empty());

    // Two presses in one frame start one upload.
    card.app.world().edit_resource<UiActions>().push(Action::CrashSend);
    card.press(Action::CrashSend);
    EXPECT_EQ(card.state(), CrashState::Sending);
    card.await_answer();
    EXPECT_EQ(card.state(), CrashState::Sent);
    card.app.update();
    EXPECT_EQ(card.head(), translate("crash-sent-head"));

    ASSERT_EQ(card.endpoint.bodies().size(), 1u);
    // Compares the exact text, which covers the key order, the default fields and the escaped line
    // feeds.
    EXPECT_EQ(card.endpoint.bodies()[0],
              fmt::format(R"({{"build":"{}","edition":"vavo","game":"halvor","kind":"crash","text":"ABSTURZ: )"
                          R"(panicked:\nsegmentation fault\n","version":"1.0.0","website":""}})",
                          build_id));
    EXPECT_FALSE(path_exists(card.folder / "crash-report.txt"));
    EXPECT_TRUE(path_exists(card.folder / "crash-report.old.txt"));

    // The thanks go after five seconds.
    card.app.update(5 * 60 + 2);
    EXPECT_EQ(card.state(), std::nullopt);
    EXPECT_EQ(card.head(), std::nullopt);
}

TEST(CrashCard, ARefusedUploadKeepsTheReportAndTheRetrySendsItAgain) {
    CardApp card("report", 500);
    // The first update runs the startup system before the card's, so the report can be sent in the
    // very first frame.
    card.press(Action::CrashSend);
    card.await_answer();
    EXPECT_EQ(card.state(), CrashState::Failed);
    card.app.update();
    EXPECT_EQ(card.head(), translate("crash-failed-head"));
    EXPECT_TRUE(path_exists(card.folder / "crash-report.txt"));

    // The endpoint no longer holds answers back, so the retry gets the new status without waiting.
    card.endpoint.status = 200;
    card.press(Action::CrashSend);
    card.await_answer();
    EXPECT_EQ(card.state(), CrashState::Sent);
    EXPECT_EQ(card.endpoint.bodies().size(), 2u);
}

TEST(CrashCard, DecliningMovesTheReportAsideWithoutSending) {
    CardApp card("report");
    // An older report already has the target name, so the move has to replace it.
    card.folder.write("crash-report.old.txt", "older");
    card.press(Action::CrashSkip);
    EXPECT_EQ(card.state(), std::nullopt);
    EXPECT_EQ(card.head(), std::nullopt);
    EXPECT_EQ(read_text_file(card.folder / "crash-report.old.txt").value(), "report");
    card.app.update(10);
    EXPECT_TRUE(card.endpoint.bodies().empty());
}

TEST(CrashCard, OffersNothingForABlankReportAndASampleOnRequest) {
    CardApp blank(" \n\n \n");
    blank.app.update(3);
    EXPECT_EQ(blank.state(), std::nullopt);
    EXPECT_TRUE(path_exists(blank.folder / "crash-report.txt"));

    CardApp none(std::nullopt);
    // Set after CardApp has been built, since its constructor clears this switch, and before the
    // first update, which reads it.
    const ScopedEnv sample{"HALVORIA_DEV_CRASH", ""};
    none.app.update();
    EXPECT_EQ(none.state(), CrashState::Asking);
    EXPECT_EQ(none.app.world().resource<CrashReport>().text,
              "HALVORIA_DEV_CRASH: ein ausgedachter Absturz zum Ansehen.");
}

TEST(CrashCard, TheSendSwitchOutweighsADeclineInTheSameFrame) {
    CardApp card("report");
    const ScopedEnv send{"HALVORIA_DEV_CRASH_SEND", ""};
    // The decline is taken from the queue first and then overruled while the state is still
    // Asking.
    card.press(Action::CrashSkip);
    EXPECT_EQ(card.state(), CrashState::Sending);
    card.await_answer();
    EXPECT_EQ(card.state(), CrashState::Sent);
}

TEST(CrashCard, WaitsForTheTitleScreenAndFollowsTheLanguage) {
    CardApp card("report");
    card.app.world().edit_resource<NextState<Phase>>().set(Phase::Editor);
    card.app.update(2);
    EXPECT_EQ(card.head(), std::nullopt);
    // The report is loaded in every phase; only the card waits for the title screen.
    EXPECT_EQ(card.state(), CrashState::Asking);

    card.app.world().edit_resource<NextState<Phase>>().set(Phase::Title);
    // Makes sure the title screen has a container again. show_card takes the first one it finds,
    // so a second does no harm.
    card.app.world().spawn(TopCards{});
    card.app.update(2);
    // State and phase stay the same here, so the language alone has to cause the rebuild.
    set_language(Language::English);
    card.app.update();
    EXPECT_EQ(card.head(), "Halvoria crashed");
    set_language(Language::German);
    card.app.update();
    EXPECT_EQ(card.head(), "Halvoria ist abgestürzt");
}

} // namespace
} // namespace halvoria::crashreport
