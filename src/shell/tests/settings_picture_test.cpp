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
    ADD_FAILURE() << "no such node";
    return Vec2(0.0f);
}

Color pixel_at(const Image& picture, Vec2 point) {
    return picture.pixel(static_cast<std::uint32_t>(point.x), static_cast<std::uint32_t>(point.y));
}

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
        settings.keys["jump"] = "KeyF";
        settings.keys["kick"] = "Space";
        studio.app.insert_resource(settings)
            .init_state(Phase::Title)
            .add_plugin<UiPlugin>()
            .add_plugin<SettingsPlugin>();
        world.insert_resource(SettingsOpen{.open = true});
        studio.app.update();

        const Image picture = studio.shoot(name);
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
        EXPECT_TRUE(looks_like(pixel_at(picture, vsync - Vec2(size.x / 120.0f, 0)), palette::selected, 6));

        std::vector<std::string> texts;
        for (const auto& [text, rect] : studio.shown_texts())
            texts.push_back(text);
        EXPECT_THAT(texts, testing::Contains(translate("set-title")));
        EXPECT_THAT(texts, testing::Contains(translate("key-space")));
        EXPECT_THAT(texts, testing::Contains(translate("stream-connecting", {{"channel", "halvoria_live"}})));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SettingsPicture, testing::Values(Language::German, Language::English),
                         [](const auto& language) { return std::string(language_tag(language.param)); });

} // namespace
} // namespace halvoria
