#include "ui/loading/loading.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "standin/testing/tls_host.hpp"

namespace halvoria::loading {
namespace {

using standin::WebReply;
using standin::WebRequest;

Bytes small_jpeg() {
    const RgbaImage picture{.width = 4, .height = 2, .pixels = Bytes(4 * 2 * 4, 200)};
    return encode_jpeg(picture, 90).value();
}

/// The game's web host with one good picture and the ways a picture can go wrong.
struct ArtHost {
    WebReply answer(const WebRequest& request) {
        ++asked;
        if (request.path == "/art/good.jpg") return {.body = std::string(text_of(small_jpeg()))};
        // Starts as a JPEG does, and then is none.
        if (request.path == "/art/damaged.jpg") return {.body = "\xFF\xD8\xFF\xE0 not a picture"};
        if (request.path == "/art/png.jpg") return {.body = "\x89PNG\r\n\x1A\n"};
        if (request.path == "/art/huge.jpg") return {.body = "\xFF\xD8" + std::string(4u << 20, 'x')};
        return {.status = 404};
    }

    /// The per-user folder, and with it the picture cache, lies in a folder of this test.
    veldra::TempFolder home;
    veldra::ScopedEnv data_here{"LOCALAPPDATA", path_text(home.path())};
    std::atomic<int> asked = 0;
    standin::testing::TlsHost host{{.request = [this](const WebRequest& request) { return answer(request); }}};

    ~ArtHost() { host.server.stop(); }

    Path cached(std::string_view name) const { return site_art_dir() / (std::string(name) + ".jpg"); }
};

TEST(LoadingArtDownload, KeepsOnlyAPictureThatDecodesAndReadsItBackWithoutAsking) {
    ArtHost web;
    // The folder is found once for the whole program; a test run beside a settings file keeps it elsewhere.
    if (!path_text(site_art_dir()).starts_with(path_text(web.home.path()))) GTEST_SKIP() << "per-user folder fixed";

    for (const char* path : {"art/damaged.jpg", "art/png.jpg", "art/huge.jpg", "art/missing.jpg"}) {
        EXPECT_EQ(load_art(path, "broken"), std::nullopt) << path;
        EXPECT_FALSE(path_exists(web.cached("broken"))) << path << " left a file that would stay for good";
    }

    const auto fetched = load_art("art/good.jpg", "view");
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->width, 4u);
    EXPECT_EQ(read_file(web.cached("view")).value(), small_jpeg());
    const int asked = web.asked;
    EXPECT_TRUE(load_art("art/missing.jpg", "view")) << "the kept picture comes from the cache";
    EXPECT_EQ(web.asked, asked);

    ASSERT_TRUE(replace_file(web.cached("view"), bytes_of("\xFF\xD8 damaged on disk")));
    EXPECT_TRUE(load_art("art/good.jpg", "view")) << "a kept file that no longer decodes is fetched again";
    EXPECT_EQ(read_file(web.cached("view")).value(), small_jpeg());
}

// The menu, the weekly tower's cards and the track browser each ask for the site pictures, partly at the same time.
TEST(LoadingArtDownload, EachPictureIsAskedForOnceARunWhateverTheAnswer) {
    ArtHost web;
    if (!path_text(site_art_dir()).starts_with(path_text(web.home.path()))) GTEST_SKIP() << "per-user folder fixed";
    const auto ask_at_once = [](std::string_view path, std::string_view name) {
        constexpr int askers_at_once = 3;
        std::vector<std::thread> askers;
        askers.reserve(askers_at_once);
        std::atomic<int> pictures = 0;
        for (int asker = 0; asker < askers_at_once; ++asker)
            askers.emplace_back([&] { pictures += load_art(path, name).has_value(); });
        for (std::thread& asker : askers)
            asker.join();
        return pictures.load();
    };

    EXPECT_EQ(ask_at_once("shots/gone.jpg", "gone"), 0);
    EXPECT_EQ(load_art("shots/gone.jpg", "gone"), std::nullopt);
    EXPECT_EQ(web.asked, 1) << "a picture the host does not have is not asked for again in this run";
    EXPECT_FALSE(path_exists(web.cached("gone"))) << "nothing of the answer is kept, so the next start asks again";

    EXPECT_EQ(ask_at_once("art/good.jpg", "shared"), 3);
    EXPECT_EQ(web.asked, 2) << "the others wait for the first and take its picture";
}

} // namespace
} // namespace halvoria::loading
