#include "standin/web/web_server.hpp"
#include "standin/writers/casc_build.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-casc/tests/arrivals.hpp"
#include "veldra-casc/tests/outcome.hpp"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

namespace veldra::casc {
namespace {

using namespace standin;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

StoredFile file(std::uint32_t file_id, std::string_view text, LocalCopy local = LocalCopy::Named) {
    StoredFile stored = StoredFile::encode(file_id, bytes_of(text));
    stored.local = local;
    return stored;
}

class Storage : public testing::Test {
protected:
    /// Every file gets an archive of its own, so that file N of `files` can be damaged through `data.00N`.
    void install(const std::vector<StoredFile>& files) {
        // Kept in a member because later steps need its build key and CDN files. A failed
        // `ASSERT_TRUE` leaves only this function, and the test goes on.
        build = write_casc_build(files, build_options);
        ASSERT_TRUE(save_tree(build.installation, folder / "wow"));
    }

    /// As the launcher updates: the archives are rewritten in place, under the handles that readers hold open.
    void update(const std::vector<StoredFile>& files) {
        build = write_casc_build(files, build_options);
        for (const auto& [path, bytes] : build.installation) {
            const Path target = folder / "wow" / path;
            // Matches the archives, such as `Data/data/data.000`, and leaves the index and
            // configuration files to `replace_file`.
            if (!path.contains("/data.")) {
                ASSERT_TRUE(replace_file(target, bytes));
                continue;
            }
            auto archive = os::File::open(target, os::FileMode::Truncate);
            ASSERT_TRUE(archive && archive->write(bytes));
        }
    }

    void overwrite(const std::string& path, std::string_view text) { folder.write("wow/" + path, text); }

