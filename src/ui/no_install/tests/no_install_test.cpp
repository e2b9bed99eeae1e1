/*
 * Tests the screen at three levels: the folder check against real folders on disk, the wording
 * functions on their own, and the whole system inside a small app. `Folders` points the per-user
 * folder into a temporary one, so the tests can read back what was remembered. `ScreenApp` runs
 * only `no_install_screen`, so each test changes the status or the action list, calls `update()`
 * and then looks at the texts, panels and messages. Expected texts mostly come from `translate`,
 * which ties them to the language set at that moment.
 */
#include "base/action.hpp"
#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "ui/no_install/no_install.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"

#include <gmock/gmock.h>

namespace halvoria::ui::no_install {
namespace {

using testing::HasSubstr;

/// An installation root with its flavours, and a per-user folder for the storage settings.
struct Folders {
    // Three cases: "wow" has the build file and both flavours, "classic-only" has the build file
    // but no retail folder, and "nothing" is empty.
    Folders() {
        folder.write("wow/.build.info", "Branch!STRING:0\n");
        (void)create_folders(folder / "wow" / "_retail_" / "Interface");
        (void)create_folders(folder / "wow" / "_classic_");
        folder.write("classic-only/.build.info", "Branch!STRING:0\n");
        (void)create_folders(folder / "classic-only" / "_classic_era_");
        (void)create_folders(folder / "nothing");
    }

    // A settings file that was never written reads as an empty string, which is how the tests see
    // that nothing was remembered.
    std::string remembered() const {
        return read_text_file(folder / "data" / "HalvoriaVavo" / "veldra.toml").value_or("");
    }

    // Must be declared before `data`, whose initializer builds its path from this folder. It is
    // also destroyed after it.
    TempFolder folder;
    // Redirects the per-user folder, so that remembering an installation writes into the temporary
    // folder and not into the settings of whoever runs the test.
    ScopedEnv data{"LOCALAPPDATA", path_text(folder / "data")};
};

TEST(FolderCheck, RemembersAnInstallationAndSaysWhyAnyOtherFolderIsNone) {
    const Folders folders;
    ScreenState state;
    use_wow_dir(folders.folder / "nothing", state);
    EXPECT_EQ(state.note, translate("install-not-wow", {{"dir", path_text(folders.folder / "nothing")}}));
    // The flavour folder lies inside a valid installation, yet choosing it is refused, and the
    // message names the flavour that was chosen.
    use_wow_dir(folders.folder / "wow" / "_classic_", state);
    EXPECT_EQ(state.note, translate("install-not-retail", {{"flavor", "_classic_"}}));
    // Here the root of an installation is chosen, but it holds no retail flavour. This has its own
    // message, without a flavour name.
    use_wow_dir(folders.folder / "classic-only", state);
    EXPECT_EQ(state.note, translate("install-no-retail"));
    // Checked after all three refusals: none of them may ask for a reopening or write the
    // settings.
    EXPECT_FALSE(state.reopen);
    EXPECT_EQ(folders.remembered(), "");

    // An accepted folder leaves the last message where it is, and has the data opened again.
    use_wow_dir(folders.folder / "wow", state);
    EXPECT_TRUE(state.reopen);
    EXPECT_EQ(state.note, translate("install-no-retail"));
    EXPECT_THAT(folders.remembered(), HasSubstr(path_text(folders.folder / "wow")));

    // A fresh state, because the flag of the first one is already set and would hide a refusal.
    // The retail folder itself is accepted as well, and is remembered as chosen, not as its
    // parent.
    ScreenState inside;
    use_wow_dir(folders.folder / "wow" / "_retail_", inside);
    EXPECT_TRUE(inside.reopen);
    EXPECT_THAT(folders.remembered(), HasSubstr(path_text(folders.folder / "wow" / "_retail_")));
}

TEST(FolderCheck, AFolderThatCannotBeRememberedIsNotOpened) {
    const Folders folders;
    // A file stands where the per-user folder would be.
    folders.folder.write("data/HalvoriaVavo", "");
    ScreenState state;
    use_wow_dir(folders.folder / "wow", state);
    EXPECT_FALSE(state.reopen);
    ASSERT_TRUE(state.note);
    // The system's reason differs between platforms. Filling the placeholder with nothing leaves
    // the fixed wording before it, which the note has to start with.
    EXPECT_THAT(*state.note, testing::StartsWith(translate("install-not-remembered", {{"error", ""}})));
}

TEST(FolderCheck, ASystemWithoutAFolderDialogSaysWhereTheFolderCanBeWritten) {
    const Folders folders;
    ScreenState state;
    // A dialog gives one of three results: a failure as here, an empty optional when cancelled, or
    // the chosen path.
    take_picked_folder(io_failure(std::errc::no_such_file_or_directory), state);
    ASSERT_TRUE(state.note);
    // The path lies under the redirected per-user folder, so the note is seen to name the very
    // file that `remembered()` reads.
    EXPECT_THAT(*state.note, HasSubstr(path_text(folders.folder / "data" / "HalvoriaVavo" / "veldra.toml")));
    EXPECT_FALSE(state.reopen);

    // A cancelled dialog says nothing and opens nothing; a chosen folder is checked and remembered.
    ScreenState cancelled;
    take_picked_folder(std::optional<Path>(), cancelled);
    EXPECT_EQ(cancelled.note, std::nullopt);
    EXPECT_FALSE(cancelled.reopen);
    // Uses the state of the cancelled dialog again, which shows that a cancellation does not stand
    // in the way of a later choice.
    take_picked_folder(std::optional<Path>(folders.folder / "wow"), cancelled);
    EXPECT_TRUE(cancelled.reopen);
}

TEST(InstallScreen, SaysWhyTheDataDidNotOpenInOneLine) {
    EXPECT_EQ(failure_note("no WoW installation found: WoW path not configured: set WOW_DIR"), "");
    // Only the prefix counts. The path and flavour after it are dropped in favour of a fixed text.
    EXPECT_EQ(failure_note("not-retail: /games/wow is wow_classic, not WoW Retail"),
              translate("install-not-retail-open"));
    // Windows line ends and a closing line break must leave neither a carriage return nor an empty
    // last line as the note.
    EXPECT_EQ(failure_note("opening\r\nInvalid format: broken index\r\n"), "Invalid format: broken index");
    EXPECT_EQ(failure_note(""), "");
    EXPECT_EQ(failure_note("opening\nInvalid format: broken index"), "Invalid format: broken index");
    // A line of exactly the permitted length is kept whole, without dots.
    const std::string exactly(longest_failure_note, 'a');
    EXPECT_EQ(failure_note("x\n" + exactly), exactly);
    std::string longer;
    // The `<=` makes the text one character longer than permitted. Each "ü" takes two bytes in
    // UTF-8, so counting or cutting by bytes would give another result.
    for (std::size_t i = 0; i <= longest_failure_note; ++i)
        longer += "ü";
    EXPECT_EQ(failure_note(longer), std::string(first_chars(longer, longest_failure_note - 3)) + "...");
}

TEST(InstallScreen, GivesTheDownloadInWholeGigabytes) {
    EXPECT_EQ(size_text(std::nullopt), translate("install-size-unprepared"));
    // The two sizes lie on either side of the rounding limit, 1.5 times 1024 MiB.
    EXPECT_EQ(size_text(1535.0), translate("install-size", {{"gb", 1}}));
    EXPECT_EQ(size_text(1536.0), translate("install-size", {{"gb", 2}}));
}

// The smallest app that the system runs in: the phase, the action list and a failed status. The
// path counts as not configured, so the panel starts without a failure note. Nothing happens until
// a test calls `update()`.
struct ScreenApp {
    ScreenApp() {
        app.init_state(Phase::Loading).init_resource<UiActions>();
        app.insert_resource(render::InstallStatus::failed("WoW path not configured: set WOW_DIR"));
        app.add(Update, no_install_screen);
    }

