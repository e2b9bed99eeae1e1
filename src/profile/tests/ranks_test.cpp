/*
 * Pins down the arithmetic of ratings and the tables of ranks, brackets and titles. Rating changes
 * are worked out from a race's places, clamped into range and stored per bracket, and a rating in
 * turn selects a rank. The expected numbers and names are written out, so a change to a formula, a
 * threshold or a translation shows up here.
 */
#include "base/ranks.hpp"

#include <gmock/gmock.h>

#include "base/i18n.hpp"
#include "base/profile.hpp"
#include "profile/titles.hpp"

#include <limits>
#include <vector>

namespace halvoria::profile {
namespace {

TEST(Ratings, EachRivalIsAnEloDuel) {
    // The first rating is the player's own and the others belong to the rivals, in the order of
    // their places; a lower place is the better one.
    struct Case {
        const char* what;
        std::vector<std::int32_t> ratings;
        std::size_t own_place;
        std::vector<std::size_t> rival_places;
        std::int32_t change;
    };
    // The numbers fit 24 points a duel, times the result less the expected score. An even win
    // gives 24 * (1 - 0.5) = 12. In "second between two" the player's 1600 loses about 15.4 to the
    // 1500 ahead and gains about 5.8 from the 1400 behind, which rounds to -10. The last case has
    // a difference that does not fit in 32 bits.
    for (const auto& [what, ratings, own_place, rival_places, change] : {
             Case{"alone", {1500}, 0, {}, 0},
             Case{"even, won", {1500, 1500}, 0, {1}, 12},
             Case{"even, lost", {1500, 1500}, 1, {0}, -12},
             Case{"stronger rival, won", {1500, 1700}, 0, {1}, 18},
             Case{"stronger rival, lost", {1500, 1700}, 1, {0}, -6},
             Case{"six even, first", {1500, 1500, 1500, 1500, 1500, 1500}, 0, {1, 2, 3, 4, 5}, 60},
             Case{"six even, third", {1500, 1500, 1500, 1500, 1500, 1500}, 2, {0, 1, 3, 4, 5}, 12},
             Case{"second between two", {1600, 1500, 1400}, 1, {0, 2}, -10},
             Case{"ratings at the ends of the range",
                  {std::numeric_limits<std::int32_t>::min(), 0x7fffffff},
                  0,
                  {1},
                  24},
         }) {
        EXPECT_EQ(rating_change(ratings, own_place, rival_places), change) << what;
    }
}

TEST(Ratings, ARatingNeverFallsBelowZeroNorOverflows) {
    // 5 - 12 would be -7 and is raised to zero; the next two would leave the 32-bit range if added
    // as they are.
    EXPECT_EQ(changed_rating(5, -12), 0);
    EXPECT_EQ(changed_rating(std::numeric_limits<std::int32_t>::max(), 60), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(changed_rating(std::numeric_limits<std::int32_t>::min(), -60), 0);
}

TEST(Ratings, EachBracketKeepsItsOwnRating) {
    Profile profile;
    EXPECT_EQ(bracket_of(1), 2);
    EXPECT_EQ(bracket_of(7), 6);
    // Storing the unchanged default still creates the bracket's entry.
    profile.set_rating(bracket_of(1), profile.rating_in(bracket_of(1)));
    EXPECT_EQ(profile.ratings.at(2), 1500);
    profile.set_rating(bracket_of(9), 1620);
    EXPECT_EQ(profile.rating, 1620);
    EXPECT_EQ(profile.best_rating, 1620);
    profile.set_rating(6, 1580);
    // The best rating only climbs: 1580 is below the 1620 already reached.
    EXPECT_EQ(profile.best_rating, 1620);
}

TEST(Ranks, EachRatingHasTheLastRankWhoseLowestItReaches) {
    // 1399 and 1400, and 2699 and 2700, sit on either side of a threshold, which itself belongs to
    // the higher rank.
    for (const auto& [rating, rank] :
         {std::pair{-40, "Wanderer"}, std::pair{1399, "Wanderer"}, std::pair{1400, "Kletterer"},
          std::pair{2699, "Himmelsstürmer"}, std::pair{2700, "Legende"},
          std::pair{std::numeric_limits<std::int32_t>::min(), "Wanderer"}}) {
        EXPECT_EQ(rank_of(rating).name, rank) << rating;
    }
    EXPECT_EQ(next_rank(rank_of(2700)), nullptr);
    EXPECT_FLOAT_EQ(rank_fraction(1500), 0.5f);
}

TEST(Ranks, NamesAndTitlesAreTranslated) {
    // The language is shared by the whole process, so it is put back at the end. The checks are
    // EXPECTs, which do not leave the test early.
    const Language before = current_language();
    set_language(Language::English);
    EXPECT_EQ(rank_of(1800).title(), "Ridge Runner");
    EXPECT_EQ(bracket_name(2), "1v1");
    EXPECT_EQ(bracket_name(4), "4-way");
    EXPECT_EQ(title_name("Felsenfalke"), "Halvorian");
    EXPECT_EQ(title_how("Unermüdlich"), "Conquer the Endless tower");
    // A title with no translation is shown as it is stored.
    EXPECT_EQ(title_name("Selbst gemacht"), "Selbst gemacht");
    set_language(Language::German);
    EXPECT_EQ(bracket_name(2), "1 gegen 1");
    EXPECT_EQ(bracket_name(5), "5er");
    set_language(before);
}

TEST(Titles, ATitleIsEarnedOnce) {
    Profile profile;
    EXPECT_TRUE(profile.add_title("Raufbold"));
    EXPECT_FALSE(profile.add_title("Raufbold"));
    EXPECT_TRUE(profile.add_title("Champion"));
    // The refused duplicate leaves the list as it was, in the order of earning.
    EXPECT_THAT(profile.titles, testing::ElementsAre("Raufbold", "Champion"));
}

} // namespace
} // namespace halvoria::profile
