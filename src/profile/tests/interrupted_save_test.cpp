// A save that a crash or a kill cuts short must leave a file that reads, the old one or the new.
#include "base/key_bindings.hpp"
#include "base/profile.hpp"
#include "base/settings.hpp"

#include <gmock/gmock.h>

#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace halvoria {
namespace {

// Two calls with different counts give profiles that differ in this one field, which is enough for
// the comparisons below to tell which of the two a load returned.
profile::Profile profile_with(std::uint32_t races) {
    profile::Profile profile;
    profile.races = races;
    profile.titles = {"Raufbold", "Champion"};
    profile.best_times = {{"endlos", 301.5f}, {"solo-fennhalde", 95.25f}};
    return profile;
}

Settings changed_settings() {
    Settings settings;
    settings.master = 0.35f;
    settings.twitch = "someone";
    // Binds each row of the table to the same key, so this file carries an entry for every action.
    for (const KeyBinding& row : key_bindings)
        settings.keys[std::string(row.name)] = "F5";
    return settings;
}

// Has no way out of its loop, so the forked child never returns into the test framework's code;
// only the parent's SIGKILL ends it.
[[noreturn]] void save_forever(const Settings& settings_a, const Settings& settings_b,
                               const profile::Profile& profile_a, const profile::Profile& profile_b) {
    const editor::EditorRun played;
    for (bool second = false;; second = !second) {
        save_settings(second ? settings_b : settings_a);
        (second ? profile_b : profile_a).save(played);
    }
}

bool has_unreadable_copy(const Path& folder) {
    const auto entries = list_folder(folder);
    for (const Path& entry : entries.value()) {
        if (path_text(entry.filename()).contains(".unreadable")) return true;
    }
    return false;
}

TEST(InterruptedSave, AKilledSaveLeavesTheOldFileOrTheNewNeverATornOne) {
    const TempFolder folder;
    const ScopedEnv saves{"HALVORIA_SAVES", path_text(folder.path())};
    // A profile save writes nothing while this variable is set, so it is cleared for the child's
    // saves to reach the folder.
    const ScopedEnv autopilot{"HALVORIA_AUTOPILOT", std::nullopt};
    const ScopedEnv verify{"HALVORIA_VERIFY", std::nullopt};
    const ScopedEnv start_node{"HALVORIA_START_NODE", std::nullopt};
    // Neither is the default, which a missing file would give.
    Settings settings_a;
    settings_a.music = 0.55f;
    const Settings settings_b = changed_settings();
    const profile::Profile profile_a = profile_with(1);
    const profile::Profile profile_b = profile_with(2);
    // Both files exist before the first fork, so a kill that comes before the child's first write
    // still leaves something to load.
    save_settings(settings_a);
    profile_a.save({});

    constexpr int rounds = 100;
    // The wait grows by 97 microseconds a round and wraps at 2000: round 20 waits 2040, round 21
    // waits 137.
    for (int round = 0; round < rounds; ++round) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) save_forever(settings_a, settings_b, profile_a, profile_b);

        // A save takes some ten microseconds, so the kills land at every step of one.
        std::this_thread::sleep_for(std::chrono::microseconds(100 + round * 97 % 2000));
        kill(saver, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that nothing writes to the folder while the parent
        // loads, and no zombie stays behind.
        waitpid(saver, &status, 0);

        const Settings settings = load_settings();
        // Settings and profile are compared apart, because a kill between the two saves may leave
        // them from different passes.
        EXPECT_TRUE(settings == settings_a || settings == settings_b) << "round " << round;
        const profile::Profile profile = profile::Profile::load();
        EXPECT_TRUE(profile == profile_a || profile == profile_b) << "round " << round;
        ASSERT_FALSE(has_unreadable_copy(folder.path())) << "round " << round;
    }
}

} // namespace
} // namespace halvoria
