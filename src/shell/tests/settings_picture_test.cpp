/*
 * Renders the settings window to pictures and checks their pixels and texts. The first test draws
 * it at the listed screen sizes in German and English, finds nodes by their mark and samples the
 * picture at positions taken from their layout. The second draws it with and without white lines
 * beneath and compares samples of the two cards. In both, an update runs between opening the
 * window and measuring it, so that the nodes exist and are laid out.
 */
#include "shell/settings/settings_plugin.hpp"

#include <gmock/gmock.h>

#include "base/phase.hpp"
#include "base/settings.hpp"
#include "shell/settings/settings_window.hpp"
#include "shell/tests/language_scope.hpp"
#include "ui/palette.hpp"
#include "ui/testing/screen_shots.hpp"
#include "ui/ui_plugin.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/testing/photo_studio.hpp"

namespace halvoria {
namespace {

/// The centre of the first node with this mark, in physical pixels.
template <class Mark>
Vec2 centre_of(World& world, auto matches) {
    for (auto [node, mark] : world.query<const ComputedNode, const Mark>()) {
        if (matches(mark)) return (node.rect().min + node.rect().max) / 2.0f;
    }
    // Fails the test but lets it run on; the caller then works with the origin.
    ADD_FAILURE() << "no such node";
    return Vec2(0.0f);
}

// Cuts off the fraction, so (10.9, 4.2) reads pixel (10, 4). Points must not be negative: a float
// of -1 or less has no defined conversion to unsigned.
Color pixel_at(const Image& picture, Vec2 point) {
    return picture.pixel(static_cast<std::uint32_t>(point.x), static_cast<std::uint32_t>(point.y));
}

// Carries the language as its parameter. The plain TEST below shares the name but derives from
// testing::Test and takes none.
class SettingsPicture : public testing::TestWithParam<Language> {};

TEST_P(SettingsPicture, TheWindowShowsEverySettingOverTheScreen) {
    const TempFolder folder;
    const ScopedEnv saves{"HALVORIA_SAVES", path_text(folder.path())};
    const LanguageScope language(GetParam());
    const std::string name = fmt::format("settings-{}", language_tag(GetParam()));
    for (const UVec2& size : screens::screen_sizes) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        screens::ScreenStudio studio(size);
        World& world = studio.world;
        Settings settings;
        settings.quality = quality_medium;
        settings.quality_known = true;
        settings.twitch = "halvoria_live";
        // Jump gives up Space, its default key, and kick takes it, so a label must still read
        // key-space.
        settings.keys["jump"] = "KeyF";
        settings.keys["kick"] = "Space";
        studio.app.insert_resource(settings)
            .init_state(Phase::Title)
            .add_plugin<UiPlugin>()
            .add_plugin<SettingsPlugin>();
        world.insert_resource(SettingsOpen{.open = true});
        studio.app.update();

        const Image picture = studio.shoot(name);
        // Node positions serve as pixel coordinates below, which works only if the picture is as
        // wide as the screen.
        ASSERT_EQ(picture.width, size.x);
        studio.expect_texts_fit();
        studio.expect_no_raw_keys();

        // The world behind is dimmed, the chosen options and the switches that are on are lit.
        EXPECT_TRUE(looks_like(pixel_at(picture, {4, 4}), Color::black, 1));
        const Vec2 medium = centre_of<SettingChoice>(world, [](const SettingChoice& choice) {
            return choice.kind == SettingKind::Quality && choice.option == quality_medium;
        });
        EXPECT_TRUE(looks_like(pixel_at(picture, medium + Vec2(0, -8)), palette::selected, 6));
        const Vec2 vsync = centre_of<SettingSwitch>(
            world, [](const SettingSwitch& toggle) { return toggle.kind == SettingKind::Vsync; });
        // The offset to the left is a share of the width, 16 pixels at 1920, so it grows with the
        // screen.
        EXPECT_TRUE(looks_like(pixel_at(picture, vsync - Vec2(size.x / 120.0f, 0)), palette::selected, 6));

        std::vector<std::string> texts;
        for (const auto& [text, rect] : studio.shown_texts())
            texts.push_back(text);
        // translate answers in the language set by the scope above, so the same lines check German
        // and English.
        EXPECT_THAT(texts, testing::Contains(translate("set-title")));
        EXPECT_THAT(texts, testing::Contains(translate("key-space")));
        EXPECT_THAT(texts, testing::Contains(translate("stream-connecting", {{"channel", "halvoria_live"}})));
    }
}

TEST(SettingsPicture, NothingBelowShowsThroughTheWindow) {
    const TempFolder folder;
    const ScopedEnv saves{"HALVORIA_SAVES", path_text(folder.path())};
    const LanguageScope language(Language::English);
    const UVec2& size = screens::screen_sizes[1];
    const auto shoot = [&](bool window_below) {
        screens::ScreenStudio studio(size);
        studio.app.insert_resource(Settings{})
            .init_state(Phase::Title)
            .add_plugin<UiPlugin>()
            .add_plugin<SettingsPlugin>();
        // Another window's white lines under the settings, as the news of a first start may be.
        if (window_below) {
            const UiBuilder lines =
                UiBuilder::root(studio.world.commands(), overlay({.direction = FlexDirection::Column, .z = 45}));
            // Sixty lines, 9 high with a margin of 6, make a column of 900.
            for (int line = 0; line < 60; ++line)
                lines.node({.width = 100_pct, .height = 9, .margin = edge::bottom(6), .fill = Color::white});
        }
        studio.world.insert_resource(SettingsOpen{.open = true});
        studio.app.update();
        const Image picture = studio.shoot(window_below ? "settings-over-lines" : "settings-alone");
        Rect card;
        // The overlay's own rectangle is the fallback; a direct child of the overlay, when found,
        // replaces it as the card.
        for (auto [node, overlay] : studio.world.query<const ComputedNode, const SettingsOverlay>())
            card = node.rect();
        for (auto [node, parent] : studio.world.query<const ComputedNode, const ChildOf>())
            if (studio.world.get<SettingsOverlay>(parent.parent)) card = node.rect();
        // Returned by value, because the studio and its world end with this call.
        return std::pair{picture, card};
    };
    const auto [alone, card] = shoot(false);
    const auto [over_lines, same_card] = shoot(true);
    ASSERT_EQ(card, same_card);
    // An empty card would give the loops below nothing to compare, and the test would pass without
    // having looked.
    ASSERT_GT(card.width(), 400.0f);
    std::size_t differ = 0;
    // Samples every third pixel both ways, 4 in from the edges: a card from x 100 to 520 is read
    // at 104, 107 and so on up to 515.
    for (auto y = static_cast<std::uint32_t>(card.min.y) + 4; y + 4 < card.max.y; y += 3)
        for (auto x = static_cast<std::uint32_t>(card.min.x) + 4; x + 4 < card.max.x; x += 3)
            differ += colour_near(alone.pixel(x, y), over_lines.pixel(x, y), 2) ? 0 : 1;
    EXPECT_EQ(differ, 0u) << "the lines below show through the card";
}

// The language tag becomes the end of the test's name, where GoogleTest takes only letters, digits
// and underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(BothLanguages, SettingsPicture, testing::Values(Language::German, Language::English),
                         [](const auto& language) { return std::string(language_tag(language.param)); });

} // namespace
} // namespace halvoria
