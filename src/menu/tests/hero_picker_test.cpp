/*
 * Draws the hero picker into an image and checks both the entities it spawned and the pixels that
 * appear, then tests the type size for long names.
 */
#include "base/menu_state.hpp"
#include "menu/pickers/hero_picker.hpp"
#include "race/heroes.hpp"
#include "ui/testing/screen_shots.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/testing/photo_studio.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

using screens::ScreenStudio;

/// Counts the pixels of a colour within a few steps of a byte.
std::size_t pixels_like(const Image& picture, Color color) {
    // Tells apart the flat test colours, so a count shows which picture was drawn and roughly how
    // much of it is visible.
    std::size_t count = 0;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < picture.width; ++x)
            count += colour_near(picture.pixel(x, y), color, 6) ? 1 : 0;
    }
    return count;
}

TEST(HeroPicker, ShowsEveryHeroWithItsPortraitOrInitial) {
    // The smallest window, where the grid is most crowded; each further size costs seconds on a software device.
    for (const UVec2& size : {screens::screen_sizes[0]}) {
        ScreenStudio studio(size);
        auto& images = studio.world.edit_resource<Assets<Image>>();
        HeroStudio heroes;
        // Red fills the studio's own picture and green the one portrait that is given, for the
        // hero at index 3. The other heroes have no portrait and must fall back to an initial.
        heroes.target = images.add(Image::filled(540, 720, Color::srgb(0.9f, 0.1f, 0.1f)));
        heroes.pictures[3] = images.add(Image::filled(64, 64, Color::srgb(0.1f, 0.9f, 0.1f)));
        const UiBuilder root = UiBuilder::root(studio.world.commands(), overlay());
        spawn_hero_picker(root, &heroes);
        const Image shot = studio.shoot("hero-picker");

        std::size_t cards = 0;
        for (auto [choice] : studio.world.query<const Choice>())
            cards += choice.kind == Choice::Hero ? 1 : 0;
        EXPECT_EQ(cards, race::heroes.size());
        studio.expect_texts_fit();
        studio.expect_no_raw_keys();
        EXPECT_GT(pixels_like(shot, Color::srgb(0.9f, 0.1f, 0.1f)), 1000u) << "the studio's picture shows";
        EXPECT_GT(pixels_like(shot, Color::srgb(0.1f, 0.9f, 0.1f)), 300u) << "the framed hero shows its portrait";

        std::size_t initials = 0;
        // An initial is found as a text of one character. Counting characters rather than bytes
        // lets a letter like Ü count as one, but another text of a single character on this screen
        // would upset the sum.
        for (auto [text] : studio.world.query<const Text>())
            initials += char_count(text.value) == 1 ? 1 : 0;
        EXPECT_EQ(initials, race::heroes.size() - 1) << "the others show their initial";
    }
}

// The step lies between 14 and 15 characters: 14 keep size 15.0, 15 drop to 12.5.
TEST(HeroPicker, LongNamesGetTheSmallerType) {
    EXPECT_EQ(hero_card_name_size("Nachtgeborener"), 15.0f);
    EXPECT_EQ(hero_card_name_size("Nachtgeborenerx"), 12.5f);
    EXPECT_EQ(hero_card_name_size("Hochbergtauren"), 15.0f) << "14 letters";
    EXPECT_EQ(hero_card_name_size("Kul-Tiraner-Füß"), 12.5f) << "ü counts once";
}

} // namespace
} // namespace halvoria::menu
