/*
 * Checks which news a player gets by language and hand-over, and when they open by themselves. The
 * interface language is global, so each test sets it before it looks at any text.
 */
#include "update/news.hpp"

#include "base/build_info.hpp"
#include "base/i18n.hpp"
#include "update/patch_notes.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gtest/gtest.h>

namespace halvoria::update {
namespace {

TEST(News, AFreshReleasesNotesReplaceTheBuiltInNewsForGermanPlayers) {
    const UpdateHandover fresh{UpdateHandover::Kind::Fresh, "1.0.1", {"Schnellere Stürme", "Fairere Fallen"}};
    // Fresh but without notes: the embedded news must step in.
    const UpdateHandover bare{UpdateHandover::Kind::Fresh, "1.0.1", {}};
    set_language(Language::German);
    EXPECT_EQ(current_news(&fresh), fresh.notes);
    EXPECT_EQ(current_news(&bare), menu::whats_new(Language::German));
    // Ties the test to the number of items in the embedded German news; it changes along with that
    // text.
    EXPECT_EQ(current_news(nullptr).size(), 6u);
    EXPECT_EQ(menu::patch_notes(fresh.notes).front().items, fresh.notes);
    set_language(Language::English);
    EXPECT_EQ(current_news(&fresh), menu::whats_new(Language::English));
    EXPECT_EQ(menu::patch_notes(fresh.notes).front().items, menu::whats_new(Language::English));
}

TEST(News, OpenByThemselvesOncePerRunUntilRead) {
    set_language(Language::German);
    // Takes the variable out of the environment for this test, so that a developer's own setting
    // cannot open the news.
    const ScopedEnv no_switch("HALVORIA_DEV_NEWS", std::nullopt);
    Settings settings;
    Updates updates;
    menu::MenuPicker picker;
    EXPECT_TRUE(news_step(nullptr, updates, settings, &picker));
    EXPECT_EQ(picker, menu::MenuPicker::News);
    picker = menu::MenuPicker::None;
    // The same `updates` again, thus the same run: the news exist, but the picker stays closed.
    EXPECT_TRUE(news_step(nullptr, updates, settings, &picker));
    EXPECT_EQ(picker, menu::MenuPicker::None);

    // Read in an earlier run of this build: only the switch opens them.
    settings.news_read = build_stamp;
    for (const auto& [value, opens] : {std::pair{"open", true}, std::pair{"yes", false}}) {
        const ScopedEnv dev_news("HALVORIA_DEV_NEWS", value);
        // New flags stand for another start of the game. Only the exact value "open" forces the
        // news; "yes" does not.
        Updates next_run;
        picker = menu::MenuPicker::None;
        EXPECT_TRUE(news_step(nullptr, next_run, settings, &picker));
        EXPECT_EQ(picker == menu::MenuPicker::News, opens) << value;
    }
}

} // namespace
} // namespace halvoria::update
