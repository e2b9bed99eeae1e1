#include "standin/serve/services.hpp"
#include "standin/web/web_server.hpp"
#include "standin_game.hpp"
#include "update_stamps.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-update/release.hpp"
#include "veldra-update/update_check.hpp"
#include "veldra-update/updater.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <thread>

// The updater across real processes: two builds of the game that differ only in their stamp, and the stand-in's
// update channel or a channel of the test's own.
namespace {

using namespace veldra;
using game_runs::StandinGame;
using testing::HasSubstr;
using testing::Not;

/// The secret half of the key that the two update builds trust.
constexpr std::string_view test_release_secret = "d44b742cfd40de3e3bee1697d93c592c0d544ea3604577290a5daaf7755dad36";
constexpr std::uint64_t base_stamp = update_base_stamp;
constexpr std::uint64_t next_stamp = update_next_stamp;
constexpr auto detached_run_limit = std::chrono::seconds(180);

using game_runs::Switches;

Ed25519Key release_secret() {
    return *array_from_hex<32>(test_release_secret);
}

Bytes program_bytes(std::string_view release) {
    return read_file(standin::testing::program_dir() / fmt::format("halvoria-update-{}", release)).value();
}

class StandinUpdate : public StandinGame {
protected:
    StandinUpdate() {
        EXPECT_TRUE(create_folders(home / "game"));
        std::filesystem::copy_file(standin::testing::program_dir() / "halvoria-update-base", updater.program);
    }

    /// Runs the game at its place beside the update files until its screenshot, taken so many seconds into a phase.
    /// The switches given go over the fixed ones.
    os::ProcessOutput start(Switches switches, std::string_view phase, std::string_view seconds) {
        Switches all{{"HALVORIA_SHOT", path_text(shot)},
                     {"HALVORIA_SHOT_PHASE", std::string(phase)},
                     {"HALVORIA_SHOT_AT", std::string(seconds)}};
        all.insert(all.end(), switches.begin(), switches.end());
        return os::run_process(command(std::move(all))).value();
    }

    /// Starts the game at its place as `start` does, but without a picture: it and the runs it starts play until the
    /// test ends them. A picture's switches would reach every run that it starts, and the older build, counting the
    /// frames of its own title, would take it whenever its title had lasted so long, on a busy machine before its
    /// download had ended, and end there with the download and its lock left behind.
    std::unique_ptr<game_runs::BackgroundRun> begin(Switches switches) const {
        Switches all{{"HALVORIA_SHOT", std::nullopt}};
        all.insert(all.end(), switches.begin(), switches.end());
        return std::make_unique<game_runs::BackgroundRun>(command(std::move(all)));
    }

    bool log_says(std::initializer_list<std::string_view> parts) const {
        return game_runs::log_says(home / "logs" / "halvoria.log", parts);
    }

    static Switches with(const standin::Services& services, Switches switches = {}) {
        for (auto [name, value] : services.environment())
            switches.emplace_back(name, value);
        return switches;
    }

    /// The run of the game at its place, hidden and stepped; the switches given go over the fixed ones.
    os::Command command(Switches switches) const {
        Switches all{{"HALVORIA_HIDDEN", "1"},       {"VELDRA_STEP", "0.05"},  {"VELDRA_DRAW", "captures"},
                     {"VELDRA_REPAIR", "0"},         {"HALVORIA_NO_FILM", ""}, {"HALVORIA_SAVES", std::nullopt},
                     {"HALVORIA_LANG", std::nullopt}};
        all.insert(all.end(), switches.begin(), switches.end());
        return {.program = updater.program, .environment = std::move(all), .working_folder = home.path()};
    }

    Bytes installed() const { return read_file(updater.program).value_or(Bytes{}); }

