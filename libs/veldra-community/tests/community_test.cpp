#include "standin/testing/tls_host.hpp"
#include "standin/writers/tarball.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-community/community.hpp"

#include <gmock/gmock.h>

#include <thread>

namespace veldra::community {
namespace {

using namespace std::chrono_literals;
using standin::WebReply;
using ::testing::ElementsAre;
using ::testing::StartsWith;

WebReply archive_of(const std::vector<std::string>& paths) {
    std::map<std::string, Bytes> files;
    for (const std::string& path : paths)
        files[path] = to_bytes("new");
    return {.body = std::string(text_of(standin::write_tarball(files)))};
}

// GoogleTest builds a new fixture for each test, so request counts and changed replies do not
// carry over.
class Community : public ::testing::Test {
protected:
    /// "name=content" for every entry of the definitions folder.
    std::vector<std::string> installed() const {
        // A "?" stands for an entry that cannot be read as a file, such as a folder.
        std::vector<std::string> entries;
        for (const Path& path : list_folder(settings.dbd_dir).value_or(std::vector<Path>{}))
            entries.push_back(path_text(path.filename()) + "=" + read_text_file(path).value_or("?"));
        return entries;
    }

    // Changes the write time of the folder itself, not of the files in it. A negative age gives a
    // time in the future.
    void age_definitions(std::chrono::hours age) const {
        last_write_time(settings.dbd_dir, std::chrono::file_clock::now() - age);
    }

    TempFolder folder;
    casc::StorageSettings settings{.listfile = folder / "listfile/names.csv", .dbd_dir = folder / "dbd/definitions"};
    DownloadProgress progress;
    WebReply listfile{.body = "1;a.m2\n"};
    // Only A.dbd and B.dbd qualify: ".dbd" has no extension, "readme.txt" has another one, and
    // C.dbd lies outside a folder "definitions".
    WebReply archive = archive_of({"repo/definitions/A.dbd", "repo/definitions/B.dbd", "repo/definitions/.dbd",
                                   "repo/definitions/readme.txt", "repo/other/C.dbd"});
    std::atomic<int> request_count = 0;
    // Declared last because its handler uses the replies and the counter: they are built before
    // the host and destroyed after it.
    standin::testing::TlsHost host{{.request = [this](const standin::WebRequest& request) {
        ++request_count;
        return request.host == "github.com" ? listfile : archive;
    }}};
};

TEST_F(Community, DownloadsOnlyWhatIsMissing) {
    // The first run requests the listfile and the archive. The second finds both in place, so the
    // count stays at 2.
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(download_community_data(settings, progress));
    EXPECT_EQ(request_count, 2);
    EXPECT_EQ(read_text_file(settings.listfile).value(), "1;a.m2\n");
    EXPECT_THAT(installed(), ElementsAre("A.dbd=new", "B.dbd=new"));
    EXPECT_THAT(progress.snapshot(), ::testing::FieldsAre("Tabellen-Definitionen (WoWDBDefs)", 1.0f));
}

TEST_F(Community, ACutListfileIsNotInstalled) {
    // The reply breaks off after 50 of 100 bytes, hence the fraction of 0.5 below.
    listfile = {.body = std::string(100, 'x'), .cut_after = 50};
    EXPECT_THAT(download_community_data(settings, progress).error(), StartsWith("Dateiliste (wowdev listfile): "));
    EXPECT_FALSE(path_exists(settings.listfile));
    EXPECT_FLOAT_EQ(progress.snapshot().fraction, 0.5f);
}

TEST_F(Community, ReplacesTheDefinitionsAndNothingElse) {
    for (const char* name : {"A.dbd", "Gone.dbd", "notes.txt"})
        folder.write(settings.dbd_dir / name, "old");
    ASSERT_TRUE(download_definitions(settings.dbd_dir, progress));
    EXPECT_THAT(installed(), ElementsAre("A.dbd=new", "B.dbd=new", "notes.txt=old"));
    // The staging folder would show up here, next to the definitions, if an install left it
    // behind.
    EXPECT_THAT(list_folder(folder / "dbd").value(), ElementsAre(settings.dbd_dir));
}

TEST_F(Community, KeepsTheOldDefinitionsWhenAnythingFails) {
    folder.write(settings.dbd_dir / "A.dbd", "old");
    // This makes B.dbd a folder with a file in it, which a renamed file cannot replace. A.dbd
    // comes first in the map, so it has already been moved when B.dbd fails, and the last case
    // exercises the roll-back.
    folder.write(settings.dbd_dir / "B.dbd/in the way", "");
    // A copy, because the loop below overwrites `archive` with each case.
    const WebReply good = archive;
    const std::pair<WebReply, std::string> cases[] = {
        {{.status = 500}, "Tabellen-Definitionen (WoWDBDefs): "},
        {{.body = good.body, .cut_after = 20}, "Tabellen-Definitionen (WoWDBDefs): "},
        {{.body = good.body.substr(0, good.body.size() / 2)}, ""},
        {archive_of({"repo/other/A.dbd"}), "Tabellen-Definitionen: keine im Archiv gefunden"},
        {good, path_text(settings.dbd_dir) + ": "},
    };
    for (const auto& [reply, expected] : cases) {
        archive = reply;
        const auto result = download_definitions(settings.dbd_dir, progress);
        ASSERT_FALSE(result);
        EXPECT_THAT(result.error(), StartsWith(expected));
        EXPECT_THAT(installed(), ElementsAre("A.dbd=old", "B.dbd=?"));
    }
}

TEST_F(Community, RefreshesDefinitionsInTheBackgroundAfterTwoWeeks) {
    folder.write(settings.dbd_dir / "A.dbd", "old");
    // 13 days is just under the limit, and -1000 days puts the write time in the future; neither
    // counts as stale.
    for (const auto age : {13 * 24h, -1000 * 24h}) {
        age_definitions(age);
        EXPECT_FALSE(definitions_are_stale(settings.dbd_dir));
    }
    age_definitions(14 * 24h);
    // Must exist before the call below, or the background refresh could log its line unseen.
    const LogCapture log;
    ASSERT_TRUE(ensure_definitions(settings.dbd_dir, progress));
    // The call returns while the refresh may still be running, so this waits for its log line, for
    // at most about 3000 * 10 ms = 30 seconds.
    for (int poll = 0; poll < 3000 && !log.contains("2 WoWDBDefs definitions in "); ++poll)
        std::this_thread::sleep_for(10ms);
    EXPECT_THAT(installed(), ElementsAre("A.dbd=new", "B.dbd=new"));
    EXPECT_FALSE(definitions_are_stale(settings.dbd_dir));
}

} // namespace
} // namespace veldra::community
