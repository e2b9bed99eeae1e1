/*
 * Checks the interface's systems through the resources and components they keep up to date: scale,
 * fonts, wording, name sizes and the fading menu music. Each test changes an input, runs frames
 * and reads the result. Two tests need no interface, as they call the plain functions
 * `interface_scale` and `top_left_corner`.
 */
#include "base/i18n.hpp"
#include "base/shot_target.hpp"
#include "ui/hero_name.hpp"
#include "ui/menu_music.hpp"
#include "ui/pad/pad_nav.hpp"
#include "ui/palette.hpp"
#include "ui/skin.hpp"
#include "ui/tests/ui_app.hpp"
#include "ui/ui_scale.hpp"
#include "veldra-engine/ui/typefaces.hpp"

#include <gmock/gmock.h>

namespace halvoria {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(UiScale, KeepsTheDesignedProportionsWithinLimits) {
    struct Case {
        Vec2 view;
        float scale;
    };
    // The results fit the smaller of width / 1920 and height / 1040, held between 0.55 and 2. For
    // 1280 by 720 that is the smaller of 0.6667 and 0.6923; 800 by 600 gives 0.4167 and is raised
    // to 0.55.
    for (const auto& [view, scale] :
         {Case{{2560, 1440}, 1.3333f}, Case{{800, 600}, 0.55f}, Case{{4096, 2160}, 2.0f}, Case{{1280, 720}, 0.6667f}}) {
        EXPECT_NEAR(*interface_scale(view), scale, 1e-4f) << view.x << 'x' << view.y;
    }
    // A view less than a pixel wide has no scale at all, so callers must be ready for an empty
    // result.
    EXPECT_FALSE(interface_scale({0.5f, 900}));
}

class UiSystems : public UiApp {};

TEST_F(UiSystems, EveryRoleHasItsFontFromTheStart) {
    frame();
    std::vector<std::pair<TextRole, std::vector<std::string>>> roles;
    for (const auto& [role, face] : world.resource<Typefaces>()) {
        EXPECT_FALSE(face.font.empty());
        EXPECT_EQ(face.shadow, (TextShadow{Vec2(1.5f), palette::ink.with_alpha(0.85f)}));
        roles.emplace_back(role, face.features);
    }
    // Compared without regard to order, and in full: a missing role fails, and so does an extra
    // one.
    EXPECT_THAT(roles, testing::UnorderedElementsAre(testing::Pair(TextRole(FontRole::Display), ElementsAre("lnum")),
                                                     testing::Pair(TextRole(FontRole::Body), IsEmpty()),
                                                     testing::Pair(TextRole(FontRole::Label), IsEmpty())));
}

TEST_F(UiSystems, ScaleFollowsTheWindowButNotItsSmallestChanges) {
    // This size alone would give 1.3333; the window's scale factor of 2 halves it.
    world.edit_resource<Window>() = {.size = {2560, 1440}, .scale_factor = 2.0f};
    frame();
    EXPECT_NEAR(world.resource<UiScale>().factor, 0.6667f, 1e-4f);
    // Worked out afresh this would be 2576 / 1920 / 2 = 0.6708.
    world.edit_resource<Window>().size = {2576, 1450};
    frame();
    EXPECT_NEAR(world.resource<UiScale>().factor, 0.6667f, 1e-4f) << "0.004 more is let be";

    // The picture has as many pixels as the window, but the window's factor of 2 does not apply to
    // it, so the scale doubles.
    world.insert_resource(ShotTarget{world.edit_resource<Assets<Image>>().add(Image::render_target(2560, 1440))});
    frame();
    EXPECT_NEAR(world.resource<UiScale>().factor, 1.3333f, 1e-4f) << "a hidden run's picture counts, not the window";
}

TEST_F(UiSystems, LanguageChangeRewordsMarkedTexts) {
    set_language(Language::German);
    world.init_resource<PadNav>();
    // The mark sits on the parent, and the wording is written into the text below it, in capitals
    // because of `upper`.
    const Entity hint = root().with(PadWords{.key = "pad-words-close", .upper = true});
    UiBuilder(world.commands(), hint).text("");
    // `Words` on a two-way text replaces only the gamepad's side.
    const Entity pad_text = dual_text(root(), "Klick", "{A} alt", 14).with(Words{"pad-words-choose"});
    frame();

    set_language(Language::English);
    frame();
    EXPECT_EQ(world.get<Text>(world.get<Children>(hint)->operator[](0))->value, "TO CLOSE");
    EXPECT_EQ(world.get<Dual>(pad_text)->pad, "to choose");
    EXPECT_EQ(world.get<Text>(pad_text)->value, "Klick") << "the keyboard's wording stays while it is in use";

    // Device and language change before the same frame. The text shown must take the new German
    // wording, not the English one that `Dual` still holds.
    world.edit_resource<PadNav>().active = true;
    set_language(Language::German);
    frame();
    EXPECT_EQ(world.get<Dual>(pad_text)->pad, "wählt");
    EXPECT_EQ(world.get<Text>(pad_text)->value, "wählt");
}

TEST_F(UiSystems, HeroNamesShrinkAsTheyGrow) {
    // Twelve characters, but thirteen bytes in UTF-8 because of the `ö`. The size of 30 shows that
    // characters are counted, as thirteen of them already give 25.
    const Entity name = root().text("Zwölf Zeiche", display_text(40)).with(HeroName{});
    frame();
    EXPECT_EQ(world.get<Text>(name)->style.size, 30);
    world.edit<Text>(name)->value = "Dreizehn Zeic";
    frame();
    EXPECT_EQ(world.get<Text>(name)->style.size, 25);
    // Eighteen characters. The size follows the present text, not the 40 it was spawned with.
    world.edit<Text>(name)->value = "Lichtgeschmiedeter";
    frame();
    EXPECT_EQ(world.get<Text>(name)->style.size, 21);
}

class MenuMusicFade : public UiApp {
protected:
    // Starts outside the title, where the menu's music has to end.
    MenuMusicFade() : UiApp(Phase::Countdown) {}
};

TEST_F(MenuMusicFade, FadesOutLinearlyAndThenGoes) {
    const Entity camera = world.spawn(render::OrbitCamera{});
    const Entity music = world.spawn(MenuMusic{});
    const Entity player = world.spawn(AudioPlayer{.volume = 1.0f});
    // The volume belongs to the player, a child of the marked entity, so the fade has to reach
    // down to it.
    world.commands().entity(player).set_parent(music);
    frame(60);
    EXPECT_TRUE(world.get<render::ZoneAudio>(camera));
    ASSERT_TRUE(world.get<AudioPlayer>(player));
    // A fade over 150 frames leaves 1 - 60 / 150 = 0.6 here, and the 90 frames that follow
    // complete it.
    EXPECT_NEAR(world.get<AudioPlayer>(player)->volume, 0.6f, 0.01f);
    frame(90);
    EXPECT_FALSE(world.contains(music));
}

TEST(UiSkinCorner, CopiesTheTopLeftRowsOrNothing) {
    // Three by two pixels of four bytes, each byte holding its own index, so the result shows
    // where every byte came from.
    std::vector<std::uint8_t> pixels(3 * 2 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i);
    const Image wide = Image::rgba8(3, 2, pixels);
    const auto corner = top_left_corner(wide, {2, 2});
    ASSERT_TRUE(corner);
    // A source row is 12 bytes long and the corner takes 8 of each: 0 to 7, then 12 to 19. Bytes 8
    // to 11 belong to the third pixel and are skipped.
    EXPECT_EQ(corner->pixels, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_FALSE(top_left_corner(wide, {2, 3}));
    Image cut = wide;
    // The corner's last byte has index 19, so 20 bytes are needed and this is one short, though
    // the picture still claims its full size.
    cut.pixels.resize(19);
    EXPECT_FALSE(top_left_corner(cut, {2, 2})) << "pixel data that end early";
}

} // namespace
} // namespace halvoria
