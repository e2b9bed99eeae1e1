/*
 * Asks for pictures of sites, polls until their loads are over and checks that asking again starts
 * no new load.
 */
#include "editor/site_pictures.hpp"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

TEST(SitePictures, EachSiteIsFetchedOnceAndKept) {
    EXPECT_EQ(site_shot_path(2), "shots/sulfuron.jpg");
    EXPECT_EQ(site_shot_path(4), "shots/kueste.jpg");
    CommunityView view;
    Assets<Image> images;
    EXPECT_FALSE(site_shot(view, 3));
    EXPECT_FALSE(site_shot(view, 3));
    EXPECT_FALSE(site_shot(view, 1));
    // Three requests for two sites: the second one for site 3 shares the first one's load.
    ASSERT_EQ(view.picture_loads.size(), 2u);
    bool finished = false;
    for (int tries = 0; tries < 2000 && !view.picture_loads.empty(); ++tries) {
        // The poll must stand left of ||, or it would stop running once `finished` is true.
        finished = poll_site_shots(view, images) || finished;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(view.picture_loads.empty());
    // Fetched or not, a site is not asked for again in this process.
    EXPECT_TRUE(site_shot(view, 3));
    EXPECT_TRUE(view.picture_loads.empty());
    EXPECT_FALSE(poll_site_shots(view, images));
}

} // namespace
} // namespace halvoria::editor
