/*
 * Checks badges at two levels: the pure curves for glow, ring and pop at chosen times, and nodes
 * in a small App for what rank_badge builds and what the plugin animates. No install is provided,
 * so the picture loading is not exercised.
 */
#include "ui/badges/badge.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"

#include <gtest/gtest.h>

namespace halvoria::badge {
namespace {

TEST(RankBadge, TakesItsRingAndSizeClassFromItsSize) {
    App app;
    const UiBuilder root = UiBuilder::root(app.world().commands());
    // The sizes sit around the limits: 22 / 22 is exactly the thinnest border, 100 / 22 is about
    // 4.5 and is cut to 3, and 47 is just under the 48 of the small class.
    const Entity tiny = rank_badge(root, profile::all_ranks[0], 22);
    const Entity small = rank_badge(root, profile::all_ranks[3], 47);
    const Entity large = rank_badge(root, profile::all_ranks[6], 100);
    // The nodes are built through commands, so their components can be read only after the flush.
    app.world().flush();
    EXPECT_EQ(app.world().get<Style>(tiny)->border.top.value, 1.0f);
    EXPECT_EQ(app.world().get<Style>(large)->border.top.value, 3.0f);
    EXPECT_TRUE(app.world().get<RankBadge>(small)->small);
    EXPECT_FALSE(app.world().get<RankBadge>(large)->small);
    EXPECT_EQ(app.world().get<RankBadge>(large)->colour, profile::all_ranks[6].color);
}

TEST(RankBadge, GlowsFromPeakHunterOnAndOnlyLegendsRingPulses) {
    for (std::size_t tier = 0; tier < 4; ++tier)
        EXPECT_EQ(badge_glow(tier, 1.3f), 0.0f);
    EXPECT_EQ(badge_glow(4, 0.0f), badge_glow(4, 0.7f));
    EXPECT_NE(badge_glow(5, 0.0f), badge_glow(5, 0.7f));
    EXPECT_NE(badge_glow(6, 0.0f), badge_glow(6, 0.4f));
    const Color gold = profile::all_ranks[6].color;
    EXPECT_EQ(ring_colour(5, gold, 0.4f), gold);
    EXPECT_NE(ring_colour(6, gold, 0.4f), gold);
    EXPECT_GE(ring_colour(6, gold, 0.4f).g, gold.g) << "towards white";
}

TEST(RankBadge, PopsInWithAnOvershoot) {
    EXPECT_EQ(pop_scale(0.0f), 0.0f);
    EXPECT_EQ(pop_scale(0.2f), 0.0f) << "nothing for the first 0.175 s";
    // Close to the curve's peak of about 1.1.
    EXPECT_GT(pop_scale(0.69f), 1.05f);
    EXPECT_FLOAT_EQ(pop_scale(1.0f), 1.0f);

    App app;
    app.add_plugin<BadgePlugin>();
    // Neither a RankBadge nor a picture is needed, since popping depends on BadgePop and Style
    // alone.
    const Entity badge = app.world().spawn(Style{}, BadgePop{.size = 140});
    app.update(60);
    EXPECT_FLOAT_EQ(app.world().get<Style>(badge)->width.value, 140.0f);
    EXPECT_FLOAT_EQ(app.world().get<BadgePop>(badge)->progress, 1.0f);
}

} // namespace
} // namespace halvoria::badge
