/*
 * Exercises downloads, host tables, the remote config, span planning and the manifest parser
 * without a real network. A fixture's TLS host answers https requests with the `reply` that a test
 * sets and logs them in `requests`, so that a test can check both the result and what was asked
 * for. A derived fixture writes a small CASC build, describes it in a manifest and serves its
 * files. `take_requests` empties the log, which lets one test look at several phases in turn.
 */
#include "standin/testing/tls_host.hpp"
#include "standin/writers/casc_build.hpp"
#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-casc/tests/arrivals.hpp"
#include "veldra-casc/tests/outcome.hpp"
#include "veldra-cdn/http.hpp"
#include "veldra-cdn/remote_config.hpp"
#include "veldra-cdn/source.hpp"

#include <gmock/gmock.h>

#include <cstdlib>
#include <thread>

namespace veldra::cdn {
namespace {

using namespace std::chrono_literals;
using casc::outcome;
using standin::WebReply;
using standin::WebRequest;
using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::HasSubstr;

/// Sends every https request to `reply`.
class CdnClient : public ::testing::Test {
protected:
    // Leaves an empty log behind, under the lock that the request handler takes as well.
    std::vector<std::string> take_requests() {
        const std::scoped_lock lock(mutex);
        return std::exchange(requests, {});
    }

    /// The requests that have arrived a moment after the first `count` of them did.
    std::size_t arrived_soon_after(std::size_t count) {
        return casc::arrived_soon_after(count, [this] {
            const std::scoped_lock lock(mutex);
            return requests.size();
        });
    }

