/*
 * Pins down how `start_choice` merges a saved profile, environment switches, the ability list and
 * the player's own tracks into one `RaceChoice`, and which arguments `asks_for_build_id` accepts.
 * The switches reach `start_choice` through the environment, so each call has to happen while the
 * `ScopedEnv` objects of its test are alive. In the tables, `std::nullopt` stands for a switch
 * that is not set.
 */
#include "shell/start_choice.hpp"

#include <gtest/gtest.h>

#include "base/profile.hpp"
#include "veldra-base/testing/scoped_env.hpp"

namespace halvoria {
namespace {

using course::SiteId;
using Switch = std::optional<std::string>;

// The word may stand at any position, even the first, but another case, a value after it or
// missing dashes do not count.
TEST(StartChoice, OnlyTheWholeWordAsksForTheBuildId) {
    using Arguments = std::vector<std::string_view>;
    EXPECT_TRUE(asks_for_build_id(Arguments{"halvoria", "--verbose", "--build-id", "--more"}));
    EXPECT_TRUE(asks_for_build_id(Arguments{"--build-id"}));
    EXPECT_FALSE(asks_for_build_id(Arguments{"halvoria", "--BUILD-ID", "--build-id=1", "build-id"}));
}

TEST(StartChoice, TheModeComesFromTheProfileUnlessAWholeModeWordOrACheckRunSaysOtherwise) {
    const struct {
        Switch verify, mode;
        Mode expected;
    } cases[] = {
        {std::nullopt, std::nullopt, Mode::Wochenturm},
        {"", std::nullopt, Mode::Solo},
        {"1", "EnDlOs", Mode::Endlos},
        {"1", " solo", Mode::Wochenturm},
        {std::nullopt, "wettkampf", Mode::Wettkampf},
        {std::nullopt, "hardcore", Mode::Wochenturm},
        // Not UTF-8: as if unset, so a check run is still a solo run.
        {"1", "solo\xff", Mode::Solo},
        {std::nullopt, "\xc3", Mode::Wochenturm},
    };
    // The profile's mode is not Solo, so the rows can tell the two fallbacks apart: with a check
    // run on, " solo" is readable but no mode word and gives the profile's Wochenturm, while
    // unreadable text gives Solo.
    profile::Profile profile;
    profile.mode = Mode::Wochenturm;
    for (const auto& [verify, mode, expected] : cases) {
        const ScopedEnv verify_switch("HALVORIA_VERIFY", verify);
        const ScopedEnv mode_switch("HALVORIA_MODE", mode);
        EXPECT_EQ(start_choice(profile, {}, {}).mode, expected) << verify.value_or("-") << " " << mode.value_or("-");
    }
}

// "VERHEERTE KÜSTE" fails because only ASCII letters are folded and Ü is not ü. "Himmelsleiter" is
// a site, but not a pickable one.
TEST(StartChoice, TheSiteSwitchNamesAPickableSiteByTitleOrNameInAsciiCase) {
    const struct {
        Switch site;
        SiteId expected;
    } cases[] = {
        {std::nullopt, SiteId::Sulfuronspitze}, {"kueste", SiteId::Kueste},
        {"Verheerte Küste", SiteId::Kueste},    {"VERHEERTE KÜSTE", SiteId::Sulfuronspitze},
        {"DIRAZUD", SiteId::Dirazud},           {"Himmelsleiter", SiteId::Sulfuronspitze},
    };
    profile::Profile profile;
    // No row names this site, so getting it back means that the switch was refused.
    profile.site = SiteId::Sulfuronspitze;
    for (const auto& [site, expected] : cases) {
        const ScopedEnv site_switch("HALVORIA_SITE", site);
        EXPECT_EQ(start_choice(profile, {}, {}).site, expected) << site.value_or("-");
    }
}

TEST(StartChoice, AnOwnCourseOfExactlyTheNameBringsItsSite) {
    // "Turm" comes first and is part of "Mein Turm", so a search for partial names would pick the
    // wrong track.
    const std::vector<course::OwnTrack> tracks{{.name = "Turm", .site = SiteId::Dirazud},
                                               {.name = "Mein Turm", .site = SiteId::Kueste}};
    profile::Profile profile;
    // Set for both halves: a matching own course overrides this site, and without a match this
    // site applies.
    const ScopedEnv site_switch("HALVORIA_SITE", "Kristallsee");
    {
        const ScopedEnv own("HALVORIA_TITLE_CUSTOM", "Mein Turm");
        const RaceChoice choice = start_choice(profile, {}, tracks);
        EXPECT_EQ(choice.own_course, tracks[1]);
        EXPECT_EQ(choice.site, SiteId::Kueste);
    }
    const ScopedEnv own("HALVORIA_TITLE_CUSTOM", "mein turm");
    const RaceChoice choice = start_choice(profile, {}, tracks);
    EXPECT_EQ(choice.own_course, std::nullopt);
    EXPECT_EQ(choice.site, SiteId::Kristallsee);
}

TEST(StartChoice, AHeroBeyondTheTableIsTheLast) {
    profile::Profile profile;
    profile.hero = 40;
    EXPECT_EQ(start_choice(profile, {}, {}).hero, hero_count - 1);
}

// Expected values are indices into `abilities`, one per slot. Both saved attacks fit the third
// slot and the earlier one, "frostblitz" (3), wins; "stoss" (4) beats the list's first basic
// ability; the unknown "verschollen" is passed over; movement, with nothing saved, gets "spurt"
// (1).
TEST(StartChoice, SavedAbilitiesFillTheirOwnSlotsWhateverTheirOrder) {
    using combat::Slot;
    const combat::AbilityList abilities{{{.id = "tritt", .slot = Slot::Basic},
                                         {.id = "spurt", .slot = Slot::Movement},
                                         {.id = "feuerball", .slot = Slot::Attack},
                                         {.id = "frostblitz", .slot = Slot::Attack},
                                         {.id = "stoss", .slot = Slot::Basic}}};
    profile::Profile profile;
    profile.loadout = {"frostblitz", "stoss", "verschollen", "feuerball"};
    // The rescue slot has no ability at all.
    EXPECT_EQ(start_choice(profile, abilities, {}).loadout, (std::array<std::size_t, slot_count>{4, 1, 3, 0}));
}

} // namespace
} // namespace halvoria