    update::Updater updater{home / "game" / "halvoria"};
    Path shot = home / "shot.png";
};

TEST_F(StandinUpdate, ASignedNewerReleaseIsPlacedAndTakesOver) {
    standin::Services services(standin::testing::installation_dir(), {}, release_secret());
    const Bytes next = program_bytes("next");
    // One library replaces the running program's, one is new.
    ASSERT_TRUE(replace_file(updater.beside("OpenAL32.dll"), "base sound"));
    services.web().publish(next, "1.0.1", next_stamp,
                           {{"OpenAL32.dll", to_bytes("next sound")}, {"zlib1.dll", to_bytes("next zlib")}});

    // The older build finds the release, places it and, told to, starts it at once. The new one runs long enough to
    // count as working: it has confirmed itself, and removed what the older build left, once it looks for updates in
    // its own name; it is ended on its title.
    const auto runs = begin(with(services, {{"HALVORIA_DEV_UPDATE_RESTART", ""}}));
    const bool taken_over = log_says({fmt::format("update: release {}, looking at", next_stamp), "phase: Title"});
    EXPECT_EQ(runs->end(), 0) << "the older build ends after handing over";
    ASSERT_TRUE(taken_over) << log_text();

    const std::string base_log = log_text("halvoria.old.log");
    EXPECT_THAT(base_log, HasSubstr(fmt::format("update: 1.0.1 ({}) is out, loading", next_stamp)));
    EXPECT_THAT(base_log, HasSubstr("update: 1.0.1 in place, the next start is it"));
    EXPECT_THAT(base_log, HasSubstr("update: dev restart into the new version"));
    const std::string next_log = log_text();
    EXPECT_THAT(next_log, HasSubstr(fmt::format("update: first starts of 1.0.1 (release {})", next_stamp)));
    EXPECT_THAT(next_log, HasSubstr("update: the new version runs, the old one goes"));

    EXPECT_EQ(installed(), next);
    EXPECT_EQ(read_text_file(updater.beside("OpenAL32.dll")).value_or(""), "next sound");
    EXPECT_EQ(read_text_file(updater.beside("zlib1.dll")).value_or(""), "next zlib");
    const auto mode = std::filesystem::status(updater.program).permissions();
    EXPECT_NE(mode & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
    for (const Path& leftover : {updater.old, updater.update, updater.download, updater.lock, updater.old_libraries,
                                 updater.download_libraries})
        EXPECT_FALSE(path_exists(leftover)) << path_text(leftover);
}

TEST_F(StandinUpdate, AReleaseThatEndsTwiceUnconfirmedIsRolledBackAtItsThirdStart) {
    standin::Services services(standin::testing::installation_dir(), {}, release_secret());
    const Bytes base = program_bytes("base");
    services.web().publish(program_bytes("next"), "1.0.1", next_stamp);
    // As a placement leaves it, with a library that the release replaced and one that it added.
    ASSERT_TRUE(rename_path(updater.program, updater.old));
    ASSERT_TRUE(replace_file(updater.program, program_bytes("next")));
    std::filesystem::permissions(updater.program, std::filesystem::perms::owner_all);
    ASSERT_TRUE(create_folders(updater.old_libraries));
    ASSERT_TRUE(replace_file(updater.old_libraries / "OpenAL32.dll", "base sound"));
    ASSERT_TRUE(replace_file(updater.beside("OpenAL32.dll"), "next sound"));
    ASSERT_TRUE(replace_file(updater.beside("zlib1.dll"), "next zlib"));
    ASSERT_FALSE(update::write_state(updater, {.from = base_stamp,
                                               .to = next_stamp,
                                               .version = "1.0.1",
                                               .tries = 0,
                                               .libraries = {"OpenAL32.dll", "zlib1.dll"}}));

    // Each run ends while loading, well before the 15 s after which a release counts as working.
    for (const std::uint32_t tries : {1u, 2u}) {
        EXPECT_EQ(start(with(services), "Loading", "1").exit_code, 0);
        EXPECT_EQ(update::read_state(updater).value_or(update::State{}).tries, tries);
        EXPECT_TRUE(path_exists(updater.old));
    }
    ASSERT_TRUE(remove_file(shot));

    // The previous program that this start puts back runs on to the title screen, where it has looked at the release
    // that failed; it is ended there.
    const auto runs = begin(with(services));
    const bool back = log_says({"update: 1.0.1 did not start here before, waiting for a newer one", "phase: Title"});
    EXPECT_EQ(runs->end(), 0) << "the start that rolls back ends by itself";
    ASSERT_TRUE(back) << log_text();
    EXPECT_EQ(installed(), base);
    EXPECT_EQ(read_text_file(updater.beside("OpenAL32.dll")).value_or(""), "base sound");
    EXPECT_EQ(read_text_file(updater.skip).value_or(""), std::to_string(next_stamp));
    for (const Path& leftover : {updater.old, updater.update, updater.came_back, updater.bad,
                                 updater.beside("zlib1.dll"), updater.old_libraries, updater.bad_libraries})
        EXPECT_FALSE(path_exists(leftover)) << path_text(leftover);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr(fmt::format("update: 1.0.1 did not get going, the old version (release {}) is back",
                                           base_stamp)));
    EXPECT_THAT(log, HasSubstr("update: 1.0.1 did not start here before, waiting for a newer one"));
    EXPECT_THAT(log, Not(HasSubstr("is out, loading")));
}

TEST_F(StandinUpdate, WhatTheHandOverSaysBeforeTheLogFileOpensIsInTheLogFile) {
    standin::Services services(standin::testing::installation_dir(), {}, release_secret());
    const Bytes next = program_bytes("next");
    // As the second unconfirmed start leaves a placed release, and with no room for the failed one: a folder that
    // cannot be removed holds its place, so the roll-back stops at its first step and the release runs again.
    ASSERT_TRUE(rename_path(updater.program, updater.old));
    ASSERT_TRUE(replace_file(updater.program, next));
    std::filesystem::permissions(updater.program, std::filesystem::perms::owner_all);
    ASSERT_FALSE(update::write_state(updater, {.from = base_stamp, .to = next_stamp, .version = "1.0.1", .tries = 2}));
    ASSERT_TRUE(create_folders(updater.bad / "in the way"));

    EXPECT_EQ(start(with(services), "Loading", "1").exit_code, 0);
    EXPECT_THAT(log_text(),
                HasSubstr("WARN veldra_update: update: 1.0.1 did not get going in 2 starts, back to the old "
                          "one\n"));
    EXPECT_THAT(log_text(), HasSubstr(fmt::format("update: first starts of 1.0.1 (release {})", next_stamp)));
    EXPECT_EQ(installed(), next);
    EXPECT_EQ(update::read_state(updater).value_or(update::State{}).tries, 3u);
}

TEST_F(StandinUpdate, ARestartAfterARenderErrorStartsTheReleaseThatWasPlacedMeanwhile) {
    standin::Services services(standin::testing::installation_dir(), {}, release_secret());

    // In real time, so that the graphics memory runs out seconds after the start. Meanwhile another copy of the game,
    // whose download and lock the test writes beforehand, places its release, as the test does once this one runs:
    // the game's own download would have to end before the error, which on a busy machine it did not. The restart
    // must start the program's path as it was at start, which now holds the release, not the moved file that is
    // running.
    ASSERT_TRUE(replace_file(updater.download, program_bytes("next")));
    ASSERT_TRUE(replace_file(updater.lock, ""));
    game_runs::BackgroundRun failing(command(with(services, {{"VELDRA_STEP", std::nullopt},
                                                             {"HALVORIA_GPU_RESTARTS", std::nullopt},
                                                             {"HALVORIA_DEV_GPU_OOM", "8"},
                                                             {"HALVORIA_DEV_SHOT_AFTER", "2"},
                                                             {"HALVORIA_SHOT", path_text(shot)},
                                                             {"HALVORIA_SHOT_PHASE", "Title"},
                                                             {"HALVORIA_SHOT_AT", "1000"}})));
    ASSERT_TRUE(log_says({"phase: Loading"}));
    ASSERT_FALSE(update::place_release(updater, {.from = base_stamp, .to = next_stamp, .version = "1.0.1"}));
    ASSERT_TRUE(remove_file(updater.lock));
    EXPECT_EQ(failing.wait(detached_run_limit), 1);
    ASSERT_TRUE(path_exists(shot)) << "the restarted release reaches its title";

    const std::string base_log = log_text("halvoria.old.log");
    EXPECT_THAT(base_log, HasSubstr("render error OutOfMemory: dev"));
    EXPECT_THAT(log_text(), HasSubstr(fmt::format("update: first starts of 1.0.1 (release {})", next_stamp)));
    EXPECT_EQ(installed(), program_bytes("next"));
}

/// An update channel that offers one note and one program file, as the test makes them.
struct TestChannel {
    std::string note;
    standin::WebReply program;
    standin::WebServer server{{.request = [this](const standin::WebRequest& request) {
        if (request.path == "/c/update.json") return standin::WebReply{.body = note};
        if (request.path == "/c/halvoria-next") return program;
        return standin::WebReply{.status = 404};
    }}};
};

TEST_F(StandinUpdate, ABadNoteOrDownloadLeavesTheProgramUntouched) {
    const std::string program(300'000, 'p');
    const std::string hash = to_hex(sha256(bytes_of(program)));
    Ed25519Key stranger = release_secret();
    stranger[5] ^= 0x40;
    const auto note = [&](std::uint64_t size, std::string_view sha, const Ed25519Key& secret) {
        return update::sign_release(
            fmt::format(R"({{"app":"halvoria-beta","release":{},"version":"1.0.1","file":"halvoria-next",)"
                        R"("size":{},"sha256":"{}"}})",
                        next_stamp, size, sha),
            secret);
    };
    const struct {
        std::string_view name;
        std::string note;
        std::optional<std::size_t> cut_after;
        std::string_view logged;
    } cases[] = {
        {"foreign signature", note(program.size(), hash, stranger), {}, "Die Update-Datei ist nicht richtig signiert"},
        {"wrong size",
         note(program.size() + 1, hash, release_secret()),
         {},
         "Die geladene Datei hat nicht die angekündigte Größe - the site has it"},
        {"wrong hash",
         note(program.size(), std::string(64, 'a'), release_secret()),
         {},
         "Die geladene Datei stimmt nicht mit der signierten Prüfsumme überein - the site has it"},
        {"cut download", note(program.size(), hash, release_secret()), 100'000, "(attempt 1)"},
    };
    const Bytes base = installed();
    for (const auto& [name, served, cut_after, logged] : cases) {
        TestChannel channel{.note = served, .program = {.body = program, .cut_after = cut_after}};
        // The run is ended once its check has judged the release and removed what it left, just after saying so.
        const auto run = begin({{"HALVORIA_UPDATE_URL", channel.server.url("/c/")}});
        const bool judged = log_says({logged});
        (void)game_runs::eventually([&] { return !path_exists(updater.download) && !path_exists(updater.lock); });
        (void)run->end();
        EXPECT_TRUE(judged) << name << ": " << log_text();
        EXPECT_EQ(installed(), base) << name;
        for (const Path& leftover : {updater.old, updater.update, updater.download, updater.lock})
            EXPECT_FALSE(path_exists(leftover)) << name << " " << path_text(leftover);
    }
}

/// A program folder that takes no new file, as one that was installed for every user of the machine is for the game:
/// the check sends the player to the site instead of waiting for ever on a copy of the game that is not loading.
TEST(UpdateCheck, AProgramFolderWithoutWriteAccessSendsThePlayerToTheSite) {
    // This folder refuses new files even to the superuser, whom a folder's permissions do not stop.
    const Path refusing = "/sys/kernel";
    if (!is_folder(refusing)) GTEST_SKIP() << "no folder here refuses new files to everyone";
    const std::string program(1000, 'p');
    const std::string note = fmt::format(
        R"({{"app":"halvoria-beta","release":{},"version":"1.0.1","file":"halvoria-next","size":{},"sha256":"{}"}})",
        next_stamp, program.size(), to_hex(sha256(bytes_of(program))));
    TestChannel channel{.note = update::sign_release(note, release_secret()), .program = {.body = program}};
    const LogCapture log;
    const update::UpdateCheck check = update::UpdateCheck::spawn({.app = "halvoria-beta",
                                                                  .url = channel.server.url("/c/"),
                                                                  .program = refusing / "halvoria",
                                                                  .build = base_stamp,
                                                                  .key = ed25519_public_key(release_secret())});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::holds_alternative<update::StatusManual>(check.status()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    EXPECT_EQ(check.status(), update::CheckStatus(update::StatusManual{"1.0.1", channel.server.url("/c/")}));
    EXPECT_TRUE(log.contains("Der Spielordner ist schreibgeschützt (")) << testing::PrintToString(log.messages());
    EXPECT_TRUE(log.contains(") - the site has it"));
    EXPECT_FALSE(log.contains("another copy of the game is loading it"));
}

} // namespace
