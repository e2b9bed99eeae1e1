/*
 * Checks that `fame_line` gives the rating to an account and an empty text without a rating or for
 * a guest. One `Online` is changed step by step, so each expectation builds on the state before
 * it.
 */
#include "online/friends/fame_line.hpp"

#include "base/i18n.hpp"

#include <gmock/gmock.h>

namespace halvoria::friends {
namespace {

TEST(FameLine, ShowsTheRatingToAnAccountAndNothingToAGuest) {
    set_language(Language::English);
    online::Online online;
    EXPECT_EQ(fame_line(online), "") << "no rating yet";
    online.rating = online::Rating{.rating = 1500, .games = 3, .wins = 1};
    online.me = online::Player{.id = 7, .name = "Ann#1234"};
    EXPECT_THAT(fame_line(online), ::testing::HasSubstr("1500"));
    online.me = online::Player{.id = 8, .name = "Gast", .guest = true};
    EXPECT_EQ(fame_line(online), "") << "guests have no Online Fame, even when a rating arrives";
    // The rating is still set here, so the empty text comes from the chosen guest name alone.
    online.me.reset();
    online.guest_name = "Gast";
    EXPECT_EQ(fame_line(online), "") << "nor while a guest waits for the server's welcome";
}

} // namespace
} // namespace halvoria::friends
