/*
 * Checks how the settings file, the installation and the disk cache are found and used, in
 * temporary folders and under replaced environment variables. The `Settings` fixture moves the
 * process into a nested folder, because the search for `veldra.toml` starts from the working
 * folder. The discovery tests go from a picked folder to printed registry output and then to the
 * real registry tool. One of them starts a copy of this very program under the tool's name, and
 * `RegistryImpostor` is the part that such a copy runs.
 */
#include "veldra-base/os/process.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-casc/cache.hpp"
#include "veldra-casc/discovery.hpp"
#include "veldra-casc/settings.hpp"
#include "veldra-casc/tests/outcome.hpp"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

namespace veldra::casc {
namespace {

using testing::HasSubstr;

/// Works two levels below a fresh folder, whose "user" is the local application data.
class Settings : public testing::Test {
protected:
    Settings() {
        std::filesystem::create_directories(folder / "a/b");
        std::filesystem::current_path(folder / "a/b");
    }
    // This body runs before the members are destroyed, so the process has left `folder` by the
    // time that goes away.
    ~Settings() override { std::filesystem::current_path(working_dir); }

    // Initialised before the constructor's body changes the folder, so it holds the place to
    // return to.
    Path working_dir = std::filesystem::current_path();
    // Must stay above `user_data`, whose initialiser uses it.
    TempFolder folder;
    ScopedEnv user_data{"LOCALAPPDATA", path_text(folder / "user")};
    ScopedEnv wow_dir{"WOW_DIR", ""};
    ScopedEnv product{"VELDRA_PRODUCT", ""};
    ScopedEnv locale{"VELDRA_LOCALE", "deDE"};
};

TEST_F(Settings, PrefersTheNearestFileAndResolvesAgainstItsFolder) {
    // With no file anywhere, the message names the per-user file as the place for the setting.
    EXPECT_THAT(error_of(StorageSettings::for_product("Game")),
                HasSubstr("`wow_dir` in " + path_text(folder / "user" / "Game" / "veldra.toml")));

    folder.write("user/Game/veldra.toml", "wow_dir = '/per-user'");
    EXPECT_EQ(StorageSettings::for_product("Game").value().cache_dir, folder / "user/Game/cache");

    // A folder of that name lies nearer to the working folder than the file does, and the search
    // must pass over it.
    std::filesystem::create_directory(folder / "a/veldra.toml");
    folder.write("veldra.toml", "wow_dir = 'wow'\ncache_dir = 'c'\nproduct = 'wowt'\nlocale = 'frFR'\nkeyfile = '/k'");
    // `wow` and `c` are taken against the file's folder, and the listfile and definitions follow
    // from `c`. The locale is `deDE` because the environment goes before the file's `frFR`.
    // Joining `folder` with the absolute `/k` drops the folder, except for its drive on Windows.
    EXPECT_THAT(StorageSettings::for_product("Game").value(),
                testing::FieldsAre(folder.path(), folder / "wow", folder / "c/listfile/community-listfile.csv",
                                   folder / "c/wowdbdefs/definitions", folder / "c", "wowt", "deDE", folder / "/k"));
    EXPECT_EQ(data_root("Game"), folder.path());

    // A value from the environment is kept as written and not joined to the folder of the file.
    const ScopedEnv chosen{"WOW_DIR", "_retail_"};
    EXPECT_EQ(StorageSettings::from_working_dir().value().wow_dir, "_retail_");
}

TEST_F(Settings, RefusesStrangeKeysAndACacheInsideTheInstallation) {
    // The comparison ignores case and the kind of slash, so `/G/wow\cache` lies inside `/g/WoW`.
    // When `wow_dir` ends in `_retail_`, the folder above it counts as the installation. Whole
    // names are compared, so `/g/WoW2` is outside. Without `_retail_` the folder itself is the
    // limit, and its neighbour `/g/cache` is allowed.
    const std::pair<std::string, std::string> cases[] = {
        {"wow = 'x'", "veldra.toml: unknown field `wow`, expected one of `wow_dir`, `product`, `locale`, `keyfile`, "
                      "`listfile`, `dbd_dir`, `cache_dir`"},
        {"wow_dir = 1", "Invalid format: "},
        {"wow_dir = '/g/WoW/_retail_/'\ncache_dir = '/G/wow\\cache'", "lies inside the WoW installation"},
        {"wow_dir = '/g/WoW/_retail_'\ncache_dir = '/g/WoW'", "lies inside the WoW installation"},
        {"wow_dir = '/g/WoW/_retail_'\ncache_dir = '/g/WoW2'", "no error"},
        {"wow_dir = '/g/WoW'\ncache_dir = '/g/cache'", "no error"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_THAT(error_of(StorageSettings::load_file(folder.write("veldra.toml", text))), HasSubstr(expected));
}

TEST_F(Settings, RemembersTheInstallationWithoutLosingAnything) {
    const Path file = remember_wow_dir("Game", "C:\\WoW").value();
    EXPECT_EQ(file, folder / "user/Game/veldra.toml");

    folder.write(file, "# note\nwow_dir = 'old'\nproduct = 'wowt'\ncache_dir = 'c'\n");
    ASSERT_TRUE(remember_wow_dir("Game", "C:\\WoW"));
    // The pattern has to match the whole text: the keys come out sorted, the other two values are
    // kept, and the comment line is not carried over. The dots leave open which quotes the writer
    // picks.
    EXPECT_THAT(read_text_file(file).value(),
                testing::MatchesRegex("cache_dir = .c.\nproduct = .wowt.\nwow_dir = .*\n"));
    // An absolute path on Windows, a name on Linux, where it is taken against the file's folder.
    EXPECT_EQ(StorageSettings::load_file(file).value().wow_dir, file.parent_path() / "C:\\WoW");

    // A file that cannot be parsed, or is not UTF-8, must be refused and left byte for byte as it
    // was. It is read back as raw bytes for that reason.
    for (const std::string_view unusable : {"not toml", "product = '\xFF'"}) {
        folder.write(file, unusable);
        EXPECT_FALSE(remember_wow_dir("Game", "x"));
        EXPECT_EQ(text_of(read_file(file).value()), unusable);
    }
}

TEST(Discovery, FindsTheRetailFolderFromAnywhereInAnInstallation) {
    const TempFolder root;
    root.write(".build.info", "");
    EXPECT_EQ(check_install_dir(root.path()).error().kind, InstallProblem::Kind::NoRetail);

    root.write("_retail_/.flavor.info", "");
    // The picked path need not exist, as `__` shows. The search climbs at most five levels:
    // `_retail_/2/3/4/5` is five below the root and is found, while one level more gives `NotWow`.
    for (const char* picked : {"", "_retail_", "Data/data/", "_retail_/2/3/4/5", "__"})
        EXPECT_EQ(check_install_dir(root / picked).value_or("none"), root / "_retail_") << picked;
    // The folder comes back in the spelling that was picked.
    EXPECT_EQ(check_install_dir(root / "_RETAIL_").value(), root / "_RETAIL_");
    EXPECT_EQ(check_install_dir(root / "_retail_/2/3/4/5/6").error().kind, InstallProblem::Kind::NotWow);
    EXPECT_EQ(check_install_dir(root / "_ptr_/Logs").error().flavor, "_ptr_");

    // The value points to another flavour and ends in a backslash, a blank and a line break, yet
    // must lead to the `_retail_` beside it.
    const std::string other_flavor = "  InstallPath  REG_SZ  " + path_text(root / "_ptr_") + "\\ \r\n";
    EXPECT_EQ(install_from_registry_output("\r\nHKLM\\x\r\n  a  REG_SZ \r\n" + other_flavor), root / "_retail_");
    // The first value that holds a path decides, so a good one further down the same output does
    // not help. The value without data in the line above is passed over.
    EXPECT_EQ(install_from_registry_output("a REG_SZ /nowhere\n" + other_flavor), std::nullopt);
}

/// Runs the registry tool; nothing where there is none.
std::optional<os::ProcessOutput> registry_tool(std::vector<std::string> arguments) {
    const auto tool = os::registry_tool();
    if (!tool) return std::nullopt;
    const auto ran = os::run_process({.program = *tool, .arguments = std::move(arguments)});
    // A tool that cannot be started counts as no tool. One that ran and failed is returned, so
    // callers check `exit_code`.
    return ran ? std::optional(*ran) : std::nullopt;
}

TEST(Discovery, FindsAnInstallationThroughTheRegistry) {
    const std::string uninstall =
        R"(HKLM\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\World of Warcraft)";
    const std::string launcher = R"(HKLM\SOFTWARE\Blizzard Entertainment\World of Warcraft)";
    const TempFolder place;
    // The registry tool answers in the console's code page, not in UTF-8.
    const Path games = place / path_from_text("Spiele für Jürgen");
    const Path install = games / "World of Warcraft";
    place.write(install / ".build.info", "");
    ASSERT_TRUE(create_folders(install / "_retail_"));

    const auto set = registry_tool({"add", launcher, "/v", "InstallPath", "/d", path_text(install) + "\\", "/f"});
    if (!set) GTEST_SKIP() << "no registry tool: the registry is Windows's";
    ASSERT_EQ(set->exit_code, 0) << set->output;
    // An entry that leads nowhere gives way to the next.
    const auto stale = registry_tool({"add", uninstall, "/v", "InstallLocation", "/d", path_text(games), "/f"});
    ASSERT_EQ(stale.value().exit_code, 0);
    EXPECT_EQ(detect_wow_install(), install / "_retail_");
    // Without `/v` the tool deletes the whole key, so that the last check finds no entry from this
    // test.
    for (const std::string& key : {uninstall, launcher})
        EXPECT_EQ(registry_tool({"delete", key, "/f"}).value().exit_code, 0);
    EXPECT_EQ(detect_wow_install(), std::nullopt);
}

/// Started by the test below as a program named like the registry tool: answers every query with the installation
/// it is given, and leaves a mark that it ran.
TEST(RegistryImpostor, AnswersWithAnInstallation) {
    // Only the test below sets this variable, so an ordinary run of all tests skips here.
    const auto installation = os::environment_variable("VELDRA_TEST_IMPOSTOR");
    if (!installation) GTEST_SKIP() << "started by the test below";
    (void)replace_file(path_from_text(*installation) / "impostor ran", "");
    std::printf("    InstallPath    REG_SZ    %s\n", installation->c_str());
    // `_Exit` does not flush the streams, so the answer would be lost without this. Leaving that
    // way also keeps the test framework from printing its summary after the answer.
    std::fflush(stdout);
    std::_Exit(0);
}

/// Sets a variable of the real environment, which started programs inherit, until the end of the scope.
class InheritedEnv {
public:
    InheritedEnv(std::string name, const std::string& value)
        : name_(std::move(name)), before_(os::environment_variable(name_)) {
        os::set_environment_variable(name_, value);
    }
    InheritedEnv(const InheritedEnv&) = delete;
    InheritedEnv& operator=(const InheritedEnv&) = delete;
    // `before_` is empty when the variable was not set, and is handed back as such.
    ~InheritedEnv() { os::set_environment_variable(name_, before_); }

private:
    // Must stay above `before_`, which is initialised by looking up `name_`.
    std::string name_;
    std::optional<std::string> before_;
};

TEST(Discovery, StartsNoRegistryToolButTheSystemsOwn) {
    const TempFolder place;
    const Path install = place / "World of Warcraft";
    place.write(install / ".build.info", "");
    ASSERT_TRUE(create_folders(install / "_retail_"));
    // A program named like the tool, in the working folder and first on the search path.
    const bool windows = os::system_name() == "Windows_NT";
    const Path folder = place / "downloads";
    ASSERT_TRUE(create_folders(folder));
    std::filesystem::copy_file(os::program_path().value(), folder / (windows ? "reg.exe" : "reg"));
    // The copy's folder comes first so that a search by name would meet it before the real tool.
    // The second entry is this program's own folder, where Windows can find libraries for the
    // copy.
    const std::string search_path = path_text(folder) + (windows ? ";" : ":") +
                                    path_text(os::program_path()->parent_path()) + (windows ? ";" : ":") +
                                    os::environment_variable("PATH").value_or("");
    const InheritedEnv path("PATH", search_path);
    // The test framework reads its filter from the environment, so a started copy runs the
    // impostor and no other test.
    const InheritedEnv filter("GTEST_FILTER", "RegistryImpostor.*");
    const InheritedEnv answer("VELDRA_TEST_IMPOSTOR", path_text(install));
    const Path working_folder = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const std::optional<Path> found = detect_wow_install();
    std::filesystem::current_path(working_folder);

    // Not compared with `nullopt`, since the machine may have an installation of its own. The mark
    // file shows a start even if the answer was thrown away.
    EXPECT_NE(found, install / "_retail_");
    EXPECT_FALSE(path_exists(install / "impostor ran"));
}

TEST(DiskCache, KeepsEntriesAndOnlyLogsAFailure) {
    const TempFolder folder;
    const LogCapture log;
    const DiskCache cache(folder / "cache");
    EXPECT_EQ(cache.read("textures", "1.rgba"), std::nullopt);
    cache.write("textures", "1.rgba", bytes_of("longer"));
    // Shorter than the first content, so a write that did not cut off the rest would leave
    // "newger".
    cache.write("textures", "1.rgba", bytes_of("new"));
    EXPECT_EQ(cache.read("textures", "1.rgba"), to_bytes("new"));

    // A file stands where the cache needs a folder, so the write must fail. `ElementsAre` with one
    // entry also means that the miss and the good writes above logged nothing.
    folder.write("cache/blocked", "");
    cache.write("blocked", "1.rgba", bytes_of("x"));
    EXPECT_THAT(log.messages(), testing::ElementsAre(HasSubstr(path_text(Path("blocked") / "1.rgba") + " failed: ")));
}

} // namespace
} // namespace veldra::casc
