/*
 * Checks the countdown arithmetic of daily and weekly tasks at fixed times, then builds the panel
 * in a ScreenStudio and reads it back from the world's entities. The fixture's build() spawns and
 * draws the panel, and texts() and bars() query what was spawned, so build() has to run first.
 * Texts are matched in English, most of them together with their colour.
 */
#include "menu/profile/profile_panel.hpp"
#include "shell/tests/language_scope.hpp"
#include "ui/testing/screen_shots.hpp"

#include <gmock/gmock.h>

namespace halvoria::menu::profile {
namespace {

using testing::Contains;

constexpr std::uint64_t day = 86400;
/// 1970-01-04, the first Sunday. Day 20000 is a Friday.
constexpr std::uint64_t first_sunday = 3 * day;

TEST(ProfilePanel, TasksRenewAtMidnightAndOnMondays) {
    const LanguageScope english(Language::English);
    struct Case {
        std::uint64_t now;
        std::uint64_t daily;
        std::uint64_t weekly;
        const char* daily_text;
    };
    // The moment of renewal already counts as a full new period: at Monday midnight a whole day
    // and 7 days are left, not 0. Day 20000 is a Friday, so its week has 3 days to go.
    const Case cases[] = {
        {20000 * day, day, 3 * day, "1 d 0 h left"},
        {20000 * day + 1, day - 1, 3 * day - 1, "23 h 59 min left"},
        {first_sunday + day - 1800, 1800, 1800, "0 h 30 min left"},
        {first_sunday + day, day, 7 * day, "1 d 0 h left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daily_seconds_left(c.now), c.daily) << c.now;
        EXPECT_EQ(weekly_seconds_left(c.now), c.weekly) << c.now;
        EXPECT_EQ(time_left_text(c.daily), c.daily_text) << c.now;
    }
    // From one day up, the text gives whole days and hours and drops the rest, here 59 seconds.
    EXPECT_EQ(time_left_text(3 * day + 5 * 3600 + 59), "3 d 5 h left");
}

struct Bar {
    float share;
    Color color;
};

class ProfilePanelShown : public testing::Test {
protected:
    // The clock stands at 01:00 on day 20000, hence the 23 h 0 min left for the daily tasks.
    void build(const halvoria::profile::Profile& career) {
        profile_panel(UiBuilder::root(studio.world.commands(), overlay()), career, 20000 * day + 3600);
        studio.shoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    std::vector<std::pair<std::string, Color>> texts() {
        std::vector<std::pair<std::string, Color>> found;
        for (auto [text] : studio.world.query<const Text>().in_spawn_order())
            found.emplace_back(text.value, text.style.color);
        return found;
    }

    /// The bars' fills, as shares of their tracks, in the order of the rows.
    std::vector<Bar> bars() {
        // A fill is recognised only by its full height and corner radius of 2, so any other style
        // with both would count as a bar.
        std::vector<Bar> found;
        for (auto [style] : studio.world.query<const Style>().in_spawn_order())
            if (style.height == 100_pct && style.radius == Corners(2))
                found.push_back({style.width.value / 100.0f, style.fill});
        return found;
    }

    // Declared before the studio, so that English is already set when the studio is constructed.
    const LanguageScope english{Language::English};
    screens::ScreenStudio studio{screens::screen_sizes[0]};
};

TEST_F(ProfilePanelShown, OpenTasksShowProgressAndDoneOnesAreDimmed) {
    halvoria::profile::Profile career;
    career.fame = 0;
    // Progress runs parallel to the chosen tasks: task 2 stands at 2 of 3, task 0 is done with 3
    // of 3.
    career.daily = {.period = 20000, .chosen = {2, 0}, .progress = {2, 3}};
    career.weekly = {.period = 2857, .chosen = {1}, .progress = {4}};
    build(career);
    const auto shown = texts();
    EXPECT_THAT(shown, Contains(std::pair<std::string, Color>("0 Honor", palette::off_white)));
    EXPECT_THAT(shown, Contains(std::pair<std::string, Color>("2/3  ·  +50 Honor", palette::cyan)));
    EXPECT_THAT(shown, Contains(std::pair<std::string, Color>("Run 3 races", palette::grey_blue))) << "done, dimmed";
    EXPECT_THAT(shown, Contains(std::pair<std::string, Color>("Knock 3 rivals off the tower", palette::key_text)));
    EXPECT_THAT(shown, Contains(std::pair<std::string, Color>("DAILY", palette::grey_blue)));
    EXPECT_THAT(shown, Contains(std::pair<std::string, Color>("23 h 0 min left", palette::grey_blue)));
    EXPECT_THAT(shown, Contains(std::pair<std::string, Color>("4/10  ·  +200 Honor", palette::cyan)));
    const auto done = std::ranges::find(shown, std::string("done"), &std::pair<std::string, Color>::first);
    ASSERT_NE(done, shown.end());
    EXPECT_EQ(done->second, Color::srgb(0.357f, 0.89f, 0.541f));

    const auto filled = bars();
    // Ends the test on a wrong count, before the indexing below could read past the list.
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_NEAR(filled[0].share, 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(filled[0].color, palette::cyan);
    EXPECT_EQ(filled[1].share, 1.0f) << "a done task fills its bar";
    EXPECT_EQ(filled[1].color, Color::srgb(0.357f, 0.89f, 0.541f));
    EXPECT_NEAR(filled[2].share, 0.4f, 1e-5f);
    studio.expect_texts_fit();
    studio.expect_no_raw_keys();
}

TEST_F(ProfilePanelShown, ProgressBeyondTheTargetStopsAtAFullBar) {
    halvoria::profile::Profile career;
    // One daily task and no weekly one, so exactly one bar is expected.
    career.daily = {.period = 20000, .chosen = {4}, .progress = {95}};
    build(career);
    const auto filled = bars();
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_EQ(filled[0].share, 1.0f);
}

} // namespace
} // namespace halvoria::menu::profile
