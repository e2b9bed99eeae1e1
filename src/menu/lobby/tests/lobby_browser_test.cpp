/*
 * Checks how the browser reads a lobby's listing, where a missing or odd field gives a default or
 * is shown as it stands.
 */
#include "menu/lobby/lobby_browser.hpp"
#include "online/tests/json_text.hpp"
#include "shell/tests/language_scope.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu::lobby {
namespace {

using online::json;

TEST(LobbyListings, ReadTheirFactsWithDefaults) {
    const LanguageScope english(Language::English);
    EXPECT_EQ(listing_title("Lobby von Ann"), "Ann's lobby");
    // The prefix alone is enough to match; one letter less and the title stays as it is.
    EXPECT_EQ(listing_title("Lobby von "), "'s lobby");
    EXPECT_EQ(listing_title("Lobby vo"), "Lobby vo");
    EXPECT_EQ(listing_title("Spielsuche"), "Spielsuche");
    // The version after the "@" is dropped, and an unknown mode keeps its own name.
    EXPECT_EQ(listing_mode("Wettkampf@0123abcd"), "Competitive");
    EXPECT_EQ(listing_mode("Neu"), "Neu");

    EXPECT_EQ(listing_site(json(R"({"site": "Verheerte Küste"})")), 4u);
    EXPECT_EQ(listing_site(json(R"({"site": "Kueste"})")), std::nullopt) << "listings name sites by title";
    EXPECT_EQ(listing_site(json(R"({"site": "Himmelsleiter"})")), std::nullopt);
    EXPECT_EQ(listing_site(json(R"({"site": 3})")), std::nullopt);
    EXPECT_EQ(listing_site(json(R"(["Dirazud"])")), std::nullopt);

    // Fractions are cut off, not rounded, and a number too large for an int stops at its maximum.
    EXPECT_EQ(listing_minutes(json(R"({"minutes": 12.9})")), 12);
    EXPECT_EQ(listing_minutes(json(R"({"minutes": null})")), 15);
    EXPECT_EQ(listing_minutes(json(R"({})")), 15);
    EXPECT_EQ(listing_minutes(json("7")), 15);
    EXPECT_EQ(listing_minutes(json(R"({"minutes": 1e300})")), 2147483647);
}

} // namespace
} // namespace halvoria::menu::lobby
