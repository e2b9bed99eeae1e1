#include "standin/install/encode.hpp"
#include "standin/install/install.hpp"
#include "standin/testing/tls_host.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-casc/tests/outcome.hpp"
#include "veldra-cdn/source.hpp"

#include <gmock/gmock.h>

namespace standin {
namespace {

using namespace veldra;

// The sounds grow from 1 byte (number 0 is just "0") to 19,903 bytes (19,900 times "x" and "199").
// The number at the end makes each one different. Making a file twice has to give the same bytes,
// because the tests compare a second making with the stored one.
Content small_content() {
    Content content;
    add_storage_samples(content);
    for (int number = 0; number < 200; ++number) {
        content.add(IdRange::Sounds, fmt::format("sound/{}.ogg", number),
                    [number] { return to_bytes(std::string(number * 100, 'x') + std::to_string(number)); });
    }
    content.add_definition("Map", "COLUMNS\n");
    return content;
}

// Reads by path, so the caller gives the storage its listfile first.
void expect_holds(const casc::CascStorage& storage, const Content& content) {
    for (const auto& [file_id, file] : content.files())
        EXPECT_EQ(casc::outcome(storage.read_path(file.path)), text_of(file.make())) << file.path;
}

// Maps relative paths to bytes, so trees can be compared whole. Empty folders leave no trace in
// it.
FileTree read_tree(const Path& folder) {
    FileTree tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) tree[path_text(relative(entry.path(), folder))] = read_file(entry).value();
    }
    return tree;
}

class Install : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running on a half-written folder.
    void SetUp() override { ASSERT_TRUE(install(content, folder.path())); }

    Content content = small_content();
    TempFolder folder;
    // Initialised from the folder, which therefore has to be declared before it.
    InstallPaths paths{folder.path()};
};

TEST_F(Install, OpensThroughItsOwnSettings) {
    // Both variables are fixed for the scope, so that the environment of whoever runs the test has
    // no say in it.
    const ScopedEnv no_override{"WOW_DIR", std::nullopt};
    const ScopedEnv no_repair{"VELDRA_REPAIR", "0"};
    const auto settings = casc::StorageSettings::load_file(paths.settings).value();
    auto storage = casc::CascStorage::open(settings.open_options()).value();
    storage.set_listfile(casc::Listfile::parse(read_text_file(settings.listfile).value()));
    expect_holds(storage, content);
    EXPECT_TRUE(is_file(settings.dbd_dir / "Map.dbd"));
    EXPECT_GT(modified_time(settings.dbd_dir), wall_now() + std::chrono::years(10));
}

TEST_F(Install, ItsCdnServesEveryFileWithoutAKey) {
    const testing::TlsHost host({.request = [this](const WebRequest& request) {
        // The leading slash is cut off because joining an absolute path would replace the CDN
        // folder instead of extending it.
        return WebReply::file(request, read_file(paths.cdn / request.path.substr(1)).value());
    }});
    const auto manifest = cdn::Manifest::parse(read_text_file(paths.manifest).value()).value();
    // The host name does not exist; the TLS host above leads it to the loopback server and must
    // live as long as the storage reads.
    const cdn::Cdn hosts{std::string(cdn_path), {"cdn.invalid"}};
    auto source = std::make_unique<cdn::CdnSource>(manifest, hosts, paths.cache);
    std::atomic<std::uint64_t> progress = 0;
    source->prefetch(progress, false);
    auto storage = casc::CascStorage::open_from_source(std::move(source), cdn::manifest_entries(manifest.files),
                                                       hosts.fetch_config(manifest.build_config).value(),
                                                       manifest.build, "deDE", paths.cache)
                       .value();
    // The names come from the manifest this time, not from the listfile on disk.
    storage.set_listfile(casc::Listfile::parse(join(manifest.paths, "\n")));
    expect_holds(storage, content);
}

TEST_F(Install, WritesTheSameBytesAgainAndKeepsSaves) {
    // Written before the first reading, so it belongs to the expected tree. The cache file below
    // comes after it and must be gone again for the trees to be equal.
    folder.write("home/saves/profile.toml", "kept");
    const FileTree first = read_tree(folder.path());
    folder.write("home/cache/wow/1.rgba", "stale");
    ASSERT_TRUE(install(content, folder.path()));
    EXPECT_TRUE(read_tree(folder.path()) == first);
}

TEST_F(Install, WhenChangedWritesOnlyNewContentAndKeepsSavesAndSettings) {
    folder.write("home/saves/settings.toml", "kept");
    folder.write("home/cache/wow/1.rgba", "derived");
    // Up to date only if content and scale match what SetUp wrote, so its default scale has to
    // count as Compact.
    const auto same = install(content, folder.path(), InstallScale::Compact, Rewrite::WhenChanged);
    ASSERT_TRUE(same) << same.error();
    EXPECT_TRUE(same->up_to_date);
    EXPECT_TRUE(is_file(folder / "home/cache/wow/1.rgba"));

    Content newer = small_content();
    newer.add(IdRange::Sounds, "sound/newer.ogg", [] { return to_bytes("newer"); });
    const auto changed = install(newer, folder.path(), InstallScale::Compact, Rewrite::WhenChanged);
    ASSERT_TRUE(changed) << changed.error();
    EXPECT_FALSE(changed->up_to_date);
    EXPECT_THAT(read_text_file(paths.listfile).value(), ::testing::HasSubstr("sound/newer.ogg"));
    // Pictures in the cache were derived from the old content, so they go when it changes.
    EXPECT_FALSE(path_exists(folder / "home/cache/wow/1.rgba"));
    EXPECT_EQ(read_text_file(folder / "home/saves/settings.toml").value(), "kept");
    // The changed installation has recorded its new content, so the same request finds nothing to
    // do.
    EXPECT_TRUE(install(newer, folder.path(), InstallScale::Compact, Rewrite::WhenChanged)->up_to_date);

    // A stand-in whose writing broke off, or that was written before content had a name, is written again.
    folder.write(".standin", "Written by halvoria-standin, which may replace it.\n");
    EXPECT_FALSE(install(newer, folder.path(), InstallScale::Compact, Rewrite::WhenChanged)->up_to_date);
}

TEST_F(Install, RefusesAFolderThatHoldsOtherFiles) {
    const TempFolder strange;
    strange.write("wow/a real installation", "");
    folder.write("letter.txt", "");
    for (const Path& target : {strange.path(), folder.path()}) {
        const FileTree before = read_tree(target);
        EXPECT_FALSE(install(content, target));
        EXPECT_TRUE(read_tree(target) == before);
    }
}

} // namespace
} // namespace standin