    TempFolder folder;
    LogCapture log;
    FakeClock clock;
    // A limit of one byte is what gives each file its own archive. Tests that damage `data.000`
    // rely on it.
    const BuildOptions build_options{.cdn_hosts = "first.example", .archive_size = 1};
    CascBuild build;
    // Must stay below `folder`, which its initialiser uses. The empty last part makes the path end
    // in a separator.
    StorageOptions options{.wow_dir = folder / "wow" / "_retail_" / ""};
};

TEST_F(Storage, ReadsTheBestPresentVariantOfItsLocale) {
    std::vector files{file(1, "not downloaded", LocalCopy::Absent),
                      file(1, "gentle"),
                      file(2, "deutsch"),
                      file(3, "unnamed", LocalCopy::Unnamed),
                      file(4, "headerless", LocalCopy::Headerless),
                      file(5, "absent", LocalCopy::Absent),
                      file(6, "impostor", LocalCopy::Unnamed)};
    // Both copies of file 1 belong to the build. The one that is present must win, although it
    // carries the low violence flag.
    files[1].content_flags = content_flag::low_violence;
    // The bit for `deDE`: the file is unknown under the default `enUS` and readable once the
    // locale is changed.
    files[2].locale_flags = 0x20;
    // Files 3 and 6 both have copies whose header does not name them. File 3 is accepted because
    // its content fits its content key, while this key does not fit, so the copy of file 6 is
    // refused.
    files[6].content_key = key_of(6);
    install(files);

    const auto storage = CascStorage::open(options).value();
    EXPECT_TRUE(log.contains("opened wow build 1.2.3.4 (Stand-in 1.2.3.4), locale enUS, 6 files, in "));
    EXPECT_EQ(outcome(storage.read_file(1)), "gentle");
    EXPECT_EQ(outcome(storage.read_file(2)), "FileDataID 2 not found in this build");
    EXPECT_EQ(outcome(storage.read_file(3)), "unnamed");
    EXPECT_EQ(outcome(storage.read_file(4)), "headerless");
    EXPECT_EQ(outcome(storage.read_file(5)), "FileDataID 5 is not downloaded to this install");
    EXPECT_THAT(outcome(storage.read_file(6)), HasSubstr("not where the index says"));
    // `has_file` speaks of the build and its locale, not of the disk: file 5 is absent here and
    // still counts.
    EXPECT_FALSE(storage.has_file(2));
    EXPECT_TRUE(storage.has_file(5));

    options.locale = "deDE";
    EXPECT_EQ(outcome(CascStorage::open(options).value().read_file(2)), "deutsch");
}

TEST_F(Storage, ReadsEncryptedFilesOnlyWithTheirKey) {
    install({StoredFile::encode(1, bytes_of("abc"), {.key = TactKey{0xF1, key_of(0x11)}})});
    const auto keyless = CascStorage::open(options).value();
    EXPECT_EQ(outcome(keyless.read_file(1)), "Encryption key missing: 0x00000000000000F1");
    EXPECT_TRUE(log.contains("FileDataID 1 is encrypted without a known key, skipping: "));
    // The three bytes of "abc" come back as three zeros, so the length is right even without the
    // key.
    EXPECT_EQ(outcome(keyless.try_read_file(1, Decoding::Lenient)), std::string(3, '\0'));

    // 32 digits of `1` are 16 bytes of 0x11, the value the file was encrypted with. The keyfile is
    // read on opening, so a new storage is needed.
    options.keyfile = folder.write("keys.txt", "f1 " + std::string(32, '1'));
    EXPECT_EQ(outcome(CascStorage::open(options).value().read_file(1)), "abc");
}

TEST_F(Storage, RecordsReadsAndLookupsOnceStarted) {
    install({file(1, "one"), file(2, "two"), file(3, "three", LocalCopy::Absent)});
    auto storage = CascStorage::open(options).value();
    storage.set_listfile(Listfile::parse("1;A/One\n2;a/two\n3;A/Three"));
    EXPECT_EQ(outcome(storage.read_path("a/two")), "two");
    EXPECT_EQ(outcome(storage.read_path("a/none")), "path not in listfile: a/none");

    storage.start_recording();
    // File 3 belongs to the build and is recorded although its read fails. File 4 is not in the
    // build and leaves no record.
    EXPECT_FALSE(storage.read_file(3));
    EXPECT_FALSE(storage.read_file(4));
    EXPECT_EQ(outcome(storage.read_path("A\\ONE")), "one");
    EXPECT_EQ(storage.file_id_for_path("A\\Two"), 2u);
    EXPECT_EQ(storage.path_for_file_id(3), "A/Three");
    // File 2 is missing because it was read before recording began, and looking up its ID
    // afterwards is no read. The order is by ID, not by time, since 3 was asked for first.
    EXPECT_THAT(storage.recorded_file_ids(), ElementsAre(1, 3));
    // `read_path` leaves the path as it was asked for, `A\ONE`, while the two lookups leave the
    // listfile's spelling.
    EXPECT_THAT(storage.recorded_paths(), ElementsAre(Pair(1, "A\\ONE"), Pair(2, "a/two"), Pair(3, "A/Three")));
}

TEST_F(Storage, SaysWhyAnInstallationDoesNotOpen) {
    EXPECT_THAT(error_of(CascStorage::open(options)), HasSubstr("is not a directory (set WOW_DIR"));
    EXPECT_THAT(error_of(CascStorage::open({folder.path()})), HasSubstr("no .build.info + Data/ in"));
    install({});
    const std::string good = build.build_key;
    // The active row wins over an earlier inactive one, and without an active row the first of the
    // product is used. A build key that is not hexadecimal is refused as such. `abcdef` passes
    // that check and fails only when its configuration is read.
    const std::pair<std::string, std::string> cases[] = {
        {"wow|0|bad|\nwow|1|1.2.3.4|" + good, "no error"},
        {"a|1|1.0|\nb|0|2.0|", "product 'wow' not in .build.info; available: a (1.0), b (2.0)"},
        {"wow|0|first|\nwow|0|second|", "unparsable build version 'first'"},
        {"wow|1|1.2.3.4|" + good + "|enus text?", "unknown locale 'enus'"},
        {"wow|1|1.2.3.4|../..", "invalid build key '../..'"},
        {"wow|1|1.2.3.4|abcdef", "(update in progress?): reading build config: "},
    };
    for (const auto& [rows, expected] : cases) {
        overwrite(".build.info", "Product|Active|Version|Build Key|Tags\n" + rows);
        EXPECT_THAT(error_of(CascStorage::open(options)), HasSubstr(expected));
    }
    // There is no `Active` column now, and the product `wowt` has to come from the flavour file,
    // blanks and line breaks removed. The error about `.idx` files shows that opening got past the
    // choice of product.
    overwrite(".build.info", "Product|Version|Build Key\nwowt|1.2.3.4|" + good);
    overwrite("_retail_/.flavor.info", "Product Flavor\r\n wowt \r\n");
    ASSERT_TRUE(remove_folder(folder / "wow/Data/data"));
    EXPECT_THAT(error_of(CascStorage::open(options)), HasSubstr("(update in progress?): reading .idx files: "));
}

TEST_F(Storage, FollowsAnUpdateButRereadsTheIndexOnlyEveryTwentySeconds) {
    if (os::system_name() == "Windows_NT") {
        GTEST_SKIP() << "Windows replaces no file that a reader holds open, so an installation cannot change under a "
                        "running game there";
    }
    install({file(1, "one"), file(2, "two")});
    const auto storage = CascStorage::open(options).value();
    // The index still has its record of file 1, but the archive it points into is now empty.
    overwrite("Data/data/data.000", "");
    EXPECT_THAT(outcome(storage.read_file(1)), HasSubstr("not where the index says"));
    EXPECT_TRUE(log.contains("is in the index (1 record(s)), but none points at it"));

    // Swaps the two archives, so the index in memory points to "two" for file 1 until it is read
    // again.
    install({file(2, "two"), file(1, "one")});
    clock.advance(19s);
    EXPECT_FALSE(storage.read_file(1));
    // Still the one reading caused by the first failed read. At 19 seconds the next is not yet
    // due, and one second later it is.
    EXPECT_EQ(log.count("index read anew"), 1);
    clock.advance(1s);
    EXPECT_EQ(outcome(storage.read_file(1)), "one");
}

TEST_F(Storage, ReadersOnManyThreadsNeverSeeAHalfUpdatedIndex) {
    const std::vector<std::string> texts{"one", "two", "three", "four"};
    std::vector<StoredFile> files;
    for (std::uint32_t id = 1; id <= texts.size(); ++id)
        files.push_back(file(id, texts[id - 1]));
    install(files);
    const auto storage = CascStorage::open(options).value();

    std::atomic<bool> updating = true;
    std::atomic<int> wrong = 0;
    std::vector<std::jthread> readers;
    readers.reserve(4);
    for (int reader = 0; reader < 4; ++reader) {
        readers.emplace_back([&] {
            while (updating) {
                for (std::uint32_t id = 1; id <= texts.size(); ++id) {
                    const auto read = storage.read_file(id);
                    // During an update a read may give the right text or say that the installation
                    // is changing. The text of another file, or any other error, counts as wrong.
                    const bool expected = read ? text_of(*read) == texts[id - 1]
                                               : read.error().kind() == CascError::Kind::InstallChanging;
                    if (!expected) ++wrong;
                }
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    // Each update moves every file into another archive.
    for (int round = 0; round < 4; ++round) {
        // The first file goes to the last archive and the others move down by one, so after four
        // rounds the order is the first one again.
        std::ranges::rotate(files, files.begin() + 1);
        update(files);
        // Lets the next failed read load the index again. Without it the readers would stay on the
        // old index for the rest of the test.
        clock.advance(20s);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Round 0 waits for the first reading, round 1 for the second, and so on. The deadline
        // uses the real clock, because the fake one stands still here.
        while (log.count("index read anew") <= round && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    updating = false;
    // Joins the readers, so that `wrong` is final when it is checked.
    readers.clear();

    EXPECT_EQ(wrong, 0);
    // The last reading may have happened in the middle of an update, so one more is allowed before
    // the final check.
    clock.advance(20s);
    for (std::uint32_t id = 1; id <= texts.size(); ++id)
        EXPECT_EQ(outcome(storage.read_file(id)), texts[id - 1]);
}

class Repairs : public Storage {
protected:
    Repairs() { options.repair_dir = folder / "repair"; }

    WebReply serve(const WebRequest& request) {
        // Requests arrive on the server's threads while the test reads the same list. A stall is
        // only noted in the reply and happens after the return, so the lock is not held for it.
        const std::scoped_lock lock(mutex);
        // A request for a whole file has no range and leaves "first.example " with the blank at
        // its end.
        requests.push_back(request.host + " " + request.header("range"));
        const auto found = build.cdn.find(request.path.substr(1));
        if (found == build.cdn.end()) return {.status = 404};
        WebReply reply = WebReply::file(request, found->second);
        // Only the first host is spoiled, so a second one can still give a good answer.
        if (request.host == "first.example" && spoil) spoil(reply);
        return reply;
    }

    // Empties the list, so the next call tells only of requests made since.
    std::vector<std::string> take_requests() {
        const std::scoped_lock lock(mutex);
        return std::exchange(requests, {});
    }

    /// The requests that have arrived a moment after the first `count` of them did.
    std::size_t arrived_soon_after(std::size_t count) {
        // The prefix is needed because this method hides the function of the same name. The lock
        // is taken for each count and not for the whole wait, or `serve` could record nothing.
        return casc::arrived_soon_after(count, [this] {
            const std::scoped_lock lock(mutex);
            return requests.size();
        });
    }

    std::mutex mutex;
    std::vector<std::string> requests;
    std::function<void(WebReply&)> spoil;
    // Stands below the members that `serve` uses, so it is destroyed before them, and above
    // `route`, which needs its connect rule.
    WebServer server{{.request = [this](const WebRequest& request) { return serve(request); }}};
    ScopedEnv route{"VELDRA_CONNECT_TO", server.connect_rule()};
    // Unset for the test, because a value of `0` in the surrounding environment would turn repairs
    // off.
    ScopedEnv enabled{"VELDRA_REPAIR", std::nullopt};
};

TEST_F(Repairs, FetchesDamagedFilesAndTablesOnce) {
    std::vector files{file(1, "damaged"), file(2, "absent", LocalCopy::Absent)};
    // Makes the CDN offer the file on its own, so it is fetched whole. File 1 is fetched as a
    // range of an archive.
    files[1].loose = true;
    install(files);
    overwrite("Data/data/data.000", "junk");
    overwrite("Data/data/data.002", "the encoding table was here");

    // The second run must be served from the repair folder, so both runs together make three
    // requests: the encoding table, file 1 and file 2.
    for (int run = 0; run < 2; ++run) {
        const auto storage = CascStorage::open(options).value();
        EXPECT_EQ(outcome(storage.read_file(1)), "damaged");
        EXPECT_EQ(outcome(storage.read_file(2)), "absent");
    }
    // The last byte of a range is included, hence the size less one.
    const std::string ranged = fmt::format("first.example bytes=0-{}", files[0].encoded.size() - 1);
    EXPECT_THAT(take_requests(), ElementsAre("first.example ", ranged, "first.example "));
    EXPECT_TRUE(log.contains("FileDataID 2: read from the CDN (FileDataID 2 is not downloaded to this install)"));

    // With repairs off the damaged table stops the opening, although a good copy already lies in
    // the repair folder.
    const ScopedEnv off{"VELDRA_REPAIR", "0"};
    EXPECT_THAT(error_of(CascStorage::open(options)), HasSubstr("not where the index says"));
}

TEST_F(Repairs, TriesTheNextHostAfterABadAnswer) {
    // An error status, an answer cut short after 10 bytes, and one that is too long.
    const std::function<void(WebReply&)> faults[] = {[](WebReply& reply) { reply.status = 503; },
                                                     [](WebReply& reply) { reply.cut_after = 10; },
                                                     [](WebReply& reply) { reply.body += "more"; }};
    install({file(1, "absent", LocalCopy::Absent)});
    for (const auto& fault : faults) {
        spoil = fault;
        // Otherwise the second fault would not be met, since the file fetched in the first pass
        // would be found here.
        ASSERT_TRUE(remove_folder(*options.repair_dir));
        EXPECT_EQ(outcome(CascStorage::open(options).value().read_file(1)), "absent");
        EXPECT_THAT(take_requests(), ElementsAre(HasSubstr("first.example"), HasSubstr("level3.blizzard.com")));
    }
}

TEST_F(Repairs, DiscardsWrongBytesAndWaitsBeforeAskingAgain) {
    // Plain mode, because a changed last byte then still decodes, to "absen!", and only the hash
    // can tell.
    StoredFile absent = StoredFile::encode(1, bytes_of("absent"), {.mode = BlteMode::Plain});
    absent.local = LocalCopy::Absent;
    install({absent});
    const auto storage = CascStorage::open(options).value();
    spoil = [](WebReply& reply) { reply.body.back() = '!'; };
    EXPECT_EQ(outcome(storage.read_file(1)), "FileDataID 1 is not downloaded to this install");
    EXPECT_TRUE(log.contains("FileDataID 1: the CDN's bytes do not match the content hash"));
    EXPECT_THAT(list_folder(*options.repair_dir).value(), testing::IsEmpty());

    spoil = nullptr;
    clock.advance(119s);
    EXPECT_FALSE(storage.read_file(1));
    clock.advance(1s);
    EXPECT_EQ(outcome(storage.read_file(1)), "absent");
    // One request at the start and one after 120 seconds. The read at 119 seconds asked for
    // nothing, and the wrong bytes did not lead to a second host.
    EXPECT_EQ(take_requests().size(), 2u);
}

TEST_F(Repairs, DownloadsTwoFilesAtATime) {
    const std::vector<std::string> texts{"one", "two", "three", "four"};
    std::vector<StoredFile> files;
    for (std::uint32_t id = 1; id <= texts.size(); ++id)
        files.push_back(file(id, texts[id - 1], LocalCopy::Absent));
    install(files);
    const auto storage = CascStorage::open(options).value();
    // Far longer than the moment that `arrived_soon_after` waits, so the first two downloads are
    // still running when the requests are counted.
    spoil = [](WebReply& reply) { reply.stall = 2s; };

    std::vector<std::jthread> readers;
    for (std::uint32_t id = 1; id <= texts.size(); ++id)
        readers.emplace_back([&, id] { EXPECT_EQ(outcome(storage.read_file(id)), texts[id - 1]); });
    EXPECT_EQ(arrived_soon_after(2), 2u);
    // Joins the readers, which lets the two held back finish and brings the requests to four.
    readers.clear();
    EXPECT_EQ(take_requests().size(), 4u);
}

TEST_F(Repairs, LeavesAnUnreachableCdnAloneForAMinute) {
    install({file(1, "one", LocalCopy::Absent), file(2, "two", LocalCopy::Absent)});
    const auto storage = CascStorage::open(options).value();
    {
        // Nothing is expected to listen on this port. The end of the scope brings back the route
        // to the server.
        const ScopedEnv closed_port{"VELDRA_CONNECT_TO", "80=127.0.0.1:1"};
        EXPECT_FALSE(storage.read_file(1));
        // The pauses between attempts go through the fake clock, so 1.2 seconds pass on it and the
        // test does not wait.
        EXPECT_EQ(clock.elapsed(), 3 * 400ms);
    }
    // The server can be reached again, but the failure is remembered for the whole CDN, so a
    // different file is not asked for either.
    EXPECT_FALSE(storage.read_file(2));
    EXPECT_THAT(take_requests(), testing::IsEmpty());
    clock.advance(60s);
    EXPECT_EQ(outcome(storage.read_file(2)), "two");
}

} // namespace
} // namespace veldra::casc