    FakeClock clock;
    LogCapture log;
    // The handler in `host` uses the mutex, the log and `reply`. Members are destroyed in reverse
    // order, so these must be declared before `host` to outlast it.
    std::mutex mutex;
    std::vector<std::string> requests;
    std::function<WebReply(const WebRequest&)> reply;
    standin::testing::TlsHost host{{.request = [this](const WebRequest& request) {
        const std::scoped_lock lock(mutex);
        // A request without a range ends in a bare space, which the expected strings below
        // include.
        requests.push_back(request.host + request.path + " " + request.header("range"));
        // Runs with the lock held: a `reply` may read `requests` directly, but calling
        // `take_requests` from it would lock the same mutex twice.
        return reply(request);
    }}};
};

TEST_F(CdnClient, RetriesOnlyFaultsThatMayPass) {
    struct Case {
        WebReply first_replies;
        std::size_t repeats;
        std::string result;
        Duration waited;
    };
    // The waits double from 500ms. Two faults cost 500ms + 1s = 1500ms before the third request
    // succeeds; five requests have four waits between them, 500ms + 1s + 2s + 4s = 7500ms, and
    // then the error is returned.
    const Case cases[] = {
        {{.status = 404}, 1, "https://a.invalid/x: HTTP 404", 0s},
        {{.status = 403}, 1, "https://a.invalid/x: HTTP 403", 0s},
        {{.body = "cut short", .cut_after = 3}, 1, "https://a.invalid/x: ", 0s},
        {{.body = "\xFF"}, 1, "https://a.invalid/x: invalid utf-8", 0s},
        {{.status = 500}, 2, "good", 1500ms},
        {{.status = 500}, 5, "https://a.invalid/x: http status: 500", 7500ms},
    };
    for (const Case& each : cases) {
        reply = [&](const WebRequest&) {
            // The handler logs a request before it calls this, so the size counts the current one.
            // With `repeats` at 1 a second request would get "good", and an unwanted retry would
            // show in the result.
            return requests.size() <= each.repeats ? each.first_replies : WebReply{.body = "good"};
        };
        const Duration start = clock.elapsed();
        const auto text = http_get_text("https://a.invalid/x");
        EXPECT_THAT(text ? *text : text.error(), ::testing::StartsWith(each.result));
        EXPECT_EQ(clock.elapsed() - start, each.waited) << each.result;
        // The next case counts its requests from zero again.
        take_requests();
    }
    // Both cases with status 500 begin with this wait, but the longer one alone gets as far as 4s.
    EXPECT_EQ(log.count("; again in 500ms"), 2);
    EXPECT_EQ(log.count("; again in 4s"), 1);
}

TEST_F(CdnClient, LetsFourRequestsRunAtOnce) {
    // The stall keeps the first requests open while the test counts how many have arrived.
    reply = [](const WebRequest&) { return WebReply{.body = "x", .stall = 2s}; };
    std::vector<std::jthread> callers;
    callers.reserve(6);
    for (int caller = 0; caller < 6; ++caller)
        callers.emplace_back([] { EXPECT_TRUE(http_get("https://a.invalid/x")); });
    EXPECT_EQ(arrived_soon_after(4), 4u);
    // Destroying the threads joins them, so the two callers that had to wait get their turn before
    // the log is counted.
    callers.clear();
    EXPECT_EQ(take_requests().size(), 6u);
}

TEST_F(CdnClient, TheProcessEndsWhileRequestsWaitForTheirTurn) {
    // This style runs the test binary afresh for the child instead of going on after a plain fork,
    // which is unreliable in a process with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    reply = [](const WebRequest&) { return WebReply{.body = "x", .stall = 1h}; };
    // Of the six detached threads, four sit in a request that stalls for an hour and two wait for
    // a turn. `std::exit` destroys static objects while they do, and that must not block.
    EXPECT_EXIT(
        {
            for (int caller = 0; caller < 6; ++caller)
                std::thread([] { (void)http_get("https://a.invalid/x"); }).detach();
            arrived_soon_after(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CdnClient, FindsTheRegionsHostsAndAsksThemInOrder) {
    reply = [](const WebRequest& request) -> WebReply {
        if (request.host == "one.invalid") return {.status = 404};
        if (request.host == "two.invalid") return {.body = "config"};
        // The `eu` row mixes a plain http server, which is skipped, with https ones, with and
        // without a query. The `us` row has no https server, so its "Hosts" column counts. The
        // `kr` row stops after its name and yields no hosts.
        return {.body = "## seqn = 1\r\nName!STRING:0|Path!STRING:0|Hosts!STRING:0|Servers!STRING:0\r\n\r\n"
                        "us|tpr/us|a b|http://a/\r\n"
                        "eu|tpr/wow|x|http://x/?max=4 https://one.invalid/?max=4 https://two.invalid https://three\r\n"
                        "kr\r\n"};
    };
    const Cdn cdn = Cdn::for_region("eu", "wow").value();
    EXPECT_EQ(cdn.fetch_config("abcdef").value(), "config");
    // Refused before a request is made, so the log below has no entry for it.
    EXPECT_FALSE(cdn.fetch_config("../../x"));
    // The first host answers 404 and the second has the file, so `three` is not asked.
    EXPECT_THAT(take_requests(),
                ElementsAre("eu.version.battle.net/v2/products/wow/cdns ", "one.invalid/tpr/wow/config/ab/cd/abcdef ",
                            "two.invalid/tpr/wow/config/ab/cd/abcdef "));
    EXPECT_THAT(Cdn::for_region("us", "wow").value().hosts, ElementsAre("a", "b"));
    EXPECT_EQ(Cdn::for_region("kr", "wow").value().fetch_config("abcd").error(), "no CDN host");
    // Region names are compared with their case.
    EXPECT_EQ(Cdn::for_region("EU", "wow").error(), "no CDN for region EU");
}

TEST_F(CdnClient, ReadsAnyDoubtfulRemoteConfigAsClosed) {
    // An unknown field is passed over and a missing `cdn_enabled` reads as false. A repeated key,
    // a string for a boolean or text after the object spoils the whole record, so in the fourth
    // case the valid message is lost too.
    const std::tuple<std::string, bool, std::optional<std::string>> cases[] = {
        {R"({"cdn_enabled":true,"message":"hi","other":1})", true, "hi"},
        {R"({"message":null})", false, std::nullopt},
        {R"({"cdn_enabled":true,"cdn_enabled":true})", false, std::nullopt},
        {R"({"cdn_enabled":"true","message":"hi"})", false, std::nullopt},
        {R"({"cdn_enabled":true} x)", false, std::nullopt},
    };
    for (const auto& [json, enabled, message] : cases) {
        reply = [body = json](const WebRequest&) { return WebReply{.body = body}; };
        EXPECT_THAT(RemoteConfig::fetch("https://a.invalid//"), FieldsAre(enabled, message)) << json;
        EXPECT_THAT(take_requests(), ElementsAre("a.invalid/config "));
    }
}

/// Files 1 and 2 lie next to each other in an archive, and file 3 is loose.
class CdnFiles : public CdnClient {
protected:
    CdnFiles() {
        for (const std::string_view text : {"one", "two", "three"}) {
            // Taken before the file is added, so the numbers start at 1, and file N is `files[N -
            // 1]`.
            const auto file_id = static_cast<std::uint32_t>(files.size() + 1);
            files.push_back(standin::StoredFile::encode(file_id, bytes_of(text), {.mode = standin::BlteMode::Plain}));
        }
        // Must be set before the build is written, because the manifest below takes its places
        // from that build.
        files[2].loose = true;
        build = standin::write_casc_build(files);
        for (const auto& file : files) {
            const auto& [archive, offset] = build.cdn_places.at(file.encoded_key);
            manifest.files.push_back({file.file_id, to_hex(file.content_key), to_hex(file.encoded_key), file.size,
                                      archive, offset, file.encoded.size()});
        }
        reply = [this](const WebRequest& request) { return serve(request); };
    }

    WebReply serve(const WebRequest& request) const {
        // The build's paths have no leading slash. `at` throws for a path that the build does not
        // hold.
        return WebReply::file(request, build.cdn.at(request.path.substr(1)));
    }

    // Each call makes a new source over the same folder, so what a later one finds cached was
    // really written to disk.
    CdnSource source() const { return {manifest, {"tpr/wow", {"a.invalid", "b.invalid"}}, cache.path()}; }

    casc::CascStorage open() const {
        return casc::CascStorage::open_from_source(std::make_unique<CdnSource>(source()),
                                                   manifest_entries(manifest.files), "", "1.2.3.4", "deDE", {})
            .value();
    }

    std::vector<standin::StoredFile> files;
    standin::CascBuild build;
    Manifest manifest;
    TempFolder cache;
    std::atomic<std::uint64_t> progress = 0;
};

TEST_F(CdnFiles, PrefetchesNeighboursInOneRequestAndTheRestOnDemand) {
    // Cancelled from the start, so no span is requested and everything is still missing.
    source().prefetch(progress, true);
    EXPECT_EQ(source().missing_bytes(), manifest.download_size());

    source().prefetch(progress, false);
    EXPECT_EQ(progress, files[0].encoded.size() + files[1].encoded.size());
    EXPECT_EQ(source().missing_bytes(), files[2].encoded.size());
    // One request covers both files. The end of an HTTP range is inclusive: two files of 40 bytes
    // make `bytes=0-79`.
    EXPECT_THAT(take_requests(), ElementsAre(::testing::EndsWith(fmt::format(" bytes=0-{}", progress - 1))));

    const auto storage = open();
    EXPECT_EQ(outcome(storage.read_file(2)), "two");
    EXPECT_EQ(outcome(storage.read_file(3)), "three");
    // File 2 came from the cache. File 3 is asked for under its own key and, being loose, without
    // a range.
    EXPECT_THAT(take_requests(), ElementsAre(::testing::EndsWith(manifest.files[2].ekey + " ")));
    EXPECT_EQ(source().missing_bytes(), 0u);
}

TEST_F(CdnFiles, ACutOrWrongDownloadLeavesNothingBehind) {
    // The first host breaks off halfway and the second sends 23 bytes too many, so neither body
    // has the size asked for.
    reply = [this](const WebRequest& request) {
        WebReply answer = serve(request);
        if (request.host == "a.invalid") {
            answer.cut_after = answer.body.size() / 2;
        } else {
            answer.body += "the rest of the archive";
        }
        return answer;
    };
    source().prefetch(progress, false);
    EXPECT_EQ(progress, 0u);
    // The message is that of the host tried last: 40 bytes expected, 40 + 23 = 63 received.
    EXPECT_EQ(outcome(open().read_file(2)), "Invalid format: CDN download failed: expected 40 bytes, got 63");
    EXPECT_THAT(list_folder(cache.path()).value(), ::testing::IsEmpty());
}

TEST_F(CdnFiles, ReplacesDamagedCacheFiles) {
    const auto storage = open();
    const Path cached = cdn_cache_path(cache.path(), files[0].encoded_key);
    const auto damaged_at = [&](std::size_t offset) {
        Bytes bytes = files[0].encoded;
        bytes[offset] = '?';
        return bytes;
    };
    // "short" has the wrong size, so the first read already downloads the file again. The other
    // two keep their 40 bytes and pass the size check; the storage finds the damage, and the
    // second read succeeds once the bad file has been dropped.
    const std::pair<Bytes, std::string> cases[] = {{to_bytes("short"), "one"},
                                                   {damaged_at(0), "Invalid magic"},
                                                   {damaged_at(39), "FileDataID 1: content does not match its hash"}};
    for (const auto& [bytes, first_read] : cases) {
        cache.write(cached, bytes);
        EXPECT_THAT(outcome(storage.read_file(1)), HasSubstr(first_read));
        EXPECT_EQ(outcome(storage.read_file(1)), "one");
    }
}

TEST_F(CdnFiles, AsksForNoAddressMadeOfAStrangeArchiveName) {
    manifest.files[0].archive = "../../secret";
    // `file_url` rejects the name while the address is being built, hence the empty log.
    EXPECT_THAT(outcome(open().read_file(1)), HasSubstr("not a hexadecimal key"));
    EXPECT_THAT(take_requests(), ::testing::IsEmpty());
}

TEST(FetchSpans, JoinWithinTheGapAndSizeLimits) {
    constexpr std::uint64_t limit = 16 << 20;
    // Each file is planned together with one at 0 to 100 in archive `a`. The gap limit ends at 100
    // + 65536 = 65636, so 65637 starts a new span. A size of `limit - 99` from offset 100 ends one
    // byte over the limit. The last case would wrap to 99 without saturation.
    const std::pair<CdnFile, std::vector<std::uint64_t>> cases[] = {
        {{"a", 65'636, 10}, {65'646}},
        {{"a", 65'637, 10}, {100, 65'647}},
        {{"a", 10, 10}, {100}},
        {{"b", 100, 10}, {100, 110}},
        {{"a", 100, limit - 100}, {limit}},
        {{"a", 100, limit - 99}, {100, limit + 1}},
        {{"a", 100, ~0ull}, {100, ~0ull}},
    };
    for (const auto& [second, expected_ends] : cases) {
        std::vector<std::uint64_t> ends;
        // The second file is passed first, so the expected ends also depend on the sorting.
        for (const FetchSpan& span : plan_spans({{{}, second}, {{}, {"a", 0, 100}}}))
            ends.push_back(span.end);
        EXPECT_EQ(ends, expected_ends);
    }
}

TEST(Manifest, ParsesStrictlyButPassesOverFilesWithBadKeys) {
    const auto document = [](std::string_view build, std::string_view files) {
        return Manifest::parse(fmt::format("build = '{}'\nbuild_config = 'abcd'\n{}", build, files));
    };
    // The `ekey` is the same for each file, and `ckey_digits` other than 32 makes a malformed
    // `ckey`.
    const auto file = [](int fdid, std::size_t ckey_digits) {
        return fmt::format("[[files]]\nfdid = {}\nckey = '{}'\nekey = '{}'\nsize = 1\nencoded_size = 100\n", fdid,
                           std::string(ckey_digits, 'A'), std::string(32, 'b'));
    };
    const Manifest manifest = document("1.2.3.4", file(1, 32) + file(2, 30) + file(3, 32)).value();
    // Three files of 100 bytes share one `ekey`, so they are counted once.
    EXPECT_EQ(manifest.download_size(), 100u);
    const auto has_id = [](std::uint32_t fdid) { return ::testing::Field(&casc::FileEntry::fdid, fdid); };
    EXPECT_THAT(manifest_entries(manifest.files), ElementsAre(has_id(1), has_id(3)));

    EXPECT_THAT(document("1.2.3.4", "").error(), HasSubstr("missing field `files`"));
    for (const char* build : {"../../x", "1.2.3", "1.2.3.4 "})
        EXPECT_THAT(document(build, file(1, 32)).error(), HasSubstr("unparsable build version"));
}

} // namespace
} // namespace veldra::cdn