    // Copies every text in the world, hidden ones included, so a match proves that a node exists
    // but not that it is visible.
    std::vector<std::string> texts() {
        std::vector<std::string> found;
        for (auto [text] : app.world().query<const Text>())
            found.push_back(text.value);
        return found;
    }

    bool has_panel() { return !app.world().query<Entity, With<NoInstallPanel>>().empty(); }

    int reopen_requests() { return static_cast<int>(app.world().messages<render::ReopenInstall>().size()); }

    // Hides an installation on the machine that runs the tests, so that the texts do not depend on
    // it. Declared before `app`, it outlives the app.
    ScopedEnv no_wow{"HALVORIA_DEV_NO_WOW", ""};
    App app;
};

TEST(InstallScreen, AFailedFirstStartDownloadReadsInThePlayersLanguage) {
    // The language is shared by the whole process, so it is put back at the end for the tests that
    // follow.
    const Language before = current_language();
    for (const Language language : {Language::English, Language::German}) {
        set_language(language);
        // Looked up after the language was set. The table below holds views into these strings, so
        // they have to live as long as it does.
        const std::string listfile = translate("load-what-listfile");
        const std::string definitions = translate("load-what-dbd");
        const std::string offline = translate("install-no-connection");
        const std::string empty_archive = translate("install-no-definitions");
        const struct {
            std::string_view error;
            std::string_view what;
            std::string_view reason;
        } failures[] = {
            {"Dateiliste (wowdev listfile): Could not resolve host: github.com", listfile, offline},
            {"Dateiliste (wowdev listfile): Failed to connect to github.com port 443 after 2 ms: Couldn't connect to "
             "server",
             listfile, offline},
            {"Tabellen-Definitionen (WoWDBDefs): Connection timed out after 20001 milliseconds", definitions, offline},
            {"Tabellen-Definitionen (WoWDBDefs): http status: 404", definitions, "http status: 404"},
            {"Tabellen-Definitionen: keine im Archiv gefunden", definitions, empty_archive},
        };
        for (const auto& [error, what, reason] : failures) {
            // The failing error text is printed with a mismatch, since all cases share this one
            // line.
            EXPECT_EQ(failure_note(error), translate("install-download-failed", {{"what", what}, {"reason", reason}}))
                << error;
        }
        // A file that could not be written names itself and the system's reason.
        EXPECT_EQ(failure_note("/saves/listfile/community-listfile.csv.part: Permission denied"),
                  "/saves/listfile/community-listfile.csv.part: Permission denied");
    }

    // Fixed to English because the note is compared with a literal sentence below.
    set_language(Language::English);
    ScreenApp screen;
    screen.app.insert_resource(
        render::InstallStatus::failed("Dateiliste (wowdev listfile): Could not resolve host: github.com"));
    screen.app.update();
    const std::string note = translate("install-download-failed", {{"what", translate("load-what-listfile")},
                                                                   {"reason", translate("install-no-connection")}});
    // The literal pins the finished sentence. Comparing two results of `translate` alone would
    // also pass with a wrong text.
    EXPECT_EQ(note, "Could not download the file list (wowdev listfile): no connection. Are you online? Then search "
                    "again.");
    const auto texts = screen.texts();
    EXPECT_THAT(texts, testing::Contains(note));
    // The raw label of the error must not reach any text of the panel.
    EXPECT_THAT(texts, testing::Each(testing::Not(testing::HasSubstr("Dateiliste"))));
    set_language(before);
}

TEST(InstallScreen, TakesOnlyItsOwnActionsAndOnlyWhileTheDataCannotOpen) {
    ScreenApp screen;
    const std::vector<Action> queued{Action::Start,      Action::PlayCdn,   Action::UseFoundWow,
                                     Action::InstallWow, Action::CancelCdn, Action::Menu};
    screen.app.world().edit_resource<UiActions>().list = queued;
    // A default status is not a failed one, so the system has to leave the whole list as it is,
    // including the actions it would otherwise take.
    screen.app.world().insert_resource(render::InstallStatus{});
    screen.app.update();
    EXPECT_EQ(screen.app.world().resource<UiActions>().list, queued);
    EXPECT_FALSE(screen.has_panel());

    screen.app.world().insert_resource(render::InstallStatus::failed("WoW path not configured"));
    screen.app.world().edit_resource<UiActions>().list = {Action::Start, Action::PlayCdn, Action::UseFoundWow,
                                                          Action::CancelCdn};
    screen.app.update();
    // `UseFoundWow` is taken although nothing was found. The download actions stay in the list in
    // their order, because this screen only offers their buttons and does not carry them out.
    EXPECT_EQ(screen.app.world().resource<UiActions>().list,
              (std::vector<Action>{Action::Start, Action::PlayCdn, Action::CancelCdn}));
    EXPECT_TRUE(screen.has_panel());
    // With the found installation hidden, the player is asked to choose a folder; a first start shows no failure.
    const auto texts = screen.texts();
    EXPECT_THAT(texts, testing::Contains(translate("install-installed")));
    EXPECT_THAT(texts, testing::Contains(translate("install-choose-folder")));
    EXPECT_THAT(texts,
                testing::Contains(translate("install-without-text", {{"size", translate("install-size-unprepared")}})));
    EXPECT_THAT(texts, testing::Not(testing::Contains(translate("install-found"))));
}

TEST(InstallScreen, SearchingAgainOpensTheDataAnewAndTheScreenComesBackWithTheNewFailure) {
    ScreenApp screen;
    // The first update builds the panel, so the new search is asked for on a screen that is
    // already standing.
    screen.app.update();
    screen.app.world().edit_resource<UiActions>().push(Action::RetryInstall);
    screen.app.update();
    EXPECT_EQ(screen.reopen_requests(), 1);
    EXPECT_TRUE(screen.app.world().resource<UiActions>().list.empty());

    // The step through a status that is not failed matters: the texts are made once per panel, so
    // the old one has to go before the new failure can be shown.
    screen.app.world().insert_resource(render::InstallStatus{});
    screen.app.update();
    EXPECT_FALSE(screen.has_panel());
    screen.app.world().insert_resource(render::InstallStatus::failed("opening\nInvalid format: broken index"));
    screen.app.update();
    EXPECT_THAT(screen.texts(), testing::Contains("Invalid format: broken index"));
}

TEST(InstallScreen, SearchingAgainLooksForAnInstallationAnew) {
    // The player may have installed the game since the screen first looked.
    ScreenState state{.found = std::optional<Path>()};
    // False means that the action was taken and is not passed on.
    EXPECT_FALSE(install_actions(Action::RetryInstall, state));
    EXPECT_TRUE(state.reopen);
    // The outer optional is empty again, which makes the system search anew on its next failed
    // frame.
    EXPECT_FALSE(state.found.has_value());
}

} // namespace
} // namespace halvoria::ui::no_install
